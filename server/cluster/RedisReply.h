// One answer of Redis as a value (copied out of hiredis's reply), or the news that Redis
// could not be asked (Unavailable: not connected, or the connection went away before the
// answer came).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server::cluster {

struct RedisReply {
  enum class Type { Unavailable, Nil, Integer, String, Status, Error, Array };

  Type type = Type::Unavailable;
  std::int64_t integer = 0;
  // The text of a String, Status or Error.
  std::string text;
  std::vector<RedisReply> elements;

  bool unavailable() const { return type == Type::Unavailable; }
  bool error() const { return type == Type::Error; }
};

}  // namespace server::cluster
