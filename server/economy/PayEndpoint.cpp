/*
 * Takes payment notifications over HTTP on a thread of its own. listen binds the port, serve sets
 * the store, starts accepting and runs the thread, and stop ends it. Each admitted connection
 * becomes an Exchange, which reads one request, passes its fields to payments_.notify, writes the
 * answer and closes. Pending handlers hold shared pointers to the Exchange, so it lives until the
 * last of them is gone, and its destructor gives its place back. The counters have no lock:
 * connection handlers touch them on the io thread only, so other threads must stay away from them
 * while it runs.
 */
#include "PayEndpoint.h"

#include <array>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <memory>
#include <optional>

#include "HttpRequest.h"
#include "Log.h"

namespace server {
namespace {

// A notification is a few short fields; its head a few short lines.
constexpr std::size_t kMaxBody = 4096;
constexpr std::size_t kMaxHead = 8192;

const char* reasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Service Unavailable";
  }
}

// The notification the fields make: none when a field is given twice, which nobody signed.
std::optional<PayNotification> notificationOf(const FormFields& fields) {
  PayNotification notification;
  for (const auto& [name, value] : fields) {
    // The signature is kept apart from the fields it comes with, so a form holding only a sign has
    // no fields and makes no notification.
    if (name == "sign") {
      notification.sign = value;
    } else if (!notification.fields.emplace(name, value).second) {
      return std::nullopt;
    }
  }
  if (notification.fields.empty()) return std::nullopt;
  return notification;
}

}  // namespace

// One connection: its request read within the request's time, answered, then closed.
class PayEndpoint::Exchange : public std::enable_shared_from_this<Exchange> {
 public:
  Exchange(PayEndpoint& endpoint, asio::ip::tcp::socket socket, std::string peer)
      : endpoint_(endpoint),
        socket_(std::move(socket)),
        timer_(endpoint.io_),
        peer_(std::move(peer)) {}
  // Pairs with the counting in admit. Handlers still pending after stop are destroyed with the io
  // context, so the endpoint's counters must still exist at that point.
  ~Exchange() { endpoint_.finished(peer_); }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Separate from the constructor because shared_from_this needs a shared_ptr that already owns
  // the object.
  void start() {
    // Set once and not renewed by reads, so it limits the whole exchange, including a slow write
    // of the answer. Cancelling it calls the handler with an error, which is ignored.
    timer_.expires_after(endpoint_.limits_.requestTime);
    timer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
      if (!error) self->close();
    });
    read();
  }

 private:
  void read() {
    socket_.async_read_some(
        asio::buffer(chunk_),
        [self = shared_from_this()](const asio::error_code& error, std::size_t got) {
          self->onRead(error, got);
        });
  }
  void onRead(const asio::error_code& error, std::size_t got) {
    // closed_ is tested as well, because a read may have completed and been queued just before the
    // timer closed the socket.
    if (error || closed_) {
      close();
      return;
    }
    received_.append(chunk_.data(), got);
    // The head is parsed and checked once; later reads only add to the body.
    if (!head_) {
      const std::size_t end = httpHeadEnd(received_);
      if (end == 0) {
        // Tested only while the head has no end yet. A read adds at most 2048 bytes to at most
        // 8192, so no more than 10,240 are held here.
        if (received_.size() > kMaxHead) return respond(431, "FAILURE");
        return read();
      }
      head_ = parseHttpHead(std::string_view(received_).substr(0, end));
      headEnd_ = end;
      if (!head_) return respond(400, "FAILURE");
      // Drops the query: "/a?b=1" is compared as "/a". Without a '?' find gives npos and the whole
      // target is kept.
      const std::string path = head_->target.substr(0, head_->target.find('?'));
      if (path != wire::kPayNotifyPath) return respond(404, "FAILURE");
      if (head_->method != "POST") return respond(405, "FAILURE");
      // The body's end is found by its length alone, so the code below relies on contentLength
      // being set.
      if (head_->chunked || !head_->contentLength) return respond(411, "FAILURE");
      if (*head_->contentLength > kMaxBody) return respond(413, "FAILURE");
    }
    // With a head of 300 bytes and a length of 200 it reads on until 500 have arrived. Bytes
    // beyond that are ignored.
    if (received_.size() - headEnd_ < *head_->contentLength) return read();
    handle(std::string_view(received_).substr(headEnd_, *head_->contentLength));
  }
  void handle(std::string_view body) {
    std::optional<FormFields> fields = parseFormFields(body);
    std::optional<PayNotification> notification = fields ? notificationOf(*fields) : std::nullopt;
    // A body that does not parse or makes no notification counts as refused, without asking
    // payments_.
    const NotifyResult result = notification
                                    ? endpoint_.payments_.notify(*endpoint_.store_, *notification)
                                    : NotifyResult::kRefused;
    // The platform repeats a notification until it reads SUCCESS.
    const bool taken = result == NotifyResult::kPaid || result == NotifyResult::kAlreadyPaid ||
                       result == NotifyResult::kNotPaid;
    // A failure gives 503 and a refusal 400, both with FAILURE, so neither ends the repeats.
    respond(taken ? 200 : (result == NotifyResult::kFailed ? 503 : 400),
            taken ? "SUCCESS" : "FAILURE");
  }
  void respond(int status, const char* text) {
    const std::string body(text);
    // Kept in a member because async_write needs the buffer to live until its handler runs.
    answer_ = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
              "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n" + body;
    asio::async_write(socket_, asio::buffer(answer_),
                      [self = shared_from_this()](const asio::error_code&, std::size_t) {
                        asio::error_code ignored;
                        self->socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
                        self->close();
                      });
  }
  void close() {
    // The timer, a failed read and the finished write can each get here, so only the first call
    // acts. Closing the socket also aborts a pending read or write, whose handler then lets go of
    // the object.
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    timer_.cancel();
    socket_.close(ignored);
  }

  PayEndpoint& endpoint_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  std::string peer_;
  std::array<char, 2048> chunk_{};
  std::string received_;
  std::optional<HttpHead> head_;
  std::size_t headEnd_ = 0;
  std::string answer_;
  bool closed_ = false;
};

PayEndpoint::PayEndpoint(const Payments& payments, PayLimits limits)
    : payments_(payments), limits_(limits) {}

PayEndpoint::~PayEndpoint() { stop(); }

bool PayEndpoint::listen(const std::string& address, std::uint16_t port) {
  asio::error_code error;
  const asio::ip::address ip = asio::ip::make_address(address, error);
  const asio::ip::tcp::endpoint endpoint(ip, port);
  // Each step runs only if the ones before it succeeded, so the error logged below is the first
  // one.
  if (!error) acceptor_.open(endpoint.protocol(), error);
  if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    logLine("cannot listen for payments on %s:%u: %s", address.c_str(), unsigned(port),
            error.message().c_str());
    acceptor_.close(error);
    return false;
  }
  // Asks the socket for its port, because binding to port 0 lets the system choose one.
  port_ = acceptor_.local_endpoint(error).port();
  return true;
}

void PayEndpoint::serve(Store& store) {
  // Set before the first accept and before the thread starts, since handlers dereference it. The
  // pending accept also gives run() work, without which it would return at once.
  store_ = &store;
  accept();
  thread_ = std::thread([this] { io_.run(); });
}

void PayEndpoint::stop() {
  // Makes a second stop, or one without serve, do nothing. It must not be called on the io thread,
  // which cannot join itself.
  if (!thread_.joinable()) return;
  io_.stop();
  thread_.join();
}

void PayEndpoint::accept() {
  acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
    // An aborted accept ends the chain; after any other error accepting goes on.
    if (error == asio::error::operation_aborted) return;
    if (!error) admit(std::move(socket));
    accept();
  });
}

void PayEndpoint::admit(asio::ip::tcp::socket socket) {
  asio::error_code error;
  // Fails when the peer has already gone; nothing has been counted yet, so returning is enough.
  const asio::ip::tcp::endpoint from = socket.remote_endpoint(error);
  if (error) return;
  std::string peer = from.address().to_string();
  // The lookup creates an entry of 0 for a new address. If the total cap then refuses the
  // connection, that entry is erased so the map holds only addresses with open connections.
  std::size_t& fromPeer = perPeer_[peer];
  if (fromPeer >= limits_.perPeer || open_ >= limits_.open) {
    if (fromPeer == 0) perPeer_.erase(peer);
    countRefused();
    return;  // the socket closes as it goes
  }
  // Counted before the Exchange exists, because its destructor will take both counts down again.
  ++fromPeer;
  ++open_;
  std::make_shared<Exchange>(*this, std::move(socket), std::move(peer))->start();
}

void PayEndpoint::finished(const std::string& peer) {
  --open_;
  auto found = perPeer_.find(peer);
  if (found != perPeer_.end() && --found->second == 0) perPeer_.erase(found);
}

void PayEndpoint::countRefused() {
  ++refused_;
  const auto now = std::chrono::steady_clock::now();
  // At most one log line a second. Refusals in between are added up and reported with the next
  // refusal after that second.
  if (now - refusedLogged_ < std::chrono::seconds(1)) return;
  logLine("payments: closed %zu connections over the caps (%zu from one address, %zu in all)",
          refused_, limits_.perPeer, limits_.open);
  refused_ = 0;
  refusedLogged_ = now;
}

}  // namespace server
