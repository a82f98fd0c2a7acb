// Writes the seed corpora of the fuzz targets into CORPUS_ROOT/<target>/: real packets of
// every message each target reaches, built with the server's answer writers, the probe
// clients' request builders, wire's message structs and wire::Writer, and the shipped tables.
// Fails when a message number of wire's tables has no seed. The build target fuzz_seeds runs
// it on fuzz/corpus.
//
//   make_seeds CORPUS_ROOT
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClientMessages.h"
#include "DispatchInput.h"
#include "Economy.h"
#include "MessageNumbers.h"
#include "PlayerMessages.h"
#include "SessionHarness.h"
#include "TableInput.h"
#include "wire/Defaults.h"
#include "wire/DigestText.h"
#include "wire/Limits.h"
#include "wire/Md5.h"
#include "wire/Message.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/Writer.h"
#include "wire/messages/Battle.h"

namespace {

namespace fs = std::filesystem;
namespace in = wire::msg::in;
namespace out = wire::msg::out;

using Bytes = std::vector<std::uint8_t>;
// Seeds of one target by file name.
using Seeds = std::map<std::string, Bytes>;

// The whole packet, length word included.
Bytes whole(wire::Writer packet) {
  std::span<const std::uint8_t> bytes = packet.finish();
  if (bytes.empty()) throw std::runtime_error("a seed packet does not fit");
  return {bytes.begin(), bytes.end()};
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes textBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A status answer with a few more fields after it.
wire::Writer answer(std::int32_t number, std::int16_t code = 0) {
  wire::Writer packet(number);
  packet.writeShort(code);
  return packet;
}

void writeShorts(wire::Writer& packet, std::initializer_list<std::int16_t> values) {
  for (std::int16_t v : values) packet.writeShort(v);
}

void writeGroups(wire::Writer& packet, const server::Groups& groups) {
  for (const std::vector<wire::DeckPlace>& group : groups) {
    packet.writeShort(static_cast<std::int16_t>(group.size()));
    for (const wire::DeckPlace& p : group) writeShorts(packet, {p.slateId, p.row, p.column});
  }
}

wire::Writer chestState(std::int32_t number) {
  wire::Writer packet = answer(number);
  writeShorts(packet, {3, 1});
  for (std::int16_t type : {1, 2, 0}) {
    packet.writeShort(type);
    packet.writeInt(type == 1 ? 1767225600 : 0);
    packet.writeShort(0);
  }
  return packet;
}

// What the server sends, by name: every incoming number at least once.
std::map<std::string, Bytes> answers() {
  const server::StarterKit kit = server::starterKit();
  std::map<std::string, Bytes> all;
  auto add = [&](const std::string& name, wire::Writer packet) { all[name] = whole(packet); };
  wire::Writer p;

  for (std::int16_t code : {0, 1, 4}) {
    p = {};
    server::writeStatus(p, in::kNewPlayer, code);
    add("1008-nickname-" + std::to_string(code), p);
  }
  for (std::int16_t code : {0, 1, 3}) {
    p = {};
    server::writeTokenLogin(p, code, 25, "alice");
    add("1010-login-" + std::to_string(code), p);
  }
  server::AccountRecord account;
  account.nickname = "小明";
  account.balances = kit.balances;
  account.cups = 80;
  account.exp = 650;
  p = {};
  server::writeUserInfo(p, 0, account);
  add("2002-user-info", p);
  p = {};
  server::writeAllCards(p, 0, kit.collection);
  add("2004-all-cards", p);
  p = {};
  server::writeCardPacket(p, 0, kit.currentGroup, kit.groups);
  add("2006-groups", p);
  p = answer(in::kMoneyRefresh);
  for (int v : {30, 1200, 1, 2, 3, 9}) p.writeInt(v);
  add("2007-money", p);
  p = wire::Writer(in::kExpRefresh);
  p.writeShort(0);
  for (int v : {90, 1500, 700}) p.writeInt(v);
  add("2008-exp", p);
  p = answer(in::kAddNewCard);
  p.writeShort(7);
  add("2010-new-card", p);
  add("2011-mail-dot", wire::Writer(in::kMailDotOnMenu));
  for (std::int32_t number : {in::kSendGroupSlate, in::kActivePacket}) {
    for (std::int16_t code : {0, 2}) {
      p = {};
      server::writeStatus(p, number, code);
      add(std::to_string(number) + "-status-" + std::to_string(code), p);
    }
  }
  p = answer(in::kGetMail);
  p.writeShort(2);
  for (int id : {11, 12}) {
    p.writeInt(id);
    p.writeString("系统邮件 " + std::to_string(id));
    p.writeInt(1767225600);
    p.writeShort(static_cast<std::int16_t>(id % 2));
  }
  add("4002-mail-list", p);
  p = answer(in::kGetMailInfo);
  p.writeInt(11);
  writeShorts(p, {0, 2, 1});
  p.writeInt(100);
  p.writeShort(2);
  p.writeInt(20);
  p.writeString("欢迎来到游戏");
  add("4004-mail", p);
  p = answer(in::kFindFriend);
  for (int v : {31, 650, 80}) p.writeInt(v);
  p.writeString("Bob");
  add("5002-found", p);
  for (std::int16_t kind : {1, 2}) {
    p = answer(in::kLoadFriend);
    writeShorts(p, {kind, 2, 0});
    for (int id : {31, 32}) {
      for (int v : {id, 650, 80}) p.writeInt(v);
      if (kind == 1) writeShorts(p, {1, 0});
      p.writeString("friend" + std::to_string(id));
    }
    add("5006-friends-" + std::to_string(kind), p);
  }
  add("5010-friend-push", wire::Writer(in::kNewFriendPush));
  for (std::int32_t number :
       {in::kGetMailGift, in::kAddFriend, in::kRecvGold, in::kDeleteFriend, in::kCancelSearching,
        in::kAchieveReward, in::kDailyReward, in::kGetSingleActivity, in::kCDKEY, in::kBuyGiftBag,
        in::kMonthlyVIP}) {
    add(std::to_string(number) + "-status", answer(number));
  }
  add("5012-not-a-friend", answer(in::kRecvGold, 4));
  p = answer(in::kFriendPacket);
  p.writeInt(31);
  writeGroups(p, kit.groups);
  add("5016-friend-groups", p);
  p = answer(in::kSearching);
  for (int v : {31, 7, 120}) p.writeInt(v);
  writeShorts(p, {1, 5});
  p.writeString("Bob");
  add("6002-matched", p);
  p = answer(in::kSearching, 3);
  for (int v : {8, 100}) p.writeInt(v);
  p.writeString("机器人");
  add("6002-bot", p);
  wire::msg::in::Battle battle;
  battle.moverId = 31;
  battle.move = {25, 7, {3, 4}, {{3, 4}, {3, 5}, {4, 4}}, {12}};
  add("6008-battle", wire::msg::encodeAnswer(battle));
  p = answer(in::kChangeTurn);
  p.writeShort(6);
  add("6010-turn", p);
  p = wire::Writer(in::kRecycle);
  for (int v : {31, 7, 0}) p.writeInt(v);
  writeShorts(p, {2, 3, 4, 3, 5});
  add("6012-recycle", p);
  p = answer(in::kBattleResults);
  for (int v : {10, 50, 100}) p.writeInt(v);
  p.writeShort(1);
  add("6014-results", p);
  p = answer(in::kDrawCard);
  writeShorts(p, {3, 7, 12, 40});
  add("7002-draw", p);
  p = answer(in::kGetReplay);
  writeShorts(p, {1, 4, 1, 60});
  for (int v : {1767225600, 90, 650, 31, 120, 700}) p.writeInt(v);
  p.writeString("Bob");
  add("8002-replays", p);
  p = answer(in::kSingleReplay);
  writeShorts(p, {2, 7, 3, 4, 12, 0, 0});
  add("8004-replay", p);
  p = answer(in::kGetAchieve);
  writeShorts(p, {1, 2, 12, 2, 0, 3, 3, 1, 4});
  add("9002-achievements", p);
  p = answer(in::kGetDailyAchieve);
  writeShorts(p, {1, 0, 2, 2, 1, 1});
  add("9004-daily", p);
  p = {};
  server::writeEmptyChestState(p);
  add("10002-chests-empty", p);
  for (std::int32_t number : {in::kTreasure, in::kTreasureGetBox, in::kTreasureOpenBox,
                              in::kTreasureTimeUp, in::kTreasureFinishBox}) {
    add(std::to_string(number) + "-chests", chestState(number));
  }
  p = answer(in::kGetRanking);
  p.writeInt(3);
  writeShorts(p, {40, 2});
  for (int cups : {900, 850}) {
    p.writeInt(0);
    p.writeInt(cups);
    p.writeString("rank" + std::to_string(cups));
  }
  add("11002-ranking", p);
  const int activityShorts[] = {1, 9, 6, 8, 8};
  for (std::int16_t kind = 1; kind <= 5; ++kind) {
    p = answer(in::kGetActivity);
    p.writeShort(kind);
    for (int i = 0; i < activityShorts[kind - 1]; ++i) p.writeShort(static_cast<std::int16_t>(i));
    add("13002-activity-" + std::to_string(kind), p);
  }
  p = answer(in::kRecharge);
  for (const char* text : {"callback", "order-1", "sign"}) p.writeString(text);
  add("14002-recharge", p);
  p = answer(in::kRechargeFinish);
  p.writeInt(60);
  p.writeShort(1);
  add("14006-recharged", p);
  p = answer(in::kGiftBag);
  p.writeShort(1);
  p.writeInt(1767225600);
  writeShorts(p, {0, 1, 0, 1, 1, 0, 0, 0, 0, 0});
  add("15002-gift-bags", p);
  return all;
}

std::int32_t numberOf(const Bytes& packet) {
  return static_cast<std::int32_t>(packet[4] | packet[5] << 8 | packet[6] << 16 |
                                   static_cast<std::uint32_t>(packet[7]) << 24);
}

// What a player's client sends, by name: every outgoing number at least once, from kPlayerId.
std::map<std::string, Bytes> requests() {
  const std::int32_t id = fuzz::kPlayerId;
  std::map<std::string, Bytes> all;
  auto add = [&](const std::string& name, wire::Writer packet) { all[name] = whole(packet); };
  auto with = [&](std::int32_t number, const std::function<void(wire::Writer&)>& body) {
    wire::Writer packet = probe::request(number, id);
    body(packet);
    return packet;
  };
  auto shorts = [&](std::int32_t number, std::initializer_list<std::int16_t> values) {
    return with(number, [&](wire::Writer& p) { writeShorts(p, values); });
  };
  auto ints = [&](std::int32_t number, std::initializer_list<std::int32_t> values) {
    return with(number, [&](wire::Writer& p) {
      for (std::int32_t v : values) p.writeInt(v);
    });
  };
  auto text = [&](std::int32_t number, std::initializer_list<const char*> texts) {
    return with(number, [&](wire::Writer& p) {
      for (const char* t : texts) p.writeString(t);
    });
  };

  add("1007-nickname", probe::commitNickname(id, "Fuzzer"));
  add("1007-nickname-filtered", probe::commitNickname(id, "我是管理员"));
  add("1009-login-guest",
      probe::tokenLogin(wire::makeSid(fuzz::kGuestAccount, fuzz::kPlatformSecret)));
  add("1009-login-bad-sid", probe::tokenLogin(wire::makeSid(fuzz::kGuestAccount, "other")));
  add("1011-resume", probe::resume(id, wire::makeSid(fuzz::kPlayerAccount, fuzz::kPlatformSecret)));
  add("2009-guide", probe::request(out::kGuide, id));
  const std::vector<wire::DeckPlace> tutorial = {
      {5, 0, 0}, {75, 0, 1}, {66, 1, 0}, {104, 2, 1}, {107, 2, 3}};
  add("3001-group-save", probe::groupSave(id, 1, tutorial));
  add("3001-group-save-forged", probe::groupSave(id, 1, tutorial, wire::md5Hex("forged")));
  add("3003-change-group", probe::changeGroup(id, 3));
  for (std::int32_t number :
       {out::kGetEmail, out::kSearchBattle, out::kCancelBattle, out::kGetReplay, out::kGetHonorData,
        out::kGetDayData, out::kGetTreasure, out::kGiftBag, out::kMothlyVIP}) {
    add(std::to_string(number) + "-request", probe::request(number, id));
  }
  for (std::int32_t number : {out::kLoadMail, out::kMailReward, out::kAddFriend, out::kAcceptFriend,
                              out::kRemoveFriend, out::kGetFriendCard}) {
    add(std::to_string(number) + "-request", ints(number, {31}));
  }
  add("5001-find-friend", text(out::kFindFriend, {"Bob"}));
  add("5005-friend-list", shorts(out::kGetFriendDatas, {1, 0}));
  add("5005-waiting-list", shorts(out::kGetFriendDatas, {2, 0}));
  for (std::int16_t how : {1, 2}) {
    add("5011-gold-" + std::to_string(how), with(out::kSendGold, [&](wire::Writer& p) {
          p.writeInt(31);
          p.writeShort(how);
        }));
  }
  wire::msg::out::SendBattle move;
  move.opponentId = 31;
  move.slateId = 7;
  move.anchor = {3, 4};
  move.claims = {{3, 4}, {3, 5}};
  move.recycledIds = {12};
  add("6007-move", wire::msg::encodeRequest(move, id));
  const wire::TurnEndDigest turn{id, 31, 7, 5, 20, 18, 3};
  add("6009-turn-over", with(out::kTurnOver, [&](wire::Writer& p) {
        p.writeInt(31);
        p.writeInt(7);
        writeShorts(p, {5, 20, 18});
        p.writeMd5(wire::turnEndDigestText(turn, wire::kDefaultTurnWord));
      }));
  add("6011-recovery", with(out::kRecovery, [&](wire::Writer& p) {
        p.writeInt(31);
        p.writeInt(7);
        writeShorts(p, {2, 3, 4, 3, 5});
      }));
  add("6013-battle-end", with(out::kBattleLose, [&](wire::Writer& p) {
        p.writeInt(31);
        p.writeInt(7);
        p.writeShort(1);
      }));
  add("6015-bot-move", with(out::kBotCardPacket, [&](wire::Writer& p) {
        p.writeInt(7);
        writeShorts(p, {3, 1, 12, 0, 0});
      }));
  add("7001-draw", shorts(out::kShopDrawSlate, {1}));
  add("8003-replay", shorts(out::kGetReplayCard, {4}));
  add("9005-honor-reward", shorts(out::kFinishHonor, {1, 1}));
  add("9007-daily-reward", shorts(out::kFinishDay, {2}));
  add("10003-get-box", shorts(out::kGetBox, {1}));
  add("10005-open-box", shorts(out::kOpenBox, {1}));
  add("10007-time-up", shorts(out::kTimeUp, {1}));
  add("10009-finish-box", shorts(out::kFinishBox, {1, 20}));
  add("11001-rank", shorts(out::kGetRank, {0}));
  add("13001-activity", shorts(out::kGetActivity, {2}));
  add("13003-activity-item", shorts(out::kGetSingleActivity, {2, 3}));
  add("14001-recharge", text(out::kRecharge, {"6.00", "fuzzer"}));
  add("14005-recharge-finish", text(out::kRechargeFinish, {"order-1"}));
  add("14007-gift-code", text(out::kCDKEY, {"KORVEL-2026"}));
  add("15003-buy-gift-bag", shorts(out::kBuyGiftBag, {2}));
  add("16001-text-command", text(out::kTextCommand, {"CreateClan 17 Name 2 1 3"}));
  return all;
}

void requireEvery(const std::vector<std::int32_t>& numbers,
                  const std::map<std::string, Bytes>& made, const char* what) {
  std::set<std::int32_t> seeded;
  for (const auto& [name, packet] : made) seeded.insert(numberOf(packet));
  for (std::int32_t number : numbers) {
    if (!seeded.count(number)) {
      throw std::runtime_error(std::string("no seed of ") + what + " message " +
                               std::to_string(number));
    }
  }
}

Seeds dispatchSeeds(const std::map<std::string, Bytes>& all) {
  Seeds seeds;
  for (const auto& [name, packet] : all) {
    seeds[name] = fuzz::dispatchInput(std::span(packet).subspan(wire::kLengthSize));
  }
  // A number the client does not know, and a packet too short to hold its number.
  const Bytes unknown = whole(wire::Writer(4242));
  seeds["unknown-number"] = fuzz::dispatchInput(std::span(unknown).subspan(wire::kLengthSize));
  seeds["too-short"] = fuzz::dispatchInput(Bytes{0x12, 0x27});
  return seeds;
}

Bytes pingBytes() { return {wire::kPingBytes.begin(), wire::kPingBytes.end()}; }

// A framing input: the cut lengths, then the stream.
Bytes framingInput(std::initializer_list<std::uint16_t> cuts, const Bytes& stream) {
  Bytes input{static_cast<std::uint8_t>(cuts.size())};
  for (std::uint16_t cut : cuts) {
    input.push_back(static_cast<std::uint8_t>(cut & 0xFF));
    input.push_back(static_cast<std::uint8_t>(cut >> 8));
  }
  input.insert(input.end(), stream.begin(), stream.end());
  return input;
}

Seeds framingSeeds(const std::map<std::string, Bytes>& all) {
  const Bytes ping = pingBytes();
  Bytes stream;
  for (const auto& [name, packet] : all) {
    stream.insert(stream.end(), packet.begin(), packet.end());
    if (name.starts_with("2")) stream.insert(stream.end(), ping.begin(), ping.end());
  }
  const Bytes login = all.at("1010-login-0");
  const Bytes info = all.at("2002-user-info");
  Bytes longest = whole([] {
    wire::Writer p(in::kGetMail);
    p.writeString(std::string(wire::kMaxPacketSize - wire::kHeaderSize - 2, 'x'));
    return p;
  }());
  const Bytes badLength = {0x04, 0x00, 0x00, 0x00};
  const Bytes tooLong = {0x01, 0x08, 0x00, 0x00};  // 2049
  Seeds seeds;
  seeds["answers-whole"] = framingInput({}, stream);
  seeds["answers-in-pieces"] = framingInput({1, 3, 7, 12, 100, 2, 2048, 5, 0, 9}, stream);
  seeds["longest-packet-byte-by-byte"] =
      framingInput({1, 1, 1, 1, 1, 1, 1, 1, 2040}, concat({longest, login}));
  seeds["ping-split"] = framingInput({2, 3, 1}, concat({ping, login, ping, ping, info}));
  seeds["bad-length-after-a-packet"] = framingInput({6}, concat({login, badLength, info}));
  seeds["length-past-the-limit"] = framingInput({}, concat({info, tooLong, login}));
  return seeds;
}

Seeds playerSeeds(const std::map<std::string, Bytes>& all) {
  Seeds streams(all.begin(), all.end());
  streams["session"] =
      concat({all.at("1007-nickname"), all.at("3001-group-save"), pingBytes(),
              all.at("3003-change-group"), all.at("2009-guide"), all.at("10001-request"),
              all.at("6001-request"), all.at("6005-request"), all.at("16001-text-command")});
  // The same requests naming someone else, and a malformed one that ends the connection.
  const Bytes other = whole(probe::changeGroup(fuzz::kPlayerId + 1, 1));
  streams["other-player"] = concat({other, all.at("2009-guide")});
  streams["short-group-save"] = whole(probe::request(out::kSendGroupSlate, fuzz::kPlayerId));
  Seeds seeds;
  for (const auto& [name, stream] : streams) seeds[name] = concat({Bytes{0}, stream});

  // Group saves the harness signs, each refused by one of the checks behind the digest.
  const std::vector<std::vector<wire::DeckPlace>> refused = {
      {{104, 0, 0}, {107, 1, 1}},  // overlapping
      {{5, 3, 8}, {75, -1, 0}},    // outside the grid
      {{57, 0, 0}},                // not owned
      {{5, 0, 0}, {5, 1, 1}},      // repeated
  };
  Bytes saves;
  for (const std::vector<wire::DeckPlace>& slates : refused) {
    const Bytes save = whole(probe::groupSave(fuzz::kPlayerId, 2, slates, "unsigned"));
    saves.insert(saves.end(), save.begin(), save.end());
  }
  seeds["signed-group-saves"] = concat({Bytes{fuzz::kSignGroupSaves}, saves});
  return seeds;
}

Seeds guestSeeds(const std::map<std::string, Bytes>& all) {
  Bytes everything;
  for (const auto& [name, packet] : all) {
    if (!name.starts_with("1009") && !name.starts_with("1011")) {
      everything.insert(everything.end(), packet.begin(), packet.end());
    }
  }
  Seeds seeds;
  seeds["before-login"] = everything;
  seeds["login-bad-sid"] = concat({all.at("1009-login-bad-sid"), all.at("3003-change-group")});
  seeds["login-guest"] = concat({all.at("1009-login-guest"), all.at("1007-nickname")});
  seeds["resume"] = all.at("1011-resume");
  seeds["resume-then-requests"] =
      concat({all.at("1011-resume"), all.at("3001-group-save"), all.at("10001-request")});
  return seeds;
}

Seeds csvSeeds(const fs::path& data) {
  Seeds seeds;
  for (const char* name : {"blocks.csv", "honor.csv", "reward.csv", "day.csv"}) {
    seeds[name] = concat({Bytes{0}, textBytes(readFile(data / name))});
  }
  seeds["quoted"] = concat({Bytes{0}, textBytes("id,\"a, b\",c\r\n\r\n\"x\",\"open\n,,\n")});
  seeds["separators"] = concat({Bytes{3}, textBytes("a;b|c,,d\n\"q;|\"|e\n")});
  return seeds;
}

Seeds tableSeeds(const fs::path& data) {
  auto input = [](fuzz::TableReader reader, const std::string& bytes) {
    return concat({Bytes{static_cast<std::uint8_t>(reader)}, textBytes(bytes)});
  };
  const std::string filter = readFile(data / "filter.txt");
  Seeds seeds;
  seeds["blocks"] = input(fuzz::kSlateTable, readFile(data / "blocks.csv"));
  seeds["text"] = input(fuzz::kTextTable, readFile(data / "text.txt"));
  seeds["filter-hit"] = input(fuzz::kFilterTable, fuzz::joinTwoParts("我是管理员", filter));
  seeds["filter-clean"] = input(fuzz::kFilterTable, fuzz::joinTwoParts("小明", filter));
  seeds["honor"] = input(fuzz::kHonorTables, fuzz::joinTwoParts(readFile(data / "honor.csv"),
                                                                readFile(data / "reward.csv")));
  seeds["day"] = input(fuzz::kDayTable, readFile(data / "day.csv"));
  return seeds;
}

void writeCorpus(const fs::path& dir, const Seeds& seeds) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream file(dir / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + (dir / name).string());
  }
  std::printf("%s: %zu seeds\n", dir.string().c_str(), seeds.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_ROOT\n", argv[0]);
    return 2;
  }
  try {
    const fs::path root = argv[1];
    const fs::path data = KORVEL_RES_DATA;
    const std::map<std::string, Bytes> sent = answers();
    const std::map<std::string, Bytes> asked = requests();
    requireEvery(fuzz::incomingNumbers(), sent, "incoming");
    requireEvery(fuzz::outgoingNumbers(), asked, "outgoing");
    writeCorpus(root / "dispatch", dispatchSeeds(sent));
    writeCorpus(root / "framing", framingSeeds(sent));
    writeCorpus(root / "csv", csvSeeds(data));
    writeCorpus(root / "tables", tableSeeds(data));
    writeCorpus(root / "server_guest", guestSeeds(asked));
    writeCorpus(root / "server_player", playerSeeds(asked));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
