#include "MessageNumbers.h"

#include "wire/MsgNumbers.h"

namespace fuzz {
namespace {

// Every number is below this (the protocol's numbers are five digits at most).
constexpr std::int32_t kNumberBound = 100000;

std::vector<std::int32_t> numbersWhere(bool (*belongs)(std::int32_t)) {
  std::vector<std::int32_t> numbers;
  for (std::int32_t n = 0; n < kNumberBound; ++n) {
    if (belongs(n)) numbers.push_back(n);
  }
  return numbers;
}

}  // namespace

const std::vector<std::int32_t>& incomingNumbers() {
  static const std::vector<std::int32_t> numbers = numbersWhere(wire::msg::isIncoming);
  return numbers;
}

const std::vector<std::int32_t>& outgoingNumbers() {
  static const std::vector<std::int32_t> numbers = numbersWhere(wire::msg::isOutgoing);
  return numbers;
}

}  // namespace fuzz
