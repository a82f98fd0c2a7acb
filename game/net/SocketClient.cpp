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
#include "wire/FrameHead.h"
#include "wire/Limits.h"

namespace {

SocketClient* gInstance = nullptr;

// Connecting retries start quickly and slow down to this pace while the server is away.
constexpr auto kFirstRetry = std::chrono::milliseconds(200);
constexpr auto kSlowestRetry = std::chrono::seconds(2);
// One connection attempt gives up after this long (an address that drops packets).
constexpr int kConnectTimeoutMs = 3000;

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

bool readExact(int fd, unsigned char* out, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::recv(fd, out + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// A connect that gives up after a while; false when it did not connect.
bool connectWithTimeout(int fd, const sockaddr_in& addr) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  bool ok = r == 0;
  if (!ok && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kConnectTimeoutMs) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
  }
  ::fcntl(fd, F_SETFL, flags);
  return ok;
}

}  // namespace

struct SocketClient::Connection {
  explicit Connection(int socketFd) : fd(socketFd) {}
  ~Connection() {
    if (fd > 0) ::close(fd);
  }
  int fd;  // replaced on each connection attempt, under the client's mutex
  sockaddr_in addr{};
  std::atomic<bool> connected{false};
  std::atomic<bool> closing{false};
  std::atomic<bool> lost{false};
  std::atomic<bool> finished{false};
  std::vector<std::vector<unsigned char>> waiting;  // under the client's mutex
  std::mutex sleepMutex;
  std::condition_variable wake;
};

SocketClient* SocketClient::getInstance() {
  if (!gInstance) gInstance = new SocketClient();
  return gInstance;
}

void SocketClient::destroyInstance() {
  if (!gInstance) return;
  SocketClient* s = gInstance;
  gInstance = nullptr;
  s->release();
}

SocketClient::SocketClient() {
  eng::Director::getInstance()->getScheduler()->scheduleUpdate([this](float) { dispatchInbox(); },
                                                               this, -1000, false);
}

SocketClient::~SocketClient() {
  {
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
  eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void SocketClient::shutDownCurrent() {
  if (!current_) return;
  current_->closing = true;
  if (current_->fd > 0) ::shutdown(current_->fd, SHUT_RDWR);
  current_->wake.notify_all();
  current_.reset();
  sock = 0;
}

void SocketClient::joinFinishedThreads() {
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
  if (!address || ::inet_pton(AF_INET, address, &addr.sin_addr) != 1) {
    eng::log("'%s' is not a dotted IPv4 address; not connecting", address ? address : "");
    return 0;
  }
  if (!initClient()) return 0;
  address_ = address;
  port_ = port;
  std::lock_guard<std::mutex> lock(mutex);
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
    pause =
        std::min(pause * 2, std::chrono::duration_cast<std::chrono::milliseconds>(kSlowestRetry));
  }
}

bool SocketClient::flushWaiting(const std::shared_ptr<Connection>& c) {
  for (;;) {
    std::vector<std::vector<unsigned char>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex);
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
  if (connectWithRetries(c) && flushWaiting(c)) {
    eng::Director::getInstance()->runOnEngineThread([] { eng::log("connected to the server"); });
    unsigned char head[wire::kLengthSize];
    while (!c->closing && readExact(c->fd, head, sizeof head)) {
      wire::FrameHead frame =
          wire::parseHead(std::span<const std::uint8_t, wire::kLengthSize>(head));
      if (frame.kind == wire::FrameHead::Kind::kPing) continue;
      if (frame.kind == wire::FrameHead::Kind::kBadLength) {
        // Nothing after a bad length word can be trusted; the connection is given up.
        break;
      }
      std::vector<unsigned char> body(static_cast<std::size_t>(frame.length) - wire::kLengthSize);
      if (!readExact(c->fd, body.data(), body.size())) break;
      std::lock_guard<std::mutex> lock(mutex);
      inbox_.push_back(std::move(body));
    }
  }
  connectionLost(c);
  c->finished = true;
}

void SocketClient::connectionLost(const std::shared_ptr<Connection>& c) {
  c->lost = true;
  if (c->closing) return;
  // The player must learn about it even while a screen waits for an answer that will never
  // come: the reconnect pop-up, on the engine thread.
  std::weak_ptr<Connection> weak = c;
  eng::Director::getInstance()->runOnEngineThread([weak] {
    std::shared_ptr<Connection> lostOne = weak.lock();
    if (!gInstance || !lostOne || gInstance->current_ != lostOne || lostOne->closing) return;
    eng::log("the connection to the server was lost");
    GameGlobal* g = GameGlobal::getInstance();
    g->PopUpText(50, eng::Vec2(540, 960), eng::Color3B(255, 255, 255), "Reconnecting.....");
    g->ShowReconnectButton();
  });
}

int SocketClient::Reconnect() {
  closeSocket();
  connectServer(address_.c_str(), port_);
  queueResume();
  return 1;
}

void SocketClient::queueResume() {
  GameGlobal* g = GameGlobal::getInstance();
  if (g->selfUser->getUserID() < 1 || g->sdkSid.empty()) return;
  CEncodeDecode resume(wire::msg::out::kResumeSession);
  resume.appendString(g->sdkSid);
  resume.CountPacketHead();
  if (!resume.buildFailed()) writePacket(resume.data(), static_cast<std::size_t>(resume.len));
}

void SocketClient::closeSocket() {
  std::lock_guard<std::mutex> lock(mutex);
  shutDownCurrent();
}

bool SocketClient::isConnected() const {
  return current_ && current_->connected && !current_->lost;
}

bool SocketClient::writePacket(const unsigned char* bytes, std::size_t size) {
  std::shared_ptr<Connection> c;
  {
    std::lock_guard<std::mutex> lock(mutex);
    c = current_;
    if (!c || sock == 0) return true;  // no connection: dropped
    if (c->lost) return false;
    if (!c->connected) {
      c->waiting.emplace_back(bytes, bytes + size);
      return true;
    }
  }
  return sendAll(c->fd, bytes, size);
}

void SocketClient::sendMessageToServer(CEncodeDecode* packet) {
  packet->CountPacketHead();
  if (packet->buildFailed()) {
    eng::log("a request too large for one packet was not sent");
  } else if (!writePacket(packet->data(), static_cast<std::size_t>(packet->len))) {
    GameGlobal* g = GameGlobal::getInstance();
    g->PopUpText(50, eng::Vec2(540, 960), eng::Color3B(255, 255, 255), "Reconnecting.....");
    g->ShowReconnectButton();
    std::memcpy(g->unsentPacket.data(), packet->data(), static_cast<std::size_t>(packet->len));
    g->unsentLength = packet->len;
  }
  delete packet;
}

void SocketClient::sendMessageToServer(std::string text, int length) {
  if (length < 0 || static_cast<std::size_t>(length) > text.size()) {
    length = static_cast<int>(text.size());
  }
  auto* packet = new CEncodeDecode(wire::msg::out::kTextCommand);
  packet->appendString(text.substr(0, static_cast<std::size_t>(length)));
  sendMessageToServer(packet);
}

void SocketClient::resendUnsent() {
  Reconnect();
  GameGlobal* g = GameGlobal::getInstance();
  if (g->unsentLength > 0) {
    writePacket(g->unsentPacket.data(), static_cast<std::size_t>(g->unsentLength));
    g->unsentLength = 0;
  }
}

void SocketClient::SendToken() {
  // The token login is sent before the player id is known, so it carries none; the sid
  // itself never goes to the log.
  auto* packet = new CEncodeDecode();
  packet->appendInt(wire::msg::out::kSendToken);
  packet->appendString(GameGlobal::getInstance()->sdkSid);
  eng::log("Send Msg Type is %d", static_cast<int>(wire::msg::out::kSendToken));
  sendMessageToServer(packet);
}

void SocketClient::dispatchInbox() {
  std::deque<std::vector<unsigned char>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex);
    batch.swap(inbox_);
  }
  for (const auto& body : batch) {
    CEncodeDecode packet(reinterpret_cast<const char*>(body.data()), body.size());
  }
}
