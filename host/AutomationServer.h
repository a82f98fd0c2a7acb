// The automation channel's socket: JSON lines on 127.0.0.1 (never another interface), up to
// kMaxClients clients at once, each on its own thread, so a silent one keeps nobody else out.
// Each line is handed to the engine thread and its answer written back as one line. "wait"
// is polled from here, so the engine thread never blocks.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "AutomationCommands.h"

namespace host {

class PausedClock;

class AutomationServer {
 public:
  static constexpr int kMaxClients = 8;

  explicit AutomationServer(eng::FrameLoop& loop) : loop_(loop), commands_(loop) {}
  ~AutomationServer();

  // A paused run (--paused): frames run only as "wait" asks, through this clock. Set before
  // start; null (the default) for real time.
  void setPausedClock(PausedClock* clock) { paused_ = clock; }
  // Listens on the port (0: any free one); false with the reason when it cannot.
  bool start(int port, std::string* error);
  int port() const { return port_; }
  void stop();
  // The answer to one line (parsing, "wait", or a command run on the engine thread).
  std::string answer(const std::string& line);
  // The commands it runs (to hand them the host's pieces before start).
  AutomationCommands& commands() { return commands_; }

 private:
  struct Client {
    int fd = -1;
    std::atomic<bool> done{false};
    std::thread thread;
  };

  void acceptClients();
  void serveClient(int fd);
  // Joins the threads of clients that have left.
  void reapClients();
  // Runs fn on the engine thread and waits for its answer.
  Json::Value onEngineThread(std::function<Json::Value()> fn);
  Json::Value runCommand(const Json::Value& command);
  Json::Value wait(const Json::Value& command);
  Json::Value waitPaused(const Json::Value& command, long frames, double seconds, bool bySelector);

  eng::FrameLoop& loop_;
  AutomationCommands commands_;
  PausedClock* paused_ = nullptr;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::mutex clientsMutex_;
  std::list<Client> clients_;
};

}  // namespace host
