// Requests about rewards and payments.
#include <cstdint>
#include <cstdio>

#include "app/DataHonor.h"
#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"

// Formats the amount once, with two decimals (6 becomes "6.00"), and uses the same text for the
// stored order and the request, so the two cannot differ. The answer adds the order id, callback
// info and signature to that stored order.
void SocketClient::Recharge(double amount) {
  GameGlobal* g = GameGlobal::getInstance();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  g->sdkOrder.amount = text;
  sendMessageToServer(
      new CEncodeDecode(wire::msg::out::Recharge{.amount = text, .accountId = g->sdkAccountId}));
}

// The count is ignored; the request carries the kind alone.
void SocketClient::shopDrawSlate(int kind, int /*count*/) {
  sendMessageToServer(
      new CEncodeDecode(wire::msg::out::ShopDrawSlate{.kind = static_cast<std::int16_t>(kind)}));
}

namespace {

// Braced initialisation refuses an implicit int to 16-bit conversion, hence the cast. Values from
// -32768 to 32767 pass unchanged; beyond that the low 16 bits remain, so 65537 would go out as 1.
std::int16_t asShort(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

void SocketClient::GetActivity(int kind) {
  sendMessageToServer(new CEncodeDecode(wire::msg::out::GetActivity{.kind = asShort(kind)}));
}

void SocketClient::GetSingleActivity(int kind, int item) {
  sendMessageToServer(new CEncodeDecode(
      wire::msg::out::GetSingleActivity{.kind = asShort(kind), .item = asShort(item)}));
}

void SocketClient::getBox(int kind) {
  sendMessageToServer(new CEncodeDecode(wire::msg::out::GetBox{.kind = asShort(kind)}));
}

// The inner braces fill an aggregate inside the message that holds the slot; FinishBox has its
// slot directly and needs one pair.
void SocketClient::openBox(int slot) {
  sendMessageToServer(new CEncodeDecode(wire::msg::out::OpenBox{{.slot = asShort(slot)}}));
}

void SocketClient::timeUp(int slot) {
  sendMessageToServer(new CEncodeDecode(wire::msg::out::TimeUp{{.slot = asShort(slot)}}));
}

void SocketClient::finishBox(int slot, int cost) {
  sendMessageToServer(new CEncodeDecode(
      wire::msg::out::FinishBox{.slot = asShort(slot), .diamondCost = asShort(cost)}));
}
namespace Out = wire::msg::out;

// Needs the order id that the Recharge answer stored, so it has to follow that answer; before it,
// the id is still that of the previous order or empty.
void SocketClient::RechargeFinish() {
  const std::string& order = GameGlobal::getInstance()->sdkOrder.cpOrderId;
  sendMessageToServer(new CEncodeDecode(Out::RechargeFinish{.orderId = order}));
}

// Also called by the GetDailyAchieve and AchieveReward handlers, which leave raising hasResponse
// to the answer to this request.
void SocketClient::getHonorData() { sendMessageToServer(new CEncodeDecode(Out::GetHonorData{})); }

void SocketClient::finishHonor(DataHonor* honor) {
  if (honor == nullptr) return;
  // The stage asked for is the one after the current: at stage 2 the request says 3.
  sendMessageToServer(new CEncodeDecode(
      Out::FinishHonor{.achievementId = static_cast<std::int16_t>(honor->getHonorID()),
                       .stage = static_cast<std::int16_t>(honor->getCurrentStage() + 1)}));
}

void SocketClient::finishDay(DataHonor* honor) {
  if (honor == nullptr) return;
  sendMessageToServer(
      new CEncodeDecode(Out::FinishDay{.taskId = static_cast<std::int16_t>(honor->getHonorID())}));
}

void SocketClient::GiftBag(int id) {
  // The full id is kept before the request leaves; the message carries it in 16 bits.
  GameGlobal::getInstance()->giftBagAsked = id;
  sendMessageToServer(
      new CEncodeDecode(wire::msg::out::BuyGiftBag{.giftBagId = static_cast<std::int16_t>(id)}));
}

void SocketClient::MothlyVIP() {
  sendMessageToServer(new CEncodeDecode(wire::msg::out::MothlyVIP{}));
}
