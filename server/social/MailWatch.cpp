/*
 * Looks on a timer for mail with an id above the highest one seen, and sends its owners the dot.
 * Each timer run calls poll and then schedules the next; poll hands the query to the pool and
 * tellOwners finishes the look. start sets the mark in seen_ before the first wait.
 */
#include "MailWatch.h"

#include <memory>
#include <optional>
#include <vector>

#include "Log.h"
#include "PlayerOutlet.h"
#include "ServerContext.h"
#include "StorePool.h"
#include "wire/messages/Account.h"

namespace server {

MailWatch::MailWatch(asio::io_context& io, ServerContext& context,
                     std::chrono::milliseconds interval)
    : context_(context), timer_(io), interval_(interval) {}

MailWatch::~MailWatch() { stop(); }

void MailWatch::start() {
  if (std::optional<std::int64_t> last = context_.store.lastMailId()) seen_ = *last;
  stopped_ = false;
  schedule();
}

void MailWatch::stop() {
  stopped_ = true;
  timer_.cancel();
}

void MailWatch::schedule() {
  timer_.expires_after(interval_);
  timer_.async_wait([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& error) {
    // alive is tested first: once the object is gone, no member may be read.
    if (!alive.lock() || error || stopped_) return;
    poll();
    schedule();
  });
}

void MailWatch::poll() {
  if (looking_) return;
  looking_ = true;
  auto arrived = std::make_shared<std::optional<std::vector<MailArrival>>>();
  // The mark is copied, so the worker never reads seen_ itself.
  auto look = [arrived, after = seen_](Store& store) { *arrived = store.mailsAfter(after); };
  auto tell = [this, alive = std::weak_ptr<char>(alive_), arrived] {
    if (alive.lock()) tellOwners(*arrived);
  };
  if (context_.pool == nullptr) {
    look(context_.store);
    tell();
    return;
  }
  context_.pool->submit(kWatchKey, std::move(look), std::move(tell));
}

void MailWatch::tellOwners(const std::optional<std::vector<MailArrival>>& arrived) {
  // Cleared before the error return, or one failed query would block later looks.
  looking_ = false;
  if (!arrived) {
    logLine("new mail cannot be looked for");
    return;
  }
  wire::Writer dot = wire::msg::encodeAnswer(wire::msg::in::MailDotOnMenu{});
  const std::span<const std::uint8_t> bytes = dot.finish();
  for (const MailArrival& mail : *arrived) {
    // Raised for welcome mail too, or it would be fetched again.
    seen_ = std::max(seen_, mail.mailId);
    // The welcome mail's owner was told with his player data.
    if (mail.welcome) continue;
    deliverToPlayer(context_, nullptr, mail.playerId, bytes);
  }
}

}  // namespace server
