// Requests about rewards and payments.
#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"

using Out = wire::msg::out::MsgType;

void SocketClient::RechargeFinish() {
  auto* p = new CEncodeDecode(Out::kRechargeFinish);
  p->appendString(GameGlobal::getInstance()->sdkOrder.cpOrderId);
  sendMessageToServer(p);
}
