/*
 * Checks a signed order and, once it is paid, reports the payment to the game server over HTTP.
 * readOrder yields a PayOrder only when the fields are present and the signature matches;
 * notification builds the signed reply; pay posts it from a worker thread and hands the outcome
 * back to the engine thread. There is one thread member, so pay and the destructor both join it
 * before going on.
 */
#include "DevPayPlatform.h"

#include <httplib.h>
#include <json/json.h>

#include <utility>

#include "eng/Director.h"
#include "eng/Log.h"

namespace host {
namespace {

// Applied to connecting and to reading separately, so a silent server can hold up a join for
// longer than this.
constexpr int kTimeoutSeconds = 5;

}  // namespace

DevPayPlatform::DevPayPlatform(std::string paymentKey, ServerAddress endpoint)
    : key_(std::move(paymentKey)), endpoint_(std::move(endpoint)) {}

DevPayPlatform::~DevPayPlatform() {
  // Destroying a std::thread that is still joinable ends the program, so a running post is waited
  // for.
  if (poster_.joinable()) poster_.join();
}

std::optional<PayOrder> DevPayPlatform::readOrder(const Json::Value& params,
                                                  std::string* why) const {
  auto text = [&](const char* name, std::string* out) {
    // Only strings pass: an amount sent as the JSON number 6.00 is refused just like a missing
    // one. params must be an object, or the lookup by name fails in jsoncpp.
    if (!params[name].isString() || params[name].asString().empty()) return false;
    *out = params[name].asString();
    return true;
  };
  PayOrder order;
  std::string signType;
  if (!text("callbackInfo", &order.callbackInfo) || !text("amount", &order.amount) ||
      !text("cpOrderId", &order.cpOrderId) || !text("accountId", &order.accountId) ||
      !text("sign", &order.sign) || !text("signType", &signType)) {
    *why = "the order lacks one of callbackInfo, amount, cpOrderId, accountId, signType, sign";
    return std::nullopt;
  }
  if (signType != "MD5") {
    *why = "sign type " + signType + " is not MD5";
    return std::nullopt;
  }
  // These four fields are what the signature is checked over; sign and signType stay out. A change
  // to this set must match what the signer covers.
  const wire::PayFields fields = {{"accountId", order.accountId},
                                  {"amount", order.amount},
                                  {"callbackInfo", order.callbackInfo},
                                  {"cpOrderId", order.cpOrderId}};
  if (!wire::payVerify(fields, key_, order.sign)) {
    *why = "the order's signature is not the game server's";
    return std::nullopt;
  }
  return order;
}

wire::PayFields DevPayPlatform::notification(const PayOrder& order) const {
  wire::PayFields fields = {{"accountId", order.accountId},
                            {"amount", order.amount},
                            {"callbackInfo", order.callbackInfo},
                            {"cpOrderId", order.cpOrderId},
                            // The platform's own id of the payment: one payment per order here.
                            {"orderId", "DEV-" + order.cpOrderId},
                            {"orderStatus", wire::kPayPaidStatus}};
  // Signed while the map has no sign entry yet, so the signature covers the six fields above. For
  // cpOrderId "A17" the signed orderId is "DEV-A17".
  fields["sign"] = wire::paySign(fields, key_);
  return fields;
}

void DevPayPlatform::pay(const PayOrder& order, std::function<void(bool taken)> done) {
  // Assigning over a joinable thread would end the program. The caller therefore blocks here until
  // an earlier post has finished.
  if (poster_.joinable()) poster_.join();
  const wire::PayFields fields = notification(order);
  const ServerAddress endpoint = endpoint_;
  // The thread works on copies and never touches this object.
  poster_ = std::thread([fields, endpoint, orderId = order.cpOrderId, done = std::move(done)] {
    httplib::Client http(endpoint.host, endpoint.port);
    http.set_connection_timeout(kTimeoutSeconds, 0);
    http.set_read_timeout(kTimeoutSeconds, 0);
    const httplib::Params params(fields.begin(), fields.end());
    httplib::Result result = http.Post(wire::kPayNotifyPath, params);
    // Both the status and the exact body count: a 200 with the body "success" is logged as
    // refused, with 200 as its code.
    const bool taken = result && result->status == 200 && result->body == "SUCCESS";
    if (taken) {
      eng::log("dev pay platform: order %s paid; the game server took the notification",
               orderId.c_str());
    } else if (result) {
      eng::log("dev pay platform: the game server refused the notification of order %s (%d)",
               orderId.c_str(), result->status);
    } else {
      eng::log("dev pay platform: the game server's payment endpoint %s:%u does not answer",
               endpoint.host.c_str(), unsigned(endpoint.port));
    }
    // The callback may run after this object is gone, since the destructor waits for the post and
    // not for the queued work; done must guard what it uses.
    eng::Director::getInstance()->runOnEngineThread([done, taken] { done(taken); });
  });
}

}  // namespace host
