/*
 * Turns card table text into the pictures to draw, and footprints into category numbers and back.
 * The rules table does the parsing; its refused rows and its good rows are copied out here.
 */
#include "assetgen/CardTable.h"

#include "rules/CardTable.h"

namespace assetgen {

int CardTable::category(int columns, int rows) { return rules::footprintCategory(columns, rows); }

void CardTable::cellFootprint(int category, int* columns, int* rows) {
  static constexpr int kCells[11][2] = {{1, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 3}, {2, 2},
                                        {3, 3}, {3, 2}, {2, 3}, {4, 3}, {3, 4}};
  // Categories count from 1, so category 4 reads kCells[3], 3 x 1. Any other number leaves both
  // outputs as they were.
  if (category >= 1 && category <= 11) {
    *columns = kCells[category - 1][0];
    *rows = kCells[category - 1][1];
  }
}

std::vector<CardPictures> CardTable::read(std::string_view csv, std::vector<Diagnostic>* skipped) {
  rules::CardTable table;
  table.parse(csv);
  for (const rules::SkippedRow& row : table.skipped()) skipped->push_back({row.line, row.reason});
  std::vector<CardPictures> out;
  for (const rules::CardRow& row : table.rows()) {
    if (row.fileName.empty()) continue;
    out.push_back({row.fileName, row.bookName, row.card.columns, row.card.rows, row.line, row.name,
                   row.card.attributeId, static_cast<int>(row.card.kind), row.power});
  }
  return out;
}

}  // namespace assetgen
