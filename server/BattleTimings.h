// How long the server waits for the people in a battle: a lone searcher before the bot takes
// the other seat, a player to end the turn, a dropped player to come back, and the bot's pace.
#pragma once

#include <chrono>

#include "rules/Turns.h"

namespace server {

struct BattleTimings {
  // A searcher nobody was matched with by then plays the bot.
  std::chrono::milliseconds botWait{10'000};
  // A side that has not ended its turn this long after it began loses: the turn the client
  // counts down, and grace for a slow network.
  std::chrono::milliseconds turnLimit{std::chrono::seconds(rules::kTurnSeconds) +
                                      std::chrono::seconds(15)};
  // A player whose connection dropped mid-battle and has not resumed by then loses.
  std::chrono::milliseconds reconnectWindow{20'000};
  // The bot thinks this long before each of its moves (as the client's bot does), so a
  // player's turn of round r ends no sooner than r of them after the match: a turn end or a
  // report that comes sooner did not come from a battle played.
  std::chrono::milliseconds botPace{std::chrono::seconds(rules::kBotThinkSeconds)};
  // A battle against the bot that has not been reported over by then is lost: every round of
  // the bot's move and the player's turn, with grace for the network.
  std::chrono::milliseconds botBattleLimit() const {
    return rules::kLastRound * (turnLimit + botPace + std::chrono::milliseconds(2'000));
  }
};

}  // namespace server
