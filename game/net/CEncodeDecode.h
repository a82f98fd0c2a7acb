// One packet of the game's protocol: a request built from its message struct
// (wire/messages/), and the decoder of an answer, which reads the message number and runs its
// handler; the handler decodes its struct and turns it into GameGlobal state. Built on
// wire::Writer and wire::Reader, so a request never grows past 2048 bytes and a short or
// hostile answer is refused instead of read past its end (wire/Wire.h describes the format).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/DataSlate.h"
#include "eng/Log.h"
#include "wire/Message.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Writer.h"

using MsgType = wire::msg::MsgType;

class CEncodeDecode {
 public:
  // An empty packet (the length word reserved).
  CEncodeDecode();
  // An empty packet with the message number and the sender's player id.
  explicit CEncodeDecode(MsgType type);
  // A whole request from the local player: the bytes of wire::msg::encodeRequest(message,
  // the player id).
  template <wire::msg::Message M>
  requires(M::kRequest) explicit CEncodeDecode(const M& message)
      : CEncodeDecode(static_cast<MsgType>(M::kNumber)) {
    message.writeBody(writer_);
    len = static_cast<int>(writer_.size());
  }
  // A message sent before the player id is known (the token login): number and body only.
  template <wire::msg::Message M>
  requires(!M::kRequest) explicit CEncodeDecode(const M& message) {
    appendInt(M::kNumber);
    message.writeBody(writer_);
    len = static_cast<int>(writer_.size());
    ENG_LOG_DEBUG("Send Msg Type is %d", static_cast<int>(M::kNumber));
  }
  // Decodes a received packet: `body` is what follows the length word (the message number
  // first), `size` its length. Runs the handler of that number; unknown numbers are ignored.
  CEncodeDecode(const char* body, std::size_t size);

  CEncodeDecode(const CEncodeDecode&) = delete;
  CEncodeDecode& operator=(const CEncodeDecode&) = delete;

  // --- Building -------------------------------------------------------------------------
  void appendInt(int value);
  void appendString(const std::string& text);
  // Fixes the length word; the packet is then the first `len` bytes of data().
  void CountPacketHead();
  const unsigned char* data() const { return packet_; }
  // Bytes written so far, the length word included.
  int len = 4;
  // A request that could not be built whole (it would pass 2048 bytes) is never sent.
  bool buildFailed() const { return writer_.failed(); }

  // --- Reading --------------------------------------------------------------------------
  // A short at the cursor after the message number; past the received bytes it returns 0
  // and the packet counts as short from then on.
  short getShortFromMsg();
  // True while everything read so far was really there.
  bool bodyComplete() const { return !reader_.failed(); }
  static std::string timeToString(int seconds);
  int messageNumber() const { return number_; }

  // --- Handlers, one per incoming number ---------------------------------------------------
  void NewPlayer();
  void TokenLogin();
  void UserInfo();
  void AllCard();
  void CardPacket();
  void MoneyRefresh();
  void ExpRefresh();
  void AddNewCard();
  void MailDotOnMenu();
  void SendGroupSlate();
  void ActivePacket();
  void GetMail();
  void GetMailInfo();
  void GetMailGift();
  void FindFriend();
  void AddFriend();
  void LoadFriend();
  void NewFriendPush();
  void RecvGold();
  void DeleteFriend();
  void FriendPacket();
  void Searching();
  void CancelSearching();
  void Battle();
  void ChangeTurn();
  void Recycle();
  void BattleResults();
  void DrawCard();
  void GetReplay();
  void SingleReplay();
  void GetAchieve();
  void GetDailyAchieve();
  void AchieveReward();
  void DailyReward();
  void getTreasure();
  void getRanking();
  void GetActivity();
  void GetSingleActivity();
  void Recharge();
  void RechargeFinish();
  void CDKEY();
  void GiftBag();
  void BuyGiftBag();
  void MonthlyVIP();
  // The answers to the guild commands: the guild list (societyList), the player's guild
  // (selfSociety, and the player's guild id and job), a member's deck groups.
  void SocietyList();
  void SelfSociety();
  void MunberCard();

 private:
  void dispatch();

  // The body after the message number as Body; nothing (and a log line) when it is shorter
  // than Body's layout or a count in it is hostile.
  template <typename Body>
  std::optional<Body> decodeBody() {
    Body message;
    if (message.readBody(reader_)) return message;
    refuseShort();
    return std::nullopt;
  }
  // For an answer that starts with a status code: the body only when it decoded and its code
  // is 0. Sets SocketClient's success flag to match (false for a refused body too).
  template <typename Body>
  std::optional<Body> codeCheck() {
    std::optional<Body> message = decodeBody<Body>();
    if (message && message->code != 0) message.reset();
    setSuccess(message.has_value());
    return message;
  }
  static void setSuccess(bool success);
  // Logs that the body of this packet was shorter than its layout.
  void refuseShort();

  wire::Writer writer_;
  wire::Reader reader_{nullptr, 0};
  const unsigned char* packet_ = nullptr;
  std::int32_t number_ = 0;
};
