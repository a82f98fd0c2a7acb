// The checks a saved deck group must pass before the server stores it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "CardTable.h"
#include "wire/DigestText.h"

namespace server {

// The deck grid: 4 rows of 9 blocks; row 0 is the bottom row, a footprint extends up and to
// the right of its bottom-left block.
inline constexpr int kDeckRows = 4;
inline constexpr int kDeckColumns = 9;

// A deck group save (3001) as received.
struct GroupSave {
  std::int32_t playerId = 0;
  std::int16_t group = 0;
  std::span<const wire::DeckPlace> slates;
  // The MD5 text the packet ends with.
  std::string_view digest;
};

// The 3002 status code: kGroupOk when the group number is 1..3, the digest matches the
// values sent, every slate is in the card table and owned (owned ascending), no slate id
// repeats, every footprint lies inside the grid and no two footprints share a block.
std::int16_t checkGroupSave(const GroupSave& save, std::span<const std::int16_t> owned,
                            const CardTable& cards);

}  // namespace server
