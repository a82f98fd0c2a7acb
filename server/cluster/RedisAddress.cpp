/*
 * Reads the address of a Redis server from a URL and prints it back as host and port. Parsing
 * strips the scheme, refuses what does not belong, splits host from port with a branch of its own
 * for bracketed IPv6, and checks the port last.
 */
#include "cluster/RedisAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace server::cluster {
namespace {

constexpr std::string_view kScheme = "redis://";

bool isHostName(std::string_view host) {
  return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
    // The cast is needed because isalnum is undefined for a negative char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
  });
}

bool isIpv6Text(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
  });
}

}  // namespace

std::string RedisAddress::text() const {
  // Neither a host name nor an IPv4 address holds a colon, so one means IPv6: host ::1 prints as
  // [::1]:6379.
  const bool ipv6 = host.find(':') != std::string::npos;
  return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<RedisAddress> parseRedisAddress(std::string_view url, std::string& error) {
  const auto refuse = [&](const std::string& why) -> std::optional<RedisAddress> {
    error = "--cluster wants redis://HOST:PORT: " + why;
    return std::nullopt;
  };
  if (url.substr(0, kScheme.size()) != kScheme) return refuse("it must start with redis://");
  std::string_view rest = url.substr(kScheme.size());
  // Checked before the split, or "user:word@db" would be cut at its first colon and blamed on the
  // port.
  if (rest.find('@') != std::string_view::npos) {
    return refuse("a user or password does not belong in the address");
  }
  if (rest.find_first_of("/?#") != std::string_view::npos) {
    return refuse("nothing may follow the port");
  }
  RedisAddress address;
  std::string_view portText;
  // For "[::1]:7000" close is 4, the host becomes "::1" and ":7000" remains.
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos || !isIpv6Text(rest.substr(1, close - 1))) {
      return refuse("the IPv6 address is not closed by ]");
    }
    address.host = std::string(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    if (!rest.empty() && rest.front() != ':') return refuse("a port follows ] after a colon");
    if (!rest.empty()) portText = rest.substr(1);
    if (!rest.empty() && portText.empty()) return refuse("the port is empty");
  } else {
    // Without a colon the whole rest is the host. An IPv6 address without brackets fails: "::1"
    // leaves the host empty.
    const std::size_t colon = rest.find(':');
    address.host = std::string(rest.substr(0, colon));
    if (!isHostName(address.host)) return refuse("the host is missing or not a host name");
    if (colon != std::string_view::npos) {
      portText = rest.substr(colon + 1);
      if (portText.empty()) return refuse("the port is empty");
    }
  }
  // Empty now means that no port was given, and the default of the struct stays.
  if (!portText.empty()) {
    unsigned port = 0;
    const char* end = portText.data() + portText.size();
    const auto [ptr, ec] = std::from_chars(portText.data(), end, port);
    // The number is read into a type wider than the field, so 70000 is refused here instead of
    // wrapping to 4464.
    if (ec != std::errc() || ptr != end || port == 0 || port > 65535) {
      return refuse("the port must be a number from 1 to 65535");
    }
    address.port = static_cast<std::uint16_t>(port);
  }
  return address;
}

}  // namespace server::cluster
