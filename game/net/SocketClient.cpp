/*
 * Moves packets between the engine thread and one worker thread per connection. connectServer
 * builds a Connection and starts its worker, which connects, empties the waiting queue and then
 * receives into inbox_, while writePacket queues, sends or refuses according to that Connection's
 * flags. Worker events return through postForCurrent, which ignores a connection that has since
 * been replaced or closed. The mutex covers the waiting queue and the replacing or closing of
 * sockets; it is released before blocking sends, connects and joins. Reconnect queues the session
 * resume before resendUnsent adds the kept packet, so the order of those calls decides what the
 * server reads first.
 */
#include "net/SocketClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "net/CEncodeDecode.h"
#include "wire/messages/Account.h"
#include "wire/messages/Social.h"

namespace {

SocketClient* gInstance = nullptr;

// Connecting retries start quickly and slow down to this pace while the server is away.
constexpr auto kFirstRetry = std::chrono::milliseconds(200);
constexpr auto kSlowestRetry = std::chrono::seconds(2);
// One connection attempt gives up after this long (an address that drops packets).
constexpr int kConnectTimeoutMs = 3000;

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a write to a closed peer into an error instead of a SIGPIPE that would end the process. On
// false, part of the packet may already be out.
bool sendAll(int fd, const unsigned char* bytes, std::size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// A connect that gives up after a while; false when it did not connect.
bool connectWithTimeout(int fd, const sockaddr_in& addr) {
  // Non-blocking mode makes connect return at once with EINPROGRESS, so poll can bound the wait.
  // The old flags are put back at the end because sendAll treats EAGAIN as a failure and relies on
  // a blocking socket.
  int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  bool ok = r == 0;
  if (!ok && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kConnectTimeoutMs) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      // A socket also polls as ready when its connect was refused; only SO_ERROR being 0 tells
      // success.
      ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
  }
  ::fcntl(fd, F_SETFL, flags);
  return ok;
}

}  // namespace

// Shared by current_, the worker's entry and the worker itself, so the state outlives a
// closeSocket for as long as a thread still uses it.
struct SocketClient::Connection {
  explicit Connection(int socketFd) : fd(socketFd) {}
  ~Connection() {
    if (fd > 0) ::close(fd);
  }
  // Replaced on each connection attempt and closed once lost, under the client's mutex.
  int fd;
  sockaddr_in addr{};
  // connected is not reset when the connection ends, so it has to be read together with lost.
  // closing means the end was asked for on this side, and finished is the worker's last write.
  std::atomic<bool> connected{false};
  std::atomic<bool> closing{false};
  std::atomic<bool> lost{false};
  std::atomic<bool> finished{false};
  std::vector<std::vector<unsigned char>> waiting;  // under the client's mutex
  std::mutex sleepMutex;
  std::condition_variable wake;
  // Engine thread: made by Reconnect, and whether the kept packet followed the resume.
  bool reconnect = false;
  bool resent = false;
};

SocketClient* SocketClient::getInstance() {
  if (!gInstance) gInstance = new SocketClient();
  return gInstance;
}

void SocketClient::destroyInstance() {
  if (!gInstance) return;
  SocketClient* s = gInstance;
  // Cleared before the delete, so a task posted by a worker finds no instance rather than one
  // being destroyed.
  gInstance = nullptr;
  delete s;
}

SocketClient::SocketClient() {
  frameHook_ = eng::Director::getInstance()->addFrameHook([this] { dispatchInbox(); });
}

SocketClient::~SocketClient() {
  {
    // The lock ends before the joins: workers take this mutex while connecting, flushing and
    // ending, and joining under it would deadlock.
    std::lock_guard<std::mutex> lock(mutex);
    shutDownCurrent();
    for (Worker& w : workers_) {
      w.connection->closing = true;
      if (w.connection->fd > 0) ::shutdown(w.connection->fd, SHUT_RDWR);
      w.connection->wake.notify_all();
    }
  }
  for (Worker& w : workers_) {
    if (w.thread.joinable()) w.thread.join();
  }
  eng::Director::getInstance()->removeFrameHook(frameHook_);
}

// The caller holds the mutex. The socket is shut down, not closed, which wakes a worker blocked on
// it while keeping the descriptor number from being reused under that worker.
void SocketClient::shutDownCurrent() {
  if (!current_) return;
  current_->closing = true;
  if (current_->fd > 0) ::shutdown(current_->fd, SHUT_RDWR);
  current_->wake.notify_all();
  current_.reset();
  sock = 0;
}

void SocketClient::joinFinishedThreads() {
  // The join happens inside the predicate because erasing or overwriting a joinable std::thread
  // terminates the program. With finished set, the thread has only its return left, so the engine
  // thread hardly waits.
  auto done = [](Worker& w) {
    if (!w.connection->finished) return false;
    if (w.thread.joinable()) w.thread.join();
    return true;
  };
  workers_.erase(std::remove_if(workers_.begin(), workers_.end(), done), workers_.end());
}

int SocketClient::initClient() {
  std::lock_guard<std::mutex> lock(mutex);
  shutDownCurrent();
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (error(fd)) {
    eng::log("cannot create a socket: %s", std::strerror(errno));
    sock = 0;
    return 0;
  }
  current_ = std::make_shared<Connection>(fd);
  sock = fd;
  return 1;
}

int SocketClient::connectServer(const char* address, unsigned short port) {
  joinFinishedThreads();
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  // Checked before initClient, so a bad address leaves an existing connection as it was.
  if (!address || ::inet_pton(AF_INET, address, &addr.sin_addr) != 1) {
    eng::log("'%s' is not a dotted IPv4 address; not connecting", address ? address : "");
    return 0;
  }
  if (!initClient()) return 0;
  address_ = address;
  port_ = port;
  std::lock_guard<std::mutex> lock(mutex);
  // Filled in before the thread starts, since the worker reads the address without a lock.
  current_->addr = addr;
  std::shared_ptr<Connection> c = current_;
  workers_.push_back(Worker{std::thread([this, c] { recvMessage(c); }), c});
  return 1;
}

bool SocketClient::connectWithRetries(const std::shared_ptr<Connection>& c) {
  auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(kFirstRetry);
  for (int attempt = 0;; ++attempt) {
    int fd;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (c->closing) return false;
      if (attempt > 0) {
        // A failed connect leaves the socket unusable: start again with a new one.
        ::close(c->fd);
        c->fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (c->fd <= 0) return false;
      }
      // Copied under the lock so that the attempt itself, up to three seconds long, does not hold
      // up the engine thread.
      fd = c->fd;
    }
    if (connectWithTimeout(fd, c->addr)) {
      int yes = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      return true;
    }
    std::unique_lock<std::mutex> sleep(c->sleepMutex);
    c->wake.wait_for(sleep, pause, [&] { return c->closing.load(); });
    if (c->closing) return false;
    // The waits run 200, 400, 800 and 1600 ms, then stay at 2000 because 3200 is capped.
    pause =
        std::min(pause * 2, std::chrono::duration_cast<std::chrono::milliseconds>(kSlowestRetry));
  }
}

bool SocketClient::flushWaiting(const std::shared_ptr<Connection>& c) {
  for (;;) {
    std::vector<std::vector<unsigned char>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Seeing the queue empty and setting connected happen under one lock. Otherwise a packet
      // could be queued just after the check and stay there, or a direct send could overtake
      // queued ones.
      if (c->waiting.empty()) {
        c->connected = true;
        return true;
      }
      batch.swap(c->waiting);
    }
    for (const auto& packet : batch) {
      if (!sendAll(c->fd, packet.data(), packet.size())) return false;
    }
  }
}

void SocketClient::recvMessage(std::shared_ptr<Connection> c) {
  StreamReceiver::End end = StreamReceiver::End::kFailed;
  std::int32_t badLength = 0;
  if (connectWithRetries(c) && flushWaiting(c)) {
    postForCurrent(c, &SocketClient::connectionUp);
    StreamReceiver receiver(inbox_);
    end = receiver.run(c->fd, c->closing);
    badLength = receiver.badLength();
  }
  connectionEnded(c, end, badLength);
  // Must stay last: joinFinishedThreads joins on this flag and expects no work after it.
  c->finished = true;
}

void SocketClient::postForCurrent(const std::shared_ptr<Connection>& c,
                                  void (SocketClient::*then)(const std::shared_ptr<Connection>&)) {
  // Weak, so a waiting task does not keep a discarded connection and its socket open. The checks
  // run on the engine thread, when the task is executed rather than when it is posted.
  std::weak_ptr<Connection> weak = c;
  eng::Director::getInstance()->runOnEngineThread([weak, then] {
    std::shared_ptr<Connection> posted = weak.lock();
    if (!gInstance || !posted || gInstance->current_ != posted || posted->closing) return;
    (gInstance->*then)(posted);
  });
}

void SocketClient::connectionUp(const std::shared_ptr<Connection>& c) {
  eng::log("connected to the server");
  if (c->reconnect && onResumed) onResumed(c->resent);
}

void SocketClient::connectionEnded(const std::shared_ptr<Connection>& c, StreamReceiver::End end,
                                   std::int32_t badLength) {
  // Set before anything else, so writePacket reports a failure from here on and the packet can be
  // kept. An end requested from this side stops at the next line and is not reported as a loss.
  c->lost = true;
  if (c->closing) return;
  if (end == StreamReceiver::End::kBadLength) {
    eng::log("the server sent the length word %d; the connection is closed", badLength);
  }
  // Shut at once, so the server sees the end even while no frame runs (the app in the
  // background). The descriptor itself is closed on the engine thread, which writes to it.
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (c->fd > 0) ::shutdown(c->fd, SHUT_RDWR);
  }
  postForCurrent(c, &SocketClient::connectionLost);
}

void SocketClient::connectionLost(const std::shared_ptr<Connection>& c) {
  // What arrived before the end is handled first, in arrival order.
  dispatchInbox();
  // Comparing with current_ also catches a handler that reconnected during the dispatch.
  if (c->closing || current_ != c) return;  // a handler closed it meanwhile
  {
    std::lock_guard<std::mutex> lock(mutex);
    closeConnect(c->fd);
    // Keeps the destructor from closing the same number again, which by then may belong to another
    // descriptor.
    c->fd = -1;
  }
  sock = 0;
  eng::log("the connection to the server was lost");
  if (onConnectionLost) onConnectionLost();
}

int SocketClient::Reconnect() {
  closeSocket();
  if (!connectServer(address_.c_str(), port_)) return 1;
  current_->reconnect = true;
  // Queued before control returns to the caller, so the resume precedes whatever the caller sends
  // next.
  queueResume();
  return 1;
}

// Goes straight to writePacket, so the resume does not change lastRequest_, adds no follow-up and
// is not kept in unsent_ if it fails.
void SocketClient::queueResume() {
  GameGlobal* g = GameGlobal::getInstance();
  if (g->selfUser->getUserID() < 1 || g->sdkSid.empty()) return;
  // The battle the player is in, so that the server can say when it no longer has it.
  const std::int32_t room = g->inBattle == 1 ? g->oppoUser.getRoomNum() : 0;
  CEncodeDecode resume(wire::msg::out::ResumeSession{.sid = g->sdkSid, .room = room});
  resume.CountPacketHead();
  if (!resume.buildFailed()) writePacket(resume.data(), static_cast<std::size_t>(resume.len));
}

void SocketClient::closeSocket() {
  std::lock_guard<std::mutex> lock(mutex);
  shutDownCurrent();
}

bool SocketClient::isConnected() const {
  // False as well while connecting and while queued packets are still being flushed.
  return current_ && current_->connected && !current_->lost;
}

SocketClient::Write SocketClient::writePacket(const unsigned char* bytes, std::size_t size) {
  std::shared_ptr<Connection> c;
  {
    std::lock_guard<std::mutex> lock(mutex);
    c = current_;
    if (!c) return Write::kDropped;
    if (c->lost) return Write::kFailed;
    if (!c->connected) {
      c->waiting.emplace_back(bytes, bytes + size);
      return Write::kQueued;
    }
  }
  // Sent outside the lock; the local shared_ptr keeps the connection alive meanwhile.
  return sendAll(c->fd, bytes, size) ? Write::kSent : Write::kFailed;
}

void SocketClient::sendMessageToServer(CEncodeDecode* packet) {
  lastRequest_ = packet->messageNumber();
  // A nonzero inHand means an answer is being handled, so this request is recorded as its
  // follow-up. The 33rd entry pushes out the oldest.
  if (const std::int32_t answer = hasResponse.inHand(); answer != 0) {
    followUps_.push_back({++followUpSeq_, answer, lastRequest_});
    if (followUps_.size() > kKeptFollowUps) followUps_.erase(followUps_.begin());
  }
  packet->CountPacketHead();
  const auto size = static_cast<std::size_t>(packet->len);
  if (packet->buildFailed()) {
    eng::log("a request too large for one packet was not sent");
  } else if (writePacket(packet->data(), size) == Write::kFailed) {
    if (unsentSize_ > 0) {
      eng::log("a request was dropped: the connection is down and one is kept already");
    } else {
      std::memcpy(unsent_.data(), packet->data(), size);
      unsentSize_ = size;
      if (onSendFailed) onSendFailed();
    }
  }
  delete packet;
}

// Returns only what is still kept: with 50 as the latest number, asking after 10 yields 19 to 50,
// and asking after 48 yields 49 and 50.
std::vector<SocketClient::FollowUp> SocketClient::followUpsAfter(std::uint64_t seq) const {
  std::vector<FollowUp> after;
  for (const FollowUp& f : followUps_) {
    if (f.seq > seq) after.push_back(f);
  }
  return after;
}

void SocketClient::sendMessageToServer(std::string text, int length) {
  // A negative or too large length means the whole text: "AllClan" with 3 sends "All", with -1 or
  // 99 all seven characters.
  if (length < 0 || static_cast<std::size_t>(length) > text.size()) {
    length = static_cast<int>(text.size());
  }
  sendMessageToServer(new CEncodeDecode(
      wire::msg::out::TextCommand{.line = text.substr(0, static_cast<std::size_t>(length))}));
}

// With nothing kept this is a plain reconnect. Otherwise resent is set before connectionUp can
// run, as both belong to the engine thread, and the packet follows the resume. The size is zeroed
// whatever the write returns, so it is not sent a second time.
void SocketClient::resendUnsent() {
  Reconnect();
  if (unsentSize_ == 0) return;
  if (current_) current_->resent = true;
  writePacket(unsent_.data(), unsentSize_);
  unsentSize_ = 0;
}

void SocketClient::SendToken() {
  // The token login is sent before the player id is known, so it carries none; the sid
  // itself never goes to the log.
  sendMessageToServer(
      new CEncodeDecode(wire::msg::out::SendToken{.sid = GameGlobal::getInstance()->sdkSid}));
}

void SocketClient::dispatchInbox() {
  // A handler that ends up here again finds the batch it runs in still being walked.
  if (inDispatch_) return;
  inDispatch_ = true;
  // Takes the received batches in one go; packets arriving during the walk wait for the next call.
  inbox_.takeAll(dispatching_);
  for (const PacketInbox::Batch& batch : dispatching_) {
    PacketInbox::forEach(batch, [](std::span<const std::uint8_t> packet) {
      // Constructing the object is the whole dispatch of a packet; nothing is read from it
      // afterwards.
      CEncodeDecode decoded(reinterpret_cast<const char*>(packet.data()), packet.size());
    });
  }
  inDispatch_ = false;
}
