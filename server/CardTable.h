// What the server needs of the card table blocks.csv (read by rules::CardTable, which checks
// every row): which slate ids exist and the footprint of each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/CardTable.h"

namespace server {

struct Footprint {
  int rows = 0;     // height in blocks (the table's Row column)
  int columns = 0;  // width in blocks (the table's Column column)
};

class CardTable {
 public:
  // Reads the file; false (and a log line) when it cannot be read or holds no usable row.
  bool load(const std::string& path);
  // The same from the file's bytes.
  bool parse(std::string_view text);

  // Nothing for an id the table does not hold.
  std::optional<Footprint> footprint(int slateId) const;
  bool contains(int slateId) const { return table_.find(slateId) != nullptr; }
  // What the battle rules need of a slate; null for an id the table does not hold.
  const rules::SlateCard* card(int slateId) const {
    const rules::CardRow* row = table_.find(slateId);
    return row == nullptr ? nullptr : &row->card;
  }
  std::size_t size() const { return table_.size(); }
  // Every row, in id order; the row of one slate (null for an id the table does not hold).
  const std::vector<rules::CardRow>& rows() const { return table_.rows(); }
  const rules::CardRow* row(int slateId) const { return table_.find(slateId); }
  // The slate's level; 0 for an id the table does not hold.
  int level(int slateId) const {
    const rules::CardRow* row = table_.find(slateId);
    return row == nullptr ? 0 : row->level;
  }

 private:
  // False (and a log line) when the table holds no row.
  bool holdsRows() const;

  rules::CardTable table_;
};

}  // namespace server
