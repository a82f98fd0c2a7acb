// What a slate's picture shows beyond its footprint, read from the card table's rows: the
// name, the element (AttributeID), the kind (TypeID) and the power, by the row's line. The
// footprint and the picture names come from CardTable's view of the same rows.
#pragma once

#include <map>
#include <string_view>

#include "assetgen/Look.h"

namespace assetgen {

class SlateFaces {
 public:
  // Line number -> fields, for every line that has a name column; numbers as atoi reads them
  // (an empty or non-numeric cell gives 0). The footprint and fill stay unset.
  static std::map<int, SlateLook> read(std::string_view csv);
};

}  // namespace assetgen
