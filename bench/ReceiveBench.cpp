// The client's receive path against a plain recv loop, both over a loopback TCP connection in
// the same run. A writer thread streams small packets (8 to 64 bytes, a keep-alive ping now
// and then); the plain loop only reads them into one large buffer, while the receive path
// reads and frames them as the client's receive thread does (StreamReceiver into a
// PacketInbox) and a second thread takes the batches out as the engine thread does.
//
// Reported: bytes per second of each; at the end, on standard error, the receive path's share
// of the plain loop (target: 70 % or more) and its allocations per packet (target: at most
// one), counted by the operator new of this program on the two receiving threads.
//
//   korvel_bench_receive
//   korvel_bench_receive --benchmark_format=json > receive.json
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "net/PacketInbox.h"
#include "net/StreamReceiver.h"

namespace {

// Allocations made by threads that count them (the receiving ones, while measured).
std::atomic<std::uint64_t> gAllocations{0};
thread_local bool tCounting = false;

}  // namespace

// Not inlined, so that the compiler does not pair a new here with a free there.
__attribute__((noinline)) void* operator new(std::size_t size) {
  if (tCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::size_t kStreamBytes = 32u << 20;

struct Stream {
  std::vector<std::uint8_t> bytes;
  std::uint64_t packets = 0;
};

void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The same stream for every run: packets of 8 to 64 bytes (a number and up to 56 bytes of
// body), with a ping after every 16th.
const Stream& stream() {
  static const Stream s = [] {
    Stream out;
    out.bytes.reserve(kStreamBytes + 64);
    std::mt19937 random(2521703);
    std::uniform_int_distribution<std::uint32_t> bodySize(0, 56);
    while (out.bytes.size() < kStreamBytes) {
      const std::uint32_t body = bodySize(random);
      putLe32(out.bytes, 8 + body);
      putLe32(out.bytes, 2007);
      for (std::uint32_t i = 0; i < body; ++i) out.bytes.push_back(static_cast<std::uint8_t>(i));
      if (++out.packets % 16 == 0) out.bytes.insert(out.bytes.end(), {'p', 'i', 'n', 'g'});
    }
    return out;
  }();
  return s;
}

// A loopback listener; each connection gets the whole stream from a writer thread, which
// then closes its end.
class StreamServer {
 public:
  StreamServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ok_ = ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
          ::listen(listen_, 1) == 0 &&
          ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    addr_ = addr;
  }
  ~StreamServer() { ::close(listen_); }
  bool ok() const { return ok_; }

  // Connects, starts the writer, and returns the receiving end (or -1).
  int open(std::thread& writer) {
    const int out = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(out, reinterpret_cast<const sockaddr*>(&addr_), sizeof addr_) != 0) {
      ::close(out);
      return -1;
    }
    const int in = ::accept(listen_, nullptr, nullptr);
    writer = std::thread([out] {
      const std::vector<std::uint8_t>& bytes = stream().bytes;
      std::size_t sent = 0;
      while (sent < bytes.size()) {
        const ssize_t n = ::send(out, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(out);
    });
    return in;
  }

 private:
  int listen_ = -1;
  sockaddr_in addr_{};
  bool ok_ = false;
};

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One stream read by a plain recv loop into one buffer: the seconds it took, or a negative
// number when the stream was cut short.
double plainRecvLoop(StreamServer& server, std::vector<std::uint8_t>& buffer) {
  std::thread writer;
  const int fd = server.open(writer);
  const auto start = std::chrono::steady_clock::now();
  std::size_t got = 0;
  for (ssize_t n; (n = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
    got += static_cast<std::size_t>(n);
  }
  const double took = seconds(std::chrono::steady_clock::now() - start);
  writer.join();
  ::close(fd);
  benchmark::DoNotOptimize(buffer.data());
  return got == stream().bytes.size() ? took : -1;
}

// One stream received as the client does: this thread reads and frames it (StreamReceiver),
// a second one takes the batches out of the inbox packet by packet as the engine thread does.
// The seconds until the last packet was taken, or a negative number when packets were lost;
// the allocations of both threads are added to `allocations`.
double clientReceivePath(StreamServer& server, PacketInbox& inbox, std::uint64_t& allocations) {
  std::atomic<bool> stop{false};
  std::atomic<bool> received{false};
  std::uint64_t taken = 0;
  std::uint64_t numbers = 0;
  gAllocations = 0;
  std::thread writer;
  const int fd = server.open(writer);
  const auto start = std::chrono::steady_clock::now();
  std::thread engine([&] {
    tCounting = true;
    std::vector<PacketInbox::Batch> batches;
    for (;;) {
      const bool last = received.load();
      inbox.takeAll(batches);
      for (const PacketInbox::Batch& batch : batches) {
        PacketInbox::forEach(batch, [&](std::span<const std::uint8_t> packet) {
          ++taken;
          numbers += packet[0];
        });
      }
      if (last && batches.empty()) break;
      // Nothing yet: a short nap, as the engine thread takes the inbox only once a frame.
      if (batches.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    tCounting = false;
  });
  tCounting = true;
  const StreamReceiver::End end = StreamReceiver(inbox).run(fd, stop);
  tCounting = false;
  received = true;
  engine.join();
  const double took = seconds(std::chrono::steady_clock::now() - start);
  allocations += gAllocations;
  writer.join();
  ::close(fd);
  benchmark::DoNotOptimize(numbers);
  return end == StreamReceiver::End::kClosed && taken == stream().packets ? took : -1;
}

// What the benchmark measured last, for the lines printed at the end.
struct Measured {
  double plainBytesPerSecond = 0;
  double clientBytesPerSecond = 0;
  double allocationsPerPacket = 0;
};
Measured gMeasured;

// Each iteration receives the stream once each way, in turns, so that the load of a shared
// machine weighs on both alike.
void BM_ReceivePathAgainstPlainRecv(benchmark::State& state) {
  StreamServer server;
  if (!server.ok()) {
    state.SkipWithError("no loopback listener");
    return;
  }
  std::vector<std::uint8_t> buffer(StreamReceiver::kChunkSize);
  PacketInbox inbox;  // one for every connection, as the client has
  double plain = 0;
  double client = 0;
  std::uint64_t allocations = 0;
  bool plainFirst = true;
  for (auto _ : state) {
    const double a =
        plainFirst ? plainRecvLoop(server, buffer) : clientReceivePath(server, inbox, allocations);
    const double b =
        plainFirst ? clientReceivePath(server, inbox, allocations) : plainRecvLoop(server, buffer);
    if (a < 0 || b < 0) {
      state.SkipWithError("a stream did not arrive whole");
      break;
    }
    plain += plainFirst ? a : b;
    client += plainFirst ? b : a;
    plainFirst = !plainFirst;
  }
  if (state.error_occurred()) return;
  const auto runs = static_cast<double>(state.iterations());
  const double bytes = runs * static_cast<double>(stream().bytes.size());
  gMeasured = {bytes / plain, bytes / client,
               static_cast<double>(allocations) / (runs * static_cast<double>(stream().packets))};
  state.counters["plain_bytes_per_second"] = gMeasured.plainBytesPerSecond;
  state.counters["client_bytes_per_second"] = gMeasured.clientBytesPerSecond;
  state.counters["share_percent"] = 100 * plain / client;
  state.counters["allocations_per_packet"] = gMeasured.allocationsPerPacket;
}
BENCHMARK(BM_ReceivePathAgainstPlainRecv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gMeasured.plainBytesPerSecond > 0) {
    std::fprintf(stderr,
                 "receive path %.0f MB/s, plain recv loop %.0f MB/s: %.0f %% (target 70 %% or "
                 "more); %.6f allocations per packet (target at most 1); %llu packets a run\n",
                 gMeasured.clientBytesPerSecond / 1e6, gMeasured.plainBytesPerSecond / 1e6,
                 100 * gMeasured.clientBytesPerSecond / gMeasured.plainBytesPerSecond,
                 gMeasured.allocationsPerPacket, static_cast<unsigned long long>(stream().packets));
  }
  return 0;
}
