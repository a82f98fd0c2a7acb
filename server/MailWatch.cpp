/*
 * Polls the store on a timer for mail newer than the highest id seen and signals its online
 * owners. The next wait is set only after a poll ends, so polls never overlap, and a failed one
 * leaves the mark for the next to retry.
 */
#include "MailWatch.h"

#include <optional>
#include <vector>

#include "Log.h"
#include "Reply.h"
#include "ServerContext.h"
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
    // The weak pointer is tested first because a cancelled wait can still run its handler after
    // this object is gone, when reading stopped_ would be invalid.
    if (!alive.lock() || error || stopped_) return;
    poll();
    schedule();
  });
}

void MailWatch::poll() {
  std::optional<std::vector<MailArrival>> arrived = context_.store.mailsAfter(seen_);
  if (!arrived) {
    logLine("new mail cannot be looked for");
    return;
  }
  for (const MailArrival& mail : *arrived) {
    seen_ = std::max(seen_, mail.mailId);
    // The welcome mail's owner was told with his player data.
    if (mail.welcome) continue;
    if (Session* session = context_.directory.find(mail.playerId)) {
      reply(*session, wire::msg::in::MailDotOnMenu{});
    }
  }
}

}  // namespace server
