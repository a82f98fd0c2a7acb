#include "Session.h"

#include <chrono>
#include <string>
#include <vector>

#include "GroupRules.h"
#include "Log.h"
#include "NicknameRules.h"
#include "PlayerMessages.h"
#include "ResultCodes.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Sid.h"
#include "wire/Writer.h"

namespace server {
namespace {

namespace out = wire::msg::out;
namespace in = wire::msg::in;

using ull = unsigned long long;

// Bytes of one slate of a group save: id, row, column.
constexpr size_t kPlaceSize = 6;

}  // namespace

Session::Session(ServerContext& context, SessionLink& link) : context_(context), link_(link) {}

Session::~Session() { detach(); }

void Session::detach() {
  if (playerId_ > 0) {
    context_.battles.dropped(context_, playerId_, std::chrono::steady_clock::now());
    context_.directory.unbind(playerId_, this);
  }
  playerId_ = 0;
}

bool Session::onPacket(std::span<const std::uint8_t> packet) {
  wire::Reader reader(packet);
  std::int32_t number = 0;
  if (!reader.readInt(number)) return false;
  if (number == out::kSendToken) return tokenLogin(reader);
  if (number == out::kResumeSession) return resume(reader);
  if (!wire::msg::isOutgoing(number)) return true;

  std::int32_t sender = 0;
  if (!reader.readInt(sender)) return false;
  if (playerId_ == 0) {
    logLine("connection %llu: refused message %d before login", ull(link_.linkId()), number);
    return true;
  }
  if (sender != playerId_) {
    logLine("connection %llu: refused message %d naming player %d (bound to %d)",
            ull(link_.linkId()), number, sender, playerId_);
    return true;
  }
  switch (number) {
    case out::kCommitNickName:
      return commitNickname(reader);
    case out::kGuide:
      finishTutorial();
      return true;
    case out::kSendGroupSlate:
      return saveGroup(reader);
    case out::kChangeGroup:
      return changeGroup(reader);
    case out::kGetTreasure: {
      wire::Writer answer;
      writeEmptyChestState(answer);
      send(answer);
      return true;
    }
    case out::kTextCommand:
      return textCommand(reader);
    case out::kSearchBattle:
    case out::kCancelBattle:
    case out::kSendBattle:
    case out::kTurnOver:
    case out::kRecovery:
    case out::kBattleLose:
    case out::kBotCardPacket:
      return context_.battles.onMessage(context_, playerId_, number, reader,
                                        std::chrono::steady_clock::now());
    default:
      // A request this server does not serve yet.
      SERVER_LOG_DEBUG("connection %llu: message %d not served", ull(link_.linkId()), number);
      return true;
  }
}

bool Session::tokenLogin(wire::Reader& in) {
  std::string sid;
  if (!in.readString(sid)) return false;
  std::optional<std::string> name = wire::verifySid(sid, context_.platformSecret);
  if (!name) {
    logLine("connection %llu: login refused: bad signature", ull(link_.linkId()));
    wire::Writer answer;
    writeTokenLogin(answer, code::kLoginBadSid, 0, {});
    send(answer);
    return true;
  }
  std::optional<OpenedAccount> opened = context_.store.openAccount(*name, context_.starter);
  if (!opened) {
    logLine("connection %llu: login of account %s failed in the store", ull(link_.linkId()),
            name->c_str());
    wire::Writer answer;
    writeTokenLogin(answer, code::kLoginStoreFailed, 0, {});
    send(answer);
    return true;
  }
  const AccountRecord& account = opened->account;
  bindTo(account.playerId);
  logLine("connection %llu: player %d logged in (account %s%s)", ull(link_.linkId()),
          account.playerId, account.accountName.c_str(), opened->created ? ", new" : "");
  wire::Writer answer;
  if (account.nickname.empty()) {
    // The client shows the nickname layer; the player data follows the chosen name.
    writeTokenLogin(answer, code::kLoginNeedsNickname, account.playerId, account.accountName);
    send(answer);
    return true;
  }
  writeTokenLogin(answer, code::kLoginOk, account.playerId, account.accountName);
  send(answer);
  pushPlayerData();
  return true;
}

bool Session::resume(wire::Reader& in) {
  std::int32_t sender = 0;
  std::string sid;
  if (!in.readInt(sender) || !in.readString(sid)) return false;
  std::optional<std::string> name = wire::verifySid(sid, context_.platformSecret);
  if (!name) {
    logLine("connection %llu: resume refused: bad signature", ull(link_.linkId()));
    return true;
  }
  std::optional<AccountRecord> account = context_.store.findAccount(*name);
  if (!account || account->playerId != sender) {
    logLine("connection %llu: resume refused: player %d is not account %s", ull(link_.linkId()),
            sender, name->c_str());
    return true;
  }
  bindTo(account->playerId);
  logLine("connection %llu: player %d resumed", ull(link_.linkId()), account->playerId);
  context_.battles.resumed(context_, account->playerId);
  return true;
}

bool Session::commitNickname(wire::Reader& in) {
  std::string name;
  if (!in.readString(name)) return false;
  std::int16_t code = checkNickname(name, context_.filter);
  if (code == code::kNameOk) {
    switch (context_.store.setNickname(playerId_, name)) {
      case NicknameResult::kSet:
        break;
      case NicknameResult::kTaken:
        code = code::kNameTaken;
        break;
      case NicknameResult::kAlreadyNamed:
        code = code::kNameAlreadyChosen;
        break;
      case NicknameResult::kUnknownPlayer:
      case NicknameResult::kFailed:
        code = code::kNameStoreFailed;
        break;
    }
  }
  wire::Writer answer;
  writeStatus(answer, in::kNewPlayer, code);
  send(answer);
  if (code != code::kNameOk) {
    logLine("connection %llu: nickname of player %d refused (code %d)", ull(link_.linkId()),
            playerId_, code);
    return true;
  }
  logLine("connection %llu: player %d chose a nickname", ull(link_.linkId()), playerId_);
  pushPlayerData();
  return true;
}

bool Session::saveGroup(wire::Reader& in) {
  std::int16_t group = 0, count = 0;
  if (!in.readShort(group) || !in.readShort(count) || count < 0) return false;
  // Refuse a count the packet cannot hold before making room for it.
  if (in.remaining() < static_cast<size_t>(count) * kPlaceSize) return false;
  std::vector<wire::DeckPlace> slates(static_cast<size_t>(count));
  for (wire::DeckPlace& place : slates) {
    in.readShort(place.slateId);
    in.readShort(place.row);
    in.readShort(place.column);
  }
  std::string digest;
  in.readString(digest);
  if (in.failed()) return false;

  std::int16_t code = code::kGroupStoreFailed;
  if (std::optional<std::vector<std::int16_t>> owned = context_.store.ownedSlates(playerId_)) {
    code = checkGroupSave(GroupSave{playerId_, group, slates, digest}, *owned, context_.cards);
    if (code == code::kGroupOk && !context_.store.saveGroup(playerId_, group, slates)) {
      code = code::kGroupStoreFailed;
    }
  }
  if (code != code::kGroupOk) {
    logLine("connection %llu: group save of player %d refused (code %d)", ull(link_.linkId()),
            playerId_, code);
  }
  wire::Writer answer;
  writeStatus(answer, in::kSendGroupSlate, code);
  send(answer);
  return true;
}

bool Session::changeGroup(wire::Reader& in) {
  std::int16_t group = 0;
  if (!in.readShort(group)) return false;
  std::int16_t code = code::kActiveOk;
  if (group < 1 || group > kGroupCount) {
    code = code::kActiveBadNumber;
  } else if (!context_.store.setCurrentGroup(playerId_, group)) {
    code = code::kActiveStoreFailed;
  }
  if (code != code::kActiveOk) {
    logLine("connection %llu: group change of player %d refused (code %d)", ull(link_.linkId()),
            playerId_, code);
  }
  wire::Writer answer;
  writeStatus(answer, in::kActivePacket, code);
  send(answer);
  return true;
}

void Session::finishTutorial() {
  // The tutorial's end gets no answer; the next 2002 carries the flag.
  if (!context_.store.setTutorialDone(playerId_)) {
    logLine("connection %llu: tutorial flag of player %d not stored", ull(link_.linkId()),
            playerId_);
  }
}

bool Session::textCommand(wire::Reader& in) {
  // The guild commands are not served yet; a well-formed one is ignored.
  std::string command;
  return in.readString(command);
}

void Session::bindTo(std::int32_t playerId) {
  if (playerId_ == playerId) return;
  if (playerId_ > 0) context_.directory.unbind(playerId_, this);
  playerId_ = playerId;
  if (Session* older = context_.directory.bind(playerId, this)) older->replaced();
}

void Session::replaced() {
  // The directory already names the newer session.
  playerId_ = 0;
  link_.close("the account logged in on another connection");
}

void Session::pushPlayerData() {
  std::optional<PlayerData> data = context_.store.loadPlayer(playerId_);
  const std::int16_t code = data ? std::int16_t{0} : std::int16_t{1};
  if (!data) {
    logLine("connection %llu: player data of %d cannot be read", ull(link_.linkId()), playerId_);
    data.emplace();
  }
  wire::Writer info, cards, groups;
  writeUserInfo(info, code, data->account);
  writeAllCards(cards, code, data->owned);
  writeCardPacket(groups, code, data->account.currentGroup, data->groups);
  send(info);
  send(cards);
  // Sent even on failure: the client asks for the chests after it, and their answer releases
  // its waiting screen.
  send(groups);
}

void Session::send(wire::Writer& packet) {
  std::span<const std::uint8_t> bytes = packet.finish();
  if (bytes.empty()) {
    logLine("connection %llu: an answer too large for one packet was dropped", ull(link_.linkId()));
    return;
  }
  link_.send(bytes);
}

}  // namespace server
