#include "AutomationServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>

#include "eng/Application.h"
#include "eng/Director.h"
#include "eng/Log.h"

namespace host {
namespace {

// A line longer than this is refused and the client dropped.
constexpr size_t kMaxLine = 64 * 1024;
// The longest any single command may wait for the engine thread or a "wait".
constexpr double kMaxWaitSeconds = 600;
constexpr auto kPoll = std::chrono::milliseconds(10);

std::string toLine(const Json::Value& v) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, v) + "\n";
}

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
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 1) != 0) {
    if (error)
      *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
  return true;
}

void AutomationServer::stop() {
  stopping_ = true;
  if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
  int client = clientFd_.load();
  if (client >= 0) ::shutdown(client, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void AutomationServer::serve() {
  while (!stopping_) {
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) {
      if (stopping_) return;
      std::this_thread::sleep_for(kPoll);
      continue;
    }
    clientFd_ = fd;
    serveClient(fd);
    clientFd_ = -1;
    ::close(fd);
  }
}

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
    if (buffer.size() > kMaxLine) {
      sendAll(fd, toLine(automationError("line too long")));
      return;
    }
  }
}

std::string AutomationServer::answer(const std::string& line) {
  Json::Value command;
  Json::CharReaderBuilder rb;
  std::unique_ptr<Json::CharReader> reader(rb.newCharReader());
  std::string errors;
  if (!reader->parse(line.data(), line.data() + line.size(), &command, &errors) ||
      !command.isObject()) {
    return toLine(automationError("not a JSON object"));
  }
  if (command["cmd"].asString() == "wait") return toLine(wait(command));
  return toLine(onEngineThread(command));
}

Json::Value AutomationServer::onEngineThread(const Json::Value& command) {
  auto promise = std::make_shared<std::promise<Json::Value>>();
  std::future<Json::Value> future = promise->get_future();
  loop_.post([this, promise, command] { promise->set_value(commands_.run(command)); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(10);
  while (future.wait_for(kPoll) != std::future_status::ready) {
    if (stopping_ || std::chrono::steady_clock::now() > deadline) {
      return automationError("the engine thread did not answer");
    }
  }
  return future.get();
}

Json::Value AutomationServer::wait(const Json::Value& c) {
  Json::Value probe(Json::objectValue);
  probe["cmd"] = "frames";
  Json::Value start = onEngineThread(probe);
  if (!start["ok"].asBool()) return start;
  double timeout = c["timeout"].isNumeric() ? c["timeout"].asDouble() : 10;
  if (c["seconds"].isNumeric()) timeout = c["seconds"].asDouble();
  if (!(timeout >= 0) || timeout > kMaxWaitSeconds) return automationError("bad wait time");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);

  Json::Value find = c;
  find["cmd"] = "find";
  long frames = c["frames"].isInt() ? c["frames"].asInt() : -1;
  bool bySelector = AutomationCommands::hasSelector(c);
  if (frames < 0 && !bySelector && !c["seconds"].isNumeric()) {
    return automationError("wait needs frames, seconds or a selector");
  }
  while (!stopping_) {
    if (frames >= 0) {
      Json::Value now = onEngineThread(probe);
      if (now["frames"].asUInt64() >= start["frames"].asUInt64() + static_cast<unsigned>(frames)) {
        return now;
      }
    } else if (bySelector) {
      Json::Value found = onEngineThread(find);
      if (found["found"].asBool()) return found;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (c["seconds"].isNumeric() && !bySelector && frames < 0) return onEngineThread(probe);
      return automationError("timed out");
    }
    std::this_thread::sleep_for(kPoll);
  }
  return automationError("stopping");
}

}  // namespace host
