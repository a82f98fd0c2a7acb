/*
 * Funnels the SDK operations through one helper, which turns the parameters into the single string
 * argument of a Java call.
 */
#include "platform/CUCGameSDK.h"

#include "eng/Jni.h"

namespace UCGameSDK {

bool CUCGameSDK::call(const char* method, const SDKParams* params) {
  eng::JniString text;
  // Login and logout pass null, which leaves the JniString default-constructed.
  if (params) text = params->to_string();
  return eng::Jni::getInstance().callStaticVoidMethod(kBridgeClass, method, {text});
}

bool CUCGameSDK::initSDK(const SDKParams* params) { return call("initSDK", params); }

bool CUCGameSDK::login() { return call("login", nullptr); }

bool CUCGameSDK::pay(const SDKParams* params) { return call("pay", params); }

bool CUCGameSDK::logout() { return call("logout", nullptr); }

}  // namespace UCGameSDK
