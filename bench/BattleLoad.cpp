// Load generator for the server's battles: many player-versus-player battles at once, played
// to the end over loopback by our own clients speaking the wire protocol, for a bounded time.
// The clients run on several threads, each an epoll loop over its connections, and think a
// moment before each move and turn end (so the clients are stronger than the server they
// load). It prints the battles finished per second and the relay latency (a 6007 sent until
// the other side has its 6008), and, measured in the same run as the baseline, the round trip
// of a plain loopback echo server on one thread under the same connections and pacing. It names
// the file system the database is on (each battle's results end in a sync, which costs nothing
// on a memory file system) and, from the server's log once it has stopped, how many results
// went into each commit. With --store-clients N the battles are played a second time, on a
// fresh server, while N other clients sign up and claim their welcome mail in a loop (each a
// new account: the store's heaviest work), and it prints the relay's p99 under that load
// against the first run's.
//
//   korvel_bench_battles [--battles N] [--seconds S] [--threads T] [--think MS] [--db-dir DIR]
//                        [--store-clients N]
//
// Measure with a Release build, the database on a disk (the default, /tmp, where that is one).
// The server is the real korvel-server process on one event thread.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "BattlePlayer.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "wire/FrameAssembler.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kSecret = "bench-secret";
constexpr const char* kWord = "qzhmxt";

struct Settings {
  int battles = 1000;
  double seconds = 20;
  int threads = 4;
  int thinkMs = 100;
  std::string dbDir = "/tmp";
  int storeClients = 0;
};

std::int64_t nanosNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Latencies in nanoseconds, one list per thread, merged at the end.
struct Samples {
  std::vector<std::int64_t> values;
  void add(std::int64_t v) { values.push_back(v); }
};

double percentileMicros(std::vector<std::int64_t> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return static_cast<double>(values[at]) / 1000.0;
}

int connectLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One non-blocking connection: framing in, a small write queue out.
struct Connection {
  int fd = -1;
  wire::FrameAssembler frames;
  std::vector<std::uint8_t> unsent;

  bool send(std::span<const std::uint8_t> bytes) {
    unsent.insert(unsent.end(), bytes.begin(), bytes.end());
    return flush();
  }
  bool send(wire::Writer& packet) { return send(packet.finish()); }
  bool flush() {
    while (!unsent.empty()) {
      const ssize_t n = ::send(fd, unsent.data(), unsent.size(), MSG_NOSIGNAL);
      if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
      unsent.erase(unsent.begin(), unsent.begin() + n);
    }
    return true;
  }
  // Reads what is there; false when the peer closed or the stream broke.
  template <typename F>
  bool readAll(F&& onPacket) {
    std::uint8_t buffer[16 * 1024];
    for (;;) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n == 0) return false;
      if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
      if (!frames.feed({buffer, static_cast<std::size_t>(n)}, onPacket)) return false;
    }
  }
};

// Every player of the run by id, so the receiver of a move finds when its mover sent it.
// Latencies count from one second after the last client has logged in (or connected, for the
// echo baseline): the logins of a few thousand new accounts are not what is measured.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::int32_t, std::atomic<std::int64_t>*> moveSent;
  int expected = 0;
  std::atomic<int> ready{0};
  std::atomic<std::int64_t> measureFrom{std::numeric_limits<std::int64_t>::max()};

  void oneReady() {
    if (ready.fetch_add(1) + 1 == expected) measureFrom = nanosNow() + 1'000'000'000;
  }
  bool measuring() const { return nanosNow() >= measureFrom.load(std::memory_order_relaxed); }
};

// The battle rules roll with the process-wide generator: one roll at a time.
std::mutex rollMutex;

struct BattleClient {
  enum class Stage { kLogin, kNaming, kData, kSearching, kBattle, kStopped };
  Connection link;
  std::string account;
  std::int32_t id = 0;
  std::vector<int> hand;
  Stage stage = Stage::kLogin;
  std::optional<testsupport::BattlePlayer> player;
  std::optional<Clock::time_point> due;  // the next move or turn end
  bool laid = false;                     // this turn's move is sent
  bool cancelSent = false;               // the run is over: the search is being cancelled
  std::atomic<std::int64_t> moveSent{0};
};

struct ThreadResult {
  Samples relay;
  long packets = 0;  // every packet the clients sent
  long battles = 0;
  long botBattles = 0;
  long broken = 0;
};

class BattleThread {
 public:
  BattleThread(const Settings& settings, const rules::CardTable& cards, Registry& registry,
               std::uint16_t port, int first, int count, Clock::time_point stopAt)
      : settings_(settings), cards_(cards), registry_(registry), stopAt_(stopAt) {
    epoll_ = ::epoll_create1(0);
    for (int i = 0; i < count; ++i) {
      auto client = std::make_unique<BattleClient>();
      client->account = "load" + std::to_string(first + i);
      client->link.fd = connectLoopback(port);
      epoll_event event{};
      event.events = EPOLLIN;
      event.data.ptr = client.get();
      ::epoll_ctl(epoll_, EPOLL_CTL_ADD, client->link.fd, &event);
      wire::Writer login =
          wire::msg::encodeAnswer(out::SendToken{.sid = wire::makeSid(client->account, kSecret)});
      send(*client, login);
      clients_.push_back(std::move(client));
    }
  }
  ~BattleThread() {
    for (auto& client : clients_) ::close(client->link.fd);
    ::close(epoll_);
  }

  void run() {
    std::vector<epoll_event> events(256);
    while (std::any_of(clients_.begin(), clients_.end(),
                       [](const auto& c) { return c->stage != BattleClient::Stage::kStopped; })) {
      const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 2);
      for (int i = 0; i < n; ++i) {
        auto* client = static_cast<BattleClient*>(events[static_cast<std::size_t>(i)].data.ptr);
        if (!client->link.readAll([&](std::span<const std::uint8_t> p) {
              onPacket(*client, testsupport::Packet(p.begin(), p.end()));
            })) {
          stop(*client, true);
        }
      }
      const Clock::time_point now = Clock::now();
      for (auto& client : clients_) {
        if (now >= stopAt_ && client->stage == BattleClient::Stage::kSearching &&
            !client->cancelSent) {
          // A search that stands when the time is up is cancelled; one already matched plays
          // its battle to the end.
          client->cancelSent = true;
          wire::Writer cancel = wire::msg::encodeRequest(out::CancelBattle{}, client->id);
          send(*client, cancel);
        }
        if (client->due && *client->due <= now) act(*client);
        if (!client->link.flush()) stop(*client, true);
      }
    }
  }

  ThreadResult& result() { return result_; }

 private:
  void stop(BattleClient& client, bool broken) {
    if (client.stage == BattleClient::Stage::kStopped) return;
    if (broken) ++result_.broken;
    client.stage = BattleClient::Stage::kStopped;
    client.due.reset();
  }
  void send(BattleClient& client, wire::Writer& packet) {
    ++result_.packets;
    client.link.send(packet);
  }
  void search(BattleClient& client) {
    if (Clock::now() >= stopAt_) {
      stop(client, false);
      return;
    }
    client.player.emplace(client.id, cards_, client.hand, kWord);
    client.stage = BattleClient::Stage::kSearching;
    wire::Writer search = wire::msg::encodeRequest(out::SearchBattle{}, client.id);
    send(client, search);
  }
  // Thinking takes from half to one and a half times --think, so the battles do not move in
  // lockstep.
  void think(BattleClient& client) {
    std::uniform_int_distribution<int> spread(settings_.thinkMs / 2, settings_.thinkMs * 3 / 2);
    client.due = Clock::now() + std::chrono::milliseconds(spread(random_));
  }

  void onPacket(BattleClient& client, const testsupport::Packet& packet) {
    const std::int32_t number = testsupport::numberOf(packet);
    switch (client.stage) {
      case BattleClient::Stage::kLogin: {
        std::optional<in::TokenLogin> login = wire::msg::decode<in::TokenLogin>(packet);
        if (!login || (login->code != 0 && login->code != 3)) return stop(client, true);
        client.id = login->playerId;
        {
          std::lock_guard lock(registry_.mutex);
          registry_.moveSent[client.id] = &client.moveSent;
        }
        if (login->code == 3) {
          wire::Writer name =
              wire::msg::encodeRequest(out::CommitNickName{.nickname = client.account}, client.id);
          send(client, name);
        }
        client.stage = BattleClient::Stage::kData;
        return;
      }
      case BattleClient::Stage::kData: {
        if (number != in::kCardPacket) return;
        std::optional<in::CardPacket> groups = wire::msg::decode<in::CardPacket>(packet);
        if (groups && groups->code != 0) groups.reset();
        if (!groups) return stop(client, true);
        for (const wire::DeckPlace& place :
             groups->groups[static_cast<std::size_t>(groups->currentGroup - 1)]) {
          client.hand.push_back(place.slateId);
        }
        registry_.oneReady();
        return search(client);
      }
      case BattleClient::Stage::kSearching: {
        if (number == in::kCancelSearching) {
          std::optional<in::CancelSearching> cancelled =
              wire::msg::decode<in::CancelSearching>(packet);
          if (cancelled && cancelled->code == 0) stop(client, false);
          return;
        }
        if (number != in::kSearching) return;
        if (client.player->matched(packet)) {
          client.stage = BattleClient::Stage::kBattle;
          client.laid = false;
          if (client.player->myTurn()) think(client);
          return;
        }
        // Nobody came in time: give the bot's battle up and look again.
        std::optional<in::Searching> bot = wire::msg::decode<in::Searching>(packet);
        if (!bot) return stop(client, true);
        ++result_.botBattles;
        wire::Writer lose = wire::msg::encodeRequest(
            out::BattleLose{.opponentId = 0, .room = bot->room, .outcome = 2}, client.id);
        send(client, lose);
        client.stage = BattleClient::Stage::kBattle;
        return;
      }
      case BattleClient::Stage::kBattle:
        return onBattlePacket(client, packet, number);
      default:
        return;
    }
  }

  void onBattlePacket(BattleClient& client, const testsupport::Packet& packet,
                      std::int32_t number) {
    // The answer to a cancel that came after the match.
    if (number == in::kCancelSearching) return;
    if (number == in::kBattleResults) {
      if (client.player->opponentId() != 0 && client.player->room() != 0) ++result_.battles;
      return search(client);
    }
    if (number == in::kBattle) {
      std::optional<in::Battle> move = wire::msg::decode<in::Battle>(packet);
      if (move) {
        std::atomic<std::int64_t>* sent = nullptr;
        {
          std::lock_guard lock(registry_.mutex);
          auto found = registry_.moveSent.find(move->moverId);
          if (found != registry_.moveSent.end()) sent = found->second;
        }
        if (sent && registry_.measuring()) {
          result_.relay.add(nanosNow() - sent->load(std::memory_order_acquire));
        }
      }
    }
    if (!client.player->receive(packet)) return stop(client, true);
    if (client.player->myTurn() && !client.due) {
      client.laid = false;
      think(client);
    }
  }

  // The due step of the own turn: the move, then (after thinking again) the turn end.
  void act(BattleClient& client) {
    client.due.reset();
    if (client.stage != BattleClient::Stage::kBattle || !client.player->myTurn()) return;
    std::lock_guard lock(rollMutex);
    if (!client.laid) {
      client.laid = true;
      if (std::optional<wire::Writer> move = client.player->layOne()) {
        client.moveSent.store(nanosNow(), std::memory_order_release);
        send(client, *move);
        think(client);
        return;
      }
    }
    for (wire::Writer& packet : client.player->endTurn()) send(client, packet);
  }

  const Settings& settings_;
  const rules::CardTable& cards_;
  Registry& registry_;
  Clock::time_point stopAt_;
  int epoll_ = -1;
  std::vector<std::unique_ptr<BattleClient>> clients_;
  ThreadResult result_;
  std::mt19937 random_{std::random_device{}()};
};

// The store's load: clients that each sign a new account up, list its mail and claim the
// welcome mail, then leave and start over as another new account, until the time is up. They
// start once the battle clients have logged in, as the relay's measurement does.
class StoreLoadThread {
 public:
  // The clients start once every battle client of registry has logged in.
  StoreLoadThread(std::uint16_t port, int thread, int count, const Registry& registry,
                  Clock::time_point stopAt)
      : port_(port), thread_(thread), registry_(registry), stopAt_(stopAt) {
    epoll_ = ::epoll_create1(0);
    clients_.resize(static_cast<std::size_t>(count));
  }
  ~StoreLoadThread() {
    for (Client& client : clients_) ::close(client.link.fd);
    ::close(epoll_);
  }
  StoreLoadThread(const StoreLoadThread&) = delete;
  StoreLoadThread& operator=(const StoreLoadThread&) = delete;

  void run() {
    while (registry_.ready < registry_.expected && Clock::now() < stopAt_) {
      std::this_thread::sleep_for(10ms);
    }
    for (Client& client : clients_) begin(client);
    std::vector<epoll_event> events(256);
    while (Clock::now() < stopAt_) {
      const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 5);
      for (int i = 0; i < n; ++i) {
        auto* client = static_cast<Client*>(events[static_cast<std::size_t>(i)].data.ptr);
        bool restart = false;
        if (!client->link.readAll([&](std::span<const std::uint8_t> p) {
              restart = onPacket(*client, testsupport::Packet(p.begin(), p.end())) || restart;
            })) {
          ++broken;
          restart = true;
        }
        if (restart && Clock::now() < stopAt_) begin(*client);
      }
    }
  }

  long logins = 0;
  long claims = 0;
  long broken = 0;

 private:
  struct Client {
    Connection link;
    std::int32_t id = 0;
  };
  void begin(Client& client) {
    if (client.link.fd >= 0) {
      // Closed at once (a reset): thousands of sign-ups a minute would otherwise leave their
      // ports waiting and run the next run out of them.
      const linger reset{.l_onoff = 1, .l_linger = 0};
      ::setsockopt(client.link.fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      ::close(client.link.fd);
    }
    client.link = Connection{};
    client.link.fd = connectLoopback(port_);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = &client;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, client.link.fd, &event);
    const std::string account = "store" + std::to_string(thread_) + "_" + std::to_string(next_++);
    wire::Writer login =
        wire::msg::encodeAnswer(out::SendToken{.sid = wire::makeSid(account, kSecret)});
    client.link.send(login);
  }
  // True when the client is done with this account.
  bool onPacket(Client& client, const testsupport::Packet& packet) {
    switch (testsupport::numberOf(packet)) {
      case in::kTokenLogin: {
        std::optional<in::TokenLogin> login = wire::msg::decode<in::TokenLogin>(packet);
        if (!login || login->code != 3) return ++broken, true;
        ++logins;
        client.id = login->playerId;
        out::CommitNickName name{.nickname = std::to_string(client.id)};
        name.nickname.insert(0, 1, 's');
        wire::Writer named = wire::msg::encodeRequest(name, client.id);
        client.link.send(named);
        return false;
      }
      case in::kCardPacket: {
        wire::Writer list = wire::msg::encodeRequest(out::GetEmail{}, client.id);
        client.link.send(list);
        return false;
      }
      case in::kGetMail: {
        std::optional<in::GetMail> mails = wire::msg::decode<in::GetMail>(packet);
        if (!mails || mails->mails.empty()) return ++broken, true;
        wire::Writer claim =
            wire::msg::encodeRequest(out::MailReward{{mails->mails.front().mailId}}, client.id);
        client.link.send(claim);
        return false;
      }
      case in::kGetMailGift: {
        std::optional<in::GetMailGift> claimed = wire::msg::decode<in::GetMailGift>(packet);
        if (claimed && claimed->code == 0) {
          ++claims;
        } else {
          ++broken;
        }
        return true;
      }
      default:
        return false;
    }
  }

  std::uint16_t port_;
  int thread_;
  const Registry& registry_;
  Clock::time_point stopAt_;
  int epoll_ = -1;
  long next_ = 0;
  std::vector<Client> clients_;
};

// The baseline: a plain echo server on one thread, and as many clients as the battles had, on
// as many threads, each sending a packet the size of a move every `interval` (so that all of
// them send as many packets a second as the battle clients did) and timing its return.
class EchoBaseline {
 public:
  EchoBaseline(const Settings& settings, std::chrono::microseconds interval)
      : settings_(settings), interval_(interval) {}

  Samples run(int connections) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4096);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    std::atomic<bool> stop{false};
    std::thread server([&] { serve(stop); });

    ready_.expected = connections / settings_.threads * settings_.threads;
    std::vector<Samples> perThread(static_cast<std::size_t>(settings_.threads));
    std::vector<std::thread> clients;
    const int per = connections / settings_.threads;
    for (int t = 0; t < settings_.threads; ++t) {
      clients.emplace_back(
          [&, t] { drive(ntohs(address.sin_port), per, perThread[static_cast<std::size_t>(t)]); });
    }
    for (std::thread& thread : clients) thread.join();
    stop = true;
    server.join();
    ::close(listener_);
    Samples all;
    for (Samples& s : perThread)
      all.values.insert(all.values.end(), s.values.begin(), s.values.end());
    return all;
  }

 private:
  void serve(std::atomic<bool>& stop) {
    const int epoll = ::epoll_create1(0);
    ::fcntl(listener_, F_SETFL, O_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener_;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, listener_, &event);
    std::vector<epoll_event> events(256);
    std::uint8_t buffer[16 * 1024];
    while (!stop) {
      const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 5);
      for (int i = 0; i < n; ++i) {
        const int fd = events[static_cast<std::size_t>(i)].data.fd;
        if (fd == listener_) {
          for (int accepted;
               (accepted = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
            int one = 1;
            ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            epoll_event add{};
            add.events = EPOLLIN;
            add.data.fd = accepted;
            ::epoll_ctl(epoll, EPOLL_CTL_ADD, accepted, &add);
          }
          continue;
        }
        for (;;) {
          const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
          if (got <= 0) {
            if (got == 0) ::close(fd);
            break;
          }
          ::send(fd, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
        }
      }
    }
    ::close(epoll);
  }

  void drive(std::uint16_t port, int count, Samples& samples) {
    const int epoll = ::epoll_create1(0);
    struct Echoer {
      Connection link;
      Clock::time_point due;
      std::int64_t sentAt = 0;
    };
    std::vector<std::unique_ptr<Echoer>> echoers;
    for (int i = 0; i < count; ++i) {
      auto echoer = std::make_unique<Echoer>();
      echoer->link.fd = connectLoopback(port);
      echoer->due = Clock::now() + interval_ * i / std::max(1, count);
      epoll_event event{};
      event.events = EPOLLIN;
      event.data.ptr = echoer.get();
      ::epoll_ctl(epoll, EPOLL_CTL_ADD, echoer->link.fd, &event);
      echoers.push_back(std::move(echoer));
      ready_.oneReady();
    }
    // A move's packet: 6008 with two claims.
    wire::Writer sample = wire::msg::encodeAnswer(in::Battle{
        .moverId = 1, .move = {.opponentId = 2, .slateId = 1, .claims = {{1, 1}, {1, 2}}}});
    std::span<const std::uint8_t> bytes = sample.finish();
    const std::vector<std::uint8_t> packet(bytes.begin(), bytes.end());
    const Clock::time_point stopAt =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(settings_.seconds * 1000));
    std::vector<epoll_event> events(256);
    while (Clock::now() < stopAt) {
      const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 2);
      for (int i = 0; i < n; ++i) {
        auto* echoer = static_cast<Echoer*>(events[static_cast<std::size_t>(i)].data.ptr);
        echoer->link.readAll(
            [&](std::span<const std::uint8_t>) { samples.add(nanosNow() - echoer->sentAt); });
      }
      const Clock::time_point now = Clock::now();
      for (auto& echoer : echoers) {
        if (echoer->due > now) continue;
        echoer->sentAt = nanosNow();
        echoer->link.send(packet);
        echoer->due = now + interval_;
      }
    }
    for (auto& echoer : echoers) ::close(echoer->link.fd);
    ::close(epoll);
  }

  const Settings& settings_;
  std::chrono::microseconds interval_;
  int listener_ = -1;
  Registry ready_;
};

// The name of the file system dir is on, as df -T names the common ones.
std::string fileSystemOf(const std::string& dir) {
  struct statfs info {};
  if (::statfs(dir.c_str(), &info) != 0) return "unknown";
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
      return "ext4";
    case 0x01021994:
      return "tmpfs: syncs reach no disk";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case 0x794C7630:
      return "overlay";
    default: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<unsigned long>(info.f_type));
      return hex;
    }
  }
}

// The line the server logs on its way out about the results it committed, or a note that it
// is missing.
std::string resultsLine(const std::string& log) {
  const std::string mark = "korvel-server: results: ";
  const std::size_t at = log.rfind(mark);
  if (at == std::string::npos) return "(the server logged no results line)";
  const std::size_t from = at + mark.size();
  return log.substr(from, log.find('\n', from) - from);
}

bool parse(int argc, char** argv, Settings& settings) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--battles")
      settings.battles = std::atoi(value);
    else if (name == "--seconds")
      settings.seconds = std::atof(value);
    else if (name == "--threads")
      settings.threads = std::atoi(value);
    else if (name == "--think")
      settings.thinkMs = std::atoi(value);
    else if (name == "--db-dir")
      settings.dbDir = value;
    else if (name == "--store-clients")
      settings.storeClients = std::atoi(value);
    else
      return false;
  }
  return (argc % 2) == 1 && settings.battles > 0 && settings.seconds > 0 && settings.threads > 0 &&
         settings.thinkMs >= 0 && settings.storeClients >= 0;
}

void raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// One run of the battles on a fresh server, with storeClients store clients beside them.
struct BattleRun {
  Samples relay;
  long battles = 0, bots = 0, broken = 0, packets = 0;
  long logins = 0, claims = 0, storeBroken = 0;
  double elapsed = 0;
  int serverExit = -1;
  std::string commits;
};

std::optional<BattleRun> playBattles(const Settings& settings, const rules::CardTable& cards,
                                     int perThread, int storeClients) {
  testsupport::TempDir dir;
  testsupport::ServerProcess server;
  if (dir.path().empty() ||
      !server.start(
          KORVEL_SERVER_BIN,
          {"--db", dir.file("load.db"), "--platform-secret", kSecret, "--data", KORVEL_RES_DATA,
           "--turn-word", kWord, "--max-packets", "100000", "--bot-wait", "30", "--max-connections",
           "1000000", "--accepts-per-second", "1000000", "--guests-per-address", "1000000"},
          dir.file("server.log"))) {
    std::fprintf(stderr, "korvel_bench_battles: the server did not start\n");
    return std::nullopt;
  }
  std::printf(
      "battles: %d players on %d threads, thinking %d ms, %.0f s, %d store clients beside them, "
      "database in %s (%s)\n",
      perThread * settings.threads, settings.threads, settings.thinkMs, settings.seconds,
      storeClients, dir.path().c_str(), fileSystemOf(dir.path()).c_str());
  std::fflush(stdout);

  Registry registry;
  registry.expected = perThread * settings.threads;
  const Clock::time_point began = Clock::now();
  const Clock::time_point stopAt =
      began + std::chrono::milliseconds(static_cast<long>(settings.seconds * 1000));
  std::vector<std::unique_ptr<BattleThread>> threads;
  for (int t = 0; t < settings.threads; ++t) {
    threads.push_back(std::make_unique<BattleThread>(settings, cards, registry, server.port(),
                                                     t * perThread, perThread, stopAt));
  }
  // The store clients on two threads of their own.
  constexpr int kStoreThreads = 2;
  std::vector<std::unique_ptr<StoreLoadThread>> stores;
  for (int t = 0; storeClients > 0 && t < kStoreThreads; ++t) {
    stores.push_back(std::make_unique<StoreLoadThread>(
        server.port(), t, storeClients / kStoreThreads + (t < storeClients % kStoreThreads ? 1 : 0),
        registry, stopAt));
  }
  std::vector<std::thread> running;
  for (auto& thread : threads) running.emplace_back([&thread] { thread->run(); });
  for (auto& thread : stores) running.emplace_back([&thread] { thread->run(); });
  for (std::thread& thread : running) thread.join();

  BattleRun run;
  run.elapsed = std::chrono::duration<double>(Clock::now() - began).count();
  for (auto& thread : threads) {
    ThreadResult& r = thread->result();
    run.relay.values.insert(run.relay.values.end(), r.relay.values.begin(), r.relay.values.end());
    run.battles += r.battles;
    run.bots += r.botBattles;
    run.broken += r.broken;
    run.packets += r.packets;
  }
  for (auto& thread : stores) {
    run.logins += thread->logins;
    run.claims += thread->claims;
    run.storeBroken += thread->broken;
  }
  // A clean stop commits every result still queued and logs how they were committed.
  run.serverExit = server.terminate();
  run.commits = resultsLine(server.log());
  // Each battle ends with a result for both of its players.
  const double finished = static_cast<double>(run.battles) / 2;
  std::printf(
      "battles finished   %.0f in %.1f s: %.1f per second (%ld bot matches, %ld clients broke "
      "off)\n",
      finished, run.elapsed, finished / run.elapsed, run.bots, run.broken);
  std::printf("relay 6007->6008   p50 %8.1f us  p99 %8.1f us  (%zu moves)\n",
              percentileMicros(run.relay.values, 0.5), percentileMicros(run.relay.values, 0.99),
              run.relay.values.size());
  if (storeClients > 0) {
    std::printf(
        "store load         %.0f sign-ups and %.0f mail claims a second (%ld clients broke off)\n",
        static_cast<double>(run.logins) / run.elapsed,
        static_cast<double>(run.claims) / run.elapsed, run.storeBroken);
  }
  std::printf("result commits     %s; the server stopped with status %d\n", run.commits.c_str(),
              run.serverExit);
  std::fflush(stdout);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: korvel_bench_battles [--battles N] [--seconds S] [--threads T] "
                 "[--think MS] [--db-dir DIR] [--store-clients N]\n");
    return 2;
  }
  raiseDescriptorLimit();
  const int players = settings.battles * 2;
  // Whole pairs on each thread, so that every thread's searchers can be matched.
  const int perThread = players / settings.threads / 2 * 2;
  if (perThread == 0) {
    std::fprintf(stderr, "korvel_bench_battles: fewer battles than threads\n");
    return 2;
  }

  rules::CardTable cards;
  if (!cards.load(KORVEL_RES_DATA "/blocks.csv")) return 1;
  setenv("TMPDIR", settings.dbDir.c_str(), 1);
  std::optional<BattleRun> alone = playBattles(settings, cards, perThread, 0);
  if (!alone) return 1;
  std::optional<BattleRun> loaded;
  if (settings.storeClients > 0) {
    loaded = playBattles(settings, cards, perThread, settings.storeClients);
    if (!loaded) return 1;
  }
  const int connections = perThread * settings.threads;
  const double perSecond = static_cast<double>(alone->packets) / alone->elapsed;
  const auto interval =
      std::chrono::microseconds(static_cast<long>(1e6 * connections / std::max(1.0, perSecond)));
  std::printf("echo baseline: %d connections, one server thread, %.0f packets a second, %.0f s\n",
              connections, perSecond, settings.seconds);
  std::fflush(stdout);
  Samples echo = EchoBaseline(settings, interval).run(connections);

  const double echoP99 = percentileMicros(echo.values, 0.99);
  const double relayP99 = percentileMicros(alone->relay.values, 0.99);
  std::printf("echo round trip    p50 %8.1f us  p99 %8.1f us  (%zu packets)\n",
              percentileMicros(echo.values, 0.5), echoP99, echo.values.size());
  std::printf("relay p99 / echo p99 = %.2f (target at most 1.5)\n",
              echoP99 > 0 ? relayP99 / echoP99 : 0.0);
  if (loaded) {
    const double loadedP99 = percentileMicros(loaded->relay.values, 0.99);
    std::printf(
        "relay p99 with %d store clients / without = %.1f us / %.1f us = %.2f (target at most "
        "1.2)\n",
        settings.storeClients, loadedP99, relayP99, relayP99 > 0 ? loadedP99 / relayP99 : 0.0);
  }
  const bool clean = alone->broken == 0 && alone->serverExit == 0 &&
                     (!loaded || (loaded->broken == 0 && loaded->serverExit == 0));
  return clean ? 0 : 1;
}
