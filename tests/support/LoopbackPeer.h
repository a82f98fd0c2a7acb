// A server stand-in for client tests: listens on 127.0.0.1 (any free port), accepts
// connections one at a time and reads or writes raw bytes with a time limit, so a test never
// hangs on a client that does not send.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class LoopbackPeer {
 public:
  // Listens at once unless `listen` is false (then call startListening later).
  explicit LoopbackPeer(bool listen = true);
  ~LoopbackPeer();

  bool startListening(int port = 0);
  int port() const { return port_; }
  // Waits for the next client; false after the time limit.
  bool accept(double seconds = 5);
  void closeClient();
  // Exactly `size` bytes from the client, or nothing when it closed or took too long.
  std::optional<std::vector<uint8_t>> read(std::size_t size, double seconds = 5);
  // One whole packet (length word included), or nothing.
  std::optional<std::vector<uint8_t>> readPacket(double seconds = 5);
  bool write(const std::vector<uint8_t>& bytes);
  // True when the client sends nothing more within `seconds`.
  bool quietFor(double seconds);
  // True when the client closes its end within `seconds` (what it still sends is skipped).
  bool clientClosed(double seconds = 5);

  // A packet: length, message number, then body bytes.
  static std::vector<uint8_t> packet(int32_t number, const std::vector<uint8_t>& body);
  static void putInt(std::vector<uint8_t>& out, int32_t v);
  static void putShort(std::vector<uint8_t>& out, int16_t v);
  static void putString(std::vector<uint8_t>& out, const std::string& s);
  static int32_t intAt(const std::vector<uint8_t>& bytes, std::size_t offset);
  static int16_t shortAt(const std::vector<uint8_t>& bytes, std::size_t offset);

 private:
  int listenFd_ = -1;
  int clientFd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
