/*
 * Checks the table of native callbacks that answers calls to Java static methods, found by class
 * name and method name together. The tests register a callback, call it with strings or nulls, and
 * look at the arguments that arrived or at the "not found" line in the captured log. The table
 * belongs to a singleton, so it is cleared after each test.
 */
#include "eng/Jni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "eng/Log.h"

namespace eng {
namespace {

constexpr const char* kActivity = "org/korvel/game/AppActivity";

// All three parts have to be in the same line, so two unrelated messages cannot pass together.
bool logged(const std::string& a, const std::string& b) {
  const auto lines = LogCapture::lines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find("not found") != std::string::npos && l.find(a) != std::string::npos &&
           l.find(b) != std::string::npos;
  });
}

class JniTest : public testing::Test {
 protected:
  void SetUp() override { LogCapture::clear(); }
  // The callbacks refer to local variables of the finished test, so none may stay registered.
  void TearDown() override { Jni::getInstance().clear(); }
  Jni& jni = Jni::getInstance();
};

TEST_F(JniTest, CallsTheRegisteredMethodWithItsArguments) {
  std::vector<std::vector<JniString>> calls;
  jni.registerStaticMethod(kActivity, "initSDK",
                           [&](const std::vector<JniString>& args) { calls.push_back(args); });
  EXPECT_TRUE(jni.hasStaticMethod(kActivity, "initSDK"));
  EXPECT_TRUE(jni.callStaticVoidMethod(kActivity, "initSDK", {"{\"gameId\":1}"}));
  EXPECT_TRUE(jni.callStaticVoidMethod(kActivity, "initSDK", {std::nullopt}));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::vector<JniString>{"{\"gameId\":1}"});
  ASSERT_EQ(calls[1].size(), 1u);
  EXPECT_FALSE(calls[1][0].has_value());  // Java's null, not an empty string
}

TEST_F(JniTest, MissingClassOrMethodIsNotFound) {
  jni.registerStaticMethod(kActivity, "login", [](const std::vector<JniString>&) {});
  // The class is known here and only the method is missing; the next call has the method name
  // right but the class wrong.
  EXPECT_FALSE(jni.callStaticVoidMethod(kActivity, "pay", {"{}"}));
  EXPECT_TRUE(logged(kActivity, "pay"));
  EXPECT_FALSE(jni.callStaticVoidMethod("org/korvel/game/Missing", "login"));
  EXPECT_TRUE(logged("org/korvel/game/Missing", "login"));
  // A method of the same name in another class does not answer.
  EXPECT_FALSE(jni.hasStaticMethod("org/korvel/game/Missing", "login"));

  jni.unregisterStaticMethod(kActivity, "login");
  EXPECT_FALSE(jni.callStaticVoidMethod(kActivity, "login"));
}

TEST_F(JniTest, AMethodMayCallAndRegisterOthers) {
  // The SDK's init success leads straight to login.
  int logins = 0;
  jni.registerStaticMethod(kActivity, "initSDK", [&](const std::vector<JniString>&) {
    // Changes the table while one of its callbacks is running. If a plain mutex were held during
    // the callback, this line would deadlock.
    jni.registerStaticMethod(kActivity, "login", [&](const std::vector<JniString>&) { ++logins; });
    jni.callStaticVoidMethod(kActivity, "login");
  });
  EXPECT_TRUE(jni.callStaticVoidMethod(kActivity, "initSDK"));
  EXPECT_EQ(logins, 1);
}

TEST_F(JniTest, ThreadsRegisterAndCallAtOnce) {
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  // Each thread registers again and again under its own name, so it replaces only its own callback
  // while sharing the table with the others. The count is atomic, and 4 x 200 calls make 800.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const std::string method = "m" + std::to_string(t);
      for (int i = 0; i < 200; ++i) {
        jni.registerStaticMethod(kActivity, method,
                                 [&](const std::vector<JniString>&) { ++calls; });
        EXPECT_TRUE(jni.callStaticVoidMethod(kActivity, method, {std::to_string(i)}));
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(calls.load(), 800);
}

}  // namespace
}  // namespace eng
