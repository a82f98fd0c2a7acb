/*
 * Looks each place's id up in the card table and sets row and column on a copy, so the table's own
 * row stays unchanged.
 */
#include "net/DeckPlaces.h"

#include "app/GameGlobal.h"

std::vector<DataSlate> slatesAt(const std::vector<wire::DeckPlace>& places) {
  const GameGlobal* g = GameGlobal::getInstance();
  std::vector<DataSlate> slates;
  for (const wire::DeckPlace& place : places) {
    const DataSlate* row = g->getSlateById(place.slateId);
    // A skipped id leaves no gap, so the result can be shorter than the places and their indexes
    // may differ.
    if (!row) continue;
    DataSlate copy = *row;
    copy.setPosRow(place.row);
    copy.setPosColumn(place.column);
    slates.push_back(copy);
  }
  return slates;
}

std::array<std::vector<DataSlate>, 3> groupsAt(const wire::msg::DeckGroups& groups) {
  std::array<std::vector<DataSlate>, 3> slates;
  for (std::size_t g = 0; g < groups.size(); ++g) slates[g] = slatesAt(groups[g]);
  return slates;
}
