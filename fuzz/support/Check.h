// What a fuzz target does when the code under test broke a promise: say which, and abort so
// libFuzzer keeps the input.
#pragma once

namespace fuzz {

[[noreturn]] void fail(const char* what);
inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

}  // namespace fuzz
