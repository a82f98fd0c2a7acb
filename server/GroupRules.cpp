/*
 * Vets a deck group in the order number, digest, then slate by slate, and returns the code of the
 * first check that fails. covered collects the blocks taken so far, so each slate is tested
 * against those before it.
 */
#include "GroupRules.h"

#include <algorithm>
#include <array>

#include "ResultCodes.h"
#include "wire/Md5.h"

namespace server {

std::int16_t checkGroupSave(const GroupSave& save, std::span<const std::int16_t> owned,
                            const CardTable& cards) {
  if (save.group < 1 || save.group > 3) return code::kGroupBadNumber;
  const std::string expected =
      wire::md5Hex(wire::groupSaveDigestText(save.playerId, save.group, save.slates));
  // An empty expected text never matches, not even an empty digest.
  if (expected.empty() || expected != save.digest) return code::kGroupBadDigest;

  std::array<bool, kDeckRows * kDeckColumns> covered{};
  for (size_t i = 0; i < save.slates.size(); ++i) {
    const wire::DeckPlace& place = save.slates[i];
    for (size_t j = 0; j < i; ++j) {
      if (save.slates[j].slateId == place.slateId) return code::kGroupRepeatedSlate;
    }
    std::optional<Footprint> size = cards.footprint(place.slateId);
    if (!size || !std::binary_search(owned.begin(), owned.end(), place.slateId)) {
      return code::kGroupNotOwned;
    }
    if (place.row < 0 || place.column < 0 || place.row + size->rows > kDeckRows ||
        place.column + size->columns > kDeckColumns) {
      return code::kGroupOutsideGrid;
    }
    for (int r = place.row; r < place.row + size->rows; ++r) {
      for (int c = place.column; c < place.column + size->columns; ++c) {
        // The bounds check above keeps the index within the 36 blocks: row 2, column 5 gives 2 * 9
        // + 5 = 23.
        bool& block = covered[static_cast<size_t>(r * kDeckColumns + c)];
        if (block) return code::kGroupOverlap;
        block = true;
      }
    }
  }
  return code::kGroupOk;
}

}  // namespace server
