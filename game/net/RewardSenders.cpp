// Requests about rewards and payments.
#include <cstdint>

#include "app/DataHonor.h"
#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"

namespace Out = wire::msg::out;

void SocketClient::RechargeFinish() {
  const std::string& order = GameGlobal::getInstance()->sdkOrder.cpOrderId;
  sendMessageToServer(new CEncodeDecode(Out::RechargeFinish{.orderId = order}));
}

void SocketClient::getHonorData() { sendMessageToServer(new CEncodeDecode(Out::GetHonorData{})); }

void SocketClient::finishHonor(DataHonor* honor) {
  if (honor == nullptr) return;
  sendMessageToServer(new CEncodeDecode(
      Out::FinishHonor{.achievementId = static_cast<std::int16_t>(honor->getHonorID()),
                       .stage = static_cast<std::int16_t>(honor->getCurrentStage() + 1)}));
}

void SocketClient::finishDay(DataHonor* honor) {
  if (honor == nullptr) return;
  sendMessageToServer(
      new CEncodeDecode(Out::FinishDay{.taskId = static_cast<std::int16_t>(honor->getHonorID())}));
}
