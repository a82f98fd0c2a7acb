// Friends on the server: finding a player by his exact nickname, requests (the target hears
// of one at once when he is online), accepting, removing on both sides, the day's gold gifts
// and a friend's deck groups. Sessions hand it the friend messages (5001 … 5015) of their
// bound player; every id in them is checked against the store, never taken on trust.
#pragma once

#include <cstdint>
#include <functional>

#include "PlayerOutlet.h"
#include "wire/messages/Social.h"

namespace wire {
class Reader;
}

namespace server {

class Achievements;
class Store;
struct ServerContext;

class Friends {
 public:
  // The wall clock, in seconds since 1970; gifts go by its local calendar day.
  using WallClock = std::function<std::int64_t()>;

  // One friend message of a bound player, read from its body: false when it is malformed
  // (shorter than its layout), as for every message of a session.
  // Its packets go out at once, to the outlet set below or to the sessions.
  bool onMessage(ServerContext& context, std::int32_t playerId, std::int32_t number,
                 wire::Reader& body);
  // The same as store work: on any thread, with that store, every packet handed to out.
  bool serve(Store& store, const Achievements& achievements, PlayerOutlet& out,
             std::int32_t playerId, std::int32_t number, wire::Reader& body) const;

  // The local calendar day of a time as yyyymmdd.
  static std::int32_t localDay(std::int64_t secondsSince1970);
  // Tests move the clock; an empty one restores the system's.
  void setClock(WallClock clock) { clock_ = std::move(clock); }
  // Packets go to outlet instead of the sessions (tests); null restores the sessions.
  void setOutlet(PlayerOutlet* outlet) { outlet_ = outlet; }

 private:
  void find(Store& store, PlayerOutlet& out, std::int32_t playerId,
            const wire::msg::out::FindFriend& m) const;
  void request(Store& store, PlayerOutlet& out, std::int32_t playerId, std::int32_t target) const;
  void lists(Store& store, PlayerOutlet& out, std::int32_t playerId,
             const wire::msg::out::GetFriendDatas& m) const;
  void accept(Store& store, std::int32_t playerId, std::int32_t requester) const;
  void gold(Store& store, const Achievements& achievements, PlayerOutlet& out,
            std::int32_t playerId, const wire::msg::out::SendGold& m) const;
  void remove(Store& store, PlayerOutlet& out, std::int32_t playerId, std::int32_t friendId) const;
  void deck(Store& store, PlayerOutlet& out, std::int32_t playerId, std::int32_t friendId) const;
  // The player's balances as 2007, after a gift was collected.
  void pushMoney(Store& store, PlayerOutlet& out, std::int32_t playerId) const;
  std::int32_t today() const;

  template <typename M>
  void send(PlayerOutlet& out, std::int32_t playerId, const M& message) const;

  WallClock clock_;
  PlayerOutlet* outlet_ = nullptr;
};

}  // namespace server
