// The server's packet handling for a connection that has not logged in: only the token login
// and the resume may do anything.
#include <cstddef>
#include <cstdint>

#include "SessionHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::runGuestSession({data, size});
  return 0;
}
