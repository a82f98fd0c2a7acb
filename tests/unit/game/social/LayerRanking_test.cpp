// The ranking screen: rows numbered from the page, paging within the pages there are, and the
// player's own row.
#include "social/LayerRanking.h"

#include <gtest/gtest.h>

#include "SocialScreenFixture.h"
#include "eng/Input.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;

class LayerRankingTest : public SocialScreenFixture {
 protected:
  // The first page as the home page's request leaves it: `rows` rows of a ranking of `total`.
  void firstPage(int rows, int ownRank = 3) {
    client()->hasResponse = false;
    client()->GetRank(0);
    request(11001);
    writePage(rows, 20, ownRank);
    ASSERT_TRUE(stepUntil([this] { return client()->hasResponse; }));
    client()->hasResponse = false;
  }
  // Answers the waiting request with `rows` rows of a ranking of `total` players.
  void answer(int rows, int total) {
    writePage(rows, total, 3);
    ASSERT_TRUE(stepUntil([] { return !waitingUp(); }));
  }
  void writePage(int rows, int total, int ownRank) {
    in::GetRanking page{.ownRank = ownRank, .total = static_cast<std::int16_t>(total)};
    for (int i = 0; i < rows; ++i) {
      page.rows.push_back({i, 1000 - i, "player" + std::to_string(i)});
    }
    write(page);
  }
  LayerRanking* open() {
    LayerRanking* layer = LayerRanking::create();
    EXPECT_NE(layer, nullptr);
    scene_->addChild(layer, 20);
    step();
    return layer;
  }
  // The zero-based page the next request asks for.
  int askedPage() {
    const std::vector<uint8_t> ask = request(11001);
    return ask.size() == 14 ? Peer::shortAt(ask, 12) : -1;
  }
  static void tapButton(LayerRanking* layer, const char* name) {
    ASSERT_TRUE(eng::input::tapNode(eng::query::byName(layer, name))) << name;
  }
};

TEST_F(LayerRankingTest, WithExactlyTwentyPlayersTheThirdPageStepsBackToTheSecond) {
  firstPage(10);
  LayerRanking* layer = open();
  EXPECT_EQ(layer->getRankLabel(0)->getString(), "1");
  EXPECT_EQ(layer->getPageLabel()->getString(), "1");

  tapButton(layer, "nextPage");
  EXPECT_EQ(askedPage(), 1);
  answer(10, 20);
  EXPECT_EQ(layer->getPageLabel()->getString(), "2");
  EXPECT_EQ(layer->getRankLabel(0)->getString(), "11");
  EXPECT_EQ(layer->getNameLabel(9)->getString(), "player9");

  // The page after the last full one has nobody: page 2 stays, with its rows.
  tapButton(layer, "nextPage");
  EXPECT_EQ(askedPage(), 2);
  answer(0, 20);
  EXPECT_EQ(global()->listPage, 2);
  EXPECT_EQ(layer->getPageLabel()->getString(), "2");
  EXPECT_EQ(layer->getRankLabel(0)->getString(), "11");
  EXPECT_TRUE(layer->getRankLabel(9)->isVisible());
  // From there the next button does nothing more, the previous one goes back to page 1.
  tapButton(layer, "nextPage");
  expectNoRequest();
  tapButton(layer, "previousPage");
  EXPECT_EQ(askedPage(), 0);
  answer(10, 20);
  EXPECT_EQ(layer->getPageLabel()->getString(), "1");
  EXPECT_EQ(layer->getRankLabel(0)->getString(), "1");
}

TEST_F(LayerRankingTest, PagingStopsAtTheFirstPageAShortPageAndTheTenth) {
  firstPage(4);
  LayerRanking* layer = open();
  EXPECT_FALSE(layer->getRankLabel(4)->isVisible());
  EXPECT_TRUE(layer->getRankLabel(3)->isVisible());
  tapButton(layer, "previousPage");
  expectNoRequest();
  tapButton(layer, "nextPage");  // four rows: the last page
  expectNoRequest();

  // Page 10 with ten rows: there is no eleventh.
  global()->listPage = 10;
  global()->rankList.assign(10, DataRank());
  tapButton(layer, "nextPage");
  expectNoRequest();
  tapButton(layer, "previousPage");
  EXPECT_EQ(askedPage(), 8);
  answer(10, 100);
  EXPECT_EQ(layer->getRankLabel(0)->getString(), "81");
}

TEST_F(LayerRankingTest, TheOwnRowShowsTheRankOrTheNotRankedText) {
  global()->selfUser->setHornor(2600);
  firstPage(3, 0);
  LayerRanking* unranked = open();
  eng::Label* own = dynamic_cast<eng::Label*>(eng::query::byName(unranked, "ownRank"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->getString(), global()->texts[9]);
  EXPECT_NE(eng::query::byFrame(unranked, "xiao5.png"), nullptr);  // the player's 2600 cups
  unranked->removeFromParent();

  global()->selfRank.setRank(42);
  LayerRanking* ranked = open();
  EXPECT_EQ(dynamic_cast<eng::Label*>(eng::query::byName(ranked, "ownRank"))->getString(), "42");
  EXPECT_NE(eng::query::byText(ranked, "Me"), nullptr);
}

}  // namespace
