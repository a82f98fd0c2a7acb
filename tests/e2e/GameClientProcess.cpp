/*
 * Starts the game as a headless child process and drives it over a loopback TCP socket, one JSON
 * command a line and one JSON answer a line. Starting it forks the game with a chosen port and
 * retries the connection until the game listens. Every later command passes through `ask`, which
 * turns transport failures into an ordinary `ok: false` answer, so callers test one field. The
 * socket, the child's pid and the unread bytes are shared state; stopping resets the first two,
 * which makes a second stop harmless.
 */
#include "GameClientProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace e2e {
namespace {

// Binding to port 0 lets the kernel choose an unused port, and getsockname reads the choice back.
// The socket is closed again so that the child can bind the number itself.
int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// A refused connection returns -1, the normal result while the game is still starting.
int connectTo(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  ::close(fd);
  return -1;
}

Json::Value failure(const std::string& why) {
  Json::Value v(Json::objectValue);
  v["ok"] = false;
  v["error"] = why;
  return v;
}

}  // namespace

GameClientProcess::~GameClientProcess() { stop(); }

bool GameClientProcess::start(const std::string& binary, const std::vector<std::string>& args,
                              const std::string& logPath) {
  int port = freePort();
  // The list must be complete before argv is built: argv holds raw pointers into these strings,
  // and a later insertion could move them.
  std::vector<std::string> all = {"--headless", "--automation", std::to_string(port)};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Appending keeps the output of an earlier run when a test starts the game twice with one log
    // path.
    int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. The parent's waitpid then sees the exit, and `start` returns
    // false without waiting out its 20 seconds.
    _exit(127);
  }
  pid_ = child;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    fd_ = connectTo(port);
    if (fd_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  stop();
  return false;
}

Json::Value GameClientProcess::ask(const std::string& json) {
  if (fd_ < 0) return failure("not connected");
  std::string line = json + "\n";
  // MSG_NOSIGNAL makes a write to a game that has died return an error instead of killing the test
  // with SIGPIPE.
  if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    return failure("send failed");
  }
  // One deadline covers the whole answer, however many chunks it arrives in.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    size_t eol = pending_.find('\n');
    if (eol != std::string::npos) {
      std::string answer = pending_.substr(0, eol);
      // Bytes after the newline stay in `pending_` for the next call, since one recv may carry
      // more than one line.
      pending_.erase(0, eol + 1);
      Json::Value v;
      Json::CharReaderBuilder rb;
      std::unique_ptr<Json::CharReader> r(rb.newCharReader());
      std::string errors;
      if (!r->parse(answer.data(), answer.data() + answer.size(), &v, &errors)) {
        return failure("bad answer");
      }
      return v;
    }
    pollfd p{fd_, POLLIN, 0};
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0 || ::poll(&p, 1, left) != 1) return failure("no answer");
    char chunk[4096];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return failure("channel closed");
    pending_.append(chunk, static_cast<size_t>(n));
  }
}

// The game itself does the waiting: {"class":"A"} with 5 seconds goes out as a single "wait"
// command with a timeout of 5. Empty indentation keeps the JSON on one line, as the protocol
// needs.
bool GameClientProcess::waitFor(const std::string& selector, double seconds) {
  Json::Value command;
  Json::CharReaderBuilder rb;
  std::unique_ptr<Json::CharReader> r(rb.newCharReader());
  std::string errors;
  r->parse(selector.data(), selector.data() + selector.size(), &command, &errors);
  command["cmd"] = "wait";
  command["timeout"] = seconds;
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return ask(Json::writeString(w, command))["ok"].asBool();
}

// Splices the command in after the opening brace: {"frame":"a.png"} becomes
// {"cmd":"find","frame":"a.png"}. The selector needs at least one field, or the comma would
// dangle. A failed request also reads as not found.
bool GameClientProcess::found(const std::string& selector) {
  return ask(R"({"cmd":"find",)" + selector.substr(selector.find('{') + 1))["found"].asBool();
}

bool GameClientProcess::tap(const std::string& selector) {
  return ask(R"({"cmd":"tap",)" + selector.substr(selector.find('{') + 1))["ok"].asBool();
}

// A node comes before its descendants and siblings keep their order, so callers can index the
// result. A node without children ends the recursion.
std::vector<Json::Value> GameClientProcess::ofType(const Json::Value& tree,
                                                   const std::string& type) {
  std::vector<Json::Value> found;
  if (tree["type"].asString() == type) found.push_back(tree);
  for (const Json::Value& child : tree["children"]) {
    std::vector<Json::Value> below = ofType(child, type);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

bool GameClientProcess::waitGone(const std::string& selector, double seconds) {
  std::string find = selector;
  find.insert(find.find('{') + 1, R"("cmd":"find",)");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    Json::Value answer = ask(find);
    // A failed request carries no "found" either, so without this check a dead game would count as
    // the node being gone.
    if (!answer["ok"].asBool()) return false;
    if (!answer["found"].asBool()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}

void GameClientProcess::frames(int n) {
  ask(R"({"cmd":"wait","frames":)" + std::to_string(n) + "}");
}

// For a game that advances by commanded frames. `seconds` counts game time at 60 frames a second,
// while the real sleep gives the server time to answer between steps. With 5 seconds, `ran` goes
// from 0 to 300 by 6: 51 looks and about one real second of sleep.
bool GameClientProcess::waitForServer(const std::string& selector, bool shown, double seconds) {
  constexpr int kPacedFrames = 6;
  constexpr int kFramesPerSecond = 60;
  for (int ran = 0; ran <= seconds * kFramesPerSecond; ran += kPacedFrames) {
    if (found(selector) == shown) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    frames(kPacedFrames);
  }
  return false;
}

std::string GameClientProcess::logLines() {
  // The answer is kept: a range over a member of the temporary would outlive it.
  const Json::Value answer = ask(R"({"cmd":"log"})");
  std::string text;
  for (const Json::Value& line : answer["lines"]) text += line.asString() + "\n";
  return text;
}

bool GameClientProcess::skipTutorial(double seconds) {
  constexpr const char* kSkip = R"({"name":"guideSkip"})";
  if (!waitFor(kSkip, seconds) || !tap(kSkip)) return false;
  // The new menu takes the old one's place on the next frame.
  if (!ask(R"({"cmd":"wait","frames":2})")["ok"].asBool()) return false;
  return waitGone(R"({"class":"LayerGuide"})", seconds) &&
         waitFor(R"({"class":"LayerMenuUI"})", seconds);
}

// `paused` selects who moves time on: this side, frame by frame, or the running game. The steps
// are chained, so the first one that fails ends the entry.
bool GameClientProcess::enterAsNewPlayer(const std::string& nickname, bool paused) {
  constexpr double kSeconds = 30;
  constexpr const char* kNickname = R"({"name":"Nickname"})";
  auto until = [&](const char* selector) {
    return paused ? waitForServer(selector, true, kSeconds) : waitFor(selector, kSeconds);
  };
  // Built through the JSON writer so that quotes or backslashes in the nickname are escaped.
  Json::Value typed;
  typed["cmd"] = "type";
  typed["text"] = nickname;
  // One command a line.
  Json::StreamWriterBuilder oneLine;
  oneLine["indentation"] = "";
  return until(kNickname) && tap(kNickname) &&
         ask(Json::writeString(oneLine, typed))["ok"].asBool() && tap(R"({"frame":"zca.png"})") &&
         until(R"({"class":"LayerMenuUI"})") && skipTutorial();
}

void GameClientProcess::stop() {
  if (fd_ >= 0) {
    // The answer is ignored, as the game may close the channel first.
    ask(R"({"cmd":"quit"})");
    ::close(fd_);
    fd_ = -1;
  }
  // Without a child there is nothing to reap, and kill with pid -1 would signal every process the
  // user may signal.
  if (pid_ <= 0) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      // A killed child still has to be reaped, or it would stay a zombie.
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

// The game receives only the file name, so `dir` must be the screenshot directory it was started
// with.
bool GameClientProcess::screenshot(const std::string& dir, const std::string& name) {
  ask(R"({"cmd":"screenshot","path":")" + name + R"(","scale":0.35})");
  return std::filesystem::exists(dir + "/" + name);
}

// Opens the help picture and taps it away again, which proves that taps arrive and leaves the menu
// as it was.
bool GameClientProcess::menuAnswers() {
  constexpr const char* kHelpButton = R"({"frame":"anniu_bangzhu.png"})";
  constexpr const char* kHelpPicture = R"({"frame":"newhelp.png"})";
  return tap(kHelpButton) && waitFor(kHelpPicture, 2) && tap(kHelpPicture) &&
         waitGone(kHelpPicture, 2);
}

}  // namespace e2e
