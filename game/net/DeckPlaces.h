// Deck places as the server sends them (slate id, row, column) turned into slates: each one a
// copy of its card-table row with the place set. Ids outside the table are skipped.
#pragma once

#include <array>
#include <vector>

#include "app/DataSlate.h"
#include "wire/Message.h"

std::vector<DataSlate> slatesAt(const std::vector<wire::DeckPlace>& places);
std::array<std::vector<DataSlate>, 3> groupsAt(const wire::msg::DeckGroups& groups);
