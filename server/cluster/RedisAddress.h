// Where the cluster's Redis listens: "redis://HOST:PORT" (HOST a name, an IPv4 address or an
// IPv6 address in brackets; PORT 6379 when left out).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::cluster {

struct RedisAddress {
  std::string host;
  std::uint16_t port = 6379;

  // "HOST:PORT", for log lines.
  std::string text() const;
};

// Nothing, with the reason in error, for anything but redis://HOST[:PORT] (a password or a
// database number in the address is refused rather than ignored).
std::optional<RedisAddress> parseRedisAddress(std::string_view url, std::string& error);

}  // namespace server::cluster
