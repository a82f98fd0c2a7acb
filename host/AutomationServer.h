// The automation channel's socket: JSON lines on 127.0.0.1 (never another interface), one
// client at a time. Each line is handed to the engine thread and its answer written back as
// one line. "wait" is polled from here, so the engine thread never blocks.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "AutomationCommands.h"

namespace host {

class AutomationServer {
 public:
  explicit AutomationServer(eng::FrameLoop& loop) : loop_(loop), commands_(loop) {}
  ~AutomationServer();

  // Listens on the port (0: any free one); false with the reason when it cannot.
  bool start(int port, std::string* error);
  int port() const { return port_; }
  void stop();
  // The answer to one line (parsing, "wait", or a command run on the engine thread).
  std::string answer(const std::string& line);
  // The commands it runs (to hand them the host's pieces before start).
  AutomationCommands& commands() { return commands_; }

 private:
  void serve();
  void serveClient(int fd);
  // Runs fn's command on the engine thread and waits for its answer.
  Json::Value onEngineThread(const Json::Value& command);
  Json::Value wait(const Json::Value& command);

  eng::FrameLoop& loop_;
  AutomationCommands commands_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<int> clientFd_{-1};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace host
