// The guild commands against a real SQLite store, sent as a client that skips the game's own
// checks would send them.
#include "Guilds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Economy.h"
#include "Log.h"
#include "StoreTarget.h"
#include "TempDir.h"

namespace {

namespace in = wire::msg::in;
using Code = in::ClanState;
using Kind = server::GuildCommand::Kind;

// A malformed line still reads as its kind, since the kind decides which type of answer the
// refusal takes. An unknown word is not flagged malformed: kUnknown alone marks it, and command
// words are matched by case, so "allclan" is unknown.
TEST(GuildCommandTest, LinesReadAsTheirCommands) {
  struct Case {
    const char* line;
    Kind kind;
    bool malformed;
    std::int32_t id = 0;
    std::string text = "";
  };
  // In CreateClan the name is whatever stands between the id and the last three numbers, so it may
  // hold spaces and quotes. "CreateClan 17  2 1 3" has two spaces after the id and gives an empty
  // name, while with a single space no room is left for a name and the line is malformed. Numbers
  // are plain decimal digits: a sign, a hex prefix or a value too big for 32 bits is refused.
  const Case cases[] = {
      {"AllClan", Kind::kAll, false},
      {"AllClan 3", Kind::kAll, true},
      {"MyClan", Kind::kMine, false},
      {"CreateClan 17 Name 2 1 3", Kind::kCreate, false, 17, "Name"},
      {"CreateClan 17 龙 的 \"传人\" 2 1 3", Kind::kCreate, false, 17, "龙 的 \"传人\""},
      {"CreateClan 17  2 1 3", Kind::kCreate, false, 17, ""},
      {"CreateClan 17 2 1 3", Kind::kCreate, true},
      {"CreateClan 17 Name 4 1 3", Kind::kCreate, true},
      {"CreateClan 17 Name 2 2 3", Kind::kCreate, true},
      {"CreateClan -17 Name 2 1 3", Kind::kCreate, true},
      {"CreateClan 17 Name 2 1 +3", Kind::kCreate, true},
      {"JoinClan 4", Kind::kJoin, false, 4},
      {"JoinClan 4 5", Kind::kJoin, true},
      {"SetClanJob 5 2", Kind::kSetJob, false, 5},
      {"SetClanJob 5 0", Kind::kSetJob, true},
      {"SetClanJob 5 5", Kind::kSetJob, true},
      {"SetClanJob 5", Kind::kSetJob, true},
      {"ExitClan 5", Kind::kExit, false, 5},
      {"ExitClan", Kind::kExit, true},
      {"ExitClan 99999999999", Kind::kExit, true},
      {"ExitClan 0x10", Kind::kExit, true},
      {"DeleteClan 4", Kind::kDelete, false, 4},
      {"MemberCard 5", Kind::kMemberCard, false, 5},
      {"SetClanName 4 a b", Kind::kSetName, false, 4, "a b"},
      {"SetClanName 4", Kind::kSetName, true},
      {"SetClanPost 4 今晚 八点'; DROP TABLE guilds;--", Kind::kSetPost, false, 4,
       "今晚 八点'; DROP TABLE guilds;--"},
      {"SetClanPost 4 ", Kind::kSetPost, false, 4, ""},
      {"SetClanAuto 4 0", Kind::kSetAuto, false, 4},
      {"SetClanAuto 4 1", Kind::kSetAuto, false, 4},
      {"SetClanAuto 4 2", Kind::kSetAuto, true},
      {"SetClanAuto 4", Kind::kSetAuto, true},
      {"allclan", Kind::kUnknown, false},
      {"", Kind::kUnknown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const server::GuildCommand command = server::parseGuildCommand(c.line);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.malformed, c.malformed);
    // Only the kind and the flag are checked for a malformed or unknown line; its other fields are
    // not part of what this test fixes.
    if (c.malformed || c.kind == Kind::kUnknown) continue;
    EXPECT_EQ(command.id, c.id);
    // A notice is read into its own field and a guild name into another. Kinds that carry no text
    // are compared with the default "", so for them the name must have stayed empty.
    const std::string& text =
        c.kind == Kind::kSetPost ? command.fields.notice : command.fields.name;
    EXPECT_EQ(text, c.text);
  }
  // The table leaves out the three numbers after the name and the job, so they are checked here.
  // The order is frame, auto-join, texture: "2 0 3" gives frame 2, auto-join off and texture 3.
  const server::GuildCommand create = server::parseGuildCommand("CreateClan 17 Name 2 0 3");
  EXPECT_EQ(create.fields.frame, 2);
  EXPECT_FALSE(create.fields.autoJoin);
  EXPECT_EQ(create.fields.texture, 3);
  EXPECT_EQ(server::parseGuildCommand("SetClanJob 5 3").job, 3);
}

// A store with named players, and the commands they send.
class GuildsTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    // Two filter words, parted by a comma. The first is what makes "我是管理员" a bad name further
    // down, as a word inside a longer name counts too.
    filter.parse("管理员,GM");
    fresh();
  }
  void TearDown() override { server::setLogEnabled(true); }

  // An empty database.
  void fresh() {
    // The old store must be closed before the target it was opened from is replaced below. The
    // skip and the assertion in here return from this function only; SetUp calls it last, so
    // nothing after it there would use a null store.
    store.reset();
    target = std::make_unique<testsupport::StoreTarget>(GetParam());
    if (!target->unavailable().empty()) GTEST_SKIP() << target->unavailable();
    store = target->open();
    ASSERT_TRUE(store);
  }

  // Opens an account with the starter kit and gives it the same name as nickname, which is what
  // member lists show. A fatal assertion cannot be used in a function that returns a value, so a
  // failure is recorded and 0 returned.
  std::int32_t player(const std::string& name) {
    std::optional<server::OpenedAccount> opened = store->openAccount(name, server::starterKit());
    EXPECT_TRUE(opened);
    if (!opened) return 0;
    EXPECT_EQ(store->setNickname(opened->account.playerId, name), server::NicknameResult::kSet);
    return opened->account.playerId;
  }
  server::GuildAnswer run(std::int32_t playerId, const std::string& line) {
    return server::runGuildCommand(*store, filter, playerId, line);
  }
  // The 16003 answer of a command (a failed check when it gets another).
  in::ClanState state(std::int32_t playerId, const std::string& line) {
    // An answer of another type is reported with its line and replaced by code -1, so the caller's
    // own check goes on instead of std::get throwing.
    server::GuildAnswer answer = run(playerId, line);
    EXPECT_TRUE(std::holds_alternative<in::ClanState>(answer)) << line;
    return std::holds_alternative<in::ClanState>(answer) ? std::get<in::ClanState>(answer)
                                                         : in::ClanState{.code = -1};
  }
  std::int16_t codeOf(std::int32_t playerId, const std::string& line) {
    return state(playerId, line).code;
  }
  // Founds a guild with frame 1 and texture 1 and returns its id. The command must carry the
  // founder's own id; another player's is refused with kNotAllowed.
  std::int32_t found(std::int32_t founder, const std::string& name, bool autoJoin = true) {
    const in::ClanState created = state(founder, "CreateClan " + std::to_string(founder) + " " +
                                                     name + " 1 " + (autoJoin ? "1" : "0") + " 1");
    EXPECT_EQ(created.code, Code::kDone) << name;
    return created.guildId;
  }
  // Jobs run from 1, the highest, to 4, so 0 is free to mean that the player is not in the member
  // list.
  static std::int16_t jobOf(const in::ClanState& guild, std::int32_t playerId) {
    for (const wire::msg::ClanMember& m : guild.members) {
      if (m.userId == playerId) return m.job;
    }
    return 0;
  }
  std::vector<std::int32_t> listed() {
    std::vector<std::int32_t> ids;
    const server::GuildAnswer list = run(0, "AllClan");
    for (const wire::msg::ClanEntry& e : std::get<in::ClanList>(list).clans) {
      ids.push_back(e.guildId);
    }
    return ids;
  }

  // Declared before the store, so that it is destroyed after it: members go in reverse order, and
  // the store has to close first.
  std::unique_ptr<testsupport::StoreTarget> target;
  server::WordFilter filter;
  std::unique_ptr<server::SqlStore> store;
};

TEST_P(GuildsTest, AFounderLeadsANewGuildThatOthersJoinAsNewcomers) {
  const std::int32_t al = player("Al"), bo = player("Bo");
  const std::int32_t guild = found(al, "Name");
  ASSERT_GT(guild, 0);
  const in::ClanState joined = state(bo, "JoinClan " + std::to_string(guild));
  EXPECT_EQ(joined.code, Code::kDone);
  EXPECT_EQ(joined.guildId, guild);
  EXPECT_EQ(joined.name, "Name");
  EXPECT_EQ(joined.notice, "请进入设置界面设置公会公告");
  EXPECT_EQ(jobOf(joined, al), 1);
  EXPECT_EQ(jobOf(joined, bo), server::economy::kGuildNewcomerJob);
  EXPECT_EQ(joined.level, 1);
  EXPECT_EQ(joined.members.at(0).name, "Al");  // the highest job first
  // The braces make a list holding this one id, not a vector of that many elements.
  EXPECT_EQ(listed(), std::vector<std::int32_t>{guild});
  const in::ClanList list = std::get<in::ClanList>(run(bo, "AllClan"));
  EXPECT_EQ(list.clans.at(0).members, 2);
  // Joining again is refused even for the guild the player is already in; it is not taken as a
  // harmless repeat.
  EXPECT_EQ(codeOf(bo, "JoinClan " + std::to_string(guild)), Code::kInAGuild);
}

TEST_P(GuildsTest, JoiningAdmitsOnlyIntoAnOpenGuildWithRoom) {
  const std::int32_t al = player("Al"), bo = player("Bo");
  const std::int32_t closed = found(al, "Closed", false);
  EXPECT_EQ(codeOf(bo, "JoinClan " + std::to_string(closed)), Code::kClosed);
  EXPECT_EQ(codeOf(bo, "JoinClan 999"), Code::kNoSuchGuild);
  // Bo can found a guild because the two refused joins left him without one.
  const std::int32_t open = found(bo, "Open");
  // Starts at 1 because the founder already takes a place: with a limit of 5, i would run from 1
  // to 4 and the guild would be full.
  for (int i = 1; i < server::economy::kGuildMaxMembers; ++i) {
    ASSERT_EQ(codeOf(player("p" + std::to_string(i)), "JoinClan " + std::to_string(open)),
              Code::kDone);
  }
  EXPECT_EQ(codeOf(player("late"), "JoinClan " + std::to_string(open)), Code::kFull);
}

// Every rule of jobs, sent by a client that does not check them: a guild of Al (job 1),
// Bo and Cy (job 2), Di (job 3) and Ed (job 4), and Fu leading a guild of his own.
TEST_P(GuildsTest, TheServerKeepsTheRulesOfJobs) {
  struct Case {
    const char* actor;
    const char* command;  // "%s" is the target's id, or the guild's
    const char* target;
    std::int16_t code;
    std::int16_t targetJobAfter;  // 0: no longer a member
  };
  // A lower number is a higher job. A member may expel or change only someone whose job is
  // strictly below his own, and may hand out jobs up to his own: Bo, at 2, may raise Di to 2 but
  // not to 1. For himself a member may only step down, so Di at 3 may take 4 but not 2, nor 3
  // again. Someone outside the guild gets kNoSuchGuild rather than kNotAllowed.
  const Case cases[] = {
      {"Bo", "ExitClan %s", "Cy", Code::kNotAllowed, 2},  // an equal job
      {"Bo", "ExitClan %s", "Al", Code::kNotAllowed, 1},  // a higher job
      {"Bo", "ExitClan %s", "Di", Code::kDone, 0},
      {"Ed", "ExitClan %s", "Ed", Code::kDone, 0},  // leaving
      {"Fu", "ExitClan %s", "Ed", Code::kNoSuchGuild, 4},
      {"Bo", "SetClanJob %s 3", "Cy", Code::kNotAllowed, 2},
      {"Bo", "SetClanJob %s 1", "Di", Code::kNotAllowed, 3},  // above the actor
      {"Bo", "SetClanJob %s 2", "Di", Code::kDone, 2},
      {"Al", "SetClanJob %s 1", "Bo", Code::kDone, 1},
      {"Di", "SetClanJob %s 2", "Di", Code::kNotAllowed, 3},  // raising oneself
      {"Di", "SetClanJob %s 3", "Di", Code::kNotAllowed, 3},
      {"Di", "SetClanJob %s 4", "Di", Code::kDone, 4},
      {"Ed", "SetClanJob %s 4", "Di", Code::kNotAllowed, 3},  // job 4 manages nobody
      {"Fu", "SetClanJob %s 4", "Di", Code::kNoSuchGuild, 3},
      {"Ed", "SetClanName %s Other", "guild", Code::kNotAllowed, 0},
      {"Fu", "SetClanName %s Other", "guild", Code::kNoSuchGuild, 0},
      {"Fu", "SetClanPost %s hello", "guild", Code::kNoSuchGuild, 0},
      {"Al", "DeleteClan %s", "guild", Code::kNotAllowed, 0},  // others are still in it
      {"Fu", "DeleteClan %s", "guild", Code::kNoSuchGuild, 0},
      {"Fu", "CreateClan %s Again 1 1 1", "Fu", Code::kInAGuild, 0},
      {"Gi", "CreateClan %s Mine 1 1 1", "Al", Code::kNotAllowed, 0},  // another's id
  };
  for (const Case& c : cases) {
    const std::string trace = std::string(c.actor) + ": " + c.command + " " + c.target;
    SCOPED_TRACE(trace);
    // Each row gets a new database with the same guild built again, so a job changed or a member
    // expelled in one row cannot affect the next.
    fresh();
    std::map<std::string, std::int32_t> id;
    for (const char* name : {"Al", "Bo", "Cy", "Di", "Ed", "Fu", "Gi"}) id[name] = player(name);
    const std::int32_t guild = found(id["Al"], "Guild");
    found(id["Fu"], "Elsewhere");
    for (const auto& [name, job] :
         std::vector<std::pair<const char*, int>>{{"Bo", 2}, {"Cy", 2}, {"Di", 3}, {"Ed", 4}}) {
      ASSERT_EQ(codeOf(id[name], "JoinClan " + std::to_string(guild)), Code::kDone);
      // Joining already gives job 4, so only Bo, Cy and Di need to be raised by Al.
      if (job != 4) {
        ASSERT_EQ(
            codeOf(id["Al"], "SetClanJob " + std::to_string(id[name]) + " " + std::to_string(job)),
            Code::kDone);
      }
    }
    const bool onGuild = std::string(c.target) == "guild";
    std::string line = c.command;
    // Each command in the table holds one "%s", so the search always finds it. With Cy as the
    // target, "SetClanJob %s 3" becomes "SetClanJob", Cy's id and 3.
    line.replace(line.find("%s"), 2, std::to_string(onGuild ? guild : id[c.target]));
    EXPECT_EQ(codeOf(id[c.actor], line), c.code);
    // Read through Al, who stays in the guild in every row, so the answer shows this guild whoever
    // sent the command.
    const in::ClanState after = state(id["Al"], "MyClan");
    // In guild rows the target is no player, and in the CreateClan rows the job column is only
    // filled in: Al is still job 1 there though the row says 0.
    if (!onGuild && !std::string_view(c.command).starts_with("CreateClan")) {
      EXPECT_EQ(jobOf(after, id[c.target]), c.targetJobAfter);
    }
    // No row is meant to rename or delete the guild, so the refused attempts must leave it as
    // founded.
    EXPECT_EQ(after.name, "Guild");
  }
}

TEST_P(GuildsTest, NamesAreKeptAsTypedAndUnique) {
  const std::int32_t al = player("Al"), bo = player("Bo"), cy = player("Cy");
  struct Case {
    std::string name;
    std::int16_t code;
  };
  // Length is counted in characters, not bytes: twelve Chinese characters, 36 bytes in UTF-8, are
  // accepted and thirteen are not. Empty and blank names get through the parser and are refused by
  // the name check, hence kBadName and not kMalformed.
  const Case cases[] = {
      {"龙 的 \"传人\"", Code::kDone},
      {"x');DROP--", Code::kDone},
      {"十二个字的公会名称正好够", Code::kDone},
      {"十三个字的公会名称就太长了", Code::kBadName},
      {"", Code::kBadName},
      {"   ", Code::kBadName},
      {"我是管理员", Code::kBadName},
      {"a\tb", Code::kBadName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const in::ClanState created =
        state(al, "CreateClan " + std::to_string(al) + " " + c.name + " 2 1 3");
    EXPECT_EQ(created.code, c.code);
    if (c.code != Code::kDone) continue;
    EXPECT_EQ(created.name, c.name);
    EXPECT_EQ(created.frame, 2);
    EXPECT_EQ(created.texture, 3);
    // The refusal also leaves Bo without a guild, which he needs to found "Second" after the loop.
    EXPECT_EQ(codeOf(bo, "CreateClan " + std::to_string(bo) + " " + c.name + " 1 1 1"),
              Code::kNameTaken);
    // Renamed through the settings, the name comes back byte for byte too.
    EXPECT_EQ(state(al, "SetClanName " + std::to_string(created.guildId) + " " + c.name).code,
              Code::kDone);
    // Al is the only member, so his leaving removes the guild and he can found the next one.
    ASSERT_EQ(codeOf(al, "ExitClan " + std::to_string(al)), Code::kDone);
  }
  const std::int32_t first = found(al, "First");
  found(bo, "Second");
  EXPECT_EQ(codeOf(al, "SetClanName " + std::to_string(first) + " Second"), Code::kNameTaken);
  const in::ClanState renamed = state(al, "SetClanName " + std::to_string(first) + " 新 名字");
  EXPECT_EQ(renamed.code, Code::kDone);
  EXPECT_EQ(renamed.name, "新 名字");
  EXPECT_GT(found(cy, "First"), 0);  // the old name is free again
}

TEST_P(GuildsTest, TheNoticeIsCheckedAndStoredAsData) {
  const std::int32_t al = player("Al");
  const std::int32_t guild = found(al, "Name");
  const std::string prefix = "SetClanPost " + std::to_string(guild) + " ";
  // A line break is allowed in a notice, unlike the control character tried below.
  const std::string notice = "今晚八点集合\n'; DELETE FROM guild_members;--";
  const in::ClanState set = state(al, prefix + notice);
  EXPECT_EQ(set.code, Code::kDone);
  EXPECT_EQ(set.notice, notice);
  // Still one member: the DELETE inside the notice was stored as text and not run as SQL.
  EXPECT_EQ(set.members.size(), 1u);
  EXPECT_EQ(codeOf(al, prefix + std::string(101, 'a')), Code::kBadNotice);
  EXPECT_EQ(codeOf(al, prefix + "a\x01"), Code::kBadNotice);
  // The byte 0xff never occurs in valid UTF-8, so this notice is not text at all.
  EXPECT_EQ(codeOf(al, prefix + "\xff"), Code::kBadNotice);
  // The three refused notices left the stored one in place.
  EXPECT_EQ(state(al, "MyClan").notice, notice);
}

TEST_P(GuildsTest, TheAutoAcceptBoxIsTheManagersAndDecidesWhetherAJoinIsAdmitted) {
  const std::int32_t al = player("Al"), bo = player("Bo"), cy = player("Cy");
  const std::int32_t guild = found(al, "Name");
  const std::string id = std::to_string(guild);
  ASSERT_EQ(codeOf(bo, "JoinClan " + id), Code::kDone);
  // A newcomer may not close it; the leader may, and the guild list says so.
  EXPECT_EQ(codeOf(bo, "SetClanAuto " + id + " 0"), Code::kNotAllowed);
  // Al leads a guild, but the id in the command decides, and 999 is none.
  EXPECT_EQ(codeOf(al, "SetClanAuto 999 0"), Code::kNoSuchGuild);
  const in::ClanState closed = state(al, "SetClanAuto " + id + " 0");
  EXPECT_EQ(closed.code, Code::kDone);
  EXPECT_EQ(closed.autoJoin, 0);
  // Cy is in no guild; the list is open to him all the same.
  EXPECT_EQ(std::get<in::ClanList>(run(cy, "AllClan")).clans.at(0).autoJoin, 0);
  EXPECT_EQ(codeOf(cy, "JoinClan " + id), Code::kClosed);
  EXPECT_EQ(state(al, "SetClanAuto " + id + " 1").autoJoin, 1);
  EXPECT_EQ(codeOf(cy, "JoinClan " + id), Code::kDone);
}

TEST_P(GuildsTest, ALeaderWhoLeavesHandsTheGuildToTheHighestJobLongestInIt) {
  // Bo joined before Cy and Di; Cy and Di are raised to job 2, Bo stays at 4.
  const std::int32_t al = player("Al"), bo = player("Bo"), cy = player("Cy"), di = player("Di");
  const std::int32_t guild = found(al, "Name");
  for (std::int32_t p : {bo, cy, di}) {
    ASSERT_EQ(codeOf(p, "JoinClan " + std::to_string(guild)), Code::kDone);
  }
  // Di is raised before Cy, so that joining order and the order of promotion point to different
  // heirs.
  for (std::int32_t p : {di, cy}) {
    ASSERT_EQ(codeOf(al, "SetClanJob " + std::to_string(p) + " 2"), Code::kDone);
  }
  EXPECT_EQ(codeOf(al, "ExitClan " + std::to_string(al)), Code::kDone);
  // Cy and Di share the highest job; Cy joined first.
  const in::ClanState led = state(bo, "MyClan");
  EXPECT_EQ(led.members.size(), 3u);
  EXPECT_EQ(jobOf(led, cy), 1);
  EXPECT_EQ(jobOf(led, di), 2);
  EXPECT_EQ(jobOf(led, bo), 4);
  // The new leader manages: he expels Di and leaves; Bo, alone, leads.
  EXPECT_EQ(codeOf(cy, "ExitClan " + std::to_string(di)), Code::kDone);
  EXPECT_EQ(codeOf(cy, "ExitClan " + std::to_string(cy)), Code::kDone);
  EXPECT_EQ(jobOf(state(bo, "MyClan"), bo), 1);
  // Job 4 would be refused this, so it shows that Bo really holds the leader's rights and not just
  // the number.
  EXPECT_EQ(codeOf(bo, "SetClanAuto " + std::to_string(guild) + " 0"), Code::kDone);
}

TEST_P(GuildsTest, TheLastMemberLeavingTakesTheGuildAway) {
  const std::int32_t al = player("Al"), bo = player("Bo");
  const std::int32_t guild = found(al, "Name");
  ASSERT_EQ(codeOf(bo, "JoinClan " + std::to_string(guild)), Code::kDone);
  const in::ClanState left = state(al, "ExitClan " + std::to_string(al));
  EXPECT_EQ(left.code, Code::kDone);
  // Guild id 0 in the answer means that the player is in no guild.
  EXPECT_EQ(left.guildId, 0);
  EXPECT_EQ(listed(), std::vector<std::int32_t>{guild});
  EXPECT_EQ(state(bo, "MyClan").members.size(), 1u);
  // The game sends the guild's deletion after the last one's leave; it is gone already.
  EXPECT_EQ(codeOf(bo, "ExitClan " + std::to_string(bo)), Code::kDone);
  EXPECT_EQ(codeOf(bo, "DeleteClan " + std::to_string(guild)), Code::kNoSuchGuild);
  EXPECT_TRUE(listed().empty());
  // A lone member may also delete it outright.
  const std::int32_t again = found(bo, "Name");
  // Accepted because Bo is alone in it; while others are members, even the leader is refused.
  const in::ClanState deleted = state(bo, "DeleteClan " + std::to_string(again));
  EXPECT_EQ(deleted.code, Code::kDone);
  EXPECT_EQ(deleted.guildId, 0);
  EXPECT_TRUE(listed().empty());
}

TEST_P(GuildsTest, AMemberCardIsOnlyForFellowMembers) {
  const std::int32_t al = player("Al"), bo = player("Bo"), cy = player("Cy");
  const std::int32_t guild = found(al, "Name");
  // Cy is given a guild of his own, so the refusal below is about not sharing one, not about
  // having none.
  found(cy, "Other");
  ASSERT_EQ(codeOf(bo, "JoinClan " + std::to_string(guild)), Code::kDone);
  const in::MemberCard card = std::get<in::MemberCard>(run(al, "MemberCard " + std::to_string(bo)));
  EXPECT_EQ(card.code, Code::kDone);
  EXPECT_EQ(card.userId, bo);
  // Bo's account was opened with this kit and not changed since, so his card must show the kit's
  // groups.
  const auto kit = server::starterKit();
  EXPECT_EQ(card.groups[1], kit.groups[1]);
  const in::MemberCard outsider =
      std::get<in::MemberCard>(run(al, "MemberCard " + std::to_string(cy)));
  EXPECT_EQ(outsider.code, Code::kNoSuchGuild);
  EXPECT_TRUE(outsider.groups[1].empty());
}

TEST_P(GuildsTest, AMalformedLineGetsARefusalOfItsAnswerType) {
  const std::int32_t al = player("Al");
  found(al, "Name");
  struct Case {
    const char* line;
    std::size_t answer;  // the variant's index: list, state, card
  };
  // A known command with bad arguments is answered in that command's own type. An unknown word, or
  // bytes that are no text, gets the state answer, and its code is kMalformed too although the
  // parser does not flag it.
  for (const Case& c : {Case{"AllClan now", 0}, Case{"MemberCard x", 2}, Case{"SetClanJob 1", 1},
                        Case{"Clan", 1}, Case{"\xff\xfe", 1}}) {
    SCOPED_TRACE(c.line);
    const server::GuildAnswer answer = run(al, c.line);
    // Fatal, so that a wrong answer type stops here; the visit below reads the code from whichever
    // type is held and could not tell them apart.
    ASSERT_EQ(answer.index(), c.answer);
    std::visit([](const auto& m) { EXPECT_EQ(m.code, Code::kMalformed); }, answer);
  }
  // The refusal still shows the player's guild as it stands.
  EXPECT_EQ(state(al, "Clan").name, "Name");
}

}  // namespace

// TEST_P tests run only for the parameters their suite is instantiated with, which the fixture
// reads through GetParam(). The parser test is a plain TEST, needs no store and runs once.
KORVEL_ON_EVERY_BACKEND(GuildsTest);
