// What the server needs of the card table blocks.csv: which slate ids exist and the
// footprint of each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct Footprint {
  int rows = 0;     // height in blocks (the table's Row column)
  int columns = 0;  // width in blocks (the table's Column column)
};

class CardTable {
 public:
  // Reads the file; false (and a log line) when it cannot be read or holds no usable row.
  bool load(const std::string& path);
  // The same from the file's bytes. Rows whose id is not positive, repeats an earlier id, or
  // whose footprint is not at least 1 x 1 are skipped with a log line.
  bool parse(std::string_view text);

  // Nothing for an id the table does not hold.
  std::optional<Footprint> footprint(int slateId) const;
  bool contains(int slateId) const { return footprint(slateId).has_value(); }
  std::size_t size() const { return count_; }

 private:
  // Index = slate id; a zero footprint marks an id the table does not hold.
  std::vector<Footprint> byId_;
  std::size_t count_ = 0;
};

}  // namespace server
