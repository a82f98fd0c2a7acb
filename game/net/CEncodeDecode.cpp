/*
 * Builds outgoing packets and routes incoming ones. A request is written through the writer, which
 * starts with the message number and player id, and CountPacketHead then closes it for sending. A
 * received packet is handled entirely inside its constructor: the number is read, dispatch picks
 * the handler, and the handler reads the rest from the same reader. Results leave through
 * GameGlobal and the flags of SocketClient, so nothing has to be called on a received packet
 * afterwards.
 */
#include "net/CEncodeDecode.h"

#include "app/GameGlobal.h"
#include "eng/Log.h"
#include "net/ResumeRefused.h"
#include "net/SocketClient.h"
#include "wire/TimeText.h"

namespace {

using In = wire::msg::in::Incoming;

}  // namespace

CEncodeDecode::CEncodeDecode() = default;

// The number goes before the player id, and the request template relies on this head being
// complete before it writes the body. The id is read from selfUser now, so it must already be
// known; TokenLogin stores it.
CEncodeDecode::CEncodeDecode(MsgType type) {
  int uid = GameGlobal::getInstance()->selfUser->getUserID();
  appendInt(type);
  appendInt(uid);
  ENG_LOG_DEBUG("Send Msg Type is %d", static_cast<int>(type));
  ENG_LOG_DEBUG("mUid is %d", uid);
}

// The reader member is set up over the body before the number is read, and its cursor then stands
// at the first field for the handler.
CEncodeDecode::CEncodeDecode(const char* body, std::size_t size) : reader_(body, size) {
  reader_.readInt(number_);
  // Without this check a failed read would leave number_ at its initial 0 and dispatch would run
  // on a number that never arrived.
  if (!bodyComplete()) {
    eng::log("a packet too short to hold its message number was dropped");
    return;
  }
  ENG_LOG_DEBUG("xiao xi hao is %d", number_);
  dispatch();
}

void CEncodeDecode::appendInt(int value) {
  writer_.writeInt(value);
  // Taken from the writer after each write instead of being added up, so it cannot drift from what
  // was really written.
  len = static_cast<int>(writer_.size());
}

void CEncodeDecode::appendString(const std::string& text) {
  writer_.writeString(text);
  len = static_cast<int>(writer_.size());
}

// Must come after the last write and before data() is used, which is null until then. When the
// writer yields no packet, data() stays null and len becomes 0. The pointer does not own the
// bytes, so use it only while this object lives.
void CEncodeDecode::CountPacketHead() {
  std::span<const std::uint8_t> packet = writer_.finish();
  packet_ = packet.empty() ? nullptr : packet.data();
  len = static_cast<int>(packet.size());
}

short CEncodeDecode::getShortFromMsg() {
  std::int16_t v = 0;
  // A 0 can be a real value or a failed read; bodyComplete() tells the two apart.
  return reader_.readShort(v) ? v : 0;
}

// One flag is shared by all answers: each codeCheck overwrites it, while a handler that only uses
// decodeBody leaves it alone.
void CEncodeDecode::setSuccess(bool success) { SocketClient::getInstance()->isSuccess = success; }

std::string CEncodeDecode::timeToString(int seconds) { return wire::timeToString(seconds); }

// Only logs. decodeBody then returns nothing, and the handler decides whether a waiting screen is
// released.
void CEncodeDecode::refuseShort() {
  eng::log("message %d was shorter than its layout; its contents were dropped", number_);
}

// A new incoming message needs a case here as well as its handler, or it is dropped without a log
// line.
void CEncodeDecode::dispatch() {
  switch (number_) {
    case In::kNewPlayer:
      return NewPlayer();
    case In::kTokenLogin:
      return TokenLogin();
    case In::kResumeRefused:
      // A free function and not a member, so it is given the packet to work on.
      return ResumeRefused(*this);
    case In::kUserInfo:
      return UserInfo();
    case In::kAllCard:
      return AllCard();
    case In::kCardPacket:
      return CardPacket();
    case In::kMoneyRefresh:
      return MoneyRefresh();
    case In::kExpRefresh:
      return ExpRefresh();
    case In::kAddNewCard:
      return AddNewCard();
    case In::kMailDotOnMenu:
      return MailDotOnMenu();
    case In::kSendGroupSlate:
      return SendGroupSlate();
    case In::kActivePacket:
      return ActivePacket();
    case In::kGetMail:
      return GetMail();
    case In::kGetMailInfo:
      return GetMailInfo();
    case In::kGetMailGift:
      return GetMailGift();
    case In::kFindFriend:
      return FindFriend();
    case In::kAddFriend:
      return AddFriend();
    case In::kLoadFriend:
      return LoadFriend();
    case In::kNewFriendPush:
      return NewFriendPush();
    case In::kRecvGold:
      return RecvGold();
    case In::kDeleteFriend:
      return DeleteFriend();
    case In::kFriendPacket:
      return FriendPacket();
    case In::kSearching:
      return Searching();
    case In::kCancelSearching:
      return CancelSearching();
    case In::kBattle:
      return Battle();
    case In::kChangeTurn:
      return ChangeTurn();
    case In::kRecycle:
      return Recycle();
    case In::kBattleResults:
      return BattleResults();
    case In::kDrawCard:
      return DrawCard();
    case In::kGetReplay:
      return GetReplay();
    case In::kSingleReplay:
      return SingleReplay();
    case In::kGetAchieve:
      return GetAchieve();
    case In::kGetDailyAchieve:
      return GetDailyAchieve();
    case In::kAchieveReward:
      return AchieveReward();
    case In::kDailyReward:
      return DailyReward();
    // Five chest messages share one handler, which can tell them apart by messageNumber().
    case In::kTreasure:
    case In::kTreasureGetBox:
    case In::kTreasureOpenBox:
    case In::kTreasureTimeUp:
    case In::kTreasureFinishBox:
      return getTreasure();
    case In::kGetRanking:
      return getRanking();
    case In::kGetActivity:
      return GetActivity();
    case In::kGetSingleActivity:
      return GetSingleActivity();
    case In::kRecharge:
      return Recharge();
    case In::kRechargeFinish:
      return RechargeFinish();
    case In::kCDKEY:
      return CDKEY();
    case In::kGiftBag:
      return GiftBag();
    case In::kBuyGiftBag:
      return BuyGiftBag();
    case In::kMonthlyVIP:
      return MonthlyVIP();
    case In::kClanList:
      return SocietyList();
    case In::kClanState:
      return SelfSociety();
    case In::kMemberCard:
      return MunberCard();
    default:
      return;  // not ours to answer
  }
}
