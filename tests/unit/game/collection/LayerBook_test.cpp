// The deck book against a loopback server: slates dragged from the list onto the grid, moved
// and taken out by touches, the group's save on a group switch and on leaving, the list's
// filters, owned-only and show-all picks, the special page and the new-slate dot.
#include "collection/LayerBook.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "battle/ItemSlate.h"
#include "collection/ItemCell.h"
#include "collection/LayerElement.h"
#include "eng/Input.h"
#include "eng/SceneQuery.h"
#include "ui/LayerLoad.h"

namespace {

// Slates of the card table by footprint: 1 × 1 and 2 × 2 buildings, a 3 × 1 one.
constexpr int kOneA = 1, kOneB = 2, kOneC = 3, kOneD = 4;
constexpr int kSquare = 41;
constexpr int kSquareB = 42;

// Drives the deck book by touches and reads the outcome from three places that must agree: the
// laid sprites, the block grid and the working list of slates. open() and leave() add the book to
// the running scene and take it off, so one test can open it several times on the same player
// record.
class LayerBookTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    auto& frames = eng::SpriteFrameCache::getInstance();
    // The atlases go into the frame cache before any test calls open(), so the book's and the
    // cells' pictures can be found by frame name.
    for (const std::string& atlas : {std::string("layerbook1"), std::string("layerbook2")}) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/" + atlas + ".plist"));
    }
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist"));
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/bookitem" + std::to_string(i) + ".plist"));
    }
    DataUser& u = *global()->selfUser;
    // readSave() expects this id in every save it reads.
    u.setUserID(25);
    // The battle group is deliberately not 1, so opening on group 1 shows that the book does not
    // follow it.
    u.setCurIdx(2);
    // Four slates of one block and two of 2 × 2, so categories 1 and 6 both have something to
    // drag. All other slates of the table count as not owned.
    for (int id : {kOneA, kOneB, kOneC, kOneD, kSquare, kSquareB})
      u.ownedSlates.push_back(slate(id));
    scene_ = runPlainScene();
  }

  // Ids start at 1 and the table at 0, so slate 41 is entry 40. It returns a copy, which leaves
  // the table as it is for other tests.
  static DataSlate slate(int id) { return global()->allSlates.at(static_cast<size_t>(id - 1)); }
  // A slate as a stored group holds it, with the row and column of its bottom-left block.
  static DataSlate at(int id, int row, int column) {
    DataSlate s = slate(id);
    s.setPosRow(row);
    s.setPosColumn(column);
    return s;
  }
  void open() {
    book_ = LayerBook::createLayerBook();
    ASSERT_NE(book_, nullptr);
    scene_->addChild(book_);
    step();
  }
  // Closing the book as another tab does.
  void leave() {
    book_->removeFromParent();
    book_ = nullptr;
    step();
  }
  // Category tags start at 1 and the radio buttons at 0, so category 6 is button 5. The last check
  // makes sure the tap took effect before a test goes on to look for cells.
  void showCategory(int tag) {
    ASSERT_TRUE(eng::input::tapNode(book_->getCategoryButtons()->getRadioButtonByIndex(tag - 1)));
    ASSERT_EQ(book_->currentCategory, tag);
  }
  // Looks only in listCells, which is empty while the list is expanded; there shownCells() has to
  // be used. It also gives null for a slate of another category.
  ItemCell* cellOf(int id) const {
    for (ItemCell* c : book_->listCells) {
      if (c->slate.getSlateID() == id) return c;
    }
    return nullptr;
  }
  // The cells of the list now, in layout order, expanded mode included.
  std::vector<ItemCell*> shownCells() const {
    std::vector<ItemCell*> cells;
    for (eng::Node* n : book_->getListView()->getInnerContainer()->getChildren()) {
      if (auto* c = dynamic_cast<ItemCell*>(n)) cells.push_back(c);
    }
    return cells;
  }
  static std::vector<int> idsOf(const std::vector<ItemCell*>& cells) {
    std::vector<int> ids;
    for (const ItemCell* c : cells) ids.push_back(c->slate.getSlateID());
    return ids;
  }
  static std::vector<int> idsOf(const std::vector<DataSlate>& slates) {
    std::vector<int> ids;
    for (const DataSlate& s : slates) ids.push_back(s.getSlateID());
    return ids;
  }
  // A finger drags the cell's slate onto block (row, column).
  void dropFromList(int id, int row, int column) {
    ItemCell* cell = cellOf(id);
    ASSERT_NE(cell, nullptr) << id;
    // Row and column may lie outside the grid. Tests of refused drops pass -1 or one past the last
    // block, and the position is worked out the same way.
    eng::input::drag(eng::input::centreOf(cell), LayerBook::getPosByIndex(row, column));
    step();
  }
  // Null means that the slate is not laid, whether its drop was refused or it was taken out.
  ItemSlate* placed(int id) const {
    for (ItemSlate* s : book_->placedSlates) {
      if (s->slate.getSlateID() == id) return s;
    }
    return nullptr;
  }
  // A finger takes the laid slate by its bottom-left block to `to`.
  void dragPlaced(int id, eng::Vec2 to) {
    ItemSlate* s = placed(id);
    ASSERT_NE(s, nullptr) << id;
    // A sprite's position is relative to its parent while touches are in world coordinates, so the
    // start is converted. The target must already be in world coordinates.
    eng::input::drag(s->getParent()->convertToWorldSpace(s->getPosition()), to);
    step();
  }

  // The saves the server got: group and (id, row, column) of each slate of one 3001.
  struct Save {
    int group = 0;
    std::vector<std::vector<int>> slates;
  };
  // Reads the user id as an int at byte 8, the group at 12 and the count at 14, then three shorts
  // for each slate from byte 16 on. The slates keep the order in which they were sent, which some
  // tests compare.
  Save readSave() {
    const std::vector<uint8_t> p = request(3001);
    Save save;
    // A packet too short for its header gives group 0 without slates, so nothing is read past its
    // end and a caller that checks the group fails there.
    if (p.size() < 16) return save;
    EXPECT_EQ(Peer::intAt(p, 8), 25);
    save.group = Peer::shortAt(p, 12);
    const int count = Peer::shortAt(p, 14);
    for (int i = 0; i < count; ++i) {
      // Six bytes for each slate: the first starts at 16, the second at 22, so a save of two
      // slates reaches up to byte 28.
      const size_t o = 16 + static_cast<size_t>(i) * 6;
      save.slates.push_back(
          {Peer::shortAt(p, o), Peer::shortAt(p, o + 2), Peer::shortAt(p, o + 4)});
    }
    return save;
  }
  // Searches the whole running scene and not the book, because the wait after leaving outlives the
  // book. A LayerLoad in another mode does not count.
  static eng::Node* waiting() {
    return eng::query::findFirst(running(), [](const eng::Node* n) {
      auto* l = dynamic_cast<const LayerLoad*>(n);
      return l && l->getMode() == LayerLoad::kWaiting;
    });
  }
  // Every stored-group invariant, and the grid, the sprites and the working list agreeing.
  void expectSoundGroup() {
    std::set<int> ids;
    std::vector<std::vector<int>> cover(DeckGrid::kRows, std::vector<int>(DeckGrid::kColumns));
    for (const ItemSlate* s : book_->placedSlates) {
      const DataSlate& d = s->slate;
      // A 2 × 2 slate at (2, 7) covers rows 2 and 3 and columns 7 and 8 and just fits; at (0, 8)
      // it would reach column 9.
      EXPECT_TRUE(DeckGrid::inside(d.getPosRow(), d.getPosColumn(), d.getRow(), d.getColumn()))
          << "slate " << d.getSlateID() << " at (" << d.getPosRow() << ", " << d.getPosColumn()
          << ")";
      // insert() reports false when the id is already in the set, which is how a slate laid twice
      // is found.
      EXPECT_TRUE(ids.insert(d.getSlateID()).second) << "slate " << d.getSlateID() << " twice";
      EXPECT_EQ(s->getPosition(), LayerBook::getPosByIndex(d.getPosRow(), d.getPosColumn()));
      for (int r = d.getPosRow(); r < d.getPosRow() + d.getRow(); ++r) {
        for (int c = d.getPosColumn(); c < d.getPosColumn() + d.getColumn(); ++c) {
          // Keeps the count inside the array when a slate sticks out at the top or right, which
          // the check of its place has already reported.
          if (r < DeckGrid::kRows && c < DeckGrid::kColumns) ++cover[r][c];
        }
      }
    }
    for (int r = 0; r < DeckGrid::kRows; ++r) {
      for (int c = 0; c < DeckGrid::kColumns; ++c) {
        EXPECT_LE(cover[r][c], 1) << "block (" << r << ", " << c << ") under two slates";
        // The grid must be held exactly where some slate lies. A block left held after a move
        // fails here just as a forgotten one does.
        EXPECT_EQ(book_->getGrid().at(r, c), cover[r][c] ? BLOCK_SELF_HOLD : BLOCK_FREE)
            << "block (" << r << ", " << c << ")";
      }
    }
    std::vector<int> working = idsOf(book_->workingGroup);
    // The working list keeps the order of laying and the set is ordered by id, so sorting leaves
    // only membership to compare. Places are not compared, since moving a slate leaves the working
    // list as it was.
    std::sort(working.begin(), working.end());
    EXPECT_EQ(working, std::vector<int>(ids.begin(), ids.end()));
  }

  eng::Scene* scene_ = nullptr;
  // The scene holds the book; this pointer is null before open() and after leave(), and no helper
  // that uses it may be called then.
  LayerBook* book_ = nullptr;
};

// --- The grid ------------------------------------------------------------------------------

TEST_F(LayerBookTest, OpensOnGroupOneWhateverTheBattleGroupWithTheOwnedSlatesOfCategoryOne) {
  // groups[0] is group 1. Group 2, the battle group, gets a different slate, so opening on the
  // wrong one would show in the ids.
  global()->selfUser->groups[0] = {at(kOneA, 1, 2), at(kSquare, 2, 5)};
  global()->selfUser->groups[1] = {at(kOneB, 0, 0)};
  open();
  EXPECT_EQ(book_->currentGroup, 1);
  EXPECT_EQ(idsOf(book_->workingGroup), (std::vector<int>{kOneA, kSquare}));
  expectSoundGroup();
  for (int g = 1; g <= 3; ++g) {
    // Index 1 is the pressed picture of a toggle. The toggle of the open group is disabled, the
    // other two can be tapped.
    EXPECT_EQ(book_->getGroupToggle(g)->getSelectedIndex(), g == 1 ? 1u : 0u) << g;
    EXPECT_EQ(book_->getGroupToggle(g)->isEnabled(), g != 1) << g;
  }
  // The 1 × 1 slates the player owns, the one in the group hooked and held back.
  // Ordered by kind, then level: slate 3 is of level 3, the others of level 2.
  EXPECT_EQ(idsOf(book_->listCells), (std::vector<int>{kOneA, kOneB, kOneD, kOneC}));
  EXPECT_FALSE(cellOf(kOneA)->draggable);
  EXPECT_NE(cellOf(kOneA)->hookSprite, nullptr);
  EXPECT_TRUE(cellOf(kOneB)->draggable);
  EXPECT_EQ(cellOf(kOneB)->hookSprite, nullptr);
}

TEST_F(LayerBookTest, DropsAreRefusedOffTheGridAndOnCoveredBlocks) {
  global()->selfUser->groups[0] = {at(kOneA, 0, 4)};
  open();
  showCategory(6);
  struct Case {
    const char* what;
    int row, column;
  };
  // The blocks name the bottom-left corner of a 2 × 2 slate. From (0, 3) it covers columns 3 and
  // 4, and so the slate at (0, 4); from (3, 0) it would need a row 4, while the grid ends at row
  // 3.
  for (Case c : {Case{"reaching column 9", 0, 8}, Case{"reaching row 4", 3, 0},
                 Case{"over a laid slate", 0, 3}, Case{"left of the grid", 0, -1}}) {
    SCOPED_TRACE(c.what);
    dropFromList(kSquare, c.row, c.column);
    EXPECT_EQ(placed(kSquare), nullptr);
    // The whole book is searched, because a refused sprite could still hang in it without being
    // listed among the laid ones.
    EXPECT_EQ(eng::query::findFirst(book_,
                                    [](const eng::Node* n) {
                                      auto* s = dynamic_cast<const ItemSlate*>(n);
                                      return s && s->slate.getSlateID() == kSquare;
                                    }),
              nullptr)
        << "the refused slate is gone";
    EXPECT_TRUE(cellOf(kSquare)->draggable);
    expectSoundGroup();
  }
  // The topmost and rightmost place a 2 × 2 slate can take: rows 2 and 3, columns 7 and 8.
  dropFromList(kSquare, 2, 7);
  ASSERT_NE(placed(kSquare), nullptr);
  EXPECT_FALSE(cellOf(kSquare)->draggable);
  EXPECT_NE(cellOf(kSquare)->hookSprite, nullptr);
  // A slate already in the group cannot be dragged out a second time.
  dropFromList(kSquare, 0, 0);
  // The list and the number of sprites are both checked, so a second drag may add neither an entry
  // nor a picture.
  EXPECT_EQ(idsOf(book_->workingGroup), (std::vector<int>{kOneA, kSquare}));
  EXPECT_EQ(book_->placedSlates.size(), 2u);
  expectSoundGroup();
}

TEST_F(LayerBookTest, MovesStayOnFreeBlocksInsideAndTakingOutFreesTheCell) {
  global()->selfUser->groups[0] = {at(kSquare, 0, 0), at(kOneA, 3, 8)};
  open();
  struct Case {
    const char* what;
    int row, column;
    int expectRow, expectColumn;
  };
  // The cases build on each other, so their order matters. The first puts the square at (1, 3),
  // and each refused move must bring it back there. From (2, 7) it would cover (3, 8), where the 1
  // × 1 lies; from (2, 6) it ends at column 7 and fits beside it.
  for (Case c : {Case{"onto free blocks", 1, 3, 1, 3}, Case{"partly off the right", 1, 8, 1, 3},
                 Case{"partly off the top", 3, 3, 1, 3}, Case{"off the left", 1, -1, 1, 3},
                 Case{"over the 1 x 1", 2, 7, 1, 3}, Case{"beside it", 2, 6, 2, 6}}) {
    SCOPED_TRACE(c.what);
    dragPlaced(kSquare, LayerBook::getPosByIndex(c.row, c.column));
    const ItemSlate* s = placed(kSquare);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->slate.getPosRow(), c.expectRow);
    EXPECT_EQ(s->slate.getPosColumn(), c.expectColumn);
    // Whether a move was taken or refused, the sprite must end in the order of laid slates.
    EXPECT_EQ(s->getLocalZOrder(), LayerBook::kPlacedZ);
    expectSoundGroup();
  }
  // Moves do not touch the working list; the save takes the blocks from the grid.
  EXPECT_EQ(book_->workingGroup.front().getPosRow(), 0);

  // Dragged up over the list, the 1 × 1 leaves the group and its cell can be dragged again.
  dragPlaced(kOneA, eng::Vec2(500, LayerBook::kTakeOutY + 100));
  EXPECT_EQ(placed(kOneA), nullptr);
  EXPECT_EQ(idsOf(book_->workingGroup), (std::vector<int>{kSquare}));
  // The book opened on category 1 and was not switched, so the cell of this slate is in the list.
  ASSERT_NE(cellOf(kOneA), nullptr);
  EXPECT_TRUE(cellOf(kOneA)->draggable);
  EXPECT_EQ(cellOf(kOneA)->hookSprite, nullptr);
  expectSoundGroup();
}

// Random drops, moves and take-outs by touch: after each one the group is one a server stores.
TEST_F(LayerBookTest, TheGroupStaysSoundUnderRandomDropsMovesAndTakeOuts) {
  std::vector<int> ones = {kOneA, kOneB, kOneC, kOneD};
  std::vector<int> squares = {kSquare, kSquareB};
  global()->selfUser->groups[0] = {at(kOneC, 3, 0)};
  open();
  // A fixed seed gives the same moves on every run, so the move number in a failure can be
  // reproduced.
  srand48(7);
  auto pick = [](int n) { return static_cast<int>(lrand48() % n); };
  // Rows run from -1 to 4 and columns from -1 to 9, one past each edge of the 4 × 9 grid, so
  // refused places come up as well as good ones.
  auto randomBlock = [&] { return LayerBook::getPosByIndex(pick(6) - 1, pick(11) - 1); };
  for (int move = 0; move < 120; ++move) {
    SCOPED_TRACE(testing::Message() << "move " << move);
    // 0 drags from the list, 1 moves a laid slate and 2 takes one out. With nothing laid, the last
    // two do nothing and only the check runs.
    const int action = pick(3);
    if (action == 0) {
      const bool square = pick(2) == 1;
      // The list holds the cells of one category at a time, so the right one must be open before
      // cellOf() can find the slate.
      if (book_->currentCategory != (square ? 6 : 1)) showCategory(square ? 6 : 1);
      const std::vector<int>& from = square ? squares : ones;
      // The chosen slate may already be laid. Its cell is then held back, and the drag must leave
      // the group unchanged.
      ItemCell* cell = cellOf(from[static_cast<size_t>(pick(static_cast<int>(from.size())))]);
      ASSERT_NE(cell, nullptr);
      const eng::Vec2 to = randomBlock();
      eng::input::drag(eng::input::centreOf(cell), to);
      step();
    } else if (!book_->placedSlates.empty()) {
      ItemSlate* s = book_->placedSlates[static_cast<size_t>(
          pick(static_cast<int>(book_->placedSlates.size())))];
      // The second point lies over the list, where letting go takes the slate out of the group.
      const eng::Vec2 to = action == 1 ? randomBlock() : eng::Vec2(300, 1000);
      dragPlaced(s->slate.getSlateID(), to);
    }
    expectSoundGroup();
    // Later moves start from the state this one left, so going on after a failure would only
    // repeat it.
    if (HasFailure()) return;
  }
}

TEST_F(LayerBookTest, EveryControlPlaysItsSound) {
  open();
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> sounds;
  };
  // The cases run in this order on one book: the slate that is moved is the one laid in the case
  // before it. Group 1 is empty and unedited, so the opening switch to group 2 needs no save.
  const Case cases[] = {
      {"a group toggle",
       [this] { eng::input::tapNode(book_->getGroupToggle(2)); },
       {"audio/3.mp3"}},
      {"a category", [this] { showCategory(2); }, {"audio/8.mp3"}},
      {"a cell dragged onto the grid",
       [this] {
         // The case before left category 2 open. Going back to 1 brings the cell into the list and
         // accounts for the first sound expected here.
         showCategory(1);
         dropFromList(kOneA, 0, 0);
       },
       {"audio/8.mp3", "audio/slate_up.mp3", "audio/slate_down.mp3"}},
      {"a laid slate moved",
       [this] { dragPlaced(kOneA, LayerBook::getPosByIndex(1, 1)); },
       {"audio/slate_up.mp3", "audio/slate_down.mp3"}},
      {"show all",
       [this] { eng::input::tapNode(eng::query::byFrame(book_, "tujian_off.png")); },
       {"audio/8.mp3"}},
      {"the filter panel",
       [this] { eng::input::tapNode(eng::query::byFrame(book_, "zhankai_off.png")); },
       {"audio/8.mp3"}},
      {"the list handle",
       [this] { eng::input::tapNode(eng::query::byName(book_, "listHandle")); },
       {"audio/5.mp3"}},
  };
  for (const Case& c : cases) {
    eng::AudioEngine::getInstance()->clearHistory();
    c.act();
    // The whole list is compared, so an extra sound or another order fails as much as a missing
    // one.
    EXPECT_EQ(playedPaths(), c.sounds) << c.what;
  }
}

// --- The change test and the saves -----------------------------------------------------------

TEST(LayerBookChange, ComparesCountIdsAndBlocksInOrder) {
  auto slate = [](int id, int row, int column) {
    DataSlate s;
    s.setSlateID(id);
    s.setPosRow(row);
    s.setPosColumn(column);
    return s;
  };
  const std::vector<DataSlate> two = {slate(5, 0, 0), slate(7, 1, 2)};
  struct Case {
    const char* what;
    std::vector<DataSlate> stored, working;
    bool changed;
  };
  // The last three cases change one value of one slate, such as row 0 to row 1. The same two
  // slates in another order count as a change too, because the comparison goes entry by entry.
  for (const Case& c :
       {Case{"empty to empty", {}, {}, false}, Case{"empty to one", {}, {slate(5, 0, 0)}, true},
        Case{"emptied", two, {}, true}, Case{"as stored", two, two, false},
        Case{"one fewer", two, {slate(5, 0, 0)}, true},
        Case{"another order", two, {slate(7, 1, 2), slate(5, 0, 0)}, true},
        Case{"another row", two, {slate(5, 1, 0), slate(7, 1, 2)}, true},
        Case{"another column", two, {slate(5, 0, 0), slate(7, 1, 3)}, true},
        Case{"another slate", two, {slate(5, 0, 0), slate(8, 1, 2)}, true}}) {
    EXPECT_EQ(LayerBook::groupChanged(c.stored, c.working), c.changed) << c.what;
  }
}

TEST_F(LayerBookTest, SwitchingFromAnEmptyUnchangedGroupSendsNothing) {
  global()->selfUser->groups[1] = {at(kOneB, 0, 0)};
  connect();
  open();
  ASSERT_TRUE(eng::input::tapNode(book_->getGroupToggle(2)));
  step();
  // No wait layer means that no save was started, so the switch has to be complete after a single
  // step.
  EXPECT_EQ(waiting(), nullptr);
  EXPECT_EQ(book_->currentGroup, 2);
  EXPECT_EQ(idsOf(book_->workingGroup), (std::vector<int>{kOneB}));
  EXPECT_EQ(book_->getGroupToggle(1)->getSelectedIndex(), 0u);
  EXPECT_TRUE(book_->getGroupToggle(1)->isEnabled());
  EXPECT_FALSE(book_->getGroupToggle(2)->isEnabled());
  expectSoundGroup();
  leave();
  // The pause covers the switch as well as the leaving, since no packet was read before it.
  EXPECT_FALSE(peer_.readPacket(0.2).has_value()) << "nothing changed, nothing is sent";
}

// The list goes from A, B to B and then to B, A. Both slates lie on their old blocks again, but
// the order differs from the stored one, and that alone makes the book save.
TEST_F(LayerBookTest, TakingOutAndPuttingBackMovesTheSlateToTheEndAndIsSentOnSwitching) {
  global()->selfUser->groups[0] = {at(kOneA, 0, 0), at(kOneB, 0, 2)};
  global()->selfUser->groups[2] = {at(kOneD, 1, 1)};
  connect();
  open();
  dragPlaced(kOneA, eng::Vec2(300, 1000));
  dropFromList(kOneA, 0, 0);
  ASSERT_TRUE(eng::input::tapNode(book_->getGroupToggle(3)));
  const Save save = readSave();
  EXPECT_EQ(save.group, 1);
  EXPECT_EQ(save.slates, (std::vector<std::vector<int>>{{kOneB, 0, 2}, {kOneA, 0, 0}}));
  // Under the waiting layer the book stays on group 1 until the answer.
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(book_->currentGroup, 1);
  answer(3002, code(0));
  ASSERT_TRUE(stepUntil([this] { return book_->currentGroup == 3; }));
  EXPECT_EQ(waiting(), nullptr);
  // The player record takes over the new order once the save has been answered with code 0.
  EXPECT_EQ(idsOf(global()->selfUser->groups[0]), (std::vector<int>{kOneB, kOneA}));
  EXPECT_EQ(idsOf(book_->workingGroup), (std::vector<int>{kOneD}));
  expectSoundGroup();
}

// A group emptied by hand differs from the stored one, so it must be sent with a count of 0. Were
// the save skipped as if there were nothing to send, the record would keep the removed slate.
TEST_F(LayerBookTest, EmptyingAStoredGroupSendsAGroupOfNone) {
  global()->selfUser->groups[0] = {at(kOneA, 0, 0)};
  connect();
  open();
  dragPlaced(kOneA, eng::Vec2(300, 1000));
  ASSERT_TRUE(eng::input::tapNode(book_->getGroupToggle(2)));
  const Save save = readSave();
  EXPECT_EQ(save.group, 1);
  EXPECT_TRUE(save.slates.empty());
  answer(3002, code(0));
  ASSERT_TRUE(stepUntil([this] { return book_->currentGroup == 2; }));
  EXPECT_TRUE(global()->selfUser->groups[0].empty());
}

// Leaving sends the edited group; the answer, taken after the book has gone, decides what the
// player record keeps, and the edited group becomes the battle deck either way.
TEST_F(LayerBookTest, LeavingSavesTheGroupAndARefusedSaveKeepsTheServersGroup) {
  struct Case {
    int16_t code;
    std::vector<int> stored;
  };
  connect();
  // Code 0 accepts the save, and both slates are stored. Code 5 refuses it, and the record keeps
  // the single slate it had before the book opened.
  for (const Case& c : {Case{0, {kOneA, kSquare}}, Case{5, {kOneA}}}) {
    SCOPED_TRACE(testing::Message() << "answer " << c.code);
    // Set again for each pass, because the accepted save of the first one leaves two slates in
    // this group.
    global()->selfUser->groups[0] = {at(kOneA, 0, 0)};
    // A slate that is in neither expected result, so an untouched battle deck would be noticed.
    global()->battleDeck = {at(kOneD, 0, 0)};
    open();
    showCategory(6);
    dropFromList(kSquare, 1, 4);
    dragPlaced(kOneA, LayerBook::getPosByIndex(3, 8));
    leave();
    const Save save = readSave();
    // The 1 × 1 was moved after the square was laid but keeps its first place in the list, with
    // its new block (3, 8) taken from the grid.
    EXPECT_EQ(save.slates, (std::vector<std::vector<int>>{{kOneA, 3, 8}, {kSquare, 1, 4}}));
    ASSERT_NE(waiting(), nullptr);
    answer(3002, code(c.code));
    ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
    EXPECT_EQ(idsOf(global()->selfUser->groups[0]), c.stored);
    // The battle deck follows the group the record holds after the answer: both slates after code
    // 0, only the first after code 5.
    EXPECT_EQ(idsOf(global()->battleDeck), c.stored);
  }
}

TEST_F(LayerBookTest, AGroupSwitchWithoutAnAnswerKeepsTheEditsOnTheGrid) {
  connect();
  open();
  dropFromList(kOneB, 1, 1);
  ASSERT_TRUE(eng::input::tapNode(book_->getGroupToggle(2)));
  readSave();
  // At 60 frames a second this runs ten frames past the time after which the wait gives up.
  steps(static_cast<int>(LayerLoad::kGiveUpSeconds * 60) + 10);
  EXPECT_EQ(waiting(), nullptr);
  EXPECT_EQ(book_->currentGroup, 1);
  EXPECT_EQ(idsOf(book_->workingGroup), (std::vector<int>{kOneB}));
  // Without an answer the record stays as it was, while the edit lives on in the working list and
  // can still be saved later.
  EXPECT_TRUE(global()->selfUser->groups[0].empty());
  // The tap had asked for group 2, so the toggles must show group 1 again and leave group 2 free
  // for another try.
  EXPECT_EQ(book_->getGroupToggle(1)->getSelectedIndex(), 1u);
  EXPECT_EQ(book_->getGroupToggle(2)->getSelectedIndex(), 0u);
  EXPECT_TRUE(book_->getGroupToggle(2)->isEnabled());
}

// --- The list ------------------------------------------------------------------------------

TEST_F(LayerBookTest, ShowAllAddsTheSlatesNotOwnedLockedAndHeldBack) {
  open();
  const std::vector<DataSlate>& category = global()->categoryLists[0];
  // The player owns four slates of this category. There must be more in the table, or show-all
  // would have nothing to add.
  ASSERT_GT(category.size(), 4u);
  EXPECT_EQ(book_->listCells.size(), 4u);
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(book_, "tujian_off.png")));
  EXPECT_TRUE(book_->showAll);
  // The ids are compared in order, so showing all must follow the order of the category list and
  // not put the owned ones first.
  ASSERT_EQ(idsOf(book_->listCells), idsOf(category));
  for (ItemCell* cell : book_->listCells) {
    const int id = cell->slate.getSlateID();
    const bool owned = id == kOneA || id == kOneB || id == kOneC || id == kOneD;
    EXPECT_EQ(cell->draggable, owned) << id;
    EXPECT_EQ(cell->lockSprite != nullptr, !owned) << id;
  }
  // The button's picture changes with its state, so finding it under the other name also shows
  // that it was switched on.
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(book_, "tujian_on.png")));
  EXPECT_EQ(book_->listCells.size(), 4u);
}

TEST_F(LayerBookTest, KindAndElementFiltersAloneAndTogether) {
  open();
  // With show-all on, the list can be compared with the whole category instead of the few slates
  // owned.
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(book_, "tujian_off.png")));
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(book_, "zhankai_off.png")));
  ASSERT_NE(book_->filterPanel, nullptr);
  // The panel needs some frames to open and takes touches only after that, so the next check
  // guards the taps that follow.
  steps(15);
  ASSERT_TRUE(book_->filterPanel->panelEnabled);
  auto tapFilter = [this](int tag) {
    ASSERT_TRUE(eng::input::tapNode(book_->filterPanel->getToggle(tag)));
  };
  // Works out the expected ids from the table itself, in its order. 0 stands for no filter, and
  // with both values set a slate must match both.
  auto shown = [](int kind, int element) {
    std::vector<int> expected;
    for (const DataSlate& s : global()->categoryLists[0]) {
      if ((kind == 0 || s.getSlateType() == kind) &&
          (element == 0 || s.getSlateAttribute() == element)) {
        expected.push_back(s.getSlateID());
      }
    }
    return expected;
  };
  tapFilter(1);  // buildings
  EXPECT_EQ(book_->filterPanel->kindFilter, 1);
  EXPECT_EQ(idsOf(book_->listCells), shown(1, 0));
  // Toggles 1 to 3 choose the kind and those from 4 on the element, so toggle 4 is element 1 and
  // toggle 5 is element 2.
  tapFilter(4);  // and water
  EXPECT_EQ(idsOf(book_->listCells), shown(1, 1));
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(book_->listCells.empty());
  for (ItemCell* c : book_->listCells) {
    EXPECT_EQ(c->slate.getSlateType(), SLATE_BUILDING);
    EXPECT_EQ(c->slate.getSlateAttribute(), ATTR_WATER);
  }
  tapFilter(5);  // fire instead: water goes off
  // Only one element can be on at a time; choosing fire has to release water while the kind stays
  // set.
  EXPECT_EQ(book_->filterPanel->getToggle(4)->getSelectedIndex(), 0u);
  EXPECT_EQ(idsOf(book_->listCells), shown(1, 2));
  tapFilter(1);  // buildings off: fire alone decides
  EXPECT_EQ(book_->filterPanel->kindFilter, 0);
  EXPECT_EQ(idsOf(book_->listCells), shown(0, 2));
  tapFilter(3);  // spells of fire
  EXPECT_EQ(idsOf(book_->listCells), shown(3, 2));

  // Hidden, the panel keeps its filters and takes no touch.
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(book_, "zhankai_on.png")));
  steps(15);
  EXPECT_FALSE(book_->filterPanel->panelEnabled);
  EXPECT_FALSE(book_->filterPanel->getMenu()->isEnabled());
  EXPECT_EQ(book_->filterPanel->kindFilter, 3);
  EXPECT_EQ(book_->filterPanel->attributeFilter, 2);
}

// Every slate four columns wide lies in a cell of 4 × 3 blocks, its picture inside it.
TEST_F(LayerBookTest, TheFourColumnCategoryHasOneCellSizeForEveryHeight) {
  open();
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(book_, "tujian_off.png")));
  showCategory(10);
  // Collects the heights met, so the last check can tell that the single frame really served
  // slates of different heights.
  std::set<int> heights;
  for (ItemCell* cell : book_->listCells) {
    heights.insert(cell->slate.getRow());
    EXPECT_EQ(cell->getFrameName(), "43bj.png") << cell->slate.getSlateID();
    const eng::Rect box = cell->getBoundingBox();
    for (eng::Node* child : cell->getChildren()) {
      // Only width and height are compared: a picture may not be larger than its cell, wherever it
      // sits in it.
      const eng::Rect inner = child->getBoundingBox();
      EXPECT_LE(inner.size.width, box.size.width) << cell->slate.getSlateID();
      EXPECT_LE(inner.size.height, box.size.height) << cell->slate.getSlateID();
    }
  }
  EXPECT_GT(heights.size(), 1u) << "the table has four-column slates of several heights";
}

TEST_F(LayerBookTest, ACategoryWithNothingLeftShowsAnEmptyList) {
  // Cleared before the book opens, so its first list is already built without any owned slate.
  global()->selfUser->ownedSlates.clear();
  open();
  EXPECT_TRUE(book_->listCells.empty());
  EXPECT_TRUE(shownCells().empty());
}

TEST_F(LayerBookTest, TheSpecialPageHasEightFixedPlacesInBothModes) {
  // A reference, so the entries added below go into the very list the book reads. Ten entries for
  // eight places make sure that the surplus is left out.
  std::vector<DataSlate>& special = global()->categoryLists[11];
  ASSERT_GE(special.size(), 2u);
  while (special.size() < 10) special.push_back(special[special.size() % 2]);
  std::vector<int> firstEight;
  for (size_t i = 0; i < 8; ++i) firstEight.push_back(special[i].getSlateID());
  open();
  showCategory(12);
  struct Mode {
    float innerHeight;
    std::vector<eng::Vec2> places;
  };
  // The order matches the loop: the book opens in normal mode, and the tap at the end of the first
  // pass expands the list for the second.
  const Mode modes[2] = {{1511,
                          {{99, 1398},
                           {295, 1398},
                           {165, 1146},
                           {494, 1146},
                           {826, 1146},
                           {165, 856},
                           {246, 563},
                           {740, 563}}},
                         {2871,
                          {{99, 2758},
                           {578, 2758},
                           {165, 2415},
                           {165, 2122},
                           {165, 1829},
                           {165, 1536},
                           {246, 1243},
                           {246, 950}}}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(book_->listExpanded ? "expanded" : "normal");
    EXPECT_EQ(book_->getListView()->getInnerContainerSize().height, mode.innerHeight);
    const std::vector<ItemCell*> cells = shownCells();
    EXPECT_EQ(idsOf(cells), firstEight);
    // The second bound keeps the index within the expected places if the list shows more cells
    // than it should, which the comparison of ids already reports.
    for (size_t i = 0; i < cells.size() && i < mode.places.size(); ++i) {
      EXPECT_EQ(cells[i]->getPosition(), mode.places[i]) << i;
    }
    eng::Node* handle = eng::query::byName(book_, "listHandle");
    ASSERT_NE(handle, nullptr);
    eng::input::tapNode(handle);
  }
}

TEST_F(LayerBookTest, ExpandedEveryCellShowsItsDescriptionAndNoneCanBeDragged) {
  open();
  eng::input::tapNode(eng::query::byName(book_, "listHandle"));
  ASSERT_TRUE(book_->listExpanded);
  // The expanded cells are kept out of listCells, so from here on they are read from the list
  // view.
  EXPECT_TRUE(book_->listCells.empty());
  const std::vector<ItemCell*> cells = shownCells();
  ASSERT_EQ(cells.size(), 4u);
  for (ItemCell* cell : cells) {
    EXPECT_FALSE(cell->draggable);
    EXPECT_NE(eng::query::byFrame(cell, cell->slate.getBookName()), nullptr)
        << cell->slate.getSlateID();
  }
  // Two a row, the second one 479 points right of the first.
  EXPECT_EQ(cells[1]->getPositionX() - cells[0]->getPositionX(), 479);
  // The flags alone would not prove it, so a real drag onto a free block is tried as well.
  eng::input::drag(eng::input::centreOf(cells[0]), LayerBook::getPosByIndex(0, 0));
  step();
  EXPECT_TRUE(book_->placedSlates.empty());
}

TEST_F(LayerBookTest, TheNewSlateDotGoesForGoodOnceTheSlateIsDraggedOut) {
  // The mark is set in the player's record before the book opens, as its cells are made from these
  // slates.
  for (DataSlate& s : global()->selfUser->ownedSlates) {
    if (s.getSlateID() == kOneB) s.setIsRedBoundingBox(true);
  }
  open();
  ASSERT_NE(cellOf(kOneB)->getChildByName(ItemCell::kRedDotName), nullptr);
  EXPECT_EQ(cellOf(kOneA)->getChildByName(ItemCell::kRedDotName), nullptr);
  // A drop that is refused still counts as a look at the slate.
  dropFromList(kOneB, 0, 9);
  EXPECT_EQ(cellOf(kOneB)->getChildByName(ItemCell::kRedDotName), nullptr);
  // Going to another category and back fills the list anew, and the dot must not return with the
  // new cell.
  showCategory(2);
  showCategory(1);
  EXPECT_EQ(cellOf(kOneB)->getChildByName(ItemCell::kRedDotName), nullptr);
  // A new book knows only the player's record, so the dot stays away only if the drag also cleared
  // the mark there.
  leave();
  open();
  EXPECT_EQ(cellOf(kOneB)->getChildByName(ItemCell::kRedDotName), nullptr);
  for (const DataSlate& s : global()->selfUser->ownedSlates) EXPECT_FALSE(s.getIsRedBoundingBox());
}

}  // namespace
