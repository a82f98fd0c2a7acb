// Slates on the battle grids: built for either side, lifted with their claim marks, dragged
// and dropped with the snap and the refusals, laid by kind as the battle model answers,
// covering the opponent's slates, sending the move, and a demo board whose picture is written
// for a person to look at.
#include "battle/ItemSlate.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BattleFixture.h"
#include "LoopbackPeer.h"
#include "eng/Application.h"
#include "eng/Armature.h"
#include "eng/AudioEngine.h"
#include "eng/Label.h"
#include "eng/SceneQuery.h"
#include "eng/Sprite.h"
#include "rules/Score.h"
#include "wiring/AppDelegate.h"

namespace {

using testsupport::LoopbackPeer;
using S = rules::BlockState;

// Hold type for slates whose claims would otherwise blur the expected board, so that a test can
// reason about the footprint alone.
constexpr int kNoClaims = 11;

// Adds to the battle fixture a record of the power events and a few lookups. A typical test puts a
// slate in the hand, drives it by touch, and then compares three things that must agree: the slate
// node, the global lists and the battle model's board.
class ItemSlateTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // The payload is copied into a string at once, so the record does not depend on how long the
    // event's data lives.
    eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "PowerChange",
        [this](eng::EventCustom* e) { powerEvents_.emplace_back(e->getUserData()); });
  }

  // Columns come before rows, as in the card itself. The slate has no element, so blocks it holds
  // stay bare. Tests that need a second slate pass another id.
  DataSlate building(int columns, int rows, int holdType = kNoClaims, int id = 1) {
    return card(id, SLATE_BUILDING, columns, rows, holdType, ATTR_NONE);
  }

  // Gives null when the text is not on the layer or when the node carrying it is not a label, so
  // the same call serves to check that a message is absent.
  eng::Label* message(int text) {
    return dynamic_cast<eng::Label*>(eng::query::byText(layer_, global()->texts.at(text)));
  }

  // The end of the path is compared, so a directory in front of it does not matter. The whole
  // recorded history is searched, not just the latest sound.
  bool played(const std::string& sound) {
    for (const auto& call : eng::AudioEngine::getInstance()->history()) {
      if (call.path.ends_with(sound)) return true;
    }
    return false;
  }

  // The running battle's board, for "nothing changed".
  static rules::Board board() { return global()->battle()->view().board; }

  // Gives the next case of a table a fresh battle. The events are cleared after the reset, so
  // anything the reset itself announces is not counted against the case.
  void startCase() {
    resetBattle();
    powerEvents_.clear();
  }

  // The texts sent with PowerChange, in the order they arrived.
  std::vector<std::string> powerEvents_;
};

TEST_F(ItemSlateTest, OwnAndOpponentSlatesAreBuiltAsTheirSideNeeds) {
  DataSlate data = building(3, 2);
  ItemSlate* own = ItemSlate::createSlate(data, CAMP_SELF);
  ItemSlate* oppo = ItemSlate::createSlate(data, CAMP_OPPO);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(oppo, nullptr);
  // A block is 100 points a side, so three columns by two rows make 300 by 200.
  EXPECT_EQ(own->getContentSize(), eng::Size(300, 200));
  // The anchor is the middle of the slate's first block, not of the slate. Placing the slate at a
  // block centre therefore lands that block there whatever the footprint, which the snapping tests
  // below rely on.
  EXPECT_TRUE(own->getAnchorPoint().equals(eng::Vec2(50.0f / 300, 50.0f / 200)));
  EXPECT_TRUE(own->movable);
  EXPECT_FALSE(oppo->movable);
  ASSERT_NE(own->getShade(), nullptr);
  // The digits are the footprint, columns then rows: yy32 for three by two.
  EXPECT_EQ(own->getShade()->getFrameName(), "yy32.png");
  EXPECT_FALSE(own->getShade()->isVisible());
  EXPECT_EQ(own->getShade()->getLocalZOrder(), 100);
  // The shade is the one child of an own slate; the darkening sprite belongs to the opponent's.
  EXPECT_EQ(own->getChildrenCount(), 1u);

  // The opponent's slate is darkened all over.
  auto* dark = dynamic_cast<eng::Scale9Sprite*>(eng::query::byFrame(oppo, "shadow.png"));
  ASSERT_NE(dark, nullptr);
  EXPECT_EQ(dark->getContentSize(), eng::Size(300, 200));
  // The middle of the 300 by 200 slate, measured from its corner and not from its anchor.
  EXPECT_EQ(dark->getPosition(), eng::Vec2(150, 100));
  // With no move handler the opponent's slate cannot follow a finger at all, whatever its movable
  // flag says.
  EXPECT_EQ(oppo->getTouchListener()->onTouchMoved, nullptr);
  EXPECT_NE(own->getTouchListener()->onTouchMoved, nullptr);

  DataSlate nameless = data;
  // A slate whose picture cannot be found is not built, so callers have to expect null.
  nameless.setFileName("no_such_slate.png");
  EXPECT_EQ(ItemSlate::createSlate(nameless, CAMP_SELF), nullptr);
}

TEST_F(ItemSlateTest, CreatureMarksHaveSilhouettesForShades) {
  // Attributes 6 to 13 name a silhouette, and some share one. Attribute 5 is an ordinary element
  // and falls back to the shade for its size, yy22 for two by two. Attribute 14 gets no shade at
  // all, so code that uses the shade must allow for null.
  const std::vector<std::pair<int, const char*>> cases = {
      {6, "yyji.png"},   {7, "yyji.png"},   {8, "yymaotouying.png"}, {9, "yyhuli.png"},
      {10, "yymao.png"}, {11, "yymao.png"}, {12, "yyhudie.png"},     {13, "yymilu.png"},
      {14, nullptr},     {5, "yy22.png"},
  };
  for (const auto& [attribute, frame] : cases) {
    SCOPED_TRACE(attribute);
    ItemSlate* s =
        ItemSlate::createSlate(card(86, SLATE_CREATURE, 2, 2, kNoClaims, attribute), CAMP_SELF);
    ASSERT_NE(s, nullptr);
    if (frame) {
      ASSERT_NE(s->getShade(), nullptr);
      EXPECT_EQ(s->getShade()->getFrameName(), frame);
    } else {
      EXPECT_EQ(s->getShade(), nullptr);
    }
  }
}

TEST_F(ItemSlateTest, ShadeFollowsTheFootprintByItsSize) {
  struct Case {
    int columns, rows;
    eng::Vec2 offset;  // from the footprint's centre, y down
  };
  const std::vector<Case> cases = {
      {1, 1, {10, 18}}, {2, 3, {14, 10}}, {3, 4, {20, 6}}, {4, 2, {25, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    startCase();
    ItemSlate* s = inHand(building(c.columns, c.rows), 0, 0);
    ASSERT_NE(s, nullptr);
    s->setShadeFollow();
    // The footprint's centre in the slate's own coordinates. Three columns by four rows give (150,
    // 200).
    const eng::Vec2 centre((c.columns - 1) * 50.0f + 50, (c.rows - 1) * 50.0f + 50);
    // The table counts y downwards and nodes count it upwards, hence the minus. For three by four
    // the shade stands at (150 + 20, 200 - 6) = (170, 194).
    EXPECT_TRUE(s->getShade()->getPosition().equals(centre + eng::Vec2(c.offset.x, -c.offset.y)));
  }
}

TEST_F(ItemSlateTest, LiftingShowsEveryRollOfThePatternAsAMark) {
  struct Case {
    int holdType;
    size_t marks;
    const char* frame;
  };
  // Pattern 7: eight uncertain neighbours, shown even below row 0; pattern 1: two certain.
  for (const Case& c : {Case{7, 8, "quanwenhao.png"}, Case{1, 2, "quan.png"}}) {
    SCOPED_TRACE(c.holdType);
    startCase();
    // The slate waits in column 4 of row 0, which is why 4 is taken off the preview's column
    // further down.
    ItemSlate* s = inHand(building(1, 1, c.holdType), 0, 4);
    const eng::Vec2 at = s->getPosition();
    eng::input::touchDown(at);
    ASSERT_TRUE(s->dragging);
    EXPECT_FLOAT_EQ(s->getScale(), 1.1f);
    EXPECT_EQ(s->getLocalZOrder(), 100);
    // The order before the lift is remembered, because the lift itself overwrites it with 100.
    EXPECT_EQ(s->savedZOrder, kSlateZ);
    EXPECT_TRUE(s->getShade()->isVisible());
    EXPECT_TRUE(played("audio/slate_up.mp3"));
    // Sizes are asserted before the loop, which indexes both lists side by side.
    ASSERT_EQ(s->getMarkSprites().size(), c.marks);
    ASSERT_EQ(s->claimPreview.size(), c.marks);
    for (size_t i = 0; i < c.marks; ++i) {
      // A preview entry holds the row in x and the column in y. An entry for row -1, column 3 puts
      // its mark at (50 - 100, 50 - 100) = (-50, -50), outside the slate but still its child.
      const eng::Vec3 p = s->claimPreview[i];
      eng::Sprite* mark = s->getMarkSprites()[i];
      EXPECT_EQ(mark->getFrameName(), c.frame);
      EXPECT_EQ(mark->getParent(), s);
      // The mark stands on the block it names, measured from the slate's own block.
      EXPECT_TRUE(mark->getPosition().equals(eng::Vec2(50 + (p.y - 4) * 100, 50 + p.x * 100)));
    }
    // Dropped over the control grid: back where it was, nothing spent.
    eng::input::touchUp(at);
    EXPECT_TRUE(s->getMarkSprites().empty());
    EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
    EXPECT_FALSE(s->getShade()->isVisible());
    EXPECT_EQ(s->getPosition(), at);
    EXPECT_EQ(s->getLocalZOrder(), 0);
    // Power is spent when a slate is laid, not when it is lifted, so the starting 40 is untouched.
    EXPECT_EQ(global()->groundPower, 40);
    // The hand is kept twice, as nodes here and as cards in the battle model; both must still have
    // the slate.
    EXPECT_TRUE(inList(global()->handSlates, s));
    EXPECT_EQ(global()->battle()->hand().size(), 1u);
  }
}

TEST_F(ItemSlateTest, ACancelledTouchPutsTheSlateBack) {
  ItemSlate* s = inHand(building(1, 1, 7), 0, 3);
  const eng::Vec2 start = s->getPosition();
  eng::input::touchDown(start);
  eng::input::touchMove(boardCentre(6, 6));
  // Confirms that the slate really left its place, otherwise the return below would prove nothing.
  ASSERT_EQ(s->getPosition(), boardCentre(6, 6));
  // The finger is over a valid board position, yet a cancel must not lay the slate there. It
  // undoes the lift: position, order, scale and marks.
  eng::input::touchCancel(boardCentre(6, 6));
  EXPECT_EQ(s->getPosition(), start);
  EXPECT_FALSE(s->dragging);
  EXPECT_EQ(s->getLocalZOrder(), kSlateZ);
  EXPECT_TRUE(s->getMarkSprites().empty());
  EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
  EXPECT_EQ(global()->groundPower, 40);
}

TEST_F(ItemSlateTest, NoSlateLiftsOutsideTheOwnTurnOrOnTheOpponentsSide) {
  ItemSlate* own = inHand(building(1, 1), 0, 0);
  global()->beginTurn(CAMP_OPPO);
  const eng::Vec2 start = own->getPosition();
  // The whole drag is played, but the slate refuses the first touch, so the moves and the release
  // that follow have nothing to act on.
  dragTo(own, boardCentre(3, 3));
  EXPECT_EQ(own->getPosition(), start);
  EXPECT_FALSE(own->dragging);
  EXPECT_EQ(board(), rules::Board{});

  // The turn is given back first, so that the next refusal comes from the slate's side and not
  // from the turn.
  global()->beginTurn(CAMP_SELF);
  ItemSlate* oppo = oppoSlate(building(1, 1, kNoClaims, 60), 4, 4);
  eng::input::touchDown(oppo->getPosition());
  EXPECT_FALSE(oppo->dragging);
  eng::input::touchUp(oppo->getPosition());
  EXPECT_TRUE(own->getMarkSprites().empty());
}

TEST_F(ItemSlateTest, DropsSnapToTheBoardOrGoBack) {
  // The drop is given in screen points and the anchor in board rows and columns. A case without an
  // anchor must leave everything as it was.
  struct Case {
    const char* name;
    int columns, rows;
    eng::Vec2 drop;
    int power;
    bool occupied;  // an opponent's building stands at (5, 5)
    int anchorRow;  // -1: not placed
    int anchorColumn;
    int text;  // the refusal's text, -1 for none
  };
  // The border between control grid and board falls between y 465 and 480. A three wide slate
  // dropped over column 9 would run off the edge, so it moves to column 7 and covers 7 to 9. Two
  // by two costs 4, more than the 3 available, which gives text 45.
  const std::vector<Case> cases = {
      {"block centre at y 480 lands on row 0", 1, 1, {390, 480}, 40, false, 0, 3, -1},
      {"at y 465 it goes back to the hand", 1, 1, {390, 465}, 40, false, -1, -1, -1},
      {"three wide over column 9 snaps to column 7", 3, 1, {990, 1000}, 40, false, 5, 7, -1},
      {"two by two with power 3", 2, 2, {590, 1040}, 3, false, -1, -1, 45},
      {"onto an opponent's building", 1, 1, {590, 1040}, 40, true, -1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    global()->GroundPower(c.power);
    // Setting the power may itself send events, so the record is emptied again before the drop.
    powerEvents_.clear();
    if (c.occupied) oppoSlate(building(1, 1, kNoClaims, 60), 5, 5);
    ItemSlate* s = inHand(building(c.columns, c.rows), 1, 2);
    const eng::Vec2 start = s->getPosition();
    const rules::Board before = board();
    dragTo(s, c.drop);

    // A slate costs one power for each block it covers: three by one leaves 37 of 40.
    const int cost = c.columns * c.rows;
    if (c.anchorRow >= 0) {
      EXPECT_EQ(s->slate.getPosRow(), c.anchorRow);
      EXPECT_EQ(s->slate.getPosColumn(), c.anchorColumn);
      // The slate ends on the exact centre of its anchor block, not where the finger let go.
      EXPECT_EQ(s->getPosition(), boardCentre(c.anchorRow, c.anchorColumn));
      for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < c.columns; ++col) {
          EXPECT_EQ(held(c.anchorRow + r, c.anchorColumn + col).state, S::kSelfHold);
        }
      }
      EXPECT_EQ(global()->groundPower, c.power - cost);
      // One event is expected, with the power left written as text.
      EXPECT_EQ(powerEvents_, std::vector<std::string>{std::to_string(c.power - cost)});
      EXPECT_FALSE(inList(global()->handSlates, s));
      // The card must leave the model's hand along with the node list, or the two would disagree
      // about what can still be played.
      EXPECT_TRUE(global()->battle()->hand().empty());
      EXPECT_TRUE(inList(global()->selfPlacedSlates, s));
      // Once laid, a slate can no longer be dragged.
      EXPECT_FALSE(s->movable);
      EXPECT_EQ(s->getLocalZOrder(), kSlateZ);
      EXPECT_TRUE(global()->countsDirty);
      EXPECT_TRUE(played("audio/slate_down.mp3"));
    } else {
      EXPECT_EQ(s->getPosition(), start);
      // Comparing whole boards also catches a change outside the footprint.
      EXPECT_EQ(board(), before);
      EXPECT_EQ(global()->groundPower, c.power);
      EXPECT_TRUE(powerEvents_.empty());
      EXPECT_TRUE(inList(global()->handSlates, s));
      EXPECT_EQ(global()->battle()->hand().size(), 1u);
      EXPECT_TRUE(s->movable);
      // A refused drop must not ask for the block counts to be worked out again.
      EXPECT_FALSE(global()->countsDirty);
    }
    if (c.text >= 0) {
      eng::Label* label = message(c.text);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->getPosition(), eng::Vec2(540, 960));
      EXPECT_EQ(label->getLocalZOrder(), 100);
      EXPECT_FLOAT_EQ(label->getFontSize(), 50);
      EXPECT_EQ(s->getLocalZOrder(), kSlateZ);
      // 62 steps are slightly more than one second.
      steps(62);
      EXPECT_EQ(message(c.text), nullptr) << "the message stays one second";
    } else {
      // Going back to the hand is not an error, so neither refusal text appears.
      EXPECT_EQ(message(1), nullptr);
      EXPECT_EQ(message(45), nullptr);
    }
  }
}

TEST_F(ItemSlateTest, EachKindLaysItsFootprint) {
  // The same two by one fire slate is dropped as four kinds, so differences in state, picture and
  // staying come from the kind alone.
  struct Case {
    const char* name;
    SlateType kind;
    S state;
    const char* frame;  // on every footprint block, "" for none
    bool staysOnBoard;
  };
  const std::vector<Case> cases = {
      {"building holds bare blocks", SLATE_BUILDING, S::kSelfHold, "", true},
      {"creature life-holds them with its element", SLATE_CREATURE, S::kSelfLife, "huo1.png", true},
      {"spell lays its element and fades", SLATE_SPELL, S::kSelfHold, "huo1.png", false},
      {"terrain slate lays its element and holds it all", SLATE_TERRAIN_SPELL, S::kSelfHold,
       "huo1.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    ItemSlate* s = inHand(card(6, c.kind, 2, 1, kNoClaims, ATTR_FIRE), 0, 0);
    // The spell leaves its parent when it has faded, which could destroy it. The extra reference
    // keeps it alive for the checks after the steps.
    eng::RefPtr<ItemSlate> keep(s);
    dragTo(s, boardCentre(8, 3));
    // The landing dust over the slate's middle, played once and gone.
    auto* dust = dynamic_cast<eng::Armature*>(eng::query::byName(s, "huichen21"));
    ASSERT_NE(dust, nullptr);
    // The middle of the 200 by 100 slate.
    EXPECT_EQ(dust->getPosition(), eng::Vec2(100, 50));
    EXPECT_EQ(dust->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(dust->getAnimation()->getSpeedScale(), 1.3f);
    // Two columns laid from column 3 cover 3 and 4.
    for (int col = 3; col <= 4; ++col) {
      ItemBlock* b = block(8, col);
      EXPECT_EQ(held(8, col).state, c.state);
      EXPECT_EQ(b->getAttributeSprite() ? b->getAttributeSprite()->getFrameName() : "", c.frame);
      EXPECT_EQ(b->getCampShadow(), nullptr);
    }
    // Checked before any stepping: the spell is already missing from the placed list, while its
    // removal from the scene is checked after the fade.
    EXPECT_EQ(inList(global()->selfPlacedSlates, s), c.staysOnBoard);
    EXPECT_EQ(played("audio/slate_magic.mp3"), c.kind == SLATE_SPELL);
    // A little under 1.2 s, long enough for both the dust and the fading spell to finish.
    steps(70);
    EXPECT_EQ(s->getParent() != nullptr, c.staysOnBoard);
    EXPECT_EQ(eng::query::byName(s, "huichen21"), nullptr);
  }
}

TEST_F(ItemSlateTest, SpellsTakeWhollyCoveredOpponentSlatesOffTheBoard) {
  // The spell covers rows 6..7, columns 4..5.
  ItemSlate* inside = oppoSlate(building(1, 2, kNoClaims, 60), 6, 4);
  // This one covers columns 5 and 6 of row 7, so the spell reaches just half of it.
  ItemSlate* across = oppoSlate(building(2, 1, kNoClaims, 61), 7, 5);
  eng::RefPtr<ItemSlate> keepInside(inside);
  ItemSlate* spell = inHand(card(14, SLATE_SPELL, 2, 2, kNoClaims, ATTR_ROCK), 0, 0);
  dragTo(spell, boardCentre(6, 4));

  EXPECT_EQ(inside->getParent(), nullptr);
  EXPECT_FALSE(inList(global()->oppoPlacedSlates, inside));
  // Blocks of the slate taken off become free. The spell does not take them for its own side or
  // leave its element there.
  for (int r : {6, 7}) {
    EXPECT_EQ(held(r, 4), rules::Block{});
    EXPECT_TRUE(block(r, 4)->getChildren().empty());
  }
  // This block of the footprint was free before, so here the spell holds it and lays rock.
  EXPECT_EQ(held(6, 5).state, S::kSelfHold);
  EXPECT_EQ(block(6, 5)->getAttributeSprite()->getFrameName(), "yanshi1.png");
  // The building only partly inside stays, its bare blocks still the opponent's.
  EXPECT_EQ(across->getParent(), layer_);
  EXPECT_TRUE(inList(global()->oppoPlacedSlates, across));
  EXPECT_EQ(held(7, 5).state, S::kOppoHold);
  EXPECT_NE(block(7, 5)->getCampShadow(), nullptr);
  // The end row and column are one past the footprint: 6 + 2 = 8 and 4 + 2 = 6.
  EXPECT_EQ(spell->slate.getEndRow(), 8);
  EXPECT_EQ(spell->slate.getEndColumn(), 6);
  // The id of the slate taken off, 60, does not linger in this list after the drop, so it cannot
  // be counted with the next move.
  EXPECT_TRUE(global()->recycledIds.empty());
}

TEST_F(ItemSlateTest, ClaimsOfTheDropAreShownAndKept) {
  // Pattern 14 claims (+1,-1) (+1,+1) (0,-1) (0,+1) for certain: the opponent's bare building
  // at (3, 4) is never claimed, its rock at (4, 6) is covered by grass.
  oppoSlate(card(60, SLATE_BUILDING, 1, 1, kNoClaims, ATTR_ROCK), 3, 4, {{4, 6}});
  // Makes sure the opponent's claim is drawn beforehand, so that the missing shadow below shows a
  // real change.
  ASSERT_NE(block(4, 6)->getCampShadow(), nullptr);
  ItemSlate* s = inHand(card(3, SLATE_BUILDING, 1, 1, 14, ATTR_GRASS), 0, 0);
  dragTo(s, boardCentre(3, 5));

  // From (3, 5) the pattern reaches (4, 4), (4, 6), (3, 4) and (3, 6). The building on (3, 4) is
  // left out, and the others keep the order of the pattern.
  EXPECT_EQ(global()->claimPositions,
            (std::vector<eng::Vec2>{{4, 4}, {4, 6}, {3, 6}}));  // (row, column)
  EXPECT_EQ(held(3, 4).state, S::kOppoHold);
  for (const auto& [r, c] : std::vector<std::pair<int, int>>{{4, 4}, {4, 6}, {3, 6}}) {
    SCOPED_TRACE(testing::Message() << r << ", " << c);
    EXPECT_EQ(held(r, c).state, S::kSelfHold);
    EXPECT_EQ(block(r, c)->getAttributeSprite()->getFrameName(), "cao1.png");
    EXPECT_EQ(block(r, c)->getCampShadow(), nullptr);
  }
  // The preview keeps the refused claim as well, because it records the rolls and not what the
  // board accepted.
  EXPECT_EQ(s->claimPreview.size(), 4u);
}

TEST_F(ItemSlateTest, ALaidSlateLiftsWhenPressedButStays) {
  ItemSlate* s = inHand(building(1, 1, 7), 0, 0);
  dragTo(s, boardCentre(4, 4));
  ASSERT_FALSE(s->movable);
  const rules::Board before = board();
  const eng::Vec2 at = s->getPosition();

  eng::input::touchDown(at);
  // A laid slate still shows its eight marks when pressed, so a player can look them up again.
  EXPECT_EQ(s->getMarkSprites().size(), 8u);
  eng::input::touchMove(boardCentre(9, 9));
  eng::input::touchUp(boardCentre(9, 9));
  EXPECT_EQ(s->getPosition(), at);
  EXPECT_EQ(board(), before);
  // The first drop cost 1 of 40; pressing and dragging the laid slate costs nothing more.
  EXPECT_EQ(global()->groundPower, 39);
  EXPECT_EQ(s->getLocalZOrder(), kSlateZ);
  EXPECT_TRUE(s->getMarkSprites().empty());
}

TEST_F(ItemSlateTest, DirectionRollsAndTheClaimRollFillTheSameLists) {
  ItemSlate* s = inHand(building(1, 1, 72), 0, 0);
  // The slate was not dropped, so the position the rolls are measured from is set by hand.
  s->slate.setPosRow(0);
  s->slate.setPosColumn(0);
  // Hold type 72 with five free blocks left claims those five: the opponent holds the rest.
  std::vector<rules::Cell> rest;
  // Index 6 is (0, 6). With the building on (0, 5) and everything from here on held by the
  // opponent, the free blocks are (0, 0) to (0, 4).
  for (int i = 6; i < rules::Board::kBlocks; ++i) rest.push_back({i / 10, i % 10});
  oppoSlate(building(1, 1, kNoClaims, 60), 0, 5, rest);
  ASSERT_EQ(board().freeCells().size(), 5u);
  GameGlobal* g = global();
  s->getRandPos();
  // Five blocks are free and five are claimed. This kind of roll fills the claim list directly and
  // leaves no preview.
  EXPECT_EQ(g->claimPositions.size(), 5u);
  EXPECT_TRUE(s->claimPreview.empty());

  // The five claims are cleared so that the list below shows the direction rolls alone.
  g->claimPositions.clear();
  srand48(5);
  // A chance of 1000 succeeds here and a chance of 0 fails. The two numbers after it are the row
  // and column to measure from, so this claims (1, 0).
  s->topPercent(1000, 0, 0);
  s->bottomleftPercent(1000, 0, 0);
  s->bottomrightPercent(0, 12, 3);
  // Just one of the three rolls becomes a claim: (-1, -1) succeeded but lies off the board, and
  // (11, 4) failed.
  EXPECT_EQ(g->claimPositions, (std::vector<eng::Vec2>{{1, 0}}));
  ASSERT_EQ(s->claimPreview.size(), 3u);
  // The third value is the roll's outcome, 1 for success and 0 for failure. Off-board and failed
  // rolls stay in the preview, which is what lets the marks show them.
  EXPECT_EQ(s->claimPreview[1], eng::Vec3(-1, -1, 1));
  EXPECT_EQ(s->claimPreview[2], eng::Vec3(11, 4, 0));
}

// Runs the same battle with the client connected to a peer on this machine, so that the bytes a
// drop sends can be read back.
class ItemSlateOnlineTest : public ItemSlateTest {
 protected:
  void SetUp() override {
    ItemSlateTest::SetUp();
    AppDelegate::installBattleOutlet();
    // A failed assertion in the setup keeps the test body from running, so no test goes on without
    // a connection.
    ASSERT_EQ(SocketClient::getInstance()->connectServer("127.0.0.1",
                                                         static_cast<unsigned short>(peer_.port())),
              1);
    ASSERT_TRUE(peer_.accept());
    // The client learns that it is connected while the loop is stepped, so accepting on the peer's
    // side is not enough.
    ASSERT_TRUE(stepUntil([] { return SocketClient::getInstance()->isConnected(); }));
  }
  LoopbackPeer peer_;
};

TEST_F(ItemSlateOnlineTest, ADropSendsTheMoveUnlessTheOpponentIsTheBot) {
  // The flag is set before the reset, here and in the second half, so the battle starts with it in
  // place.
  global()->isBotBattle = false;
  resetBattle();
  ItemSlate* covered = oppoSlate(card(60, SLATE_BUILDING, 1, 1, kNoClaims, ATTR_NONE), 6, 4);
  ASSERT_NE(covered, nullptr);
  // Pattern 1 claims (0, -1) and (0, +1) for certain.
  ItemSlate* spell = inHand(card(14, SLATE_SPELL, 1, 1, 1, ATTR_WATER), 0, 0);
  dragTo(spell, boardCentre(6, 4));
  auto packet = peer_.readPacket();
  ASSERT_TRUE(packet);
  std::vector<uint8_t> body;
  LoopbackPeer::putInt(body, 25);  // sender
  LoopbackPeer::putInt(body, 31);  // opponent
  // Slate 14 at row 6, column 4; two claims, (6, 3) and (6, 5); then one slate taken off, number
  // 60. Both lists are preceded by their length, so the order and the counts matter to the reader
  // at the other end.
  for (int16_t v : {14, 6, 4, 2, 6, 3, 6, 5, 1, 60}) LoopbackPeer::putShort(body, v);
  EXPECT_EQ(*packet, LoopbackPeer::packet(6007, body));
  // The id has gone out with the packet and must not be sent again with the next move.
  EXPECT_TRUE(global()->recycledIds.empty());

  global()->isBotBattle = true;
  resetBattle();
  ItemSlate* next = inHand(building(1, 1), 0, 1);
  dragTo(next, boardCentre(10, 1));
  // The slate must really have been laid; after a refused drop the silence below would prove
  // nothing.
  ASSERT_FALSE(next->movable);
  EXPECT_TRUE(peer_.quietFor(0.3));
}

// A hand of every kind laid on a board the opponent has built on; the picture is written to
// battle_demo.png (in the test's working directory) for a person to look at.
TEST_F(ItemSlateTest, DemoBoardOfEveryKind) {
  // The background's checkerboard, under the invisible blocks.
  eng::Sprite* ground = eng::Sprite::create("groundgame1.png");
  ASSERT_NE(ground, nullptr);
  ground->setPosition(540, 960);
  scene_->addChild(ground, -2);
  // The tiles lie at order -1, between the background at -2 and what is drawn above, so that the
  // picture shows a board although the blocks have no picture of their own.
  for (int r = 0; r < GameGlobal::kBoardRows; ++r) {
    for (int c = 0; c < GameGlobal::kBoardColumns; ++c) {
      eng::Sprite* tile = eng::Sprite::createWithSpriteFrameName(frameFor(r, c));
      tile->setPosition(boardCentre(r, c));
      scene_->addChild(tile, -1);
    }
  }

  // The opponent: two buildings and a creature with claims of water and rock around them, and
  // two spells that left grass and a creature's mark.
  GameGlobal* g = global();
  // The cells at the end are the slate's claims, which carry its element.
  oppoSlate(card(20, SLATE_BUILDING, 2, 2, kNoClaims, ATTR_WATER), 9, 1, {{8, 1}, {8, 2}, {4, 6}});
  oppoSlate(card(21, SLATE_BUILDING, 1, 1, kNoClaims, ATTR_ROCK), 5, 6, {{11, 3}, {9, 3}});
  ItemSlate* beast = oppoSlate(card(6, SLATE_CREATURE, 1, 2, kNoClaims, ATTR_FIRE), 9, 7);
  oppoSlate(card(22, SLATE_SPELL, 1, 1, kNoClaims, ATTR_GRASS), 6, 6);
  oppoSlate(card(23, SLATE_SPELL, 1, 1, kNoClaims, ATTR_SPECIAL_9), 11, 7);
  ASSERT_NE(beast, nullptr);

  // The hand: one of every kind and a couple left over.
  srand48(2024);
  // The row and column are where the slate is dropped; handColumn is where it waits until then.
  struct Laid {
    DataSlate data;
    int handColumn;
    int row, column;
  };
  // The hand columns leave room for the widths: the two wide slate at 0 takes 0 and 1, and the
  // three wide one at 5 takes 5 to 7.
  const std::vector<Laid> laid = {
      {card(2, SLATE_BUILDING, 2, 1, 14, ATTR_FIRE), 0, 2, 2},        // fire claims around
      {card(12, SLATE_CREATURE, 1, 2, 5, ATTR_WATER), 2, 2, 6},       // life-held water
      {card(26, SLATE_SPELL, 2, 2, 1, ATTR_GRASS), 3, 5, 6},          // over the lone building
      {card(44, SLATE_TERRAIN_SPELL, 3, 1, 13, ATTR_ROCK), 5, 7, 3},  // rock ground, held
      {card(90, SLATE_CREATURE, 1, 1, 8, ATTR_SPECIAL_10), 8, 4, 8},  // a cat's mark
  };
  std::vector<ItemSlate*> placed;
  // The whole hand is dealt before the first drop, so the slates wait side by side as they would
  // in play.
  for (const Laid& l : laid) {
    ItemSlate* s = inHand(l.data, 0, l.handColumn);
    ASSERT_NE(s, nullptr);
    placed.push_back(s);
  }
  // These two are never dropped and account for the two slates expected in the hand at the end.
  inHand(card(4, SLATE_BUILDING, 1, 1, 37, ATTR_ROCK), 2, 0);
  inHand(card(30, SLATE_BUILDING, 2, 2, 24, ATTR_WATER), 2, 3);
  for (size_t i = 0; i < laid.size(); ++i) {
    dragTo(placed[i], boardCentre(laid[i].row, laid[i].column));
    EXPECT_FALSE(placed[i]->movable) << "slate " << i << " was not laid";
  }
  steps(120);  // the dust settles and the spell fades
  // Brings the global block counts up to date before they are compared with the model's own count.
  g->totalBlockNumber();

  // Every element sprite and shadow stands on its block, as the model holds the board.
  const rules::Board rulesBoard = board();
  int shadows = 0, elements = 0;
  for (int r = 0; r < GameGlobal::kBoardRows; ++r) {
    for (int c = 0; c < GameGlobal::kBoardColumns; ++c) {
      SCOPED_TRACE(testing::Message() << "block " << r << ", " << c);
      ItemBlock* b = block(r, c);
      const rules::Block& rb = *rulesBoard.find({r, c});
      const bool oppoHeld = rules::isOppoState(rb.state);
      // Tested in both directions: a shadow missing from an opponent's block fails, and so does
      // one left over on any other block.
      EXPECT_EQ(b->getCampShadow() != nullptr, oppoHeld);
      EXPECT_EQ(b->getAttributeSprite() != nullptr, rb.attribute != ATTR_NONE);
      for (eng::Node* child : {static_cast<eng::Node*>(b->getCampShadow()),
                               static_cast<eng::Node*>(b->getAttributeSprite())}) {
        if (!child) continue;
        // The anchor point is converted through the parents' transforms, so this checks where the
        // sprite really stands on the screen and not just its position inside the block.
        EXPECT_TRUE(child->convertToWorldSpace(child->getAnchorPointInPoints())
                        .equals(boardCentre(r, c), 0.01f));
      }
      shadows += oppoHeld ? 1 : 0;
      elements += rb.attribute != ATTR_NONE ? 1 : 0;
    }
  }
  // Guards against an empty board, on which the comparisons above would pass without showing
  // anything.
  EXPECT_GT(shadows, 0);
  EXPECT_GT(elements, 0);
  EXPECT_EQ((rules::Counts{g->selfBlocks, g->oppoBlocks}), rules::countBlocks(rulesBoard));
  EXPECT_EQ(g->handSlates.size(), 2u);
  // The first building and the creature remain. The opponent's own two spells are not in this
  // list, as spells do not stay on the board.
  EXPECT_EQ(g->oppoPlacedSlates.size(), 2u) << "the spell took the lone building";

  eng::FrameLoop loop;
  std::string error;
  ASSERT_TRUE(loop.screenshot("battle_demo.png", 0.5f, &error)) << error;
  // Opening the file again checks that the picture is really on disk, beyond the success the call
  // reported.
  std::FILE* f = std::fopen("battle_demo.png", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

}  // namespace
