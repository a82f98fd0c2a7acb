/*
 * Builds card tables and decks by drawing from the shared random source; the order of the draws is
 * part of the result, so reordering them changes what a seed produces.
 */
#include "RandomSlates.h"

#include "rules/Random.h"

namespace testsupport {
namespace {

// Seven draws in ten pick from 1 to 5, the others from 0 to kAttrLastSpecial inclusive.
rules::Attribute drawAttribute() {
  if (drawInt(10) < 7) return 1 + drawInt(5);
  return drawInt(rules::kAttrLastSpecial + 1);
}

}  // namespace

int drawInt(int bound) {
  return static_cast<int>(rules::drawBelow(static_cast<std::size_t>(bound)));
}

std::vector<rules::SlateCard> randomSlateTable(int size) {
  std::vector<rules::SlateCard> table;
  for (int id = 1; id <= size; ++id) {
    rules::SlateCard card;
    card.slateId = id;
    // The limits are cumulative: 64 still gives a creature, 65 a spell.
    const int kind = drawInt(100);
    card.kind = kind < 40   ? rules::SlateKind::kBuilding
                : kind < 65 ? rules::SlateKind::kCreature
                : kind < 85 ? rules::SlateKind::kSpell
                            : rules::SlateKind::kTerrainSpell;
    const int largest = card.kind == rules::SlateKind::kBuilding ? 3 : 4;
    card.rows = 1 + drawInt(largest);
    card.columns = 1 + drawInt(largest);
    card.holdType = drawInt(80);
    card.attributeId = drawAttribute();
    card.slateAttribute = drawAttribute();
    table.push_back(card);
  }
  return table;
}

std::vector<rules::SlateCard> randomDeck(const std::vector<rules::SlateCard>& table,
                                         std::size_t count) {
  // Shuffles a copy, leaving the table untouched; a count beyond its size yields the whole table.
  std::vector<rules::SlateCard> shuffled = table;
  rules::shuffleInPlace(shuffled);
  if (shuffled.size() > count) shuffled.resize(count);
  return shuffled;
}

}  // namespace testsupport
