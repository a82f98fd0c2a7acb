/*
 * Turns the packets of one connection into calls on the shared store, tables, battles and friends,
 * and sends the answers back over the link. onPacket reads the message number, treats login and
 * resume apart, and passes the rest on only when a player is bound and the packet names that
 * player; a switch then picks a handler here or in a feature module. playerId_ is the login state,
 * 0 meaning nobody: bindTo sets it, detach and replaced clear it, and all three keep it in step
 * with the directory. Refusals travel as codes inside the answers, while a false return reports a
 * packet that could not be read.
 */
#include "Session.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "Activities.h"
#include "Chests.h"
#include "Draws.h"
#include "GiftCodes.h"
#include "GroupRules.h"
#include "Guilds.h"
#include "Log.h"
#include "Mail.h"
#include "NicknameRules.h"
#include "Ranking.h"
#include "Replays.h"
#include "ResultCodes.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Sid.h"
#include "wire/Writer.h"
#include "wire/messages/Battle.h"

namespace server {
namespace {

namespace msg = wire::msg;
namespace out = wire::msg::out;
namespace in = wire::msg::in;

using ull = unsigned long long;

// The store keeps every counter within int32; this guards the cast anyway.
std::int32_t asInt(std::int64_t value) {
  // Clamps at both ends: a negative value becomes 0, and 3000000000 becomes 2147483647 instead of
  // wrapping to a negative number.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The enum value is the index into balances, so the order of Currency and the layout of that array
// must agree.
std::int32_t balance(const AccountRecord& account, Currency currency) {
  return asInt(account.balances[static_cast<size_t>(currency)]);
}

// Designated initialisers must follow the order in which the message declares its fields. That
// order differs from userInfoOf, so lines cannot be moved between the two as a block.
in::MoneyRefresh moneyRefreshOf(const AccountRecord& account) {
  return {.code = 0,
          .diamond = balance(account, Currency::kDiamond),
          .gold = balance(account, Currency::kGold),
          .jinCount = balance(account, Currency::kJin),
          .yinCount = balance(account, Currency::kYin),
          .ranCount = balance(account, Currency::kRan),
          .mofen = balance(account, Currency::kMofen)};
}

// Only the balances go through the clamp; cups, exp and matchTime are sent as the record holds
// them.
in::UserInfo userInfoOf(const AccountRecord& account) {
  return {.code = 0,
          .diamond = balance(account, Currency::kDiamond),
          .gold = balance(account, Currency::kGold),
          .cups = account.cups,
          .ranCount = balance(account, Currency::kRan),
          .yinCount = balance(account, Currency::kYin),
          .jinCount = balance(account, Currency::kJin),
          .mofen = balance(account, Currency::kMofen),
          .exp = account.exp,
          .matchTime = account.matchTime,
          .tutorialDone = account.tutorialDone ? 1 : 0,
          .nickname = account.nickname};
}

}  // namespace

// M is deduced from the handler's parameter, so naming the handler also picks the decoder. A
// packet that does not decode returns false and the handler is not called; true says only that the
// packet was readable, even if the handler then refuses the request.
template <wire::msg::Message M>
bool Session::serve(std::span<const std::uint8_t> packet, void (Session::*handler)(const M&)) {
  std::optional<M> request = msg::decode<M>(packet);
  if (!request) return false;
  (this->*handler)(*request);
  return true;
}

template <wire::msg::Message M>
void Session::answer(const M& message) {
  wire::Writer packet = msg::encodeAnswer(message);
  std::span<const std::uint8_t> bytes = packet.finish();
  // An empty result means the message did not fit one packet. The client then gets nothing at all,
  // and this log line is the only trace.
  if (bytes.empty()) {
    logLine("connection %llu: answer %d too large for one packet was dropped", ull(link_.linkId()),
            M::kNumber);
    return;
  }
  link_.send(bytes);
}

Session::Session(ServerContext& context, SessionLink& link) : context_(context), link_(link) {}

// Reaches into the shared context through detach, so the context must still exist when a session
// is destroyed.
Session::~Session() { detach(); }

// Tells the battles that the player dropped, then gives up the directory entry. Clearing playerId_
// makes a second call do nothing, so an early detach followed by the destructor reports one drop.
// A session already replaced has playerId_ 0 too and leaves the newer session's entry and battle
// alone.
void Session::detach() {
  if (playerId_ > 0) {
    context_.battles.dropped(context_, playerId_, std::chrono::steady_clock::now());
    context_.directory.unbind(playerId_, this);
  }
  playerId_ = 0;
}

// Returns true, as an unserved message is still a readable one; callers can return the result
// directly.
bool Session::notServed(std::int32_t number) {
  SERVER_LOG_DEBUG("connection %llu: message %d not served", ull(link_.linkId()), number);
  return true;
}

bool Session::onPacket(std::span<const std::uint8_t> packet) {
  wire::Reader reader(packet);
  std::int32_t number = 0;
  if (!reader.readInt(number)) return false;
  // Handled before the sender and login checks, because no player is bound yet. The same path is
  // open to a bound connection, which may therefore log in again; bindTo copes with that.
  if (number == out::kSendToken) return serve(packet, &Session::tokenLogin);
  if (number == out::kResumeSession) {
    // Here the sender is only a claim; resume compares it with the account the signed id names.
    std::int32_t sender = 0;
    std::optional<out::ResumeSession> request = msg::decode<out::ResumeSession>(packet, &sender);
    if (!request) return false;
    resume(*request, sender);
    return true;
  }
  // No message of the game has this number.
  if (!msg::isOutgoing(number)) return notServed(number);

  // This read leaves the reader just behind number and sender, where the feature modules that are
  // given the reader take over. Handlers called through serve decode the whole packet again from
  // its start instead.
  std::int32_t sender = 0;
  if (!reader.readInt(sender)) return false;
  // Returns true, so a message sent too early is logged and ignored rather than reported as
  // unreadable.
  if (playerId_ == 0) {
    logLine("connection %llu: refused message %d before login", ull(link_.linkId()), number);
    return true;
  }
  // A connection may speak only for its bound player. The handlers below work with playerId_,
  // which is known to equal the sender from here on.
  if (sender != playerId_) {
    logLine("connection %llu: refused message %d naming player %d (bound to %d)",
            ull(link_.linkId()), number, sender, playerId_);
    return true;
  }
  switch (number) {
    case out::kCommitNickName:
      return serve(packet, &Session::commitNickname);
    case out::kGuide:
      // The number alone carries the meaning, so the rest of the packet is not decoded; the same
      // goes for the other cases that call no decoder and pass no reader.
      finishTutorial();
      return true;
    case out::kSendGroupSlate:
      return serve(packet, &Session::saveGroup);
    case out::kChangeGroup:
      return serve(packet, &Session::changeGroup);
    case out::kGetTreasure:
    case out::kGetBox:
    case out::kOpenBox:
    case out::kTimeUp:
    case out::kFinishBox:
      return serveChests(context_, link_, playerId_, number, packet);
    case out::kTextCommand:
      return serve(packet, &Session::textCommand);
    case out::kRecharge:
      return serve(packet, &Session::recharge);
    case out::kRechargeFinish:
      return serve(packet, &Session::rechargeFinish);
    case out::kGetActivity:
    case out::kGetSingleActivity:
      return activities::onMessage(context_, *this, number, reader);
    case out::kCDKEY:
      return serve(packet, &Session::redeemCode);
    case out::kShopDrawSlate:
      return serve(packet, &Session::drawSlates);
    case out::kGiftBag:
      answer(context_.giftBags.state(context_.store, playerId_));
      return true;
    case out::kBuyGiftBag:
      return serve(packet, &Session::buyGiftBag);
    case out::kMothlyVIP:
      monthlyDiamonds();
      return true;
    case out::kGetHonorData:
      // Brings the counts up to date first, so that the list answered next shows the player's
      // present standing.
      countStanding();
      answer(context_.achievements.achievementsOf(context_.store, playerId_));
      return true;
    case out::kGetDayData:
      answer(context_.achievements.dailyTasksOf(context_.store, playerId_));
      return true;
    case out::kFinishHonor:
      return serve(packet, &Session::finishHonor);
    case out::kFinishDay:
      return serve(packet, &Session::finishDay);
    case out::kGetEmail:
    case out::kLoadMail:
    case out::kMailReward:
      return mail::onMessage(context_, *this, number, reader);
    case out::kGetReplay:
    case out::kGetReplayCard:
      return replays::onMessage(context_, *this, number, reader);
    case out::kGetRank:
      return ranking::onMessage(context_, *this, reader);
    case out::kSearchBattle:
    case out::kCancelBattle:
    case out::kSendBattle:
    case out::kTurnOver:
    case out::kRecovery:
    case out::kBattleLose:
    case out::kBotCardPacket:
      // The time is taken here and passed in, as detach does too, so both use the steady clock,
      // which a change of the system time does not move.
      return context_.battles.onMessage(context_, playerId_, number, reader,
                                        std::chrono::steady_clock::now());
    case out::kFindFriend:
    case out::kAddFriend:
    case out::kGetFriendDatas:
    case out::kAcceptFriend:
    case out::kSendGold:
    case out::kRemoveFriend:
    case out::kGetFriendCard:
      return context_.friends.onMessage(context_, playerId_, number, reader);
    // Reached by numbers that the game does send but that have no case above; unknown numbers were
    // turned away before the sender was read.
    default:
      return notServed(number);
  }
}

void Session::tokenLogin(const out::SendToken& request) {
  // The account name comes out of the verified id, so a client cannot log in under a name that was
  // not signed with the platform secret.
  std::optional<std::string> name = wire::verifySid(request.sid, context_.platformSecret);
  if (!name) {
    logLine("connection %llu: login refused: bad signature", ull(link_.linkId()));
    answer(in::TokenLogin{.code = code::kLoginBadSid});
    return;
  }
  // Creates the account when there is none yet, unlike resume, which only looks one up.
  std::optional<OpenedAccount> opened = context_.store.openAccount(*name, context_.starter);
  if (!opened) {
    logLine("connection %llu: login of account %s failed in the store", ull(link_.linkId()),
            name->c_str());
    answer(in::TokenLogin{.code = code::kLoginStoreFailed});
    return;
  }
  const AccountRecord& account = opened->account;
  // Must come before countStanding, which works on playerId_. It also closes an older connection
  // of the same player before this login is answered.
  bindTo(account.playerId);
  accountName_ = account.accountName;
  countStanding();
  activities::signIn(context_, account.playerId);
  logLine("connection %llu: player %d logged in (account %s%s)", ull(link_.linkId()),
          account.playerId, account.accountName.c_str(), opened->created ? ", new" : "");
  // A new player is shown the nickname layer; the player data follows the chosen name.
  const bool named = !account.nickname.empty();
  answer(in::TokenLogin{.code = named ? code::kLoginOk : code::kLoginNeedsNickname,
                        .playerId = account.playerId,
                        .accountId = account.accountName});
  // Follows the login answer. A player without a name gets this data from commitNickname instead,
  // once a name is stored.
  if (named) pushPlayerData();
}

// Rebinds a player after a lost connection without a full login: no account is created, no sign-in
// is counted, and no player data is pushed.
void Session::resume(const out::ResumeSession& request, std::int32_t sender) {
  std::optional<std::string> name = wire::verifySid(request.sid, context_.platformSecret);
  if (!name) {
    logLine("connection %llu: resume refused: bad signature", ull(link_.linkId()));
    answer(in::ResumeRefused{{code::kResumeBadSid}});
    return;
  }
  std::optional<AccountRecord> account = context_.store.findAccount(*name);
  // A valid signature proves the account, not the player number in the packet, so the two must
  // match. An unknown account and a wrong number get the same code.
  if (!account || account->playerId != sender) {
    logLine("connection %llu: resume refused: player %d is not account %s", ull(link_.linkId()),
            sender, name->c_str());
    answer(in::ResumeRefused{{code::kResumeNotThatPlayer}});
    return;
  }
  bindTo(account->playerId);
  accountName_ = account->accountName;
  logLine("connection %llu: player %d resumed", ull(link_.linkId()), account->playerId);
  // resumed() stands first so that it runs even when the client names no room; the room number
  // decides only whether the client is told that its battle is gone. The player stays bound in
  // either case.
  if (!context_.battles.resumed(context_, account->playerId) && request.room != 0) {
    // Ended while he was away, or before the server restarted: his client leaves it.
    logLine("connection %llu: room %d of player %d is no longer here", ull(link_.linkId()),
            request.room, account->playerId);
    answer(in::ResumeRefused{{code::kResumeBattleGone}});
  }
}

void Session::commitNickname(const out::CommitNickName& request) {
  const std::string& name = request.nickname;
  // The variable hides the namespace of the same name for plain use, but code::kNameOk still
  // works, because the name before :: is looked up among namespaces and types only.
  std::int16_t code = checkNickname(name, context_.filter);
  if (code == code::kNameOk) {
    // The store has the last word: a name that passes the rules can still be taken, or the player
    // may already have one. With no default case, the compiler can warn when a new result is
    // added.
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
  // Answers first and pushes the data afterwards, the same order as in tokenLogin.
  answer(in::NewPlayer{{code}});
  if (code != code::kNameOk) {
    logLine("connection %llu: nickname of player %d refused (code %d)", ull(link_.linkId()),
            playerId_, code);
    return;
  }
  logLine("connection %llu: player %d chose a nickname", ull(link_.linkId()), playerId_);
  pushPlayerData();
}

void Session::saveGroup(const out::SendGroupSlate& request) {
  // Starts as a store failure, so a list of owned slates that cannot be read needs no branch of
  // its own.
  std::int16_t code = code::kGroupStoreFailed;
  if (std::optional<std::vector<std::int16_t>> owned = context_.store.ownedSlates(playerId_)) {
    code = checkGroupSave(GroupSave{playerId_, request.group, request.slates, request.digest},
                          *owned, context_.cards);
    // The store is written only after the check passed; a refused group keeps the check's own
    // code.
    if (code == code::kGroupOk &&
        !context_.store.saveGroup(playerId_, request.group, request.slates)) {
      code = code::kGroupStoreFailed;
    }
  }
  if (code != code::kGroupOk) {
    logLine("connection %llu: group save of player %d refused (code %d)", ull(link_.linkId()),
            playerId_, code);
  }
  answer(in::SendGroupSlate{{code}});
}

void Session::changeGroup(const out::ChangeGroup& request) {
  const std::int16_t group = request.group;
  std::int16_t code = code::kActiveOk;
  // Groups count from 1, so 0 and kGroupCount + 1 are both refused without touching the store.
  if (group < 1 || group > kGroupCount) {
    code = code::kActiveBadNumber;
  } else if (!context_.store.setCurrentGroup(playerId_, group)) {
    code = code::kActiveStoreFailed;
  }
  if (code != code::kActiveOk) {
    logLine("connection %llu: group change of player %d refused (code %d)", ull(link_.linkId()),
            playerId_, code);
  }
  answer(in::ActivePacket{{code}});
}

void Session::finishTutorial() {
  // The tutorial's end gets no answer; the next 2002 carries the flag.
  if (!context_.store.setTutorialDone(playerId_)) {
    logLine("connection %llu: tutorial flag of player %d not stored", ull(link_.linkId()),
            playerId_);
  }
}

void Session::textCommand(const out::TextCommand& request) {
  // The guild command returns one of several message types, and the generic lambda sends whichever
  // it holds; each alternative must therefore be a message that answer can encode.
  std::visit([this](const auto& reply) { answer(reply); },
             runGuildCommand(context_.store, context_.filter, playerId_, request.line));
}

void Session::recharge(const out::Recharge& request) {
  // accountName_ was set by login or resume, so the order is opened for the bound account and not
  // for a name from the packet.
  answer(context_.payments.openOrder(context_.store, playerId_, accountName_, request));
}

void Session::rechargeFinish(const out::RechargeFinish& request) {
  answer(context_.payments.confirm(context_.store, playerId_, request));
}

void Session::redeemCode(const out::CDKEY& request) {
  // The current time is handed in as whole seconds of the system clock, unlike the steady clock
  // used for battles.
  answer(redeemGiftCode(context_.store, playerId_, request,
                        static_cast<std::int64_t>(std::time(nullptr))));
}

void Session::drawSlates(const out::ShopDrawSlate& request) {
  // The server:: is needed: inside the class the plain name finds this method and hides the free
  // function.
  const DrawResult result = server::drawSlates(context_, playerId_, request.kind);
  answer(result.answer);
  // Here the balances follow the answer, the reverse of buyGiftBag, and are sent only when the
  // draw returned some.
  if (result.balances) answer(*result.balances);
}

void Session::buyGiftBag(const out::BuyGiftBag& request) {
  const std::int16_t code =
      context_.giftBags.buy(context_.store, context_.cards, playerId_, request.giftBagId);
  if (code != code::kBagOk) {
    logLine("connection %llu: gift bag %d of player %d refused (code %d)", ull(link_.linkId()),
            request.giftBagId, playerId_, code);
  } else {
    // The balances first: the shop reads them when the answer releases it.
    pushBalances();
  }
  // Sent on success and on refusal alike, so each readable request gets its code.
  answer(in::BuyGiftBag{{code}});
}

void Session::monthlyDiamonds() {
  const std::int16_t code = context_.giftBags.claimDiamonds(context_.store, playerId_);
  if (code != code::kCardDiamondsOk) {
    logLine("connection %llu: monthly card diamonds of player %d refused (code %d)",
            ull(link_.linkId()), playerId_, code);
  } else {
    // As with gift bags, the new balances go out ahead of the answer.
    pushBalances();
  }
  answer(in::MonthlyVIP{{code}});
}

// A failure is logged and not returned, so login, the achievement list and a claim carry on with
// the counts already stored. It needs a bound player.
void Session::countStanding() {
  if (!context_.achievements.countStanding(context_.store, context_.cards, playerId_)) {
    logLine("connection %llu: achievements of player %d not counted", ull(link_.linkId()),
            playerId_);
  }
}

void Session::finishHonor(const out::FinishHonor& request) {
  // The claim below is judged on stored counts, so they are refreshed first; otherwise a stage
  // reached since the last count could be refused.
  countStanding();
  const std::int16_t code = context_.achievements.claimStage(context_.store, playerId_, request);
  if (code != code::kClaimOk) {
    logLine("connection %llu: achievement %d stage %d of player %d refused (code %d)",
            ull(link_.linkId()), request.achievementId, request.stage, playerId_, code);
  } else {
    pushBalances();
  }
  answer(in::AchieveReward{{code}});
}

// Makes no recount before the claim, unlike finishHonor; the balances still go out ahead of the
// answer.
void Session::finishDay(const out::FinishDay& request) {
  const std::int16_t code =
      context_.achievements.claimDailyTask(context_.store, playerId_, request);
  if (code != code::kClaimOk) {
    logLine("connection %llu: daily task %d of player %d refused (code %d)", ull(link_.linkId()),
            request.taskId, playerId_, code);
  } else {
    pushBalances();
  }
  answer(in::DailyReward{{code}});
}

// Logging in again as the same player changes nothing. When player 7's connection logs in as 9,
// the entry for 7 is released first, so the directory does not keep naming this session for a
// player it no longer serves.
void Session::bindTo(std::int32_t playerId) {
  if (playerId_ == playerId) return;
  if (playerId_ > 0) context_.directory.unbind(playerId_, this);
  playerId_ = playerId;
  // bind returns the session that held the player until now, if there was one. It is told after
  // the directory has changed, so only one session at a time stands for a player.
  if (Session* older = context_.directory.bind(playerId, this)) older->replaced();
}

void Session::replaced() {
  // The directory already names the newer session.
  playerId_ = 0;
  // Both fields are cleared before the close, so a detach that follows finds no player: it neither
  // reports a drop from a battle the newer session may go on with nor removes that session's
  // entry.
  accountName_.clear();
  link_.close("the account logged in on another connection");
}

// One read of the store feeds all three messages, so profile, cards and groups belong together.
// The mail step comes last and is skipped when the read fails.
void Session::pushPlayerData() {
  std::optional<PlayerData> data = context_.store.loadPlayer(playerId_);
  if (!data) {
    logLine("connection %llu: player data of %d cannot be read", ull(link_.linkId()), playerId_);
    answer(in::UserInfo{.code = 1});
    answer(in::AllCard{.code = 1});
    // Sent even on failure: the client asks for the chests after it, and their answer releases
    // its waiting screen.
    answer(in::CardPacket{.code = 1});
    return;
  }
  answer(userInfoOf(data->account));
  answer(in::AllCard{.code = 0, .slateIds = data->owned});
  answer(in::CardPacket{
      .code = 0, .currentGroup = data->account.currentGroup, .groups = data->groups});
  mail::onPlayerData(context_, *this);
}

// Reads the balances back from the store instead of working them out, so the client sees what was
// really saved. If the read fails nothing is sent, and the caller still gives its own answer.
void Session::pushBalances() {
  std::optional<PlayerData> data = context_.store.loadPlayer(playerId_);
  if (!data) {
    logLine("connection %llu: balances of %d cannot be read", ull(link_.linkId()), playerId_);
    return;
  }
  answer(moneyRefreshOf(data->account));
}

}  // namespace server
