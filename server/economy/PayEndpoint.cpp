#include "PayEndpoint.h"

#include <httplib.h>

#include <mutex>

#include "Log.h"

namespace server {
namespace {

// A notification is a few short fields.
constexpr std::size_t kMaxBody = 4096;
constexpr int kTimeoutSeconds = 5;

}  // namespace

PayEndpoint::PayEndpoint(const Payments& payments)
    : payments_(payments), http_(std::make_unique<httplib::Server>()) {}

PayEndpoint::~PayEndpoint() { stop(); }

bool PayEndpoint::listen(const std::string& address, std::uint16_t port) {
  http_->set_payload_max_length(kMaxBody);
  http_->set_read_timeout(kTimeoutSeconds, 0);
  http_->set_write_timeout(kTimeoutSeconds, 0);
  // One notification at a time: the store is used from one thread at a time (the server's
  // pool may run handlers on several).
  auto storeLock = std::make_shared<std::mutex>();
  http_->Post(wire::kPayNotifyPath, [this, storeLock](const httplib::Request& request,
                                                      httplib::Response& response) {
    PayNotification notification;
    for (const auto& [name, value] : request.params) {
      if (name == "sign") {
        notification.sign = value;
      } else if (!notification.fields.emplace(name, value).second) {
        // A field given twice is not a notification anyone signed.
        notification.fields.clear();
        break;
      }
    }
    NotifyResult result = NotifyResult::kRefused;
    if (!notification.fields.empty()) {
      std::lock_guard<std::mutex> lock(*storeLock);
      result = payments_.notify(*store_, notification);
    }
    // The platform repeats a notification until it reads SUCCESS.
    const bool taken = result == NotifyResult::kPaid || result == NotifyResult::kAlreadyPaid ||
                       result == NotifyResult::kNotPaid;
    response.status = taken ? 200 : (result == NotifyResult::kFailed ? 503 : 400);
    response.set_content(taken ? "SUCCESS" : "FAILURE", "text/plain");
  });
  const int bound = port == 0 ? http_->bind_to_any_port(address)
                              : (http_->bind_to_port(address, port) ? port : -1);
  if (bound <= 0) {
    logLine("cannot listen for payments on %s:%u", address.c_str(), unsigned(port));
    return false;
  }
  port_ = static_cast<std::uint16_t>(bound);
  return true;
}

void PayEndpoint::serve(Store& store) {
  store_ = &store;
  thread_ = std::thread([this] { http_->listen_after_bind(); });
}

void PayEndpoint::stop() {
  if (!thread_.joinable()) return;
  http_->stop();
  thread_.join();
}

}  // namespace server
