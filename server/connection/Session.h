// The protocol of one connection, without the socket: login and binding to an account, then
// every message of the bound player. Store work (nearly every request) is handed to the store
// workers, keyed by the account so that one player's requests run one at a time in order; its
// answers come back to the event thread and go out in request order. The battle's relay is
// handed to the rooms at once. A connection hands it every whole packet and closes when it is
// told to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Outbox.h"
#include "ServerContext.h"
#include "SessionLink.h"
#include "wire/Message.h"
#include "wire/messages/Account.h"

namespace server {

class Session {
 public:
  Session(ServerContext& context, SessionLink& link);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One whole packet as framed: the message number, then the body. False when a message the
  // server serves is malformed (shorter than its layout): the caller closes the connection (a
  // malformed store request closes it once its work is done). Unknown numbers are ignored;
  // before login only the token login and the resume are served (a refused resume is
  // answered with 1012); a packet whose player id is not the bound account's is refused.
  // Packets that arrive while a login or resume is being looked up wait for its answer.
  bool onPacket(std::span<const std::uint8_t> packet);

  // The bound account, 0 before login.
  std::int32_t playerId() const { return playerId_; }
  // The connection is going away: the account is no longer bound to it.
  void detach();
  // Queues one whole packet (length word included) for the peer: the battles' packets.
  void deliver(std::span<const std::uint8_t> packet) { link_.send(packet); }

 private:
  using Work = std::function<void(Store& store, Outbox& out)>;
  using Then = std::function<void(Outbox& out)>;

  // A message number this server has no answer for: logged at debug level, then dropped.
  bool notServed(std::int32_t number);

  void tokenLogin(const wire::msg::out::SendToken& request);
  void resume(const wire::msg::out::ResumeSession& request, std::int32_t sender);
  // The search and its cancel go in the order of the player's store work: the search needs
  // his group as the store has it.
  void search();
  void cancelSearch();
  void storeRequest(std::int32_t number, std::span<const std::uint8_t> packet);

  // Runs work on the store workers in the order of the account's work (at once without a
  // pool), then, on the event thread and only while this session lives: then (when given),
  // the packets work wrote, and the close it asked for.
  void runStoreWork(const std::string& accountName, Work work, Then then = {});
  void finish(Outbox& out, const Then& then);
  // Hands over the packets held while a login or resume was looked up.
  void releaseHeld();

  // Binds this connection to the account and closes the one bound to it before.
  void bindTo(std::int32_t playerId);
  // Another connection logged in as this account.
  void replaced();
  template <wire::msg::Message M>
  void answer(const M& message);

  ServerContext& context_;
  SessionLink& link_;
  std::int32_t playerId_ = 0;
  // The bound account's name (the platform's account id).
  std::string accountName_;
  // A login or resume is being looked up: packets wait in held_ until it is answered.
  bool binding_ = false;
  std::vector<std::vector<std::uint8_t>> held_;
  // Store work that comes back finds this expired once the session is gone (made with the
  // first store work).
  std::shared_ptr<char> alive_;
};

}  // namespace server
