// The protocol of one connection, without the socket: login and binding to an account, the
// nickname, the player data pushed after login, deck groups, the tutorial flag and the chest
// state. A connection hands it every whole packet and closes when it is told to.
#pragma once

#include <cstdint>
#include <span>

#include "ServerContext.h"
#include "SessionLink.h"

namespace wire {
class Reader;
class Writer;
}  // namespace wire

namespace server {

class Session {
 public:
  Session(ServerContext& context, SessionLink& link);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One whole packet as framed: the message number, then the body. False when a message the
  // server serves is malformed (shorter than its layout): the caller closes the connection.
  // Unknown numbers are ignored; before login only the token login and the resume are
  // served; a packet whose player id is not the bound account's is refused.
  bool onPacket(std::span<const std::uint8_t> packet);

  // The bound account, 0 before login.
  std::int32_t playerId() const { return playerId_; }
  // The connection is going away: the account is no longer bound to it.
  void detach();
  // Queues one whole packet (length word included) for the peer: the battles' packets.
  void deliver(std::span<const std::uint8_t> packet) { link_.send(packet); }

 private:
  bool tokenLogin(wire::Reader& in);
  bool resume(wire::Reader& in);
  bool commitNickname(wire::Reader& in);
  bool saveGroup(wire::Reader& in);
  bool changeGroup(wire::Reader& in);
  void finishTutorial();
  bool textCommand(wire::Reader& in);

  // Binds this connection to the account and closes the one bound to it before.
  void bindTo(std::int32_t playerId);
  // Another connection logged in as this account.
  void replaced();
  // 2002, 2004 and 2006, unasked.
  void pushPlayerData();
  void send(wire::Writer& packet);

  ServerContext& context_;
  SessionLink& link_;
  std::int32_t playerId_ = 0;
};

}  // namespace server
