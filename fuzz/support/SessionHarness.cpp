/*
 * Runs each fuzz input through a server session inside one process. The harness, built on first
 * use, loads the tables, opens the store and registers the player's account once; run then gives
 * each input a fresh link and session over that shared context, so stored data carries over while
 * login state does not. Input bytes pass through FrameAssembler to onPacket, and the session's
 * answers come back into CheckingLink, which fails on malformed output.
 */
#include "SessionHarness.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CardTable.h"
#include "Check.h"
#include "Economy.h"
#include "Log.h"
#include "ServerContext.h"
#include "Session.h"
#include "SqliteStore.h"
#include "TempDir.h"
#include "WordFilter.h"
#include "wire/FrameAssembler.h"
#include "wire/Limits.h"
#include "wire/Message.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"

namespace fuzz {
namespace {

namespace out = wire::msg::out;

// Checks every packet the session sends as a client's framing would read it, and keeps none.
class CheckingLink final : public server::SessionLink {
 public:
  // One packet, or several back to back (the answers of one piece of store work).
  void send(std::span<const std::uint8_t> packets) override {
    // Each round checks one packet and drops it from the front. The size test must come before the
    // length bytes are read, and the past-the-end test before subspan, which does no bounds check.
    while (!packets.empty()) {
      if (packets.size() < wire::kMinPacketSize) fail("the session sent a cut packet");
      // Little-endian: the bytes 2C 01 00 00 give 300, and the count includes the length word
      // itself.
      const std::uint32_t length = packets[0] | packets[1] << 8 | packets[2] << 16 |
                                   static_cast<std::uint32_t>(packets[3]) << 24;
      if (length < wire::kMinPacketSize || length > wire::kMaxPacketSize) {
        fail("the session sent a packet of a length no client accepts");
      }
      if (length > packets.size()) fail("a sent packet's length word is past its end");
      wire::Reader body(packets.subspan(wire::kLengthSize, length - wire::kLengthSize));
      std::int32_t number = 0;
      if (!body.readInt(number) || !wire::msg::isIncoming(number)) {
        fail("the session sent a message number no client knows");
      }
      packets = packets.subspan(length);
    }
  }
  void close(std::string_view) override { closed_ = true; }
  std::uint64_t linkId() const override { return 1; }

  bool closed() const { return closed_; }

 private:
  bool closed_ = false;
};

// A group save as it was sent, with the digest of its own values; empty when the packet is not
// a whole group save, or is one that has no room left for the digest.
std::vector<std::uint8_t> signedGroupSave(std::span<const std::uint8_t> packet) {
  std::int32_t sender = 0;
  std::optional<out::SendGroupSlate> save = wire::msg::decode<out::SendGroupSlate>(packet, &sender);
  if (!save) return {};
  // The digest depends on the sender, so the packet's own sender number is used here and kept in
  // the new encoding.
  save->digest = save->expectedDigest(sender);
  wire::Writer resigned = wire::msg::encodeRequest(*save, sender);
  std::span<const std::uint8_t> bytes = resigned.finish();
  if (bytes.empty()) return {};
  return {bytes.begin() + wire::kLengthSize, bytes.end()};
}

// Members are destroyed in reverse order: the context goes first, then the store, and the
// temporary folder with the database file last.
class Harness {
 public:
  Harness() {
    server::setLogEnabled(false);
    if (dir_.path().empty()) fail("no temporary folder");
    if (!cards_.load(KORVEL_RES_DATA "/blocks.csv")) fail("no card table");
    filter_.load(KORVEL_RES_DATA "/filter.txt");
    store_ = server::SqliteStore::open(dir_.file("fuzz.db"));
    if (!store_) fail("no database");
    context_ = std::make_unique<server::ServerContext>(
        server::ServerContext{{cards_, filter_, kPlatformSecret, server::starterKit()}, *store_});
    context_->achievements.load(KORVEL_RES_DATA);
    // The player's account exists, with its nickname, before any input runs.
    CheckingLink link;
    server::Session session(*context_, link);
    if (!logIn(session) || session.playerId() != kPlayerId) fail("the player cannot log in");
    if (!feed(session, wire::msg::encodeRequest(out::CommitNickName{"Fuzzer"}, kPlayerId))) {
      fail("no nickname");
    }
  }

  void run(std::span<const std::uint8_t> stream, bool loggedIn, bool signGroupSaves) {
    CheckingLink link;
    server::Session session(*context_, link);
    if (loggedIn && (!logIn(session) || session.playerId() != kPlayerId)) {
      fail("the player's login was refused");
    }
    wire::FrameAssembler frames;
    bool open = true;
    frames.feed(stream, [&](std::span<const std::uint8_t> packet) {
      // The callback cannot stop feed, so packets framed after a refusal or a close are dropped
      // here.
      if (!open || link.closed()) return;
      std::vector<std::uint8_t> resigned;
      if (signGroupSaves) resigned = signedGroupSave(packet);
      // An empty resigned means that signing was off or did not apply, and the original bytes go
      // in.
      open = session.onPacket(resigned.empty() ? packet : resigned);
    });
  }

 private:
  bool logIn(server::Session& session) {
    return feed(session, wire::msg::encodeAnswer(
                             out::SendToken{wire::makeSid(kPlayerAccount, kPlatformSecret)}));
  }
  // Strips the length word, because onPacket takes a packet without it. The writer is held by
  // value so that it outlives the span over its bytes.
  static bool feed(server::Session& session, wire::Writer packet) {
    std::span<const std::uint8_t> bytes = packet.finish();
    return session.onPacket(bytes.subspan(wire::kLengthSize));
  }

  testsupport::TempDir dir_;
  server::CardTable cards_;
  server::WordFilter filter_;
  std::unique_ptr<server::SqliteStore> store_;
  std::unique_ptr<server::ServerContext> context_;
};

Harness& harness() {
  static Harness instance;
  return instance;
}

}  // namespace

void runGuestSession(std::span<const std::uint8_t> input) { harness().run(input, false, false); }

void runPlayerSession(std::span<const std::uint8_t> input) {
  if (input.empty()) return;
  harness().run(input.subspan(1), true, (input[0] & kSignGroupSaves) != 0);
}

}  // namespace fuzz
