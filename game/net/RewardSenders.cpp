// Requests about rewards and payments.
#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Shop.h"

void SocketClient::RechargeFinish() {
  const std::string& order = GameGlobal::getInstance()->sdkOrder.cpOrderId;
  sendMessageToServer(new CEncodeDecode(wire::msg::out::RechargeFinish{.orderId = order}));
}
