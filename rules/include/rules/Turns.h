// The course of a battle's turns, as the game counts them for the bot and the server's room
// checks them for two players: the power each turn grants, the turn's length, and the late
// rounds in which the side that moved second recycles and then reports the end.
#pragma once

namespace rules {

// Ground power a side holds when the battle starts, before the income of its first turn.
inline constexpr int kBattleStartPower = 2;
// Power granted at the start of each of a side's turns: kTurnIncome in rounds 1 to
// kFullIncomeRounds, kLateTurnIncome in the round after, nothing later.
inline constexpr int kTurnIncome = 4;
inline constexpr int kFullIncomeRounds = 8;
inline constexpr int kLateTurnIncome = 2;

// The power granted at the start of a side's turn in that round (1, 2, 3 ...).
int turnIncome(int round);

// A turn lasts this long on the player's countdown; the bot thinks this long before it lays.
inline constexpr int kTurnSeconds = 30;
inline constexpr int kBotThinkSeconds = 8;

// The side that moved second recycles after its turns of rounds kFirstRecycleRound up to the
// one before kLastRound, and reports the end after its turn of kLastRound.
inline constexpr int kFirstRecycleRound = 9;
inline constexpr int kLastRound = 11;

// What follows the end of a turn of the side that moved second.
enum class AfterSecondTurn {
  kNextTurn,  // the other side's turn
  kRecycle,   // a recycle, then the other side's turn
  kReport,    // the battle's end is reported
};
AfterSecondTurn afterSecondTurn(int round);

}  // namespace rules
