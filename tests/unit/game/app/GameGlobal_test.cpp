/*
 * Checks the game's singleton state piece by piece: its starting values and recreation, the
 * experience curve, the money counters with their events, the reset between battles, the slate
 * lookup and the exchange sort. Tests that need the singleton build on GameGlobalTest, whose
 * teardown destroys both it and the engine's Director, so nothing set in one test reaches the
 * next. The money tests register their listeners first, then change a value, and compare the
 * "Name=payload" strings gathered in events_. The experience, text and sort tests call static
 * functions and need no instance.
 */
#include "app/GameGlobal.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "eng/Director.h"
#include "eng/Event.h"

namespace {

class GameGlobalTest : public testing::Test {
 protected:
  // The listeners hang on the Director's dispatcher and capture this fixture or a test's locals,
  // so the Director has to go before another test can post an event.
  void TearDown() override {
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }

  static GameGlobal* global() { return GameGlobal::getInstance(); }

  // Records "Name=payload" for every change event changeMoney may post.
  void listenToMoneyEvents() {
    // "MofenChange" is on the list although type 6 is expected to post nothing: without a listener
    // the test could not notice such an event.
    for (const char* name :
         {"DiamondChange", "GoldChange", "JinChange", "YinChange", "RanChange", "MofenChange"}) {
      eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
          name, [this](eng::EventCustom* e) {
            // Building a std::string from a null pointer is undefined, so a missing payload is
            // written as "(null)" and shows up as a failed comparison instead of a crash.
            events_.push_back(e->getEventName() + "=" +
                              (e->getUserData() ? e->getUserData() : "(null)"));
          });
    }
  }
  // Hands over the recorded events and leaves the list empty, so each check sees only what was
  // posted since the previous call.
  std::vector<std::string> takeEvents() { return std::exchange(events_, {}); }

  std::vector<std::string> events_;
};

TEST_F(GameGlobalTest, StartsWithTheValuesTheScreensExpect) {
  GameGlobal* g = global();
  ASSERT_NE(g->selfUser, nullptr);
  EXPECT_EQ(g->selfUser->getUserID(), 0);
  EXPECT_EQ(g->selfUser->getFirst(), -1);
  EXPECT_EQ(g->selfUser->getCurIdx(), 1);
  ASSERT_NE(g->selfSociety, nullptr);
  EXPECT_EQ(g->selfSociety->getSFID(), 1);
  EXPECT_EQ(g->selfSociety->getSTID(), 1);
  EXPECT_EQ(g->selfSociety->getSBoard(), "请进入设置界面设置公会公告");
  EXPECT_TRUE(g->selfSociety->getSAuto());
  EXPECT_TRUE(g->needGuide);
  EXPECT_TRUE(g->autoEndTurn);
  EXPECT_EQ(g->inBattle, 2);
  EXPECT_EQ(g->roundNumber, 1);
  EXPECT_EQ(g->battleResult.getEndType(), 0);
  for (const auto& row : g->board) {
    for (const ItemBlock* block : row) EXPECT_EQ(block, nullptr);
  }
  for (const auto& row : g->controlBlocks) {
    for (const ItemBlock* block : row) EXPECT_EQ(block, nullptr);
  }
}

TEST_F(GameGlobalTest, DestroyInstanceGivesAFreshOneNextTime) {
  GameGlobal* first = global();
  EXPECT_EQ(global(), first);
  first->selfUser->setGold(500);
  first->roundNumber = 7;
  // After this call first dangles, so the checks below go through global() again. They compare
  // values rather than pointers, because a new object may get the old address.
  GameGlobal::destroyInstance();
  EXPECT_EQ(global()->selfUser->getGold(), 0);
  EXPECT_EQ(global()->roundNumber, 1);
}

// leftExp is what remains above the start of the level: 650 is past 500, where level 3 begins, by
// 150.
struct ExpCase {
  int exp;
  int level;
  int leftExp;
};

class ExpTable : public testing::TestWithParam<ExpCase> {};

TEST_P(ExpTable, LevelAndExperienceInsideIt) {
  // Level 1 begins at 0 and also takes negative experience, which stays as it is: -5 gives level 1
  // with -5 left. At INT_MAX, level 6553 begins at 2147418000, which leaves 65647; level 6554
  // would begin at 2148073400, beyond the range of int, so computing that bound in int would
  // overflow.
  EXPECT_EQ(GameGlobal::ExpToLevel(GetParam().exp), GetParam().level) << GetParam().exp;
  EXPECT_EQ(GameGlobal::ExpToLeftExp(GetParam().exp), GetParam().leftExp) << GetParam().exp;
}

// Level L begins at 50·L·(L + 1) − 100: 200, 500, 900, 1400, … and 50·100·101 − 100 for 100.
INSTANTIATE_TEST_SUITE_P(Boundaries, ExpTable,
                         testing::Values(ExpCase{-5, 1, -5}, ExpCase{0, 1, 0}, ExpCase{199, 1, 199},
                                         ExpCase{200, 2, 0}, ExpCase{201, 2, 1},
                                         ExpCase{499, 2, 299}, ExpCase{500, 3, 0},
                                         ExpCase{650, 3, 150}, ExpCase{899, 3, 399},
                                         ExpCase{900, 4, 0}, ExpCase{1399, 4, 499},
                                         ExpCase{1400, 5, 0}, ExpCase{504899, 99, 9999},
                                         ExpCase{504900, 100, 0}, ExpCase{INT_MAX, 6553, 65647}),
                         [](const testing::TestParamInfo<ExpCase>& p) {
                           const int exp = p.param.exp;
                           // Test names may hold only letters, digits and underscores, so the sign
                           // is spelled out. Widening before the negation keeps it valid even for
                           // INT_MIN.
                           return exp < 0 ? "ExpMinus" + std::to_string(-std::int64_t{exp})
                                          : "Exp" + std::to_string(exp);
                         });

TEST(GameGlobalText, IntToStringIsDecimal) {
  EXPECT_EQ(GameGlobal::int_To_string(0), "0");
  EXPECT_EQ(GameGlobal::int_To_string(2521703), "2521703");
  EXPECT_EQ(GameGlobal::int_To_string(-42), "-42");
  // INT_MIN has no positive counterpart in int, so a conversion that negates first and then prints
  // digits would fail here.
  EXPECT_EQ(GameGlobal::int_To_string(INT_MIN), "-2147483648");
}

struct MoneyCase {
  int type;
  const char* event;  // null: this type posts nothing
  // A pointer to the getter of the counter under test, so one test body serves all the money
  // types.
  int (DataUser::*read)() const;
};

// The parameter comes through WithParamInterface because GameGlobalTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ChangeMoney : public GameGlobalTest, public testing::WithParamInterface<MoneyCase> {};

TEST_P(ChangeMoney, SetsTheCounterAndPostsOnlyOnAChange) {
  const MoneyCase& c = GetParam();
  listenToMoneyEvents();
  // A new user's counters are 0, so 120 counts as a change and has to post.
  global()->changeMoney(c.type, 120);
  EXPECT_EQ(((*global()->selfUser).*c.read)(), 120);
  const std::vector<std::string> expected =
      c.event ? std::vector<std::string>{std::string(c.event) + "=120"}
              : std::vector<std::string>{};
  EXPECT_EQ(takeEvents(), expected);

  global()->changeMoney(c.type, 120);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{}) << "same value again";

  // The argument is the new total, not a difference: after 120 the counter reads -3, not 117.
  // Negative values are stored without clamping.
  global()->changeMoney(c.type, -3);
  EXPECT_EQ(((*global()->selfUser).*c.read)(), -3);
  EXPECT_EQ(takeEvents().size(), c.event ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Types, ChangeMoney,
                         testing::Values(MoneyCase{1, "DiamondChange", &DataUser::getDiamond},
                                         MoneyCase{2, "GoldChange", &DataUser::getGold},
                                         MoneyCase{3, "JinChange", &DataUser::getJinCount},
                                         MoneyCase{4, "YinChange", &DataUser::getYinCount},
                                         MoneyCase{5, "RanChange", &DataUser::getRanCount},
                                         MoneyCase{6, nullptr, &DataUser::getMofen}),
                         [](const testing::TestParamInfo<MoneyCase>& p) {
                           return std::string(p.param.event ? p.param.event : "MofenPostsNothing");
                         });

TEST_F(GameGlobalTest, ChangeMoneyTouchesOnlyItsOwnCounter) {
  listenToMoneyEvents();
  global()->changeMoney(2, 75);
  const DataUser& u = *global()->selfUser;
  EXPECT_EQ(u.getGold(), 75);
  EXPECT_EQ(u.getDiamond() + u.getJinCount() + u.getYinCount() + u.getRanCount() + u.getMofen(), 0);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"GoldChange=75"});
}

TEST_F(GameGlobalTest, ChangeMoneyWithAnUnknownTypeChangesNothing) {
  listenToMoneyEvents();
  // 0 and 7 lie just outside the known types 1 to 6.
  for (int type : {0, 7, -1, 100}) global()->changeMoney(type, 9);
  const DataUser& u = *global()->selfUser;
  EXPECT_EQ(u.getGold() + u.getDiamond() + u.getJinCount() + u.getYinCount() + u.getRanCount() +
                u.getMofen(),
            0);
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(GameGlobalTest, ChangeMoneyPostsTheValueReadBackDuringTheDispatch) {
  int seenByListener = -1;
  // The listener reads the counter while the event is being delivered. It sees 33 only if
  // changeMoney stores the value before posting; in the opposite order it would still read the old
  // 0.
  eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "GoldChange", [&](eng::EventCustom*) { seenByListener = global()->selfUser->getGold(); });
  global()->changeMoney(2, 33);
  EXPECT_EQ(seenByListener, 33);
}

TEST_F(GameGlobalTest, RefreshGoldPostsTheDiamondsItIsGivenAndStoresNothing) {
  listenToMoneyEvents();
  // A stored 40 that differs from most of the posted values shows that the payload comes from the
  // argument and that the counter is left alone.
  global()->selfUser->setDiamond(40);
  // Unlike changeMoney, the same value (or the stored one) posts again.
  for (int value : {55, 55, 40, 0, -1}) global()->RefreshGold(value);
  EXPECT_EQ(takeEvents(),
            (std::vector<std::string>{"DiamondChange=55", "DiamondChange=55", "DiamondChange=40",
                                      "DiamondChange=0", "DiamondChange=-1"}));
  EXPECT_EQ(global()->selfUser->getDiamond(), 40);
  EXPECT_EQ(global()->selfUser->getGold(), 0);
}

TEST_F(GameGlobalTest, DataResetClearsTheBattleOnly) {
  GameGlobal* g = global();
  // The entries are null, so a reset that followed the pointers before clearing the lists would
  // crash here.
  g->handSlates = {nullptr};
  g->selfPlacedSlates = {nullptr, nullptr};
  g->oppoPlacedSlates = {nullptr};
  g->roundNumber = 9;
  g->selfBlocks = 30;
  g->oppoBlocks = 20;
  g->groundPower = 6;
  g->currentCamp = 2;
  g->selfUser->setGold(10);
  g->DataReset();
  EXPECT_TRUE(g->handSlates.empty());
  EXPECT_TRUE(g->selfPlacedSlates.empty());
  EXPECT_TRUE(g->oppoPlacedSlates.empty());
  EXPECT_EQ(g->roundNumber, 1);
  EXPECT_EQ(g->selfBlocks, 0);
  EXPECT_EQ(g->oppoBlocks, 0);
  EXPECT_EQ(g->groundPower, 0);
  // The camp and the user's account survive the reset, so a caller that needs another camp has to
  // set it separately.
  EXPECT_EQ(g->currentCamp, 2);
  EXPECT_EQ(g->selfUser->getGold(), 10);
}

TEST_F(GameGlobalTest, SlateLookupRefusesIdsOutsideTheTable) {
  GameGlobal* g = global();
  // The lookup works by place: id n is found at index n - 1, so the table must hold ids 1, 2, 3 in
  // that order.
  for (int id = 1; id <= 3; ++id) {
    DataSlate s;
    s.setSlateID(id);
    g->allSlates.push_back(s);
  }
  ASSERT_NE(g->getSlateById(1), nullptr);
  EXPECT_EQ(g->getSlateById(1)->getSlateID(), 1);
  EXPECT_EQ(g->getSlateById(3)->getSlateID(), 3);
  // 0 and 4 are the nearest ids outside a table of three. INT_MIN matters because subtracting 1
  // from it before the range check would overflow.
  for (int id : {0, -1, 4, INT_MAX, INT_MIN}) EXPECT_EQ(g->getSlateById(id), nullptr) << id;
}

struct SortEntry {
  int id, type, level;
};

TEST(SortSlateVector, AscendingByTypeThenLevel) {
  std::vector<DataSlate> list;
  for (const SortEntry& e : {SortEntry{1, 3, 1}, SortEntry{2, 1, 5}, SortEntry{3, 2, 2},
                             SortEntry{4, 1, 2}, SortEntry{5, 1, 1}, SortEntry{6, 2, 1}}) {
    DataSlate s;
    s.setSlateID(e.id);
    s.setTypeID(e.type);
    s.setSlateLevel(e.level);
    list.push_back(s);
  }
  // Type decides first and level only within a type: type 1 gives 5, 4, 2 at levels 1, 2, 5, then
  // type 2 gives 6, 3, and type 3 gives 1.
  GameGlobal::sortSlateVector(list);
  std::vector<int> ids;
  for (const DataSlate& s : list) ids.push_back(s.getSlateID());
  EXPECT_EQ(ids, (std::vector<int>{5, 4, 2, 6, 3, 1}));

  std::vector<DataSlate> empty;
  // With no elements, an unsigned bound of size() - 1 would wrap to a huge number, so the empty
  // list needs its own check.
  GameGlobal::sortSlateVector(empty);
  EXPECT_TRUE(empty.empty());
}

// Equal keys end where the exchanges leave them (the sort is not stable), and that order is
// the one the deck book shows.
TEST(SortSlateVector, EqualKeysFollowTheExchanges) {
  std::vector<DataSlate> list(3);
  const int levels[] = {2, 2, 1};
  for (int i = 0; i < 3; ++i) {
    list[i].setSlateID(i + 1);
    list[i].setTypeID(1);
    list[i].setSlateLevel(levels[i]);
  }
  // A stable sort would return 3, 1, 2 here. Exchanging this function for std::stable_sort would
  // therefore change the visible order and fail the test.
  GameGlobal::sortSlateVector(list);
  std::vector<int> ids;
  for (const DataSlate& s : list) ids.push_back(s.getSlateID());
  // Slate 3 is exchanged with slate 1, which lands behind slate 2.
  EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));
}

}  // namespace
