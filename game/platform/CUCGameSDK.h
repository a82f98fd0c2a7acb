// The platform SDK as the game calls it: each operation is a static void method of the SDK's
// Java bridge class, given one string (the parameters' JSON text, or null). When the app's
// Java side has no such method, the call does nothing but log it. The SDK answers through the
// callbacks in SdkCallbacks.h.
#pragma once

#include "platform/SDKParams.h"

namespace UCGameSDK {

// The Java class that carries the SDK's static methods.
inline constexpr const char* kBridgeClass = "org/korvel/game/SdkBridge";

class CUCGameSDK {
 public:
  // Each returns whether the Java method was there to call. Null params pass Java's null.
  // Parameters: gameId (int), enablePayHistory, enableUserCharge (bool), orientation (int).
  static bool initSDK(const SDKParams* params);
  // The SDK's own login screen; the login id arrives through the login callback.
  static bool login();
  // Parameters: callbackInfo, amount, cpOrderId, accountId, signType, sign (strings).
  static bool pay(const SDKParams* params);
  static bool logout();

 private:
  static bool call(const char* method, const SDKParams* params);
};

}  // namespace UCGameSDK
