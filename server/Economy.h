// The economy's numbers, all in one place (the README's "Economy" section mirrors this).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Store.h"
#include "wire/DigestText.h"

namespace server::economy {

// Balances of a new account.
inline constexpr std::int64_t kStartDiamond = 100;
inline constexpr std::int64_t kStartGold = 1000;
inline constexpr std::int64_t kStartRanTickets = 3;  // random draw tickets
inline constexpr std::int64_t kStartYinTickets = 1;  // silver draw tickets
inline constexpr std::int64_t kStartJinTickets = 0;  // gold draw tickets
inline constexpr std::int64_t kStartMofen = 0;

// The five slates the tutorial hands over and has the player lay into group 1, which
// therefore starts empty.
inline constexpr std::array<std::int16_t, 5> kTutorialSlates = {5, 75, 66, 104, 107};

// Group 2, the current group of a new account: a deck of cheap level 1 and 2 slates of all
// four elements, so a player who skips the tutorial can battle at once. Slate id, row and
// column of the bottom-left block on the 4 x 9 deck grid.
inline constexpr std::array<wire::DeckPlace, 17> kStarterDeck = {{
    {32, 0, 0},  // 3 x 1
    {22, 1, 0},  // 2 x 1
    {24, 2, 0},  // 2 x 1
    {37, 1, 2},  // 1 x 3
    {28, 0, 3},  // 1 x 2
    {30, 2, 3},  // 1 x 2
    {1, 0, 4},
    {2, 1, 4},
    {4, 2, 4},
    {6, 0, 5},
    {8, 1, 5},
    {16, 2, 5},
    {31, 0, 6},  // 1 x 2
    {52, 2, 6},
    {17, 0, 7},
    {18, 1, 7},
    {21, 0, 8},
}};
inline constexpr int kStarterDeckGroup = 2;

// Ledger reason of the starting balances.
inline constexpr const char* kStarterReason = "starter kit";

// --- Battles ---------------------------------------------------------------------------------
// Ground power a side holds when the battle starts, before the income of its first turn.
inline constexpr int kBattleStartPower = 2;
// Power granted at the start of each of a side's turns: kTurnIncome in rounds 1 to
// kFullIncomeRounds, kLateTurnIncome in the round after, nothing later (as the client grants
// it against the bot).
inline constexpr int kTurnIncome = 4;
inline constexpr int kFullIncomeRounds = 8;
inline constexpr int kLateTurnIncome = 2;

// What one side of a finished battle earns. Cups never go below zero.
struct BattleReward {
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int32_t gold = 0;
};
// Against another player, by the outcome of that side.
inline constexpr BattleReward kPlayerWin{30, 20, 100};
inline constexpr BattleReward kPlayerLoss{-20, 10, 20};
inline constexpr BattleReward kPlayerDraw{0, 15, 50};
// Against the bot: the server sees none of its moves and takes the client's word for the
// outcome, so it pays little.
inline constexpr BattleReward kBotWin{5, 10, 20};
inline constexpr BattleReward kBotLoss{0, 5, 5};
inline constexpr BattleReward kBotDraw{0, 5, 10};

// --- Guilds ----------------------------------------------------------------------------------
// Members a guild holds at most; the guild list shows this many guilds, most cups first.
inline constexpr int kGuildMaxMembers = 30;
inline constexpr int kGuildListRows = 20;
// A guild's name (in characters, a Chinese one counting one) and notice at most.
inline constexpr std::size_t kGuildNameCharacters = 12;
inline constexpr std::size_t kGuildNoticeCharacters = 100;
// A guild's level: 1, and one more for every kGuildCupsPerLevel cups its members hold
// together, up to kGuildMaxLevel.
inline constexpr std::int64_t kGuildCupsPerLevel = 1000;
inline constexpr int kGuildMaxLevel = 10;
// Jobs: 1 the founder's, 4 a newcomer's (a smaller number is a higher job).
inline constexpr int kGuildFounderJob = 1;
inline constexpr int kGuildNewcomerJob = 4;

}  // namespace server::economy

namespace server {

class CardTable;

namespace economy {
// The power granted at the start of a side's turn in that round (1, 2, 3 ...).
int turnIncome(int round);
// What a side earns: outcome 1 win, 2 loss, 3 draw (nothing for anything else).
BattleReward battleReward(int outcome, bool botBattle);
// A guild's level for its members' cups together.
int guildLevel(std::int64_t cups);
}  // namespace economy

// The kit above: the collection is the tutorial slates and the starter deck.
StarterKit starterKit();

// Whether the kit fits the card table: every slate is in it, every group would pass the
// group-save checks, the current group is 1..3 and no balance is negative. The server does not
// start with a kit that does not.
bool checkStarterKit(const StarterKit& kit, const CardTable& cards);

}  // namespace server
