// The message numbers of each direction as lists, so an input byte can pick one of them.
#pragma once

#include <cstdint>
#include <vector>

namespace fuzz {

// Ascending; wire's tables decide what belongs.
const std::vector<std::int32_t>& incomingNumbers();
const std::vector<std::int32_t>& outgoingNumbers();

}  // namespace fuzz
