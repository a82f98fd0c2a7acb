/*
 * Checks which deck groups the server lets a player save, using a six-slate table whose footprints
 * are small enough to trace by hand. The fixture parses that table, and its helper signs each
 * request with a matching digest unless a test supplies its own, so a refusal comes from the rule
 * under test. The last test leaves the fixture and holds the starter kit to the shipped card
 * table, then breaks copies of the kit to see them refused.
 */
#include "GroupRules.h"

#include <gtest/gtest.h>

#include "CardTable.h"
#include "Economy.h"
#include "ResultCodes.h"
#include "wire/Md5.h"

namespace {

namespace code = server::code;
using wire::DeckPlace;

// Footprints are width (column 10) x height (column 11).
constexpr const char* kTable =
    "1,a,1,1,100,1,0,0,0,0,1,1,1s.png,1,d1.png,1\n"   // 1 x 1
    "2,b,1,1,100,1,0,0,0,0,2,1,2s.png,1,d2.png,1\n"   // 2 wide
    "3,c,1,1,100,1,0,0,0,0,1,2,3s.png,1,d3.png,1\n"   // 2 high
    "4,d,1,1,100,1,0,0,0,0,2,2,4s.png,1,d4.png,1\n"   // 2 x 2
    "5,e,1,1,100,1,0,0,0,0,3,3,5s.png,1,d5.png,1\n"   // 3 x 3
    "6,f,1,1,100,1,0,0,0,0,1,1,6s.png,1,d6.png,1\n";  // not owned below

class GroupRulesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cards.parse(kTable)); }
  // Without a digest the helper computes the right one for these exact arguments. An empty string
  // still counts as a supplied digest and is sent as it is.
  std::int16_t check(std::vector<DeckPlace> slates, std::int16_t group = 2,
                     std::optional<std::string> digest = std::nullopt) {
    const std::string sent =
        digest ? *digest : wire::md5Hex(wire::groupSaveDigestText(kPlayer, group, slates));
    return server::checkGroupSave({kPlayer, group, slates, sent}, owned, cards);
  }

  static constexpr std::int32_t kPlayer = 25;
  server::CardTable cards;
  std::vector<std::int16_t> owned = {1, 2, 3, 4, 5, 9};  // 9 is owned but not in the table
};

TEST_F(GroupRulesTest, EachFaultGetsItsCodeAndAGoodGroupPasses) {
  struct Case {
    const char* what;
    std::vector<DeckPlace> slates;
    std::int16_t expected;
  };
  // A place is slate, row, column on a grid of 4 rows by 9 columns, and the footprint grows
  // towards higher rows and columns. Slate 4 at row 2, column 7 covers rows 2 to 3 and columns 7
  // to 8, so it just fits. Slate 5 at row 2 would need row 4.
  const Case cases[] = {
      {"empty group", {}, code::kGroupOk},
      {"corners of the grid", {{1, 0, 0}, {4, 2, 7}, {3, 2, 0}, {2, 0, 7}}, code::kGroupOk},
      {"touching, not overlapping", {{5, 0, 0}, {4, 0, 3}, {3, 0, 5}}, code::kGroupOk},
      {"not owned", {{1, 0, 0}, {6, 1, 1}}, code::kGroupNotOwned},
      {"owned but not in the table", {{9, 0, 0}}, code::kGroupNotOwned},
      {"id 0", {{0, 0, 0}}, code::kGroupNotOwned},
      {"past the right edge", {{2, 0, 8}}, code::kGroupOutsideGrid},
      {"past the top", {{3, 3, 0}}, code::kGroupOutsideGrid},
      {"3 x 3 from row 2", {{5, 2, 0}}, code::kGroupOutsideGrid},
      {"negative row", {{1, -1, 0}}, code::kGroupOutsideGrid},
      {"negative column", {{1, 0, -1}}, code::kGroupOutsideGrid},
      {"column 9", {{1, 0, 9}}, code::kGroupOutsideGrid},
      {"overlapping footprints", {{4, 0, 0}, {3, 1, 1}}, code::kGroupOverlap},
      {"same block", {{1, 2, 2}, {2, 2, 1}}, code::kGroupOverlap},
      {"repeated id", {{1, 0, 0}, {1, 3, 8}}, code::kGroupRepeatedSlate},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.slates), c.expected) << c.what;
}

TEST_F(GroupRulesTest, TheDigestMustCoverExactlyWhatWasSent) {
  const std::vector<DeckPlace> slates = {{1, 0, 3}};
  EXPECT_EQ(check(slates, 2, wire::md5Hex("2521103")), code::kGroupOk);  // 25, 2, 1, 1, 0, 3
  // The digest of another player, group or position, an upper-case one, none at all.
  for (const std::string& wrong :
       {wire::md5Hex("2621103"), wire::md5Hex("2531103"), wire::md5Hex("2521113"),
        std::string("D41D8CD98F00B204E9800998ECF8427E"), std::string()}) {
    EXPECT_EQ(check(slates, 2, wrong), code::kGroupBadDigest) << wrong;
  }
}

TEST_F(GroupRulesTest, OnlyGroupsOneToThreeExist) {
  // The slates are empty and the digest matches, so only the group number can decide the result.
  EXPECT_EQ(check({}, 0), code::kGroupBadNumber);
  EXPECT_EQ(check({}, 4), code::kGroupBadNumber);
  EXPECT_EQ(check({}, 1), code::kGroupOk);
  EXPECT_EQ(check({}, 3), code::kGroupOk);
}

TEST(StarterKit, FitsTheShippedCardTable) {
  server::CardTable cards;
  ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
  const server::StarterKit kit = server::starterKit();
  EXPECT_TRUE(server::checkStarterKit(kit, cards));
  // The tutorial's five are owned, and group 1, where the tutorial builds, starts empty.
  for (std::int16_t slate : server::economy::kTutorialSlates) {
    // Binary search needs the kit's collection in ascending order.
    EXPECT_TRUE(std::binary_search(kit.collection.begin(), kit.collection.end(), slate));
  }
  EXPECT_TRUE(kit.groups[0].empty());
  EXPECT_FALSE(kit.groups[1].empty());
  EXPECT_EQ(kit.currentGroup, 2);

  server::StarterKit unknown = kit;
  unknown.collection.push_back(9999);
  EXPECT_FALSE(server::checkStarterKit(unknown, cards));
  server::StarterKit overlapping = kit;
  // Both slates start at row 0, column 0, so they share that cell whatever their footprints.
  overlapping.groups[2] = {{1, 0, 0}, {2, 0, 0}};
  EXPECT_FALSE(server::checkStarterKit(overlapping, cards));
}

}  // namespace
