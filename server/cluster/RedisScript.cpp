/*
 * Builds the word lists for EVALSHA and EVAL and sends them through a RedisConnection. The
 * constructor hashes the source once, and run picks the form to send by the answer that comes
 * back.
 */
#include "cluster/RedisScript.h"

#include <openssl/sha.h>

#include <cstdio>

namespace server::cluster {
namespace {

std::vector<std::string> evalWords(const char* verb, const std::string& script,
                                   const std::vector<std::string>& keys,
                                   const std::vector<std::string>& args) {
  // Redis tells keys from arguments by the count: two keys and one argument become verb, script,
  // "2", key, key, argument.
  std::vector<std::string> words{verb, script, std::to_string(keys.size())};
  words.insert(words.end(), keys.begin(), keys.end());
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

}  // namespace

RedisScript::RedisScript(std::string source) : source_(std::move(source)) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(source_.data()), source_.size(), digest);
  char hex[2 * SHA_DIGEST_LENGTH + 1];
  // Writes two digits and a terminator that the next round overwrites; the last one lands in the
  // extra byte.
  for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  sha1_ = hex;
}

void RedisScript::run(RedisConnection& redis, const std::vector<std::string>& keys,
                      const std::vector<std::string>& args, RedisConnection::Callback done) const {
  // The callback keeps this and redis by reference, so both must outlive the answer.
  redis.command(evalWords("EVALSHA", sha1_, keys, args),
                [this, &redis, keys, args, done = std::move(done)](const RedisReply& reply) {
                  // NOSCRIPT means nothing ran, so sending again cannot apply the script twice.
                  if (reply.error() && reply.text.rfind("NOSCRIPT", 0) == 0) {
                    redis.command(evalWords("EVAL", source_, keys, args), done);
                  } else if (done) {
                    done(reply);
                  }
                });
}

}  // namespace server::cluster
