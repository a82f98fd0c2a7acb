#include "net/ResumeRefused.h"

#include "app/GameGlobal.h"
#include "eng/Log.h"
#include "net/CEncodeDecode.h"

namespace {

// The session is taken up, but the battle the resume named is gone.
constexpr short kBattleGone = 3;

}  // namespace

void ResumeRefused(CEncodeDecode& packet) {
  const short code = packet.getShortFromMsg();
  if (!packet.bodyComplete()) {
    eng::log("message %d was shorter than its layout; its contents were dropped",
             packet.messageNumber());
    return;
  }
  if (code == kBattleGone) {
    GameGlobal::getInstance()->LeaveEndedBattle();
    return;
  }
  eng::log("the server refused to resume the session (code %d); logging in again", code);
  GameGlobal::getInstance()->ReturnToLoading();
}
