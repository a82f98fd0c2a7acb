// The receive path alone over a socket pair: a stream cut into two reads at every place gives
// the same packets in the same order, the start of a cut packet carried into the next batch;
// a bad length word ends the stream with the packets before it delivered.
#include "net/StreamReceiver.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"

namespace {

using testsupport::LoopbackPeer;
using Bytes = std::vector<uint8_t>;

Bytes packet(int32_t number, std::size_t bodySize) {
  Bytes body(bodySize);
  for (std::size_t i = 0; i < bodySize; ++i) body[i] = static_cast<uint8_t>(i * 7 + number);
  return LoopbackPeer::packet(number, body);
}

Bytes join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kPing = {'p', 'i', 'n', 'g'};

class StreamReceiverTest : public testing::Test {
 protected:
  struct Received {
    StreamReceiver::End end;
    std::vector<Bytes> packets;  // length word included, as sent
  };

  // Writes `stream` in two pieces, the second only after the receiver has read the first,
  // then closes; receives on this thread until the end.
  Received receive(const Bytes& stream, std::size_t cut) {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::thread writer([&] {
      const Bytes first(stream.begin(), stream.begin() + static_cast<long>(cut));
      const Bytes second(stream.begin() + static_cast<long>(cut), stream.end());
      writeAll(fds[1], first);
      waitUntilRead(fds[0]);
      writeAll(fds[1], second);
      ::shutdown(fds[1], SHUT_WR);
    });
    std::atomic<bool> stop{false};
    StreamReceiver receiver(inbox_);
    Received got{receiver.run(fds[0], stop), {}};
    writer.join();
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<PacketInbox::Batch> batches;
    inbox_.takeAll(batches);
    for (const PacketInbox::Batch& batch : batches) {
      PacketInbox::forEach(batch, [&](std::span<const uint8_t> p) {
        Bytes whole;
        LoopbackPeer::putInt(whole, static_cast<int32_t>(p.size() + 4));
        whole.insert(whole.end(), p.begin(), p.end());
        got.packets.push_back(whole);
      });
    }
    return got;
  }
  static void writeAll(int fd, const Bytes& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }
  // Until nothing written waits unread at `fd` (the receiver took it).
  static void waitUntilRead(int fd) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int unread = 1; unread > 0 && std::chrono::steady_clock::now() < end;) {
      if (::ioctl(fd, FIONREAD, &unread) != 0) return;
      std::this_thread::yield();
    }
  }

  PacketInbox inbox_;
};

TEST_F(StreamReceiverTest, AStreamCutAnywhereGivesTheSamePacketsInOrder) {
  // Small packets with pings between, an empty body, and one packet as long as they come.
  const std::vector<Bytes> packets = {packet(1010, 9), packet(2007, 0), packet(2004, 2040),
                                      packet(3002, 2)};
  const Bytes stream =
      join({kPing, packets[0], kPing, kPing, packets[1], packets[2], kPing, packets[3]});
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    Received got = receive(stream, cut);
    EXPECT_EQ(got.end, StreamReceiver::End::kClosed);
    ASSERT_EQ(got.packets, packets);
  }
}

TEST_F(StreamReceiverTest, ABadLengthWordEndsTheStreamAfterThePacketsBeforeIt) {
  for (int32_t length : {0, 4, 7, 2049, -1}) {
    SCOPED_TRACE(length);
    Bytes bad;
    LoopbackPeer::putInt(bad, length);
    const Bytes stream = join({packet(1010, 9), kPing, bad, packet(2007, 4)});
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
      SCOPED_TRACE(cut);
      Received got = receive(stream, cut);
      EXPECT_EQ(got.end, StreamReceiver::End::kBadLength);
      ASSERT_EQ(got.packets, std::vector<Bytes>{packet(1010, 9)});
    }
  }
}

TEST_F(StreamReceiverTest, ManyReadsIntoOneInboxKeepTheirOrder) {
  // More than one read's worth, so batches are both posted whole and copied together.
  std::vector<Bytes> packets;
  for (int i = 0; i < 3000; ++i)
    packets.push_back(packet(2000 + i % 97, static_cast<size_t>(i % 61)));
  const Bytes stream = join(packets);
  for (std::size_t cut : {std::size_t{5}, stream.size() / 2, stream.size() - 3}) {
    SCOPED_TRACE(cut);
    Received got = receive(stream, cut);
    EXPECT_EQ(got.end, StreamReceiver::End::kClosed);
    ASSERT_EQ(got.packets, packets);
  }
}

}  // namespace
