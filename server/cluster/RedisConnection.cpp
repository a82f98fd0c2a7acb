/*
 * Keeps one asynchronous hiredis connection running on an asio loop: resolve, connect, PING, then
 * commands and subscriptions, and after a failure a retry. state_ leaves Idle for Connecting, then
 * becomes Up, or Waiting until the retry. The callback of a command waits in pending_ under a
 * number until its reply comes or the connection is lost, which answers it with an empty reply.
 * context_ is the hiredis context in use; connect and disconnect callbacks of another one are
 * ignored. The asio callbacks hold alive_ weakly to notice destruction.
 */
#include "cluster/RedisConnection.h"

#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <asio/post.hpp>
#include <cstdint>

#include "Log.h"
#include "cluster/RedisEvents.h"

namespace server::cluster {
namespace {

constexpr std::chrono::milliseconds kFirstRetry{100};
constexpr std::chrono::milliseconds kLastRetry{2000};
constexpr std::chrono::milliseconds kDeadlineCheck{100};

// hiredis frees its reply after the callback, so everything is copied, arrays by recursion. A null
// reply gives a default RedisReply, the same value that stands for unavailable elsewhere.
RedisReply copyReply(const redisReply* reply) {
  RedisReply out;
  if (!reply) return out;
  switch (reply->type) {
    case REDIS_REPLY_NIL:
      out.type = RedisReply::Type::Nil;
      break;
    case REDIS_REPLY_INTEGER:
      out.type = RedisReply::Type::Integer;
      out.integer = reply->integer;
      break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
    case REDIS_REPLY_ERROR:
      out.type = reply->type == REDIS_REPLY_STRING   ? RedisReply::Type::String
                 : reply->type == REDIS_REPLY_STATUS ? RedisReply::Type::Status
                                                     : RedisReply::Type::Error;
      // Copied by length, since a Redis string may contain zero bytes.
      out.text.assign(reply->str, reply->len);
      break;
    case REDIS_REPLY_ARRAY:
      out.type = RedisReply::Type::Array;
      out.elements.reserve(reply->elements);
      for (std::size_t i = 0; i < reply->elements; ++i) {
        out.elements.push_back(copyReply(reply->element[i]));
      }
      break;
    default:
      out.type = RedisReply::Type::Error;
      out.text = "reply of an unknown type";
  }
  return out;
}

RedisConnection* owner(const redisAsyncContext* context) {
  return static_cast<RedisConnection*>(context->data);
}

}  // namespace

RedisConnection::RedisConnection(asio::io_context& io, RedisAddress address, std::string name,
                                 std::chrono::milliseconds commandTimeout)
    : io_(io),
      address_(std::move(address)),
      name_(std::move(name)),
      commandTimeout_(commandTimeout),
      retryDelay_(kFirstRetry),
      resolver_(io),
      retryTimer_(io),
      deadlineTimer_(io),
      alive_(std::make_shared<bool>(true)) {}

// redisAsyncFree runs the callbacks still outstanding. closing_ makes onReply discard its null
// replies, and context_ is cleared first so that onDisconnect takes the context for a foreign one
// and schedules no retry.
RedisConnection::~RedisConnection() {
  closing_ = true;
  resolver_.cancel();
  retryTimer_.cancel();
  deadlineTimer_.cancel();
  if (redisAsyncContext* context = context_) {
    context_ = nullptr;
    // What is queued still goes out (a stopping instance's last words), without waiting.
    int written = 0;
    if (state_ == State::Up) redisBufferWrite(&context->c, &written);
    redisAsyncFree(context);
  }
}

void RedisConnection::start() {
  if (state_ != State::Idle) return;
  connect();
  // Arms itself again after each check, so it is started once here and not in connect(), which
  // runs anew for every retry.
  checkDeadlines();
}

void RedisConnection::connect() {
  state_ = State::Connecting;
  // hiredis would look a host name up on this thread; asio looks it up on one of its own.
  const std::weak_ptr<bool> alive = alive_;
  resolver_.async_resolve(
      address_.host, std::to_string(address_.port),
      [this, alive](const asio::error_code& error,
                    const asio::ip::tcp::resolver::results_type& found) {
        // The weak pointer is tested first because closing_ may be read only while the object
        // exists.
        if (alive.expired() || closing_ || error == asio::error::operation_aborted) return;
        if (error || found.empty()) return lost(error ? error.message().c_str() : "no address");
        // An IPv4 address first, as Redis binds 127.0.0.1 by default where "localhost" may
        // name ::1 first.
        asio::ip::address chosen = found.begin()->endpoint().address();
        for (const auto& entry : found) {
          if (entry.endpoint().address().is_v4()) {
            chosen = entry.endpoint().address();
            break;
          }
        }
        connectTo(chosen.to_string());
      });
}

void RedisConnection::connectTo(const std::string& ip) {
  redisAsyncContext* context = redisAsyncConnect(ip.c_str(), address_.port);
  // hiredis can return a context that already carries an error. The reason is copied out before
  // the context holding it is freed.
  if (!context || context->err) {
    const std::string reason = context ? context->errstr : "out of memory";
    if (context) redisAsyncFree(context);
    lost(reason.c_str());
    return;
  }
  context_ = context;
  context->data = this;
  // Covers the PING as well, since state_ stays Connecting until onHello has its answer.
  connectDeadline_ = std::chrono::steady_clock::now() + commandTimeout_;
  // Must precede the connect callback, whose setter asks for write events through these hooks.
  attachRedisEvents(context, io_);
  redisAsyncSetDisconnectCallback(context, onDisconnect);
  // Set last: hiredis then waits for the socket to become writable, which is the connect.
  redisAsyncSetConnectCallback(context, onConnect);
}

void RedisConnection::onConnect(const redisAsyncContext* context, int status) {
  RedisConnection* self = owner(context);
  if (self->context_ != context) return;
  if (status != REDIS_OK) {
    // hiredis frees the context when this returns.
    self->context_ = nullptr;
    self->lost(context->errstr);
    return;
  }
  // A socket that connects is not yet a Redis that answers (a hung one still accepts).
  redisEnableKeepAlive(&self->context_->c);
  // Sent past command(), which refuses everything until the state is Up.
  redisAsyncCommand(self->context_, onHello, nullptr, "PING");
}

void RedisConnection::onHello(redisAsyncContext* context, void* reply, void*) {
  RedisConnection* self = owner(context);
  // A null reply means the context is being freed; drop() or onDisconnect deals with the loss.
  if (self->closing_ || self->context_ != context || !reply) return;
  // Redis answers PING with an error while it loads its data or wants a password, for instance;
  // such a connection is dropped and tried again later.
  if (static_cast<redisReply*>(reply)->type == REDIS_REPLY_ERROR) {
    const std::string reason(static_cast<redisReply*>(reply)->str);
    return self->drop(reason.c_str());
  }
  self->connectDone();
}

void RedisConnection::connectDone() {
  // Up comes before the handlers so that their commands are accepted. The retry delay is reset
  // only here, after a real answer, so a server that accepts but stays silent still meets growing
  // delays.
  state_ = State::Up;
  retryDelay_ = kFirstRetry;
  if (outageLogged_) logLine("%s: Redis at %s is back", name_.c_str(), address_.text().c_str());
  outageLogged_ = false;
  // Redis forgets subscriptions with the connection, so each is sent again.
  for (const auto& [channel, handler] : subscriptions_) sendSubscription(channel);
  const std::weak_ptr<bool> alive = alive_;
  for (const auto& handler : connected_) {
    handler();
    // A handler may have destroyed this object or lost the connection; the remaining handlers then
    // wait for the next one.
    if (alive.expired() || state_ != State::Up) return;
  }
}

void RedisConnection::onDisconnect(const redisAsyncContext* context, int) {
  RedisConnection* self = owner(context);
  // A context this connection let go of itself (a drop or the destructor) is no news.
  if (self->context_ != context) return;
  self->context_ = nullptr;
  // The error text is empty when the connection ended without an error.
  self->lost(context->errstr[0] ? context->errstr : "connection closed");
}

void RedisConnection::lost(const char* reason) {
  state_ = State::Waiting;
  // Answers still owed will not come: each caller hears so now.
  std::map<std::uint64_t, Pending> owed;
  // The map is emptied, and the state already Waiting, before a callback runs. A callback that
  // issues a new command is refused and cannot change the map being walked.
  owed.swap(pending_);
  // One line per outage: failed retries stay quiet until connectDone() clears the flag.
  if (!outageLogged_) {
    logLine("%s: Redis at %s unavailable (%s); the cluster waits until it is back", name_.c_str(),
            address_.text().c_str(), reason);
    outageLogged_ = true;
  }
  retryLater();
  const RedisReply unavailable;
  for (auto& [id, pending] : owed) {
    if (pending.done) pending.done(unavailable);
  }
}

// Clearing context_ first keeps onDisconnect from reporting the same loss again. redisAsyncFree
// gives owed commands null replies, at once or, inside a hiredis callback, after it returns;
// lost() answers what is left. As each answer removes its entry from pending_, no caller hears
// twice.
void RedisConnection::drop(const char* reason) {
  redisAsyncContext* context = context_;
  context_ = nullptr;
  state_ = State::Waiting;
  if (context) redisAsyncFree(context);
  lost(reason);
}

void RedisConnection::retryLater() {
  retryTimer_.expires_after(retryDelay_);
  // Waits of 100, 200, 400, 800 and 1600 ms, then 2000 ms each time.
  retryDelay_ = std::min(retryDelay_ * 2, kLastRetry);
  const std::weak_ptr<bool> alive = alive_;
  retryTimer_.async_wait([this, alive](const asio::error_code& error) {
    if (error || alive.expired() || closing_) return;
    connect();
  });
}

void RedisConnection::checkDeadlines() {
  const auto now = std::chrono::steady_clock::now();
  // Numbers rise and the timeout is the same for all commands, so the first entry is the oldest
  // and the only one to check. One late answer drops the whole connection, and every other owed
  // command fails with it.
  if (state_ == State::Connecting && context_ && now > connectDeadline_) {
    drop("connect timed out");
  } else if (state_ == State::Up && !pending_.empty() && now > pending_.begin()->second.deadline) {
    drop("no answer in time");
  }
  deadlineTimer_.expires_after(kDeadlineCheck);
  const std::weak_ptr<bool> alive = alive_;
  deadlineTimer_.async_wait([this, alive](const asio::error_code& error) {
    if (error || alive.expired() || closing_) return;
    checkDeadlines();
  });
}

void RedisConnection::command(std::vector<std::string> args, Callback done) {
  // A refused command is not kept for later. Its callback is posted, so done does not run before
  // command() has returned.
  const auto refuse = [&] {
    if (done) asio::post(io_, [done = std::move(done)] { done(RedisReply{}); });
  };
  if (state_ != State::Up || !context_ || args.empty()) return refuse();
  // hiredis copies the words into its output buffer during the call, so pointers into args are
  // enough. The lengths let an argument hold zero bytes, as encoded cluster messages do.
  std::vector<const char*> words;
  std::vector<std::size_t> lengths;
  words.reserve(args.size());
  lengths.reserve(args.size());
  for (const std::string& arg : args) {
    words.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  const std::uint64_t id = nextId_++;
  // The number travels as the private pointer; a reply that comes after its entry is gone finds
  // nothing in pending_ instead of a dangling pointer.
  if (redisAsyncCommandArgv(
          context_, onReply, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)),
          static_cast<int>(words.size()), words.data(), lengths.data()) != REDIS_OK) {
    return refuse();
  }
  pending_.emplace(id,
                   Pending{std::move(done), std::chrono::steady_clock::now() + commandTimeout_});
}

void RedisConnection::onReply(redisAsyncContext* context, void* reply, void* privdata) {
  RedisConnection* self = owner(context);
  if (self->closing_) return;
  self->answer(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(privdata)),
               copyReply(static_cast<redisReply*>(reply)));
}

void RedisConnection::answer(std::uint64_t id, const RedisReply& reply) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  // Moved out and erased before the call, because done may issue commands that change pending_.
  Callback done = std::move(it->second.done);
  pending_.erase(it);
  if (done) done(reply);
}

// One handler per channel: a second subscription to the same one replaces the first.
void RedisConnection::subscribe(const std::string& channel, MessageHandler handler) {
  subscriptions_[channel] = std::move(handler);
  if (state_ == State::Up) sendSubscription(channel);
}

void RedisConnection::sendSubscription(const std::string& channel) {
  // Has no entry in pending_, so no deadline applies. hiredis keeps onMessage for the channel and
  // calls it for each message.
  redisAsyncCommand(context_, onMessage, nullptr, "SUBSCRIBE %b", channel.data(), channel.size());
}

void RedisConnection::onMessage(redisAsyncContext* context, void* reply, void*) {
  RedisConnection* self = owner(context);
  if (self->closing_ || !reply) return;
  self->message(static_cast<redisReply*>(reply));
}

void RedisConnection::message(redisReply* reply) {
  // ["message", channel, payload]; the "subscribe" confirmations carry nothing for us.
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3) return;
  // Confirmations also have three elements, but their first word differs and their last is a
  // count.
  const redisReply* kind = reply->element[0];
  const redisReply* channel = reply->element[1];
  const redisReply* payload = reply->element[2];
  if (kind->type != REDIS_REPLY_STRING || std::string_view(kind->str, kind->len) != "message" ||
      channel->type != REDIS_REPLY_STRING || payload->type != REDIS_REPLY_STRING) {
    return;
  }
  const auto it = subscriptions_.find(std::string(channel->str, channel->len));
  // The view points into the hiredis reply and is valid only until the handler returns.
  if (it != subscriptions_.end()) it->second(std::string_view(payload->str, payload->len));
}

}  // namespace server::cluster
