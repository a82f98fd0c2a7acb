// The protocol of one connection, without the socket: login and binding to an account, the
// nickname, the player data pushed after login, deck groups, the tutorial flag and the chest
// state. A connection hands it every whole packet and closes when it is told to.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ServerContext.h"
#include "SessionLink.h"
#include "wire/Message.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"
#include "wire/messages/Social.h"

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
  // served (a refused resume is answered with 1012); a packet whose player id is not the bound
  // account's is refused.
  bool onPacket(std::span<const std::uint8_t> packet);

  // The bound account, 0 before login.
  std::int32_t playerId() const { return playerId_; }
  // The connection is going away: the account is no longer bound to it.
  void detach();
  // Queues one whole packet (length word included) for the peer: the battles' packets.
  void deliver(std::span<const std::uint8_t> packet) { link_.send(packet); }

 private:
  // A message number this server has no answer for: logged at debug level, then dropped.
  bool notServed(std::int32_t number);
  // Reads the packet as the request M and hands it to handler; false when it does not read.
  template <wire::msg::Message M>
  bool serve(std::span<const std::uint8_t> packet, void (Session::*handler)(const M&));

  void tokenLogin(const wire::msg::out::SendToken& request);
  void resume(const wire::msg::out::ResumeSession& request, std::int32_t sender);
  void commitNickname(const wire::msg::out::CommitNickName& request);
  void saveGroup(const wire::msg::out::SendGroupSlate& request);
  void changeGroup(const wire::msg::out::ChangeGroup& request);
  void finishTutorial();
  void textCommand(const wire::msg::out::TextCommand& request);
  void recharge(const wire::msg::out::Recharge& request);
  void rechargeFinish(const wire::msg::out::RechargeFinish& request);
  void drawSlates(const wire::msg::out::ShopDrawSlate& request);
  void buyGiftBag(const wire::msg::out::BuyGiftBag& request);
  void monthlyDiamonds();
  void redeemCode(const wire::msg::out::CDKEY& request);
  // The achievements' counters that follow the account's standing, brought up to it.
  void countStanding();
  void finishHonor(const wire::msg::out::FinishHonor& request);
  void finishDay(const wire::msg::out::FinishDay& request);

  // Binds this connection to the account and closes the one bound to it before.
  void bindTo(std::int32_t playerId);
  // Another connection logged in as this account.
  void replaced();
  // 2002, 2004 and 2006, unasked.
  void pushPlayerData();
  // 2007, unasked: the balances as they stand.
  void pushBalances();
  template <wire::msg::Message M>
  void answer(const M& message);

  ServerContext& context_;
  SessionLink& link_;
  std::int32_t playerId_ = 0;
  // The bound account's name (the platform's account id).
  std::string accountName_;
};

}  // namespace server
