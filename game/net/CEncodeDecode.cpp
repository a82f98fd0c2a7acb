/*
 * Builds outgoing packets and dispatches incoming ones. A request gets its number and the player's
 * id first, then its body, and CountPacketHead finishes it and makes the bytes available through
 * data(). For a received packet the constructor does all the work: it reads the number and runs
 * the matching handler before it returns.
 */
#include "net/CEncodeDecode.h"

#include "app/GameGlobal.h"
#include "eng/Log.h"
#include "net/Handlers.h"
#include "net/MessageTable.h"
#include "wire/TimeText.h"

CEncodeDecode::CEncodeDecode() = default;

CEncodeDecode::CEncodeDecode(MsgType type) : number_(type) {
  int uid = GameGlobal::getInstance()->selfUser->getUserID();
  appendInt(type);
  appendInt(uid);
  ENG_LOG_DEBUG("Send Msg Type is %d", static_cast<int>(type));
  ENG_LOG_DEBUG("mUid is %d", uid);
}

CEncodeDecode::CEncodeDecode(const char* body, std::size_t size) : reader_(body, size) {
  reader_.readInt(number_);
  if (!bodyComplete()) {
    eng::log("a packet too short to hold its message number was dropped");
    return;
  }
  ENG_LOG_DEBUG("xiao xi hao is %d", number_);
  answerInHand(number_);
  const bool handled = messages().run(number_, reader_);
  answerInHand(0);
  if (!handled) ENG_LOG_DEBUG("message %d is not ours to answer", number_);
}

void CEncodeDecode::appendInt(int value) {
  writer_.writeInt(value);
  len = static_cast<int>(writer_.size());
}

void CEncodeDecode::appendString(const std::string& text) {
  writer_.writeString(text);
  len = static_cast<int>(writer_.size());
}

void CEncodeDecode::CountPacketHead() {
  std::span<const std::uint8_t> packet = writer_.finish();
  // An empty span from finish() leaves data() null and len 0.
  packet_ = packet.empty() ? nullptr : packet.data();
  len = static_cast<int>(packet.size());
}

std::string CEncodeDecode::timeToString(int seconds) { return wire::timeToString(seconds); }

const MessageTable& CEncodeDecode::messages() {
  // Filled once, on first use. The status sink is passed at construction because answer() copies
  // it into each entry it adds.
  static const MessageTable table = [] {
    MessageTable t(answerAccepted);
    addAccountHandlers(t);
    addBattleHandlers(t);
    addRewardHandlers(t);
    addGiftBagHandlers(t);
    addSocialHandlers(t);
    addSocialGuildHandlers(t);
    return t;
  }();
  return table;
}
