/*
 * Accepts local TCP clients and answers their JSON lines, one thread for each client. A line goes
 * from serveClient to answer, which runs "wait" on the client's own thread and passes other
 * commands to the engine thread through onEngineThread. With a paused clock set, jobs are posted
 * to that clock and waiting is counted in frames instead of real time. The stopping_ flag is
 * shared by all these threads and ends their loops; clientsMutex_ guards the client list.
 */
#include "AutomationServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>

#include "AutomationJson.h"
#include "PausedClock.h"
#include "eng/Application.h"
#include "eng/Director.h"

namespace host {
namespace {

// A line longer than this is refused and the client dropped.
constexpr size_t kMaxLine = 64 * 1024;
// The longest any single "wait" may wait, in seconds (of game time when paused).
constexpr double kMaxWaitSeconds = 600;
// The most frames one paused "wait" may run: kMaxWaitSeconds at 60 frames a second.
constexpr long kMaxWaitFrames = 36000;
// How long a command may wait for the engine thread to take it.
constexpr auto kEngineAnswer = std::chrono::seconds(10);
// A paused "wait" gives up when no frame has run for this long (the app in the background).
constexpr auto kPausedStall = std::chrono::seconds(10);
// The step of every polling loop here, and so roughly how late a stop or a finished job is
// noticed.
constexpr auto kPoll = std::chrono::milliseconds(10);

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has gone
// into a failed send instead of a SIGPIPE, which by default would end the process.
bool sendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

AutomationServer::~AutomationServer() { stop(); }

bool AutomationServer::start(int port, std::string* error) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) {
    if (error) *error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // Lets a restarted host bind the port again while old connections still linger in the TCP stack.
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, kMaxClients) != 0) {
    if (error)
      *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // With port 0 the system picks the port, so the real number is read back for port().
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptThread_ = std::thread([this] { acceptClients(); });
  return true;
}

// The order matters. The flag goes up first so that woken threads see it, and the accept thread is
// joined before its socket is closed and before the clients are, so no client can be added
// meanwhile. Client threads never take clientsMutex_, so joining them under the lock cannot
// deadlock. A second call finds nothing left to do.
void AutomationServer::stop() {
  stopping_ = true;
  if (paused_) paused_->release();
  if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  std::lock_guard<std::mutex> lock(clientsMutex_);
  for (Client& c : clients_) ::shutdown(c.fd, SHUT_RDWR);
  for (Client& c : clients_) {
    c.thread.join();
    ::close(c.fd);
  }
  clients_.clear();
}

void AutomationServer::acceptClients() {
  while (!stopping_) {
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) {
      if (stopping_) return;
      // Keeps a lasting failure, such as running out of descriptors, from spinning the thread.
      std::this_thread::sleep_for(kPoll);
      continue;
    }
    std::lock_guard<std::mutex> lock(clientsMutex_);
    // Clients that have left give up their places before the limit is tested; otherwise eight past
    // clients would shut out a ninth.
    reapClients();
    if (clients_.size() >= static_cast<size_t>(kMaxClients) || stopping_) {
      sendAll(fd, answerLine(automationError("too many automation clients (at most " +
                                             std::to_string(kMaxClients) + ")")));
      ::close(fd);
      continue;
    }
    // The thread keeps a reference to this entry, which holds because a std::list never moves its
    // elements. The descriptor is set before the thread starts, and done is set as its last act.
    Client& client = clients_.emplace_back();
    client.fd = fd;
    client.thread = std::thread([this, &client] {
      serveClient(client.fd);
      client.done = true;
    });
  }
}

// The caller must hold clientsMutex_. A descriptor is closed only after the join, so its number
// cannot be reused while the client's thread might still use it.
void AutomationServer::reapClients() {
  for (auto it = clients_.begin(); it != clients_.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    it->thread.join();
    ::close(it->fd);
    it = clients_.erase(it);
  }
}

// TCP keeps no message borders: a line may arrive in pieces, or several in one chunk. Complete
// lines are cut off and answered in order, and the rest stays in the buffer for the next recv.
void AutomationServer::serveClient(int fd) {
  std::string buffer;
  char chunk[4096];
  while (!stopping_) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return;
    buffer.append(chunk, static_cast<size_t>(n));
    size_t eol;
    while ((eol = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, eol);
      buffer.erase(0, eol + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (!sendAll(fd, answer(line))) return;
    }
    // Complete lines have already left the buffer, so this bounds what a client can pile up
    // without ever sending a newline.
    if (buffer.size() > kMaxLine) {
      sendAll(fd, answerLine(automationError("line too long")));
      return;
    }
  }
}

std::string AutomationServer::answer(const std::string& line) {
  Json::Value command;
  std::string error;
  if (!parseCommandLine(line, &command, &error)) return answerLine(automationError(error));
  const Json::Value cmd = command.get("cmd", Json::Value());
  if (!cmd.isString()) return answerLine(automationError("a command needs \"cmd\" (a string)"));
  if (cmd.asString() == "wait") return answerLine(wait(command));
  return answerLine(runCommand(command));
}

// Must not be called on the engine thread, which would then wait for a job only it can run. The
// job shares ownership of the promise, so one that runs after the caller gave up still has
// somewhere to put its result. Giving up does not cancel the job.
Json::Value AutomationServer::onEngineThread(std::function<Json::Value()> fn) {
  auto promise = std::make_shared<std::promise<Json::Value>>();
  std::future<Json::Value> future = promise->get_future();
  auto job = [promise, fn = std::move(fn)] { promise->set_value(fn()); };
  if (paused_) {
    paused_->post(std::move(job));
  } else {
    loop_.post(std::move(job));
  }
  auto deadline = std::chrono::steady_clock::now() + kEngineAnswer;
  while (future.wait_for(kPoll) != std::future_status::ready) {
    if (stopping_ || std::chrono::steady_clock::now() > deadline) {
      return automationError("the engine thread did not answer");
    }
  }
  return future.get();
}

Json::Value AutomationServer::runCommand(const Json::Value& command) {
  // The command is captured by value because the job may outlive this call.
  return onEngineThread([this, command] { return commands_.run(command); });
}

// Since negative values are refused, -1 can stand for an absent "frames" or "seconds". When
// several conditions are given, "frames" goes before a selector, and a selector before "seconds".
Json::Value AutomationServer::wait(const Json::Value& c) {
  long frames = -1;
  double seconds = -1;
  double timeout = 10;
  std::string error;
  if (!readWhole(c, "frames", 0, kMaxWaitFrames, &frames, &error) ||
      !readNumber(c, "seconds", 0, kMaxWaitSeconds, &seconds, &error) ||
      !readNumber(c, "timeout", 0, kMaxWaitSeconds, &timeout, &error) ||
      !AutomationCommands::checkSelector(c, &error)) {
    return automationError(error);
  }
  const bool bySelector = AutomationCommands::hasSelector(c);
  if (frames < 0 && !bySelector && seconds < 0) {
    return automationError("wait needs frames, seconds or a selector");
  }
  // "seconds" replaces the timeout: {"seconds":2,"timeout":30} has a deadline of 2 seconds.
  if (seconds >= 0) timeout = seconds;
  if (paused_) return waitPaused(c, frames, timeout, bySelector);

  Json::Value probe(Json::objectValue);
  probe["cmd"] = "frames";
  // The starting frame count. From 100, "frames":5 is met once a probe reports 105 or more.
  Json::Value start = runCommand(probe);
  if (!start["ok"].asBool()) return start;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  Json::Value find = c;
  find["cmd"] = "find";
  while (!stopping_) {
    if (frames >= 0) {
      Json::Value now = runCommand(probe);
      if (now["frames"].asUInt64() >= start["frames"].asUInt64() + static_cast<unsigned>(frames)) {
        return now;
      }
    } else if (bySelector) {
      Json::Value found = runCommand(find);
      if (found["found"].asBool()) return found;
    }
    // Tested after the probe, so even a timeout of 0 looks once. For a plain "seconds" wait,
    // reaching the deadline is the success.
    if (std::chrono::steady_clock::now() >= deadline) {
      if (seconds >= 0 && !bySelector && frames < 0) return runCommand(probe);
      return automationError("timed out");
    }
    std::this_thread::sleep_for(kPoll);
  }
  return automationError("stopping");
}

// Paused, time is counted in frames: "seconds" and "timeout" are game time, run as frames
// of the director's interval.
Json::Value AutomationServer::waitPaused(const Json::Value& c, long frames, double seconds,
                                         bool bySelector) {
  Json::Value interval = onEngineThread([] {
    Json::Value a(Json::objectValue);
    a["ok"] = true;
    a["interval"] = eng::Director::getInstance()->getAnimationInterval();
    return a;
  });
  if (!interval["ok"].asBool()) return interval;
  const double frameSeconds = interval["interval"].asDouble();
  // At an interval of 1/60, 10 seconds become 600 frames. An interval of zero or less counts as
  // 1/60, which avoids the division by zero.
  const long budget = std::lround(seconds / (frameSeconds > 0 ? frameSeconds : 1.0 / 60));
  const char* stalled = "no frame ran for 10 seconds (is the app in the background?)";
  Json::Value probe(Json::objectValue);
  probe["cmd"] = "frames";
  if (frames >= 0 || !bySelector) {
    const long run = frames >= 0 ? frames : budget;
    if (!paused_->runFrames(static_cast<unsigned long>(run), kPausedStall)) {
      return automationError(stalled);
    }
    return runCommand(probe);
  }
  Json::Value find = c;
  find["cmd"] = "find";
  // Looks before running a frame, so a node already visible costs none, and a budget of 0 still
  // gets one look. A budget of 3 allows four looks with three frames between them.
  for (long ran = 0;; ++ran) {
    Json::Value found = runCommand(find);
    if (!found["ok"].asBool() || found["found"].asBool()) return found;
    if (ran >= budget) return automationError("timed out");
    if (!paused_->runFrames(1, kPausedStall)) return automationError(stalled);
  }
}

}  // namespace host
