// The connection's flags as the answers' dispatch sets them around each handler.
#include "net/Handlers.h"
#include "net/SocketClient.h"

void answerInHand(std::int32_t number) {
  SocketClient::getInstance()->hasResponse.handling(number);
}

void answerAccepted(bool accepted) { SocketClient::getInstance()->isSuccess = accepted; }
