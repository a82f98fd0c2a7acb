/*
 * Builds two sets of named sample messages, answers and requests, by passing one Packets object
 * through a function per subject. The samples mix ordinary contents with refusals that carry
 * little more than a code, and with edge values such as negative ids and empty names. The answers
 * share one starter kit and read two CSV tables from the data directory. Several ids recur between
 * answers and requests, so related samples should be changed together.
 */
#include "SampleMessages.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Economy.h"
#include "SessionHarness.h"
#include "wire/Defaults.h"
#include "wire/Md5.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"
#include "wire/messages/Social.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
namespace msg = wire::msg;
namespace in = wire::msg::in;
namespace out = wire::msg::out;

// --- Answers ------------------------------------------------------------------------------

// A time the samples use: 2026-01-01 00:00 UTC.
constexpr std::int32_t kNewYear = 1767225600;

// The ids in the first column of a CSV table with a header line.
std::vector<std::int16_t> tableIds(const fs::path& path) {
  std::istringstream lines(readFile(path));
  std::string line;
  // Reads the header and discards it; an empty file fails here and again in the loop, giving an
  // empty list.
  std::getline(lines, line);
  std::vector<std::int16_t> ids;
  while (std::getline(lines, line)) {
    // std::stoi stops at the first character that is not part of the number, so a line "12,abc,3"
    // gives 12. A lone carriage return is what a blank line leaves in a file with CRLF endings.
    // Any other line that does not begin with a number makes std::stoi throw.
    if (!line.empty() && line != "\r") ids.push_back(static_cast<std::int16_t>(std::stoi(line)));
  }
  return ids;
}

// Chests in two of the three slots, the copper one unlocking.
msg::ChestState sampleChests() {
  // Of the three slots only the first has a time as its second number; the all-zero last slot is
  // the free one.
  return {.code = 0,
          .smallProgress = 3,
          .goldProgress = 1,
          .slots = {{{1, kNewYear, 0}, {3, 0, 0}, {0, 0, 0}}}};
}

// Sample names such as "refused" recur across message types but not within one type; keep that
// when adding samples.
void accountAnswers(Packets& p, const server::StarterKit& kit) {
  p.statuses<in::NewPlayer>({0, 1, 4, 6});
  // Codes 0 and 3 come with a player id and an account, while code 1 leaves both at their
  // defaults.
  p.add("known-player", in::TokenLogin{.code = 0, .playerId = 25, .accountId = "alice"});
  p.add("new-account", in::TokenLogin{.code = 3, .playerId = 26, .accountId = "xiaoming"});
  p.add("bad-sid", in::TokenLogin{.code = 1});
  p.statuses<in::ResumeRefused>({1, 2});
  p.add("user-info", in::UserInfo{.code = 0,
                                  .diamond = 100,
                                  .gold = 1000,
                                  .cups = 80,
                                  .ranCount = 3,
                                  .yinCount = 1,
                                  .jinCount = 0,
                                  .mofen = 40,
                                  .exp = 650,
                                  .matchTime = 12,
                                  .tutorialDone = 1,
                                  .nickname = "小明"});
  // Members not named in a designated initialiser take their defaults, so a refusal needs only its
  // code.
  p.add("refused", in::UserInfo{.code = 1});
  p.add("collection", in::AllCard{.code = 0, .slateIds = kit.collection});
  // Zero, a negative id and 32767, the largest signed 16-bit value, stand between ordinary ids.
  p.add("unknown-slates", in::AllCard{.code = 0, .slateIds = {5, -1, 0, 32767, 75}});
  p.add("refused", in::AllCard{.code = 1});
  p.add("starter-groups",
        in::CardPacket{.code = 0, .currentGroup = kit.currentGroup, .groups = kit.groups});
  // Three groups: one with a negative id, one empty and one with negative positions. The current
  // group of -1 matches none of them.
  p.add("odd-groups",
        in::CardPacket{.code = 0,
                       .currentGroup = -1,
                       .groups = {{{{5, 0, 0}, {-1, 3, 8}}, {}, {{104, -2, 9}, {107, 4, -1}}}}});
  p.add("refused", in::CardPacket{.code = 1});
  p.add("balances", in::MoneyRefresh{.code = 0,
                                     .diamond = 30,
                                     .gold = 1200,
                                     .jinCount = 1,
                                     .yinCount = 2,
                                     .ranCount = 3,
                                     .mofen = 9});
  p.add("exp", in::ExpRefresh{.unused = 0, .cups = 90, .gold = 1500, .exp = 700});
  p.add("new-card", in::AddNewCard{.code = 0, .slateId = 107});
  p.add("refused", in::AddNewCard{.code = 1});
  p.add("dot", in::MailDotOnMenu{});
  p.statuses<in::SendGroupSlate>({0, 2, 5});
  p.statuses<in::ActivePacket>({0, 1});
}

void socialAnswers(Packets& p, const server::StarterKit& kit) {
  // The titles cover three-byte Chinese characters, a four-byte emoji and an empty string. The
  // times lie an hour apart, and the last row ends in -1 where the others have 0 or 1.
  p.add("mail-list", in::GetMail{.code = 0,
                                 .mails = {{11, "系统邮件", kNewYear, 0},
                                           {12, "每日奖励 🎁", kNewYear + 3600, 1},
                                           {13, "", kNewYear + 7200, -1}}});
  p.add("refused", in::GetMail{.code = 1});
  // The first numbers 9 and -1 lie outside the run of small ones before them, and the last pair
  // has a negative second number too. The text holds a line break.
  p.add("mail", in::GetMailInfo{.code = 0,
                                .mailId = 11,
                                .taken = 0,
                                .attachments = {{1, 100}, {2, 500}, {5, 1}, {9, 7}, {-1, -20}},
                                .text = "欢迎来到游戏！\n祝你好运。"});
  p.add("taken", in::GetMailInfo{.code = 0, .mailId = 12, .taken = 1, .text = "已领取"});
  p.statuses<in::GetMailGift>({0, 3});
  p.add("found", in::FindFriend{.code = 0, .userId = kBob, .exp = 650, .cups = 80, .name = "Bob"});
  p.add("not-found", in::FindFriend{.code = 1});
  // The fifth number takes 0, 1, 2 and -1 over the four rows, and the last row also has an empty
  // name.
  p.add("friends", in::LoadFriend{.code = 0,
                                  .kind = out::GetFriendDatas::kFriends,
                                  .friends = {{kBob, 650, 80, 1, 0, "Bob"},
                                              {32, 1200, 140, 0, 1, "小红"},
                                              {33, 0, 0, 0, 2, "李雷"},
                                              {34, 90, 5, -1, -1, ""}}});
  // The same message type as the friends above, told apart by kind. Both kinds use the constants
  // of the request, so the question and its answer agree on the value.
  p.add("waiting",
        in::LoadFriend{.code = 0,
                       .kind = out::GetFriendDatas::kWaiting,
                       .friends = {{35, 300, 20, 0, 0, "韩梅梅"}, {36, 50, 2, 0, 0, "carol"}}});
  p.add("refused", in::LoadFriend{.code = 2});
  p.add("push", in::NewFriendPush{});
  // One call covers three answer types because they share the same list of codes.
  p.statuses<in::AddFriend, in::RecvGold, in::DeleteFriend>({0, 4});
  p.add("friend-groups", in::FriendPacket{.code = 0, .userId = kBob, .groups = kit.groups});
  p.add("refused", in::FriendPacket{.code = 1, .userId = -1});
  // The second number takes 1, 2 and 0, and the times are 600 seconds apart. The last row has
  // zeros and an empty name where the others describe an opponent.
  p.add("replays",
        in::GetReplay{.code = 0,
                      .replays = {{1, 1, 60, kNewYear, 90, 650, kBob, 120, 700, "Bob"},
                                  {2, 2, 55, kNewYear + 600, 82, 660, 32, 140, 1200, "小红"},
                                  {3, 0, -1, kNewYear + 1200, 80, 670, 0, 0, 0, ""}}});
  p.add("refused", in::GetReplay{.code = 1});
  p.add("replay-deck",
        in::SingleReplay{.code = 0, .slates = {{7, 3, 4}, {12, 0, 0}, {40, 1, 6}, {-3, 2, 2}}});
  p.add("refused", in::SingleReplay{.code = 1});
  // The own rank of 3 fits the third row, whose name is the one sent in the nickname request. The
  // total of 40 is larger than the three rows carried here.
  p.add("page", in::GetRanking{.code = 0,
                               .ownRank = 3,
                               .total = 40,
                               .rows = {{kBob, 900, "Bob"}, {32, 850, "小红"}, {1, 80, "Fuzzer"}}});
  p.add("unranked", in::GetRanking{.code = 0, .ownRank = 0, .total = -1});
  // The first guild's name contains spaces. The second sets little besides its id and name, so its
  // level, members and cups stay at their defaults.
  p.add("guilds", in::ClanList{.code = 0,
                               .clans = {{.guildId = 3,
                                          .level = 1,
                                          .members = 2,
                                          .cups = 180,
                                          .name = "龙 之 队",
                                          .frame = 2,
                                          .texture = 3,
                                          .autoJoin = 1},
                                         {.guildId = 4, .name = "Name", .autoJoin = 0}}});
  p.add("refused", in::ClanList{.code = 1});
  // Repeats the first guild of the list above: same id, level, name, frame and texture. The cups
  // of its two members, 100 and 80, add up to the guild's 180.
  p.add(
      "own-guild",
      in::ClanState{.code = 0,
                    .guildId = 3,
                    .level = 1,
                    .cups = 180,
                    .name = "龙 之 队",
                    .frame = 2,
                    .texture = 3,
                    .notice = "今晚八点集合",
                    .members = {{.userId = 25, .exp = 650, .cups = 100, .job = 1, .name = "Al"},
                                {.userId = kBob, .exp = 10, .cups = 80, .job = 4, .name = "Bob"}}});
  p.add("no-guild", in::ClanState{.code = 4});
  // The inner braces are needed because the fields belong to an aggregate nested in this type, not
  // to the type directly.
  p.add("member-groups", in::MemberCard{{.code = 0, .userId = kBob, .groups = kit.groups}});
  p.add("refused", in::MemberCard{{.code = 2, .userId = -1}});
}

void battleAnswers(Packets& p) {
  // Room 7 returns in the recycle answer and in the battle requests; change them together.
  p.add("player", in::Searching{.code = 0,
                                .opponentId = kBob,
                                .room = 7,
                                .cups = 120,
                                .first = 1,
                                .groundPower = 5,
                                .name = "Bob"});
  // A bot comes with code 3 and no opponent id. Its room 8 is the one the bot deck request names.
  p.add("bot", in::Searching{.code = 3, .room = 8, .cups = 100, .name = "机器人"});
  p.add("refused", in::Searching{.code = 1});
  p.statuses<in::CancelSearching>({0, 1});
  // Written from the receiving side: Bob moves and the player is his opponent, the reverse of the
  // move request. The claims are the anchor (3, 4) itself and three cells next to it.
  p.add("move", in::Battle{.moverId = kBob,
                           .move = {.opponentId = kPlayerId,
                                    .slateId = 7,
                                    .anchor = {3, 4},
                                    .claims = {{3, 4}, {3, 5}, {4, 4}, {2, 4}},
                                    .recycledIds = {12, 40}}});
  p.add("turn", in::ChangeTurn{.code = 0, .groundPower = 6});
  p.add("turn-negative", in::ChangeTurn{.code = 0, .groundPower = -2});
  // The last two blocks probe positions: (12, 9) lies far from the first two, and (-1, 0) is
  // negative.
  p.add("recycle", in::Recycle{.moverId = kBob,
                               .recycle = {.opponentId = kPlayerId,
                                           .room = 7,
                                           .blocks = {{3, 4}, {3, 5}, {12, 9}, {-1, 0}}}});
  // Outcome 1 goes with the win and 2 with the loss, where the cups are negative; a request
  // further down uses 3 for a draw.
  p.add("won", in::BattleResults{.code = 0, .cups = 10, .exp = 50, .gold = 100, .outcome = 1});
  p.add("lost", in::BattleResults{.code = 0, .cups = -8, .exp = 20, .gold = 30, .outcome = 2});
}

void rewardAnswers(Packets& p, const fs::path& data) {
  p.add("draw", in::DrawCard{.code = 0, .cardIndexes = {7, 12, 40, 104, 0, -5}});
  p.add("refused", in::DrawCard{.code = 1});
  // One row per row of each table, as the server writes them.
  in::GetAchieve honors{.code = 0};
  for (std::int16_t id : tableIds(data / "honor.csv")) {
    // An id of 6 gives the row 6, 2, 18. The arithmetic yields int, and braces refuse a narrowing
    // conversion, so the casts are required.
    honors.rows.push_back(
        {id, static_cast<std::int16_t>(id % 4), static_cast<std::int16_t>(id * 3)});
  }
  p.add("achievements", honors);
  p.add("refused", in::GetAchieve{.code = 1});
  in::GetDailyAchieve daily{.code = 0};
  for (std::int16_t id : tableIds(data / "day.csv")) {
    // An id of 5 gives the row 5, 2, 5; the remainder keeps the middle number between 0 and 2 for
    // positive ids.
    daily.rows.push_back({id, static_cast<std::uint16_t>(id % 3), static_cast<std::int16_t>(id)});
  }
  // One more row, not taken from the table: 0xFFFF is 65535, the largest unsigned 16-bit value,
  // followed by a negative number.
  daily.rows.push_back({99, 0xFFFF, -1});
  p.add("daily", daily);
  p.statuses<in::AchieveReward, in::DailyReward>({0, 2});
  p.add("empty", in::Treasure{});
  // Five answer types carry the same chest state, so one helper fills them all.
  p.add("chests", in::Treasure{sampleChests()});
  p.add("chests", in::TreasureGetBox{sampleChests()});
  p.add("chests", in::TreasureOpenBox{sampleChests()});
  p.add("chests", in::TreasureTimeUp{sampleChests()});
  p.add("chests", in::TreasureFinishBox{sampleChests()});
  // Negative progress and an all-negative slot, next to 32767 and a slot whose time is just 1.
  p.add("odd-chests",
        in::Treasure{msg::ChestState{.code = 2,
                                     .smallProgress = -1,
                                     .goldProgress = 32767,
                                     .slots = {{{-1, -1, -1}, {4, kNewYear, 0}, {2, 1, 1}}}}});
}

void shopAnswers(Packets& p) {
  for (std::int16_t kind = 1; kind <= 6; ++kind) {
    in::GetActivity activity{.code = 0, .kind = kind};
    // The number of values depends on the kind, so it is asked of the message type instead of
    // being written here.
    const auto count = static_cast<int>(in::GetActivity::valueCount(kind));
    for (int i = 0; i < count; ++i) {
      // Even positions give 10 * i and odd ones -i, so the values run 0, -1, 20, -3, 40 and both
      // signs occur once there are two or more.
      activity.values.push_back(static_cast<std::int16_t>(i % 2 == 0 ? 10 * i : -i));
    }
    p.add("kind-" + std::to_string(kind), activity);
  }
  p.add("refused", in::GetActivity{.code = 1});
  p.statuses<in::GetSingleActivity, in::CDKEY, in::BuyGiftBag, in::MonthlyVIP>({0, 2});
  // The order id returns in the request that reports the payment.
  p.add("order", in::Recharge{.code = 0,
                              .callbackInfo = "callback=korvel&uid=1",
                              .orderId = "order-1",
                              .sign = "5d41402abc4b2a76b9719d911017c592"});
  p.add("refused", in::Recharge{.code = 1});
  p.add("credited", in::RechargeFinish{.code = 0, .diamonds = 160, .rechargeState = 1});
  p.add("refused", in::RechargeFinish{.code = 3});
  // The card ends 30 days of 86400 seconds after kNewYear, which is 2592000 seconds later and
  // still fits 32 bits.
  p.add("bags", in::GiftBag{.code = 0,
                            .monthlyCard = 1,
                            .monthlyCardEnd = kNewYear + 30 * 86400,
                            .gifts = {0, 1, 0, 2},
                            .rechargeTiers = {1, 0, 0, 1, 0, 0}});
  p.add("no-card", in::GiftBag{.code = 0, .gifts = {1, -1, 0, 0}});
}

// --- Requests -----------------------------------------------------------------------------

// The tutorial's group 1: the five slates it hands over.
const std::vector<wire::DeckPlace> kTutorialGroup = {
    {5, 0, 0}, {75, 0, 1}, {66, 1, 0}, {104, 2, 1}, {107, 2, 3}};

// A group save with the digest the player's client computes.
out::SendGroupSlate signedSave(std::int16_t group, std::vector<wire::DeckPlace> slates) {
  out::SendGroupSlate save{.group = group, .slates = std::move(slates)};
  // The digest is computed from the filled message, so the group and slates must be in place
  // first; changing either afterwards would leave a digest for the old contents.
  save.digest = save.expectedDigest(kPlayerId);
  return save;
}

void accountRequests(Packets& p) {
  p.add("nickname", out::CommitNickName{"Fuzzer"});
  p.add("nickname-chinese", out::CommitNickName{"小明"});
  p.add("nickname-filtered", out::CommitNickName{"我是管理员"});
  // This sid and the bad one below name the same account and differ only in the secret, so the
  // secret alone decides between them.
  p.add("guest", out::SendToken{wire::makeSid(kGuestAccount, kPlatformSecret)});
  p.add("bad-sid", out::SendToken{wire::makeSid(kGuestAccount, "another-secret")});
  p.add("player", out::ResumeSession{wire::makeSid(kPlayerAccount, kPlatformSecret)});
  p.add("bad-sid", out::ResumeSession{wire::makeSid(kPlayerAccount, "another-secret")});
  p.add("guide", out::Guide{});
  p.add("tutorial-group", signedSave(1, kTutorialGroup));
  // Same group and slates as the sample before, but the digest is the MD5 of an unrelated word:
  // the right form with a value that does not depend on the message.
  p.add(
      "forged-digest",
      out::SendGroupSlate{.group = 1, .slates = kTutorialGroup, .digest = wire::md5Hex("forged")});
  p.add("group-3", out::ChangeGroup{3});
  p.add("group-negative", out::ChangeGroup{-2});
}

void socialRequests(Packets& p) {
  p.add("mail-list", out::GetEmail{});
  // Mail 11 is the first one in the sample mail list. Likewise 35 below is in the waiting list,
  // and 32 and 33 are among the friends.
  p.add("mail", out::LoadMail{{11}});
  p.add("mail-reward", out::MailReward{{11}});
  p.add("by-name", out::FindFriend{"Bob"});
  p.add("by-chinese-name", out::FindFriend{"小红"});
  p.add("ask", out::AddFriend{{kBob}});
  p.add("friends", out::GetFriendDatas{.kind = out::GetFriendDatas::kFriends});
  p.add("waiting", out::GetFriendDatas{.kind = out::GetFriendDatas::kWaiting});
  p.add("accept", out::AcceptFriend{{35}});
  p.add("send", out::SendGold{.userId = kBob, .action = out::SendGold::kSend});
  p.add("collect", out::SendGold{.userId = 32, .action = out::SendGold::kCollect});
  p.add("remove", out::RemoveFriend{{33}});
  p.add("friend-groups", out::GetFriendCard{{kBob}});
  p.add("replays", out::GetReplay{});
  p.add("replay-deck", out::GetReplayCard{4});
  p.add("page-0", out::GetRank{0});
  p.add("page-negative", out::GetRank{-1});
  p.add("create-clan", out::TextCommand{"CreateClan 17 Name 2 1 3"});
  p.add("unknown-command", out::TextCommand{"公会 1"});
  // The name itself contains spaces and double quotes, so splitting the command at spaces does not
  // give the name as one word.
  p.add("rename-clan", out::TextCommand{"SetClanName 3 龙 的 \"传人\""});
  p.add("clan-job", out::TextCommand{"SetClanJob 26 2"});
}

void battleRequests(Packets& p) {
  p.add("search", out::SearchBattle{});
  p.add("cancel", out::CancelBattle{});
  p.add("move", out::SendBattle{{.opponentId = kBob,
                                 .slateId = 7,
                                 .anchor = {3, 4},
                                 .claims = {{3, 4}, {3, 5}, {4, 4}},
                                 .recycledIds = {12, -1}}});
  out::TurnOver turn{
      .opponentId = kBob, .room = 7, .groundPower = 5, .selfBlocks = 20, .oppoBlocks = 18};
  // Set last, because it is computed from the fields above together with the player's id.
  turn.digest = turn.expectedDigest(kPlayerId, 3, wire::kDefaultTurnWord);
  p.add("turn-over", turn);
  p.add("recovery",
        out::Recovery{{.opponentId = kBob, .room = 7, .blocks = {{2, 3}, {4, 3}, {5, 9}}}});
  p.add("won", out::BattleLose{.opponentId = kBob, .room = 7, .outcome = 1});
  p.add("draw", out::BattleLose{.opponentId = kBob, .room = 7, .outcome = 3});
  // Names the bot's room 8; the last slate has a negative id.
  p.add("bot-deck",
        out::BotCardPacket{
            .room = 8, .round = 10, .slates = {{32, 0, 0}, {22, 1, 0}, {37, 1, 2}, {-1, 3, 8}}});
}

void rewardAndShopRequests(Packets& p) {
  p.add("one-for-gold", out::ShopDrawSlate{1});
  p.add("purple-chest", out::ShopDrawSlate{11});
  p.add("achievements", out::GetHonorData{});
  p.add("daily", out::GetDayData{});
  p.add("honor-reward", out::FinishHonor{.achievementId = 1, .stage = 1});
  p.add("daily-reward", out::FinishDay{2});
  p.add("chests", out::GetTreasure{});
  p.add("get-box", out::GetBox{1});
  p.add("open-box", out::OpenBox{{1}});
  p.add("time-up", out::TimeUp{{2}});
  p.add("finish-box", out::FinishBox{.slot = 3, .diamondCost = 20});
  p.add("activity", out::GetActivity{2});
  p.add("activity-item", out::GetSingleActivity{.kind = 2, .item = 3});
  // The amount is sent as text, so its two decimals stay exactly as written.
  p.add("six-yuan", out::Recharge{.amount = "6.00", .accountId = kPlayerAccount});
  p.add("paid", out::RechargeFinish{"order-1"});
  p.add("gift-code", out::CDKEY{"KORVEL-2026"});
  p.add("gift-code-chinese", out::CDKEY{"新年快乐"});
  p.add("gift-bags", out::GiftBag{});
  p.add("buy", out::BuyGiftBag{2});
  p.add("monthly", out::MothlyVIP{});
}

}  // namespace

Packets sampleAnswers(const fs::path& data) {
  // Made once and shared, so the player's, the friend's and the guild member's groups are
  // identical.
  const server::StarterKit kit = server::starterKit();
  Packets p;
  accountAnswers(p, kit);
  socialAnswers(p, kit);
  battleAnswers(p);
  // The only step that reads files: honor.csv and day.csv are looked up directly in data.
  rewardAnswers(p, data);
  shopAnswers(p);
  return p;
}

Packets sampleRequests() {
  // Built with kPlayerId, the same id the digests in the requests are computed for.
  Packets p(kPlayerId);
  accountRequests(p);
  socialRequests(p);
  battleRequests(p);
  rewardAndShopRequests(p);
  return p;
}

}  // namespace fuzz
