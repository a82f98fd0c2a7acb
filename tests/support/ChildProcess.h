// A program the test starts itself (the server, Redis, HAProxy): forked with its output
// appended to a log file, killed and reaped when the object goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs binary with args, standard output and error appended to logPath. False when it
  // could not be forked.
  bool start(const std::string& binary, const std::vector<std::string>& args,
             const std::string& logPath);
  // False (and forgotten) once it has exited.
  bool alive();
  // SIGKILL, then reaps it: nothing gets a chance to flush.
  void kill();
  // SIGTERM and waits for the exit; the exit status, or -1 when it did not exit normally in
  // time (it is killed then).
  int terminate(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for it to exit by itself: the exit status, or -1 when it did not exit normally.
  int wait();

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// A program's full path: name itself when it holds a slash, else the first match on PATH;
// empty when none is found.
std::string findProgram(const std::string& name);

// A loopback port nothing listens on right now.
unsigned short freeLoopbackPort();

// Whether something accepts TCP connections on 127.0.0.1:port.
bool acceptsConnections(unsigned short port);

// Everything in a file (a log), empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace testsupport
