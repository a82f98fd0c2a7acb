/*
 * Reads the status code of a refused resume and sends the player to a full login whatever that
 * code is.
 */
#include "net/ResumeRefused.h"

#include "app/GameGlobal.h"
#include "eng/Log.h"
#include "net/CEncodeDecode.h"

void ResumeRefused(CEncodeDecode& packet) {
  const short code = packet.getShortFromMsg();
  // The code was read before this check, so it must not be used until the check has passed.
  if (!packet.bodyComplete()) {
    eng::log("message %d was shorter than its layout; its contents were dropped",
             packet.messageNumber());
    return;
  }
  eng::log("the server refused to resume the session (code %d); logging in again", code);
  GameGlobal::getInstance()->ReturnToLoading();
}
