#include "eng/ActionCallFunc.h"

#include <utility>

#include "eng/Log.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> fn) {
  return createAutoreleased<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
  if (!fn) {
    log("CallFunc: refused an empty function");
    return false;
  }
  fn_ = std::move(fn);
  return true;
}

// fn_ may remove the node or stop this very action; this object outlives the call because
// whoever steps it holds a reference.
void CallFunc::fire() { fn_(); }

CallFunc* CallFunc::clone() const { return create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  return createAutoreleased<CallFuncN>(std::move(fn));
}

bool CallFuncN::init(std::function<void(Node*)> fn) {
  if (!fn) {
    log("CallFuncN: refused an empty function");
    return false;
  }
  fn_ = std::move(fn);
  return true;
}

void CallFuncN::fire() { fn_(target_); }

CallFuncN* CallFuncN::clone() const { return create(fn_); }

}  // namespace eng
