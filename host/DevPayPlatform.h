// The payment platform as the desktop host plays it. The game hands the SDK's pay screen an
// order its server signed; the platform checks that signature, and when the player pays it
// tells the game server the way a platform calls a game's server: an HTTP POST of the
// payment's fields, signed with the payment key, to the server's payment endpoint. Then the
// pay screen closes, paid or not, and the game asks its server whether the order was paid.
// The payment key is never logged.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/Settings.h"
#include "wire/PaySign.h"

namespace Json {
class Value;
}

namespace host {

struct PayOrder {
  std::string callbackInfo;
  std::string amount;  // yuan, "6.00"
  std::string cpOrderId;
  std::string accountId;
  std::string sign;
};

class DevPayPlatform {
 public:
  DevPayPlatform(std::string paymentKey, ServerAddress endpoint);
  ~DevPayPlatform();
  DevPayPlatform(const DevPayPlatform&) = delete;
  DevPayPlatform& operator=(const DevPayPlatform&) = delete;

  // The order of the pay screen's parameters: the five strings present, signType "MD5" and
  // the game server's signature over the order right. Nothing otherwise, with the reason.
  std::optional<PayOrder> readOrder(const Json::Value& params, std::string* why) const;
  // The notification of a paid order, signed.
  wire::PayFields notification(const PayOrder& order) const;
  // Pays the order: posts the notification on a thread of its own and then hands done
  // (whether the game server took it) to the engine thread.
  void pay(const PayOrder& order, std::function<void(bool taken)> done);

 private:
  std::string key_;
  ServerAddress endpoint_;
  std::thread poster_;
};

}  // namespace host
