// The card table blocks.csv: one row per slate, no header line, split by rules::CsvSplitter.
// The game copies slates by id (slate k is row k - 1), so ids must run 1, 2, 3 … in order.
//
//   column  0 id               whole number, the next id in order
//           1 name             text
//           2 element          whole number (AttributeID); 1 … 13 is also the slate's own
//                              element (SlateAttribute), any other value gives none
//           3 kind             1 building, 2 creature, 3 spell, 4 terrain spell (TypeID)
//           4 hold percent     number as atoi reads it (non-numeric text gives 0)
//           5 power            number as atoi reads it; the battle ignores it, a placement
//                              costs placementCost(card), one power per footprint block
//           6, 7, 8            not read
//           9 move             number as atoi reads it (MoveID)
//          10 columns, 11 rows the footprint, whole numbers; it must fit the 4 x 9 deck grid
//          12 picture          a plain file name (FileName), may be empty
//          13 claim pattern    whole number 0 … 77 (HoldType)
//          14 book picture     a plain file name (BookName), may be empty
//          15 level            number as atoi reads it (SlateLevel)
//
// A row that fails a check is skipped with one log line naming its line and the reason; the
// rows around it still load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/Slate.h"

namespace rules {

inline constexpr int kCardTableColumns = 16;
// Slate ids travel as 16-bit numbers.
inline constexpr int kMaxSlateId = 32767;
// The deck book's categories: 1 … 11 by footprint, 12 for the special creatures.
inline constexpr int kCategoryCount = 12;
inline constexpr int kSpecialCategory = 12;

// The footprint category 1 … 11 of the deck book (a slate four columns wide is 10), or 0.
int footprintCategory(int columns, int rows);
// The mofen a slate of that level is worth, which is what it turns into when drawn again:
// levels 1 … 5 give 2, 8, 30, 100, 200, any other level nothing.
int mofenOfLevel(int level);

// One slate of the table: what the rules need, and what the game and its art show.
struct CardRow {
  SlateCard card;  // id, footprint, claim pattern, elements and kind
  std::string name;
  int holdPercent = 0;
  int power = 0;
  int moveId = 0;
  std::string fileName;
  std::string bookName;
  int level = 0;
  int line = 0;  // line of the table the row stands on

  // The deck-book category: kSpecialCategory for a special creature's element, else the
  // footprint's (0 for a footprint no category shows).
  int category() const;
};

struct SkippedRow {
  int line = 0;
  std::string reason;
};

class CardTable {
 public:
  // Replaces the rows with those of `text`.
  void parse(std::string_view text);
  // The same from a file; false (no rows and a log line) when it cannot be read.
  bool load(const std::string& path);

  // In id order: rows()[k - 1] is slate k.
  const std::vector<CardRow>& rows() const { return rows_; }
  // The row of a slate, or null for an id the table does not hold.
  const CardRow* find(int slateId) const;
  std::size_t size() const { return rows_.size(); }
  // The rows the last parse refused, in table order.
  const std::vector<SkippedRow>& skipped() const { return skipped_; }

 private:
  std::vector<CardRow> rows_;
  std::vector<SkippedRow> skipped_;
};

}  // namespace rules
