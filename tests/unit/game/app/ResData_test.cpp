// The tables shipped in res/data: they load without a refused row and hold what the
// tutorial, the bot and the deck book rely on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CsvReader.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace {

class ResData : public testing::Test {
 protected:
  void SetUp() override {
    eng::Files::instance().setSearchPaths({KORVEL_RES});
    eng::LogCapture::takeNew();
  }
  void TearDown() override {
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
    eng::Files::instance().setSearchPaths({});
  }

  // The table's slate `id`; fails the test when it is missing.
  static const DataSlate& slate(int id) {
    const DataSlate* s = GameGlobal::getInstance()->getSlateById(id);
    if (s == nullptr) {
      ADD_FAILURE() << "no slate " << id;
      static const DataSlate none;
      return none;
    }
    return *s;
  }

  static size_t csvRows(const char* path) {
    CsvReader csv;
    csv.openAndResolveFile(path);
    return csv.rows.size();
  }

  // Water puts out fire, fire burns grass, grass covers rock, rock dams water.
  static bool beats(int a, int b) {
    return (a == ATTR_WATER && b == ATTR_FIRE) || (a == ATTR_FIRE && b == ATTR_GRASS) ||
           (a == ATTR_GRASS && b == ATTR_ROCK) || (a == ATTR_ROCK && b == ATTR_WATER);
  }
};

TEST_F(ResData, EveryTableLoadsWithoutARefusedRow) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  g->readHonor();
  g->readText();
  g->readDay();
  EXPECT_EQ(eng::LogCapture::takeNew(), std::vector<std::string>{});
  EXPECT_EQ(g->allSlates.size(), csvRows("data/blocks.csv"));
  EXPECT_GT(g->allSlates.size(), 107u);
  EXPECT_EQ(g->achievementList.size() + 1, csvRows("data/honor.csv"));
  EXPECT_EQ(g->dailyTaskList.size() + 1, csvRows("data/day.csv"));
  // The achievements screen has room for nineteen rows, the daily tasks for five.
  EXPECT_LE(g->achievementList.size(), 19u);
  EXPECT_LE(g->dailyTaskList.size(), 5u);
}

TEST_F(ResData, CardTableIdsRunInOrderWithPicturesAndLevels) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  std::set<std::string> names;
  for (size_t i = 0; i < g->allSlates.size(); ++i) {
    const DataSlate& s = g->allSlates[i];
    EXPECT_EQ(s.getSlateID(), static_cast<int>(i) + 1);
    EXPECT_FALSE(s.getName().empty()) << s.getSlateID();
    EXPECT_TRUE(names.insert(s.getName()).second) << "name used twice: " << s.getName();
    EXPECT_FALSE(s.getFileName().empty()) << s.getSlateID();
    EXPECT_FALSE(s.getBookName().empty()) << s.getSlateID();
    EXPECT_GE(s.getSlateLevel(), 1) << s.getSlateID();
    EXPECT_LE(s.getSlateLevel(), 5) << s.getSlateID();
    EXPECT_NE(s.getSlateType(), SLATE_TYPE_NONE) << s.getSlateID();
    EXPECT_NE(s.getSlateAttribute(), ATTR_NONE) << s.getSlateID();
  }
}

TEST_F(ResData, EveryClaimPatternIsInUse) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  std::set<int> unused;
  for (int t = 1; t <= 77; ++t) unused.insert(t);
  for (const DataSlate& s : g->allSlates) {
    EXPECT_GE(s.getHoldType(), 1) << s.getSlateID();
    EXPECT_LE(s.getHoldType(), 77) << s.getSlateID();
    unused.erase(s.getHoldType());
  }
  EXPECT_EQ(unused, std::set<int>{});
}

TEST_F(ResData, TutorialSlatesFitItsScript) {
  GameGlobal::getInstance()->readSlates();
  struct Need {
    int id, columns, rows, type, holdType;  // holdType 0: any
  };
  // 5 takes block (7,5) and claims above and below it; 18 is the opponent's first building
  // with the same claims; 52 is the opponent's spell claiming (5,3), (4,2), (4,4) from
  // (3,3); 66 stands on (3,3)-(4,3); 107 covers (2,6)-(3,7) and claims the six blocks
  // around it; 75 and 104 are the other starter slates of their deck-book categories.
  for (const Need& n : {Need{5, 1, 1, SLATE_BUILDING, 5}, Need{18, 1, 1, SLATE_BUILDING, 5},
                        Need{52, 1, 1, SLATE_SPELL, 13}, Need{66, 1, 2, SLATE_BUILDING, 0},
                        Need{75, 2, 1, SLATE_BUILDING, 0}, Need{104, 2, 2, SLATE_BUILDING, 0},
                        Need{107, 2, 2, SLATE_BUILDING, 27}}) {
    const DataSlate& s = slate(n.id);
    EXPECT_EQ(s.getColumn(), n.columns) << n.id;
    EXPECT_EQ(s.getRow(), n.rows) << n.id;
    EXPECT_EQ(s.getSlateType(), n.type) << n.id;
    if (n.holdType != 0) {
      EXPECT_EQ(s.getHoldType(), n.holdType) << n.id;
    }
  }
  // The texts promise that the player's slates take the opponent's claims back.
  EXPECT_TRUE(beats(slate(5).getAttributeID(), slate(18).getAttributeID()));
  EXPECT_TRUE(beats(slate(66).getAttributeID(), slate(52).getAttributeID()));
}

TEST_F(ResData, StarterSlatesOpenTheirDeckBookLists) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  auto firstIds = [&](int category, size_t n) {
    std::vector<int> ids;
    const auto& list = g->categoryLists[category - 1];
    for (size_t i = 0; i < n && i < list.size(); ++i) ids.push_back(list[i].getSlateID());
    return ids;
  };
  EXPECT_EQ(firstIds(1, 1), std::vector<int>{5});
  EXPECT_EQ(firstIds(2, 1), std::vector<int>{75});
  EXPECT_EQ(firstIds(3, 1), std::vector<int>{66});
  EXPECT_EQ(firstIds(6, 2), (std::vector<int>{104, 107}));
}

TEST_F(ResData, EveryDeckBookCategoryHasSlates) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  for (int c = 1; c <= GameGlobal::kCategoryCount; ++c) {
    EXPECT_FALSE(g->categoryLists[c - 1].empty()) << "category " << c;
  }
  // The special page has eight places.
  EXPECT_GE(g->categoryLists[11].size(), 8u);
}

TEST_F(ResData, BotFindsEnoughBuildingsForEveryFootprint) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  // (rows, columns) of the bot's fourteen deck places.
  const std::pair<int, int> layout[] = {{3, 1}, {1, 2}, {1, 3}, {1, 1}, {2, 2}, {2, 1}, {1, 1},
                                        {2, 2}, {3, 2}, {2, 1}, {1, 1}, {2, 2}, {1, 2}, {1, 1}};
  std::map<std::pair<int, int>, int> needed, buildings;
  for (const auto& f : layout) ++needed[f];
  for (const DataSlate& s : g->allSlates) {
    if (s.getTypeID() == SLATE_BUILDING) ++buildings[{s.getRow(), s.getColumn()}];
  }
  for (const auto& [footprint, count] : needed) {
    EXPECT_GE(buildings[footprint], count)
        << footprint.first << " rows x " << footprint.second << " columns";
  }
}

TEST_F(ResData, EveryCitedTextIsThere) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readText();
  std::vector<int> cited = {1,  5,  6,  9,  40, 41, 43, 44, 45, 46, 47, 48,
                            49, 50, 51, 53, 55, 56, 57, 58, 59, 60, 61};
  for (int step = 0; step <= 29; ++step) cited.push_back(step + 10);  // the tutorial
  for (int i : cited) {
    ASSERT_LT(static_cast<size_t>(i), g->texts.size()) << "text " << i;
    EXPECT_FALSE(g->texts[i].empty()) << "text " << i;
  }
  for (size_t i = 0; i < g->texts.size(); ++i) {
    // Texts are separated by carriage returns alone; a line feed there would open the text.
    EXPECT_NE(g->texts[i].front(), '\n') << "text " << i;
  }
}

TEST_F(ResData, AchievementsHaveARewardPerStageWithAnIcon) {
  GameGlobal* g = GameGlobal::getInstance();
  g->readHonor();
  g->readDay();
  const std::set<std::string> icons = {"gold", "dianmond", "jin", "yin", "suiji"};
  for (const auto& h : g->achievementList) {
    EXPECT_EQ(h->stageRewards.size(), h->stageTargets.size()) << h->getHonorID();
    for (const auto& [name, amount] : h->stageRewards) {
      EXPECT_TRUE(icons.count(name)) << h->getHonorID() << ": " << name;
      EXPECT_GT(amount, 0) << h->getHonorID();
    }
    for (size_t i = 1; i < h->stageTargets.size(); ++i) {
      EXPECT_GT(h->stageTargets[i], h->stageTargets[i - 1]) << h->getHonorID();
    }
  }
  for (const auto& d : g->dailyTaskList) {
    EXPECT_GT(d->getReDay(), 0) << d->getHonorID();
    EXPECT_GT(d->stageTargets.at(0), 0) << d->getHonorID();
  }
}

TEST_F(ResData, FilterRefusesItsWordsOnly) {
  GameGlobal* g = GameGlobal::getInstance();
  EXPECT_EQ(g->Filter("清泉井的主人"), 1);
  EXPECT_EQ(g->Filter("我是管理员"), 0);
}

}  // namespace
