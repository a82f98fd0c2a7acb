// How an input of the table fuzz targets is laid out, shared by the targets and the seed
// generator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace fuzz {

// The tables target's first byte, modulo kTableReaderCount, chooses the reader.
enum TableReader {
  kSlateTable,
  kTextTable,
  kFilterTable,
  kHonorTables,
  kDayTable,
  kTableReaderCount
};

// The CSV target's first byte, modulo kSeparatorCount, chooses the separator set: the game's
// first, then others the reader takes.
inline constexpr const char* kCsvSeparators[] = {",", ";", "\t", ",;|"};
inline constexpr std::size_t kSeparatorCount = sizeof kCsvSeparators / sizeof kCsvSeparators[0];

// Two parts in one input: a 16-bit little-endian length, that many bytes, then the rest (a
// length past the end takes everything).
std::pair<std::string_view, std::string_view> splitTwoParts(std::string_view input);
std::string joinTwoParts(std::string_view first, std::string_view second);

}  // namespace fuzz
