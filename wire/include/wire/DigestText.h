// The texts whose MD5 (Writer::writeMd5) two requests carry as their last field, so the
// server can tell a packet that was tampered with. Each is the decimal forms of the values,
// in order, with no separators.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wire {

// One slate of a deck with the block its footprint starts at: short slate id, short row,
// short column. A saved group carries these (3001, 2006), as do the bot's deck (6015) and the
// decks of a friend (5016) and of a replay's opponent (8004).
struct DeckPlace {
  std::int16_t slateId = 0;
  std::int16_t row = 0;
  std::int16_t column = 0;
  friend bool operator==(const DeckPlace&, const DeckPlace&) = default;
};

// Deck save (3001): player id, group, slate count, then id, row and column of each slate.
// Player 25 saving group 2 with slate 7 at row 0, column 3 gives "2521703".
std::string groupSaveDigestText(std::int32_t playerId, std::int16_t group,
                                std::span<const DeckPlace> slates);

// The values of a turn end (6009) that its digest covers.
struct TurnEndDigest {
  std::int32_t selfId;
  std::int32_t oppoId;
  std::int32_t room;
  std::int16_t groundPower;
  std::int16_t selfBlocks;
  std::int16_t oppoBlocks;
  std::int16_t round;
};

// Turn end (6009): own id, opponent's id, room, ground power, own blocks, opponent's blocks,
// then the word client and server share, then the round number.
std::string turnEndDigestText(const TurnEndDigest& turn, std::string_view word);

// Whether word can be the shared turn-end word: exactly six ASCII letters.
bool isTurnEndWord(std::string_view word);

}  // namespace wire
