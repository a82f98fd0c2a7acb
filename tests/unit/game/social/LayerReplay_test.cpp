// The battle records: rows from replayList with the outcome and both sides, the friend request,
// and the viewer of the opponent's deck.
#include "social/LayerReplay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SocialScreenFixture.h"
#include "eng/Input.h"
#include "social/GroupReplay.h"
#include "social/ItemReplay.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;

// Battle records are placed in global()'s replayList, and the screen opened afterwards builds its
// rows from them. The tests then press a row's two buttons: the friend request needs no answer to
// switch its button off, while look() plays a full round trip and hands back the viewer. The
// viewer is sought in the running scene and not in the row, and closing it must leave none behind.
class LayerReplayTest : public SocialScreenFixture {
 protected:
  void SetUp() override {
    SocialScreenFixture::SetUp();
    for (int k = 1; k <= 11; ++k) {
      // The slates in the viewer take their pictures from these eleven atlases. If one fails to
      // load, the fatal check in SetUp() keeps the test body from running at all.
      ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
          "Item/slateitem" + std::to_string(k) + ".plist"));
    }
  }
  // The default cups are chosen for their badges: 2500 for the opponent gives badge 5, and 0 for
  // the player gives badge 1. The opponent's id 31 comes back in the friend request.
  static DataReplay record(int id, int result, int opponentCups = 2500, int ownCups = 0) {
    DataReplay r;
    r.setReplayID(id);
    r.setResult(result);
    r.setLeftName("Me");
    r.setLeftCup(ownCups);
    r.setRightUID(31);
    r.setRightName("Rival");
    r.setRightCup(opponentCups);
    r.setTimeDate("2026-12-24 10:00:00");
    return r;
  }
  LayerReplay* open() {
    LayerReplay* layer = LayerReplay::create();
    EXPECT_NE(layer, nullptr);
    scene_->addChild(layer, 20);
    step();
    return layer;
  }
  // Taps the row's look button, answers with `answer`, and returns the viewer it opened.
  eng::Node* look(ItemReplay* row, const in::SingleReplay& answer) {
    // EXPECT is used because the fatal ASSERT forms need a function that returns void. The result
    // is null when no viewer opened, so callers check it before use.
    EXPECT_TRUE(eng::input::tapNode(row->getLookButton()));
    const std::vector<uint8_t> ask = request(8003);
    // The record is named by a short at byte 12, not by a four-byte integer as in the friend
    // request.
    EXPECT_EQ(Peer::shortAt(ask, 12), row->getReplay().getReplayID());
    reply(answer);
    return ofType(running(), "GroupReplay");
  }
};

TEST_F(LayerReplayTest, RowsShowTheOutcomeAndBothSidesBadges) {
  // Ids rise in list order while the results are mixed, so sorting by id gives back the list
  // order. Result 2 shows bai.png, 1 shows sheng.png, and 3 has no picture.
  global()->replayList = {record(1, 2), record(2, 1), record(3, 3)};
  LayerReplay* layer = open();
  std::vector<eng::Node*> rows = eng::query::findAll(
      layer, [](const eng::Node* n) { return n->getTypeName() == "ItemReplay"; });
  ASSERT_EQ(rows.size(), 3u);
  // Drawn bottom row first; in list order by their records.
  std::sort(rows.begin(), rows.end(), [](eng::Node* a, eng::Node* b) {
    return static_cast<ItemReplay*>(a)->getReplay().getReplayID() <
           static_cast<ItemReplay*>(b)->getReplay().getReplayID();
  });
  auto picture = [](eng::Node* row) {
    eng::Node* p = eng::query::byName(row, "resultPicture");
    return p ? p->getFrameName() : std::string("none");
  };
  EXPECT_EQ(picture(rows[0]), "bai.png");
  EXPECT_EQ(picture(rows[1]), "sheng.png");
  EXPECT_EQ(picture(rows[2]), "none");
  // The opponent's 2500 cups and the player's 0: badges 5 and 1.
  EXPECT_NE(eng::query::byFrame(rows[0], "xiao5.png"), nullptr);
  EXPECT_NE(eng::query::byFrame(rows[0], "xiao1.png"), nullptr);
  EXPECT_NE(eng::query::byText(rows[0], "Rival"), nullptr);
  // Earlier rows over later ones, from the top of the list down.
  EXPECT_GT(rows[0]->getLocalZOrder(), rows[1]->getLocalZOrder());
  EXPECT_GT(rows[0]->getPositionY(), rows[1]->getPositionY());
}

TEST_F(LayerReplayTest, NoRecordsMakeAnEmptyList) {
  EXPECT_EQ(LayerReplay::innerHeightFor(0), 40);
  EXPECT_EQ(countOf(open(), "ItemReplay"), 0);
}

TEST_F(LayerReplayTest, TheFriendRequestGoesOnceAndTheButtonStaysOff) {
  global()->replayList = {record(1, 1)};
  LayerReplay* layer = open();
  auto* row = dynamic_cast<ItemReplay*>(ofType(layer, "ItemReplay"));
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(eng::input::tapNode(row->getAddButton()));
  const std::vector<uint8_t> ask = request(5003);
  EXPECT_EQ(Peer::intAt(ask, 12), 31);
  // The button is off as soon as the request is out, with no answer given.
  EXPECT_FALSE(row->getAddButton()->isEnabled());
  EXPECT_NE(labelWith(global()->texts[6]), nullptr);
  // The tap still finds the disabled button and returns true, so it is the missing request that
  // proves the button does nothing.
  ASSERT_TRUE(eng::input::tapNode(row->getAddButton()));
  expectNoRequest();
}

TEST_F(LayerReplayTest, TheViewerShowsTheOpponentsDeckOnceAndAnEmptyBoardWhenRefused) {
  global()->replayList = {record(4, 1)};
  LayerReplay* layer = open();
  auto* row = dynamic_cast<ItemReplay*>(ofType(layer, "ItemReplay"));
  ASSERT_NE(row, nullptr);
  // The last two numbers of a slate are its place on the board: the second one must stand at
  // blockCentre(3, 8).
  const in::SingleReplay deck{.slates = {{1, 0, 0}, {2, 3, 8}}};
  // The same record is opened twice, because slates kept from the first viewing would make four
  // the second time instead of two.
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    eng::Node* viewer = look(row, deck);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getLocalZOrder(), 20);
    EXPECT_EQ(countOf(viewer, "ItemBlock"), 36);
    std::vector<eng::Node*> slates = eng::query::findAll(
        viewer, [](const eng::Node* n) { return n->getTypeName() == "ItemSlate"; });
    ASSERT_EQ(slates.size(), 2u);
    EXPECT_EQ(slates[1]->getPosition(), GroupReplay::blockCentre(3, 8));
    // The camp is shared state in global(), and the viewer leaves it set to the opponent while it
    // is open.
    EXPECT_EQ(global()->currentCamp, CAMP_OPPO);  // the slates take no touch
    ASSERT_TRUE(eng::input::tapNode(eng::query::byName(viewer, "viewerClose")));
    step();
    EXPECT_EQ(ofType(running(), "GroupReplay"), nullptr);
  }
  // A refusal still opens the viewer. It must not show the deck from the answers before.
  eng::Node* empty = look(row, in::SingleReplay{.code = 1});
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(countOf(empty, "ItemSlate"), 0);
}

}  // namespace
