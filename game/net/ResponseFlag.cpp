/*
 * Keeps the response flag together with the distinct numbers of the answers that raised it.
 */
#include "net/ResponseFlag.h"

#include <algorithm>

namespace {

bool holds(const std::vector<std::int32_t>& numbers, std::int32_t number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

ResponseFlag& ResponseFlag::operator=(bool raised) {
  raised_ = raised;
  if (!raised) {
    raisedBy_.clear();
  } else if (!holds(raisedBy_, inHand_)) {
    raisedBy_.push_back(inHand_);
  }
  return *this;
}

bool ResponseFlag::raisedBy(const std::vector<std::int32_t>& numbers) const {
  return raised_ && std::any_of(raisedBy_.begin(), raisedBy_.end(),
                                [&](std::int32_t n) { return holds(numbers, n); });
}

void ResponseFlag::take(const std::vector<std::int32_t>& numbers) {
  // After raises by 15002 and 15004, taking 15002 leaves 15004 and the flag stays up; taking 15004
  // too empties the list and lowers it.
  std::erase_if(raisedBy_, [&](std::int32_t n) { return holds(numbers, n); });
  raised_ = !raisedBy_.empty();
}
