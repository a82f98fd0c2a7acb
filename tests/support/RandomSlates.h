// Random card tables and decks for the battle playouts, drawn from the battle's random source
// (rules/Random.h), so that a seeded run plays the same battles every time.
#pragma once

#include <cstddef>
#include <vector>

#include "rules/Slate.h"

namespace testsupport {

// lrand48() mod bound for bound > 0 (one draw), as an int.
int drawInt(int bound);

// Cards 1 ... size: four in ten buildings, then creatures, spells and terrain slates;
// buildings up to 3 x 3 blocks, the others up to 4 x 4; any hold type from 0 to 79; mostly the
// four elements and the universal one, sometimes none or a creature's mark.
std::vector<rules::SlateCard> randomSlateTable(int size);

// count different cards of table in a random order (a deck never holds a slate twice).
std::vector<rules::SlateCard> randomDeck(const std::vector<rules::SlateCard>& table,
                                         std::size_t count);

}  // namespace testsupport
