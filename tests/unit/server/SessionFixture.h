// Sessions driven without sockets, for the server's tests: a link that records what the
// session sends, a client of one session, and a fixture with a store (a fresh database of either
// back end, the fixture's parameter), the shipped card table and a context to connect clients
// to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "ServerContext.h"
#include "Session.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"

namespace sessiontest {

using testsupport::Packet;
namespace in = wire::msg::in;
namespace out = wire::msg::out;
namespace code = server::code;

inline constexpr const char* kSecret = "test-secret";

class RecordingLink : public server::SessionLink {
 public:
  explicit RecordingLink(std::uint64_t id) : id_(id) {}
  // One packet, or several back to back: each length word must frame its packet exactly.
  void send(std::span<const std::uint8_t> packets) override {
    while (!packets.empty()) {
      ASSERT_GE(packets.size(), 8u);
      const std::uint32_t length = packets[0] | packets[1] << 8 | packets[2] << 16 |
                                   static_cast<std::uint32_t>(packets[3]) << 24;
      ASSERT_GE(length, 8u);
      ASSERT_LE(length, packets.size());
      sent_.emplace_back(packets.begin() + 4, packets.begin() + length);
      packets = packets.subspan(length);
    }
  }
  void close(std::string_view reason) override {
    closed_ = true;
    reason_ = reason;
  }
  std::uint64_t linkId() const override { return id_; }

  // The packets sent since the last call.
  std::vector<Packet> take() { return std::exchange(sent_, {}); }
  std::vector<std::int32_t> takeNumbers() {
    std::vector<std::int32_t> numbers;
    for (const Packet& p : take()) numbers.push_back(testsupport::numberOf(p));
    return numbers;
  }
  bool closed() const { return closed_; }
  // Whether the link was closed since the last call.
  bool takeClosed() { return std::exchange(closed_, false); }

 private:
  std::uint64_t id_;
  std::vector<Packet> sent_;
  bool closed_ = false;
  std::string reason_;
};

// One connection: what it sent and the session behind it.
struct Client {
  Client(server::ServerContext& context, std::uint64_t id) : link(id), session(context, link) {}
  // Feeds one packet as the framing would hand it over (without the length word).
  // False when the connection is to close: the session says so at once, or a store request's
  // work closes the link once it has answered what came before.
  bool feed(wire::Writer packet) {
    std::span<const std::uint8_t> bytes = packet.finish();
    const bool kept = session.onPacket(bytes.subspan(4));
    return link.takeClosed() ? false : kept;
  }
  // A request from playerId.
  template <wire::msg::Message M>
  requires(M::kRequest) bool feed(const M& request, std::int32_t playerId) {
    return feed(wire::msg::encodeRequest(request, playerId));
  }
  bool logIn(const std::string& sid) { return feed(wire::msg::encodeAnswer(out::SendToken{sid})); }
  RecordingLink link;
  server::Session session;
};

class SessionFixture : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    filter.parse("管理员,GM");
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    store = target.open();
    ASSERT_TRUE(store);
    context = std::make_unique<server::ServerContext>(
        server::ServerContext{{cards, filter, kSecret, server::starterKit()}, *store});
  }
  void TearDown() override { server::setLogEnabled(true); }

  std::unique_ptr<Client> connect() { return std::make_unique<Client>(*context, nextLink++); }
  static std::string sid(const char* account) { return wire::makeSid(account, kSecret); }

  // Logs a new account in and gives it a name; the player id, 0 on failure.
  std::int32_t signUp(Client& client, const char* account, const char* nickname) {
    EXPECT_TRUE(client.logIn(sid(account)));
    std::vector<Packet> sent = client.link.take();
    if (sent.size() != 1) return 0;
    std::optional<in::TokenLogin> login = wire::msg::decode<in::TokenLogin>(sent[0]);
    if (!login || login->code != code::kLoginNeedsNickname) return 0;
    EXPECT_TRUE(client.feed(out::CommitNickName{nickname}, login->playerId));
    client.link.take();
    return login->playerId;
  }

  testsupport::TempDir dir;
  testsupport::StoreTarget target{GetParam()};
  server::CardTable cards;
  server::WordFilter filter;
  std::unique_ptr<server::SqlStore> store;
  std::unique_ptr<server::ServerContext> context;
  std::uint64_t nextLink = 1;
};

}  // namespace sessiontest
