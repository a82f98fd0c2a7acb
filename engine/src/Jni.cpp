/*
 * Keeps a process-wide table of callables under class and method name, which
 * callStaticVoidMethod() looks up and runs. A mutex guards the table.
 */
#include "eng/Jni.h"

#include "eng/Log.h"

namespace eng {

Jni& Jni::getInstance() {
  static Jni jni;
  return jni;
}

void Jni::registerStaticMethod(const std::string& className, const std::string& methodName,
                               StaticMethod method) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Registering an empty callable removes the entry, so the table holds only callable ones.
  if (method)
    methods_[{className, methodName}] = std::move(method);
  else
    methods_.erase({className, methodName});
}

void Jni::unregisterStaticMethod(const std::string& className, const std::string& methodName) {
  std::lock_guard<std::mutex> lock(mutex_);
  methods_.erase({className, methodName});
}

void Jni::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  methods_.clear();
}

bool Jni::hasStaticMethod(const std::string& className, const std::string& methodName) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return methods_.count({className, methodName}) != 0;
}

bool Jni::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                               const std::vector<JniString>& args) {
  StaticMethod method;
  bool classKnown = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keys sort by class, then method, and an empty method name sorts first, so this lands on the
    // class's first method if it has one. That decides which message is logged.
    auto it = methods_.lower_bound({className, std::string()});
    classKnown = it != methods_.end() && it->first.first == className;
    auto found = methods_.find({className, methodName});
    // Copied under the lock and called after it is released, so the method may use this table
    // itself without deadlocking.
    if (found != methods_.end()) method = found->second;
  }
  if (!method) {
    if (classKnown)
      log("jni: static method %s not found in class %s", methodName.c_str(), className.c_str());
    else
      log("jni: class %s not found (calling %s)", className.c_str(), methodName.c_str());
    return false;
  }
  method(args);
  return true;
}

}  // namespace eng
