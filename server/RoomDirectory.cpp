/*
 * Routes battle messages, connection drops and clock ticks to the right BattleRoom, and carries
 * what the rooms produce to the store and the players. Searchers wait in queue_ until they are
 * paired or matched with the bot; openRoom then enters the room in rooms_ and its players in
 * roomOfPlayer_. Whatever changes a room is followed by settle, which hands over a result, sends
 * the outbox and erases the room once it is done, so callers must not use the room afterwards.
 * With writer_ set, results come back later through collectResults.
 */
#include "RoomDirectory.h"

#include <algorithm>

#include "CardTable.h"
#include "Log.h"
#include "ResultCodes.h"
#include "ResultWriter.h"
#include "ServerContext.h"
#include "rules/Geometry.h"
#include "rules/Random.h"
#include "wire/Reader.h"

namespace server {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// The name the bot plays under; its cups are those of the player it meets.
constexpr const char* kBotName = "练习对手";
// The bot's deck: fourteen slates laid out on the 4 x 9 deck grid.
constexpr std::size_t kMaxBotDeck = 14;

}  // namespace

// Returns false for a body that cannot be read, before a room is touched. A message sent outside a
// battle, or with a number the switch does not know, is dropped and still returns true.
bool RoomDirectory::onMessage(ServerContext& context, std::int32_t playerId, std::int32_t number,
                              wire::Reader& body, Clock::time_point now) {
  BattleRoom* room = nullptr;
  auto inRoom = [&]() {
    room = runningRoomOf(playerId);
    if (room == nullptr)
      logLine("player %d sent battle message %d outside a battle", playerId, number);
    return room != nullptr;
  };
  switch (number) {
    case out::kSearchBattle:
      search(context, playerId, now);
      return true;
    case out::kCancelBattle: {
      wire::Writer answer = wire::msg::encodeAnswer(in::CancelSearching{{cancel(playerId)}});
      std::span<const std::uint8_t> bytes = answer.finish();
      deliver(context, playerId, bytes);
      return true;
    }
    case out::kSendBattle: {
      out::SendBattle message;
      if (!message.readBody(body)) return false;
      if (inRoom()) room->move(playerId, message);
      break;
    }
    case out::kTurnOver: {
      out::TurnOver message;
      if (!message.readBody(body)) return false;
      if (inRoom()) room->turnOver(playerId, message, now);
      break;
    }
    case out::kRecovery: {
      out::Recovery message;
      if (!message.readBody(body)) return false;
      if (inRoom()) room->recycle(playerId, message, now);
      break;
    }
    case out::kBattleLose: {
      out::BattleLose message;
      if (!message.readBody(body)) return false;
      if (inRoom()) room->report(playerId, message, now);
      break;
    }
    case out::kBotCardPacket:
      return botCards(context, playerId, body);
    default:
      return true;
  }
  if (room != nullptr) settle(context, *room, now);
  return true;
}

void RoomDirectory::search(ServerContext& context, std::int32_t playerId, Clock::time_point now) {
  if (runningRoomOf(playerId) != nullptr) {
    logLine("player %d searched while in a battle", playerId);
    return;
  }
  if (!queue_.search(playerId, now)) return;
  if (std::optional<std::pair<std::int32_t, std::int32_t>> pair = queue_.takePair()) {
    // Who moves first is drawn.
    if (rules::drawBelow(2) == 1) std::swap(pair->first, pair->second);
    startBattle(context, pair->first, pair->second, now);
  }
}

std::int16_t RoomDirectory::cancel(std::int32_t playerId) {
  return queue_.cancel(playerId) ? code::kCancelOk : code::kCancelNotSearching;
}

namespace {

std::optional<RoomPlayer> loadRoomPlayer(ServerContext& context, std::int32_t playerId) {
  std::optional<PlayerData> data = context.store.loadPlayer(playerId);
  if (!data) {
    logLine("player %d cannot battle: his data cannot be read", playerId);
    return std::nullopt;
  }
  RoomPlayer player;
  player.playerId = playerId;
  player.name = data->account.nickname;
  player.cups = data->account.cups;
  player.owned = std::move(data->owned);
  // Groups are numbered from 1, the array from 0. The clamp keeps the index in range whatever was
  // stored: a currentGroup of 0 becomes group 1 and reads index 0.
  const int group = std::clamp<int>(data->account.currentGroup, 1, kGroupCount);
  player.deck = std::move(data->groups[static_cast<std::size_t>(group - 1)]);
  return player;
}

}  // namespace

// Both players are loaded before a room exists, so a failure leaves no half-filled one. Whoever is
// put back in the queue is not paired here: that waits for another search, or for tick to find him
// overdue.
void RoomDirectory::startBattle(ServerContext& context, std::int32_t first, std::int32_t second,
                                Clock::time_point now) {
  std::optional<RoomPlayer> a = loadRoomPlayer(context, first);
  std::optional<RoomPlayer> b = loadRoomPlayer(context, second);
  if (!a || !b) {
    // The one who can still battle keeps searching.
    if (a) queue_.search(first, now);
    if (b) queue_.search(second, now);
    return;
  }
  openRoom(context, {std::move(*a), std::move(*b)}, now);
}

// The bot gets a name and cups but no player id; openRoom enters the second seat in roomOfPlayer_
// only for an id above zero.
void RoomDirectory::startBotBattle(ServerContext& context, std::int32_t playerId,
                                   Clock::time_point now) {
  std::optional<RoomPlayer> player = loadRoomPlayer(context, playerId);
  if (!player) return;
  RoomPlayer bot;
  bot.name = kBotName;
  bot.cups = player->cups;
  openRoom(context, {std::move(*player), std::move(bot)}, now);
}

void RoomDirectory::openRoom(ServerContext& context, std::array<RoomPlayer, 2> players,
                             Clock::time_point now) {
  const std::int32_t number = nextRoom_++;
  const std::int32_t first = players[0].playerId, second = players[1].playerId;
  auto room = std::make_unique<BattleRoom>(
      number, std::move(players), RoomRules{context.cards, context.turnWord, context.timings}, now);
  logLine("room %d: player %d against %s %d", number, first, second ? "player" : "the bot", second);
  // Moving the unique_ptr into the map leaves the room itself in place, so this reference stays
  // good until settle.
  BattleRoom& opened = *room;
  rooms_.emplace(number, std::move(room));
  roomOfPlayer_[first] = number;
  if (second > 0) roomOfPlayer_[second] = number;
  settle(context, opened, now);
}

// A refused deck is logged and still returns true, since false is kept for a body that cannot be
// read. An empty list passes the slate check and goes on to the store.
bool RoomDirectory::botCards(ServerContext& context, std::int32_t playerId, wire::Reader& body) {
  out::BotCardPacket message;
  if (!message.readBody(body)) return false;
  const bool known =
      std::all_of(message.slates.begin(), message.slates.end(), [&](const wire::DeckPlace& place) {
        return context.cards.contains(place.slateId) && place.row >= 0 &&
               place.row < rules::kControlRows && place.column >= 0 &&
               place.column < rules::kControlColumns;
      });
  if (!known || message.slates.size() > kMaxBotDeck) {
    logLine("player %d: bot deck of room %d refused: not a deck", playerId, message.room);
  } else if (!context.store.setBotDeck(playerId, message.room, message.slates)) {
    logLine("player %d: bot deck of room %d refused: no such bot battle, or sent before", playerId,
            message.room);
  }
  return true;
}

// Looks the room up directly, not through runningRoomOf, because a finished room may still owe
// this player packets and has to know that he is gone.
void RoomDirectory::dropped(ServerContext& context, std::int32_t playerId, Clock::time_point now) {
  queue_.cancel(playerId);
  auto found = roomOfPlayer_.find(playerId);
  if (found == roomOfPlayer_.end()) return;
  auto room = rooms_.find(found->second);
  if (room == rooms_.end()) return;
  room->second->dropped(playerId, now);
  settle(context, *room->second, now);
}

// Reaches finished rooms too, so results missed while he was away can still go out. For such a
// room settle also removes his entry once he counts as connected.
bool RoomDirectory::resumed(ServerContext& context, std::int32_t playerId) {
  auto found = roomOfPlayer_.find(playerId);
  if (found == roomOfPlayer_.end()) return false;
  auto room = rooms_.find(found->second);
  if (room == rooms_.end()) return false;
  room->second->resumed(playerId);
  settle(context, *room->second, Clock::now());
  return true;
}

void RoomDirectory::stopAll(ServerContext& context, Clock::time_point now) {
  settleEach(context, now, [](BattleRoom& room) { room.stop("the server is stopping"); });
}

// Bot battles open before the rooms are listed, so a new one gets its first tick in this same
// call, with the same now.
void RoomDirectory::tick(ServerContext& context, Clock::time_point now) {
  for (std::int32_t playerId : queue_.takeOverdue(now, context.timings.botWait)) {
    startBotBattle(context, playerId, now);
  }
  settleEach(context, now, [now](BattleRoom& room) { room.tick(now); });
}

void RoomDirectory::settleEach(ServerContext& context, Clock::time_point now,
                               const std::function<void(BattleRoom&)>& step) {
  // Settling may forget a room: the list is taken first.
  std::vector<BattleRoom*> rooms;
  rooms.reserve(rooms_.size());
  for (auto& [number, room] : rooms_) rooms.push_back(room.get());
  for (BattleRoom* room : rooms) {
    step(*room);
    // settle erases at most the room it is given, so the pointers further down the list stay good.
    settle(context, *room, now);
  }
}

const BattleRoom* RoomDirectory::roomOf(std::int32_t playerId) const {
  auto found = roomOfPlayer_.find(playerId);
  if (found == roomOfPlayer_.end()) return nullptr;
  auto room = rooms_.find(found->second);
  return room == rooms_.end() ? nullptr : room->second.get();
}

BattleRoom* RoomDirectory::runningRoomOf(std::int32_t playerId) {
  auto found = roomOfPlayer_.find(playerId);
  if (found == roomOfPlayer_.end()) return nullptr;
  auto room = rooms_.find(found->second);
  if (room == rooms_.end() || room->second->finished()) return nullptr;
  return room->second.get();
}

void RoomDirectory::collectResults(ServerContext& context, Clock::time_point now) {
  if (writer_ == nullptr) return;
  for (WrittenResult& written : writer_->takeWritten()) {
    // Found by room number, not by player: a connected player's entry is removed as soon as settle
    // sees the battle finished, which can be before the writer commits.
    auto room = rooms_.find(written.record.room);
    if (room == rooms_.end()) continue;
    room->second->sendResults(written.record, written.stored);
    settle(context, *room->second, now);
  }
}

// The order matters: the result is stored or queued first, then the outbox goes out, and only then
// may the room be erased. Without a writer the results leave in this same call; with one they wait
// for collectResults, which calls settle again.
void RoomDirectory::settle(ServerContext& context, BattleRoom& room, Clock::time_point now) {
  if (std::optional<BattleRecord> record = room.takeResult()) {
    // Stamped before the record is queued, so a late commit does not move the battle to another
    // day.
    record->taskDay = context.achievements.today();
    if (writer_ != nullptr) {
      writer_->submit(std::move(*record));
    } else {
      const bool stored = context.store.finishBattle(*record);
      if (!stored) logLine("room %d: the results could not be stored", room.room());
      room.sendResults(*record, stored);
    }
  }
  for (Delivery& delivery : room.takeOutbox()) deliver(context, delivery.playerId, delivery.packet);
  if (!room.finished()) return;
  const std::int32_t number = room.room();
  const bool done = room.done(now);
  for (int seat = 0; seat < 2; ++seat) {
    const std::int32_t playerId = room.player(seat).playerId;
    // The room number is compared because a player can search again once his battle has finished:
    // if he is mapped to room 4 by the time room 3 is done, his entry must stay. The bot has no
    // entry and is passed over.
    auto found = roomOfPlayer_.find(playerId);
    // A player still owed packets keeps the room until he is back or his window has passed.
    if (found != roomOfPlayer_.end() && found->second == number && (done || room.connected(seat))) {
      roomOfPlayer_.erase(found);
    }
  }
  if (done) rooms_.erase(number);
}

void RoomDirectory::deliver(ServerContext& context, std::int32_t playerId,
                            std::span<const std::uint8_t> packet) {
  deliverToPlayer(context, outlet_, playerId, packet);
}

}  // namespace server
