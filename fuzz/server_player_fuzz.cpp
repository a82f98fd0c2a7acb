// The server's packet handling for a logged-in player: every request the server serves, from
// a client that may send anything.
#include <cstddef>
#include <cstdint>

#include "SessionHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::runPlayerSession({data, size});
  return 0;
}
