// The app's Java side as native code sees it: static Java methods found by class and method
// name ("org/korvel/game/AppActivity", "initSDK"). The desktop host and tests register the
// methods that stand in for the Java ones; the game calls them. Any thread may register and
// call.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// A Java string argument: text, or null.
using JniString = std::optional<std::string>;

class Jni {
 public:
  using StaticMethod = std::function<void(const std::vector<JniString>& args)>;

  static Jni& getInstance();

  // Registers (or replaces) the static method of a class.
  void registerStaticMethod(const std::string& className, const std::string& methodName,
                            StaticMethod method);
  void unregisterStaticMethod(const std::string& className, const std::string& methodName);
  void clear();
  bool hasStaticMethod(const std::string& className, const std::string& methodName) const;

  // Calls a static void method. False, and a log line saying which class or method was not
  // found, when it is not registered. The method runs on the caller's thread, outside the
  // registry's lock (it may register or call methods itself).
  bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                            const std::vector<JniString>& args = {});

 private:
  Jni() = default;

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, StaticMethod> methods_;
};

}  // namespace eng
