/*
 * Launches the server on port 0 and learns the real ports by polling its log from where this run's
 * output begins.
 */
#include "ServerProcess.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace testsupport {
namespace {

constexpr const char* kListening = "listening on ";
constexpr const char* kPayments = "payments on ";

// A missing file counts as 0 bytes, which suits a first run.
std::size_t fileSize(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// The port of the first "WHAT ADDRESS:PORT " line at or after offset, or 0.
std::uint16_t findPort(const std::string& text, std::size_t offset, const char* what) {
  if (offset > text.size()) return 0;
  const std::size_t at = text.find(what, offset);
  if (at == std::string::npos) return 0;
  const std::size_t start = at + std::char_traits<char>::length(what);
  const std::size_t end = text.find_first_of(" \n", start);
  // The line may be half written: without a space or newline after the address the port could be
  // cut short, so the caller polls again.
  if (end == std::string::npos) return 0;
  const std::size_t colon = text.rfind(':', end);
  if (colon == std::string::npos || colon < start) return 0;
  const long port = std::strtol(text.c_str() + colon + 1, nullptr, 10);
  return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : 0;
}

}  // namespace

bool ServerProcess::start(const std::string& binary, const std::vector<std::string>& args,
                          const std::string& logPath, std::chrono::milliseconds timeout) {
  kill();
  logPath_ = logPath;
  // The log is appended to, so the search must skip the lines of earlier runs, which name old
  // ports. Measured after kill(), when the previous process can write no more.
  const std::size_t offset = fileSize(logPath);
  std::vector<std::string> all = args;
  all.push_back("--port");
  all.push_back("0");
  // Tests run side by side: each server's payment endpoint takes a free port too, unless the
  // caller names one.
  if (std::find(args.begin(), args.end(), "--pay-port") == args.end()) {
    all.push_back("--pay-port");
    all.push_back("0");
  }
  if (!process_.start(binary, all, logPath)) return false;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = log();
    port_ = findPort(text, offset, kListening);
    if (port_ != 0) {
      // Read from the same text and not polled for: the payments line has to be logged before the
      // listening line to be seen.
      payPort_ = findPort(text, offset, kPayments);
      return true;
    }
    if (!process_.alive()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill();
  return false;
}

std::string ServerProcess::log() const { return readFile(logPath_); }

}  // namespace testsupport
