/*
 * Turns calls from the Java side into work for the engine thread. Callbacks with an effect log
 * what happened where useful, copy their text arguments and queue a lambda that acts on
 * GameGlobal, the SDK or the quit handler; the others only log. The quit handler is the one piece
 * of state kept here, guarded by a mutex because it may be set and read on different threads.
 */
#include "platform/SdkCallbacks.h"

#include <mutex>
#include <string>
#include <utility>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "platform/CUCGameSDK.h"

namespace platform {
namespace {

std::mutex gQuitMutex;
QuitHandler gQuitHandler;

std::string text(const char* s) { return s ? s : ""; }

void onEngineThread(std::function<void()> fn) {
  eng::Director::getInstance()->runOnEngineThread(std::move(fn));
}

}  // namespace

void onInitSucceeded() {
  eng::log("sdk: initialised");
  onEngineThread([] { UCGameSDK::CUCGameSDK::login(); });
}

void onInitFailed(const char* message) {
  eng::log("sdk: initialisation failed: %s", text(message).c_str());
}

void onLoginSucceeded(const char* sid) {
  // The login id signs the player in at the server: it stays out of the log.
  eng::log("sdk: logged in");
  // The capture is evaluated on the calling thread, so the queued lambda owns a std::string and
  // does not depend on the caller's pointer.
  onEngineThread([id = text(sid)] { GameGlobal::getInstance()->sdkSid = id; });
}

void onLoginFailed(const char* message) {
  eng::log("sdk: login failed: %s", text(message).c_str());
}

void onLogoutSucceeded() {
  eng::log("sdk: logged out");
  onEngineThread([] { GameGlobal::getInstance()->ReturnToLoading(); });
}

void onLogoutFailed(const char* message) {
  eng::log("sdk: logout failed: %s", text(message).c_str());
}

void onExitConfirmed() {
  eng::log("sdk: exit confirmed");
  onEngineThread([] {
    QuitHandler quit;
    {
      std::lock_guard<std::mutex> lock(gQuitMutex);
      // Copied under the lock and called after its release: a handler that itself calls
      // setQuitHandler would otherwise block on this non-recursive mutex.
      quit = gQuitHandler;
    }
    if (quit) {
      quit();
    } else {
      eng::log("sdk: no quit handler; the app keeps running");
    }
  });
}

void onExitCancelled() { eng::log("sdk: exit cancelled"); }

void onPayScreenClosed() {
  eng::log("sdk: pay screen closed");
  onEngineThread([] { GameGlobal::getInstance()->RechargeVerfy(); });
}

void onOrderCreated(const char* orderInfo) {
  eng::log("sdk: order created: %s", text(orderInfo).c_str());
}

void nativeLoginData(const char* playerId, const char* token) {
  std::string id = text(playerId);
  eng::log("this is my UID %s", id.c_str());
  onEngineThread([id, secret = text(token)] {
    GameGlobal::getInstance()->EnterGame(id.c_str(), secret.c_str());
  });
}

void nativeReturnToLoading() {
  onEngineThread([] { GameGlobal::getInstance()->ReturnToLoading(); });
}

void nativeRefreshNeeded() {
  onEngineThread([] { GameGlobal::getInstance()->refreshNotice = 1; });
}

// An empty handler removes the current one, after which a confirmed exit is only logged.
void setQuitHandler(QuitHandler handler) {
  std::lock_guard<std::mutex> lock(gQuitMutex);
  gQuitHandler = std::move(handler);
}

}  // namespace platform
