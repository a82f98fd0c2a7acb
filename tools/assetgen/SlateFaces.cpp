/*
 * Splits each line of the table into its leading fields and turns them into a look stored under
 * the line's number. Nothing past the power column is read. Missing trailing numbers become 0,
 * while a line without a name column gets no entry.
 */
#include "assetgen/SlateFaces.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "assetgen/TextLines.h"

namespace assetgen {
namespace {

constexpr size_t kName = 1, kElement = 2, kKind = 3, kPower = 5;

// The first `count` fields of a line; a field opening with a double quote runs to the next
// one and may hold commas.
std::vector<std::string> leadingFields(std::string_view line, size_t count) {
  std::vector<std::string> fields;
  size_t at = 0;
  // The position may equal the line's length, so a trailing comma yields a last empty field and an
  // empty line yields one.
  while (fields.size() < count && at <= line.size()) {
    size_t end = 0;
    if (at < line.size() && line[at] == '"') {
      end = line.find('"', at + 1);
      if (end == std::string_view::npos) end = line.size();
      fields.emplace_back(line.substr(at + 1, end - at - 1));
      // Skips whatever stands between the closing quote and the next comma; after an unclosed
      // quote no comma is found and the loop ends.
      end = line.find(',', end);
    } else {
      end = line.find(',', at);
      fields.emplace_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return fields;
}

}  // namespace

std::map<int, SlateLook> SlateFaces::read(std::string_view csv) {
  std::map<int, SlateLook> faces;
  forEachLine(csv, [&faces](std::string_view line, int number) {
    const std::vector<std::string> f = leadingFields(line, kPower + 1);
    if (f.size() <= kName) return;
    SlateLook look;
    look.name = f[kName];
    auto numberAt = [&f](size_t i) { return i < f.size() ? std::atoi(f[i].c_str()) : 0; };
    look.element = numberAt(kElement);
    look.kind = numberAt(kKind);
    look.power = numberAt(kPower);
    faces.emplace(number, std::move(look));
  });
  return faces;
}

}  // namespace assetgen
