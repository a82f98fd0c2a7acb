// The rows of the card table that name pictures: each slate's picture (its footprint in
// blocks, name, element, kind and power) and its deck-book description, with the footprint
// category that picks their atlases.
// The table is read and checked by rules::CardTable; this is the generator's view of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assetgen/Manifest.h"

namespace assetgen {

struct CardPictures {
  std::string picture;  // FileName
  std::string book;     // BookName, may be empty
  int columns = 0, rows = 0;
  int line = 0;
  // What the slate's picture shows beyond its footprint.
  std::string name;
  int element = 0;  // AttributeID
  int kind = 0;     // TypeID
  int power = 0;
};

class CardTable {
 public:
  // Rows without a picture name are left out; rows the card table refuses (an unusable
  // footprint or picture name among them) are left out with a diagnostic naming their line.
  static std::vector<CardPictures> read(std::string_view csv, std::vector<Diagnostic>* skipped);
  // The deck book's footprint category 1 ... 11 (a slate four columns wide is 10), or 0.
  static int category(int columns, int rows);
  // The footprint the deck book's cell of that category shows (category 10 shows 4 x 3).
  static void cellFootprint(int category, int* columns, int* rows);
};

}  // namespace assetgen
