// The parameters of one platform SDK call: a JSON object whose members are integers, booleans
// or strings. The SDK's Java side receives its styled text.
#pragma once

#include <memory>
#include <string>

namespace Json {
class Value;
}

namespace UCGameSDK {

class SDKParams {
 public:
  SDKParams();
  ~SDKParams();
  SDKParams(const SDKParams& other);
  SDKParams& operator=(const SDKParams& other);

  // Stores (or replaces) a member: an int as a JSON number, a bool as a JSON boolean, text as
  // a JSON string. A null key or text is refused with a log line and stores nothing.
  void put(const char* key, int value);
  void put(const char* key, bool value);
  void put(const char* key, const char* value);
  void put(const char* key, const std::string& value);

  // The styled JSON text ("{}" when empty).
  std::string to_string() const;

 private:
  std::unique_ptr<Json::Value> root_;
};

}  // namespace UCGameSDK
