// Every battle of the server: the search queue, the rooms by number and which room each
// player is in. Sessions hand it the battle messages (6001 … 6015) and the drops and resumes
// of their connections; the server's sweep hands it the time, for the bot's wait, the turn
// clock and the reconnect window. A finished battle's results and record go to the store in
// one transaction before anyone hears of them: on the result writer's thread when one is set
// (the results go out when it has committed them), else at once on this thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>

#include "BattleRoom.h"
#include "Matchmaker.h"
#include "PlayerOutlet.h"

namespace wire {
class Reader;
}

namespace server {

class ResultWriter;
struct ServerContext;

class RoomDirectory {
 public:
  using Clock = std::chrono::steady_clock;

  // One battle message of a bound player, read from its body: false when it is malformed
  // (shorter than its layout), as for every message of a session.
  bool onMessage(ServerContext& context, std::int32_t playerId, std::int32_t number,
                 wire::Reader& body, Clock::time_point now);
  // The player's connection dropped: he leaves the search queue, and his battle waits for
  // him for the reconnect window.
  void dropped(ServerContext& context, std::int32_t playerId, Clock::time_point now);
  // He resumed on a new connection: his battle sends what he missed. False when no battle of
  // his is here (any more).
  bool resumed(ServerContext& context, std::int32_t playerId);
  // The server is stopping: every running battle ends as a draw for both without rewards, its
  // record stored and its results sent to whoever is connected.
  void stopAll(ServerContext& context, Clock::time_point now);
  // Matches overdue searchers with the bot and runs the rooms' clocks.
  void tick(ServerContext& context, Clock::time_point now);

  // Packets go to outlet instead of the sessions (tests); null restores the sessions.
  void setOutlet(PlayerOutlet* outlet) { outlet_ = outlet; }
  // Results are queued on writer (which outlives its use here); null stores them at once.
  void setResultWriter(ResultWriter* writer) { writer_ = writer; }
  // The writer has committed results: their rooms send them (6014).
  void collectResults(ServerContext& context, Clock::time_point now);
  // The running or finishing battle of a player; null when he is in none.
  const BattleRoom* roomOf(std::int32_t playerId) const;
  std::size_t roomCount() const { return rooms_.size(); }
  bool searching(std::int32_t playerId) const { return queue_.queued(playerId); }

 private:
  void search(ServerContext& context, std::int32_t playerId, Clock::time_point now);
  std::int16_t cancel(std::int32_t playerId);
  void startBattle(ServerContext& context, std::int32_t first, std::int32_t second,
                   Clock::time_point now);
  void startBotBattle(ServerContext& context, std::int32_t playerId, Clock::time_point now);
  void openRoom(ServerContext& context, std::array<RoomPlayer, 2> players, Clock::time_point now);
  bool botCards(ServerContext& context, std::int32_t playerId, wire::Reader& body);
  BattleRoom* runningRoomOf(std::int32_t playerId);
  // Runs step on every room and settles it.
  void settleEach(ServerContext& context, Clock::time_point now,
                  const std::function<void(BattleRoom&)>& step);
  // Stores a finished battle's results, sends the room's packets and forgets a done room.
  void settle(ServerContext& context, BattleRoom& room, Clock::time_point now);
  void deliver(ServerContext& context, std::int32_t playerId, std::span<const std::uint8_t> packet);

  Matchmaker queue_;
  std::unordered_map<std::int32_t, std::unique_ptr<BattleRoom>> rooms_;
  std::unordered_map<std::int32_t, std::int32_t> roomOfPlayer_;
  std::int32_t nextRoom_ = 1;
  PlayerOutlet* outlet_ = nullptr;
  ResultWriter* writer_ = nullptr;
};

}  // namespace server
