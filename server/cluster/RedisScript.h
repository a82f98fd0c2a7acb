// A Lua script that runs inside Redis as one atomic step: sent by its SHA1 (EVALSHA) and,
// when Redis does not know it yet (first use, or a Redis that restarted), once more whole
// (EVAL).
#pragma once

#include <string>
#include <vector>

#include "cluster/RedisConnection.h"

namespace server::cluster {

class RedisScript {
 public:
  explicit RedisScript(std::string source);

  void run(RedisConnection& redis, const std::vector<std::string>& keys,
           const std::vector<std::string>& args, RedisConnection::Callback done) const;

 private:
  std::string source_;
  std::string sha1_;
};

}  // namespace server::cluster
