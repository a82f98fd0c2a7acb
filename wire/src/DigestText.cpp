/*
 * Builds the plain texts that SendGroupSlate and TurnOver hash with MD5, and tests the form of a
 * turn-end word. Numbers are joined in decimal with no separators, so both ends must agree on
 * field order as well as on values.
 */
#include "wire/DigestText.h"

#include <algorithm>

namespace wire {

std::string groupSaveDigestText(std::int32_t playerId, std::int16_t group,
                                std::span<const DeckPlace> slates) {
  // For player 12, group 3 and one slate 7 at row 1, column 2 the result is 1231712.
  std::string text =
      std::to_string(playerId) + std::to_string(group) + std::to_string(slates.size());
  for (const DeckPlace& place : slates) {
    text += std::to_string(place.slateId);
    text += std::to_string(place.row);
    text += std::to_string(place.column);
  }
  return text;
}

std::string turnEndDigestText(const TurnEndDigest& turn, std::string_view word) {
  std::string text = std::to_string(turn.selfId) + std::to_string(turn.oppoId) +
                     std::to_string(turn.room) + std::to_string(turn.groundPower) +
                     std::to_string(turn.selfBlocks) + std::to_string(turn.oppoBlocks);
  text += word;
  text += std::to_string(turn.round);
  return text;
}

bool isTurnEndWord(std::string_view word) {
  return word.size() == 6 && std::all_of(word.begin(), word.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

}  // namespace wire
