// The platform SDK bridge: the parameters' JSON text, the calls that reach the Java side, and
// the callbacks that hand their effects to the engine thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Jni.h"
#include "eng/Log.h"
#include "platform/CUCGameSDK.h"
#include "platform/SDKParams.h"
#include "platform/SdkCallbacks.h"

namespace {

using UCGameSDK::CUCGameSDK;
using UCGameSDK::SDKParams;

// Checks the bridge in both directions. Outgoing calls go through eng::Jni to fake static methods,
// which record the name and arguments as JavaCall entries. Incoming callbacks are called directly,
// and their effects on GameGlobal, the login call or the quit handler must wait until step() runs
// a frame. The log, the Java registry and the singletons are shared by the whole process, so the
// fixture resets them around each test.
struct JavaCall {
  std::string method;
  std::vector<eng::JniString> args;
};

class SdkBridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    // logHas searches every captured line, so one left by an earlier test could satisfy or spoil a
    // check.
    eng::LogCapture::clear();
  }
  void TearDown() override {
    // Handlers set by the tests hold a reference to a local counter, which is gone once the test
    // body returns.
    platform::setQuitHandler(nullptr);
    // The fake methods capture the fixture's this pointer, so they must be unregistered before the
    // fixture is destroyed.
    eng::Jni::getInstance().clear();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }

  // Fake Java methods for the four operations that record every call.
  void registerJava() {
    for (const char* m : {"initSDK", "login", "pay", "logout"}) {
      eng::Jni::getInstance().registerStaticMethod(
          UCGameSDK::kBridgeClass, m, [this, m](const std::vector<eng::JniString>& args) {
            calls_.push_back({m, args});
          });
    }
  }

  static void step() { eng::Director::getInstance()->step(1.0f / 60); }
  static GameGlobal* global() { return GameGlobal::getInstance(); }

  static bool logHas(const std::string& part) {
    const auto lines = eng::LogCapture::lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::vector<JavaCall> calls_;
};

TEST_F(SdkBridgeTest, ParamsTextKeepsTheValueTypes) {
  SDKParams p;
  EXPECT_EQ(p.to_string(), "{}");
  p.put("gameId", 548120);
  p.put("enablePayHistory", true);
  p.put("enableUserCharge", false);
  p.put("orientation", 0);
  // A string literal converts to bool more readily than to std::string, so without its own
  // overload for C text this amount would print as true.
  p.put("amount", "6.00");
  p.put("signType", std::string("MD5"));
  // Numbers and booleans bare, text quoted; keys in order.
  EXPECT_EQ(p.to_string(),
            "{\n"
            "   \"amount\" : \"6.00\",\n"
            "   \"enablePayHistory\" : true,\n"
            "   \"enableUserCharge\" : false,\n"
            "   \"gameId\" : 548120,\n"
            "   \"orientation\" : 0,\n"
            "   \"signType\" : \"MD5\"\n"
            "}");

  // A member put again takes the new value and type; a copy is independent.
  SDKParams q;
  q.put("k", 1);
  q.put("k", "1");
  // Copied while k holds the text "1"; the later put of true must show in q alone.
  SDKParams copy = q;
  q.put("k", true);
  EXPECT_EQ(copy.to_string(), "{\n   \"k\" : \"1\"\n}");
  EXPECT_EQ(q.to_string(), "{\n   \"k\" : true\n}");
}

TEST_F(SdkBridgeTest, NullKeysAndTextAreRefused) {
  SDKParams p;
  p.put(nullptr, 3);
  p.put(nullptr, true);
  // The cast selects the text overload. The key is good but its value is null, so no member is
  // added and the log names the key.
  p.put("sign", static_cast<const char*>(nullptr));
  EXPECT_EQ(p.to_string(), "{}");
  EXPECT_TRUE(logHas("sign"));
}

TEST_F(SdkBridgeTest, OperationsCallTheJavaMethodsWithTheParamsText) {
  registerJava();
  SDKParams init;
  init.put("gameId", 7);
  SDKParams order;
  order.put("cpOrderId", "o-1");
  struct Case {
    const char* method;
    std::function<bool()> call;
    // The expected argument; nullopt stands for Java's null, which is different from an empty text
    // or "{}".
    eng::JniString arg;
  };
  const Case cases[] = {
      {"initSDK", [&] { return CUCGameSDK::initSDK(&init); }, init.to_string()},
      {"initSDK", [] { return CUCGameSDK::initSDK(nullptr); }, std::nullopt},
      {"login", [] { return CUCGameSDK::login(); }, std::nullopt},
      {"pay", [&] { return CUCGameSDK::pay(&order); }, order.to_string()},
      {"logout", [] { return CUCGameSDK::logout(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of 1 and index 0 below refer to this call alone.
    calls_.clear();
    EXPECT_TRUE(c.call()) << c.method;
    ASSERT_EQ(calls_.size(), 1u) << c.method;
    EXPECT_EQ(calls_[0].method, c.method);
    // One argument: the text, or Java's null.
    EXPECT_EQ(calls_[0].args, std::vector<eng::JniString>{c.arg}) << c.method;
  }
}

TEST_F(SdkBridgeTest, AMissingJavaMethodDoesNothing) {
  // The same method name on another class is not the bridge.
  eng::Jni::getInstance().registerStaticMethod("org/korvel/game/Other", "login",
                                               [this](const std::vector<eng::JniString>& a) {
                                                 // The fake on the other class records too, so an
                                                 // empty calls_ later proves that the lookup used the
                                                 // class name and not just "login".
                                                 calls_.push_back({"login", a});
                                               });
  SDKParams p;
  p.put("gameId", 1);
  EXPECT_FALSE(CUCGameSDK::initSDK(&p));
  EXPECT_FALSE(CUCGameSDK::login());
  EXPECT_FALSE(CUCGameSDK::pay(&p));
  EXPECT_FALSE(CUCGameSDK::logout());
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(logHas(UCGameSDK::kBridgeClass));
}

TEST_F(SdkBridgeTest, CallbacksChangeGameGlobalOnTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void()> callback;
    std::function<bool()> changed;
  };
  const Case cases[] = {
      {"login succeeded", [] { platform::onLoginSucceeded("alice.0f"); },
       [] { return global()->sdkSid == "alice.0f"; }},
      {"login data", [] { platform::nativeLoginData("1001", "tok-1001"); },
       [] { return global()->sdkSid == "1001" && global()->sdkAccountId == "tok-1001"; }},
      {"refresh needed", [] { platform::nativeRefreshNeeded(); },
       [] { return global()->refreshNotice == 1; }},
  };
  for (const Case& c : cases) {
    // A new GameGlobal for each case keeps one callback's result from counting as the next one's:
    // the first two both write sdkSid.
    GameGlobal::destroyInstance();
    global();
    c.callback();
    // Checked before the frame runs, since a callback may only queue its change, not make it on
    // the calling thread.
    EXPECT_FALSE(c.changed()) << c.name << ": changed inside the callback";
    step();
    EXPECT_TRUE(c.changed()) << c.name;
  }
}

TEST_F(SdkBridgeTest, NullTextArrivesAsEmpty) {
  // The old value is planted so that a null which was merely ignored would show; it has to be
  // replaced by empty text.
  global()->sdkSid = "old";
  platform::onLoginSucceeded(nullptr);
  platform::onInitFailed(nullptr);
  platform::onOrderCreated(nullptr);
  step();
  EXPECT_EQ(global()->sdkSid, "");

  global()->sdkSid = "old";
  global()->sdkAccountId = "old";
  platform::nativeLoginData(nullptr, nullptr);
  step();
  EXPECT_EQ(global()->sdkSid, "");
  EXPECT_EQ(global()->sdkAccountId, "");
}

TEST_F(SdkBridgeTest, InitSuccessLogsInOnTheNextFrame) {
  registerJava();
  platform::onInitSucceeded();
  // The fake login is already registered, so a call made inside the callback would have been
  // recorded here.
  EXPECT_TRUE(calls_.empty());
  step();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].method, "login");
}

TEST_F(SdkBridgeTest, ExitConfirmedEndsTheAppThroughTheQuitHandler) {
  int quits = 0;
  platform::setQuitHandler([&] { ++quits; });
  platform::onExitCancelled();
  step();
  EXPECT_EQ(quits, 0);
  platform::onExitConfirmed();
  // Confirming only queues the quit; the handler runs in the step below, and the count goes from 0
  // to 1.
  EXPECT_EQ(quits, 0);
  step();
  EXPECT_EQ(quits, 1);

  // Without a handler the app keeps running and says so.
  platform::setQuitHandler(nullptr);
  platform::onExitConfirmed();
  step();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(logHas("no quit handler"));
}

TEST_F(SdkBridgeTest, FailuresAndOrdersChangeNothing) {
  // The fakes are registered so that a login retried after a failure would be recorded and fail
  // the calls_ check.
  registerJava();
  int quits = 0;
  platform::setQuitHandler([&] { ++quits; });
  global()->sdkSid = "kept";
  platform::onInitFailed("no network");
  platform::onLoginFailed("cancelled");
  platform::onLogoutFailed("busy");
  platform::onExitCancelled();
  platform::onOrderCreated("{\"orderId\":\"x\"}");
  step();
  // A second frame catches work that the first one might have queued in turn.
  step();
  EXPECT_EQ(global()->sdkSid, "kept");
  EXPECT_EQ(global()->sdkAccountId, "");
  EXPECT_EQ(global()->refreshNotice, 0);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(quits, 0);
}

TEST_F(SdkBridgeTest, LoginSecretsStayOutOfTheLog) {
  platform::nativeLoginData("2002", "token-Zq9");
  platform::onLoginSucceeded("bob.6a1f");
  // The frame runs before the log is searched, so lines written by the queued part of the
  // callbacks are covered as well.
  step();
  // The user id may be logged, but neither the token passed with it nor the sid of the other login
  // callback may.
  EXPECT_TRUE(logHas("this is my UID 2002"));
  EXPECT_FALSE(logHas("token-Zq9"));
  EXPECT_FALSE(logHas("bob.6a1f"));
}

}  // namespace
