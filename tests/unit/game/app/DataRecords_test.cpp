// The records that do more than hold values: deep copies and the mail's attachment list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DataMail.h"
#include "app/DataSociety.h"
#include "app/DataUser.h"

namespace {

DataSlate slateWithId(int id) {
  DataSlate s;
  s.setSlateID(id);
  return s;
}

TEST(DataUser, CopyOwnsItsGroupsAndCollection) {
  DataUser source;
  source.setUserName("甲");
  source.groups[0].push_back(slateWithId(5));
  source.groups[2].push_back(slateWithId(7));
  source.ownedSlates.push_back(slateWithId(5));

  DataUser copy = source;
  copy.setUserName("乙");
  // Changes an element, empties a group and adds a slate in the copy. If the two shared any of
  // these containers, the source would show it below.
  copy.groups[0][0].setPosRow(3);
  copy.groups[2].clear();
  copy.ownedSlates.push_back(slateWithId(9));

  EXPECT_EQ(source.getUserName(), "甲");
  EXPECT_EQ(source.groups[0][0].getPosRow(), 0);
  ASSERT_EQ(source.groups[2].size(), 1u);
  EXPECT_EQ(source.groups[2][0].getSlateID(), 7);
  EXPECT_EQ(source.ownedSlates.size(), 1u);
}

TEST(DataSociety, CopyOwnsItsMembers) {
  DataSociety source;
  source.setSName("公会");
  // Members are held by unique_ptr, so copying a society has to create a new DataUser for each of
  // them.
  source.members.push_back(std::make_unique<DataUser>());
  source.members[0]->setUserName("会长");
  source.members[0]->setSocietyJob(1);

  DataSociety copy = source;
  ASSERT_EQ(copy.members.size(), 1u);
  EXPECT_NE(copy.members[0].get(), source.members[0].get());
  EXPECT_EQ(copy.members[0]->getUserName(), "会长");
  copy.members[0]->setUserName("成员");

  DataSociety assigned;
  // The target already has a member, and assignment has to replace it: appending would leave two.
  assigned.members.push_back(std::make_unique<DataUser>());
  assigned = source;
  ASSERT_EQ(assigned.members.size(), 1u);
  EXPECT_EQ(assigned.getSName(), "公会");
  // Emptying the assigned society must leave the source's member alive, as the last checks show.
  assigned.members.clear();

  EXPECT_EQ(source.members.size(), 1u);
  EXPECT_EQ(source.members[0]->getUserName(), "会长");
}

using Rewards = std::vector<std::pair<std::string, int>>;

// The five amounts are in the order in which the reward list names them, followed by the list
// expected from them.
struct MailCase {
  int gold, diamond, jin, yin, ran;
  Rewards rewards;
};

class MailRewards : public testing::TestWithParam<MailCase> {};

TEST_P(MailRewards, ListTheAmountsAboveZeroInIconOrder) {
  const MailCase& c = GetParam();
  DataMail mail;
  // An entry from before, which checkReward has to remove: if it only appended, every case would
  // fail, even the one with no amounts.
  mail.rewards = {{"stale", 1}};
  mail.setMailGold(c.gold);
  mail.setMailDiamond(c.diamond);
  mail.setMailJin(c.jin);
  mail.setMailYin(c.yin);
  mail.setMailRan(c.ran);
  mail.checkReward();
  EXPECT_EQ(mail.rewards, c.rewards);
}

// Zero and negative amounts are both left out: gold 10 and ran 2 give two entries, and a gold of
// -5 beside a jin of 7 gives only jin.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MailRewards,
    testing::Values(
        MailCase{0, 0, 0, 0, 0, {}}, MailCase{10, 0, 0, 0, 2, {{"gold", 10}, {"suiji", 2}}},
        MailCase{
            1, 2, 3, 4, 5, {{"gold", 1}, {"dianmond", 2}, {"jin", 3}, {"yin", 4}, {"suiji", 5}}},
        MailCase{-5, 0, 7, 0, 0, {{"jin", 7}}}),
    [](const testing::TestParamInfo<MailCase>& p) {
      // Builds a test name from the expected list, such as gold10_suiji2. An empty list needs a
      // word of its own because GoogleTest rejects an empty name, and two cases with equal lists
      // would clash.
      std::string name;
      for (const auto& [reward, amount] : p.param.rewards) {
        name += (name.empty() ? "" : "_") + reward + std::to_string(amount);
      }
      return name.empty() ? std::string("Nothing") : name;
    });

}  // namespace
