/*
 * Puts the server's own check on top of the rules' card table: both ways of loading end in
 * holdsRows, so a table without rows is logged and reported as a failed load.
 */
#include "CardTable.h"

#include "Log.h"

namespace server {

bool CardTable::load(const std::string& path) { return table_.load(path) && holdsRows(); }

bool CardTable::parse(std::string_view text) {
  table_.parse(text);
  return holdsRows();
}

std::optional<Footprint> CardTable::footprint(int slateId) const {
  const rules::CardRow* row = table_.find(slateId);
  if (row == nullptr) return std::nullopt;
  return Footprint{row->card.rows, row->card.columns};
}

bool CardTable::holdsRows() const {
  if (table_.size() > 0) return true;
  logLine("card table holds no usable row");
  return false;
}

}  // namespace server
