// The game's table readers from arbitrary file contents: the card table, the texts, the name
// filter, the achievements with their rewards, and the daily tasks. A bad row is skipped; what
// is kept must be usable as the screens use it.
//
// Input: one byte choosing the reader (support/TableInput.h). The card table, the texts and the
// daily tasks take the rest as their file; the filter takes two parts (the name to check, then
// filter.txt), the achievements too (honor.csv, then reward.csv).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "TableInput.h"
#include "TempDir.h"
#include "app/GameGlobal.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace {

using fuzz::check;

// The resource root with its data/ folder, the only search path.
class DataDir {
 public:
  DataDir() {
    check(!dir_.path().empty(), "no temporary folder");
    std::filesystem::create_directories(dir_.file("data"));
    eng::Files::instance().setSearchPaths({dir_.path()});
  }
  void write(const char* name, std::string_view bytes) const {
    std::ofstream out(dir_.file("data/") + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  testsupport::TempDir dir_;
};

void checkSlates(const GameGlobal& g) {
  for (std::size_t i = 0; i < g.allSlates.size(); ++i) {
    const DataSlate& s = g.allSlates[i];
    check(s.getSlateID() == static_cast<int>(i) + 1, "readSlates: slate ids run 1, 2, 3 ...");
    check(s.getColumn() >= 1 && s.getColumn() <= GameGlobal::kControlColumns && s.getRow() >= 1 &&
              s.getRow() <= GameGlobal::kControlRows,
          "readSlates: a footprint that does not fit the deck grid");
  }
  for (const std::vector<DataSlate>& list : g.categoryLists) {
    for (const DataSlate& s : list)
      check(g.getSlateById(s.getSlateID()), "readSlates: a category's slate is not in the table");
  }
  check(!g.getSlateById(0) && !g.getSlateById(static_cast<int>(g.allSlates.size()) + 1),
        "getSlateById: an id outside the table");
}

// The words of filter.txt as the game takes them (the file is read as C text, so up to its
// first zero byte) and whether name holds one of them.
bool holdsFilteredWord(const std::string& name, std::string_view file) {
  file = file.substr(0, file.find('\0'));
  std::size_t start = 0;
  while (start <= file.size()) {
    std::size_t end = file.find_first_of(",\r\n", start);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view word = file.substr(start, end - start);
    if (!word.empty() && name.find(word) != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

// A description is shown with each of its stage targets through printf.
void checkAchievements(const std::vector<std::unique_ptr<DataHonor>>& list, bool daily) {
  for (const std::unique_ptr<DataHonor>& honor : list) {
    check(daily ? honor->stageTargets.size() == 1 : !honor->stageTargets.empty(),
          "readHonor/readDay: stage targets");
    if (daily) continue;
    char shown[4096];
    for (int target : honor->stageTargets) {
      std::snprintf(shown, sizeof shown, honor->getHonorDes().c_str(), target);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::LogCapture::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const DataDir dir;
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  GameGlobal* g = GameGlobal::getInstance();
  switch (data[0] % fuzz::kTableReaderCount) {
    case fuzz::kSlateTable:
      dir.write("blocks.csv", input);
      g->readSlates();
      checkSlates(*g);
      break;
    case fuzz::kTextTable:
      dir.write("text.txt", input);
      g->readText();
      for (const std::string& text : g->texts)
        check(text.find('\r') == std::string::npos, "readText: a text holds its separator");
      break;
    case fuzz::kFilterTable: {
      const auto [name, file] = fuzz::splitTwoParts(input);
      dir.write("filter.txt", file);
      const std::string checked(name);
      check(g->Filter(checked) == (holdsFilteredWord(checked, file) ? 0 : 1),
            "Filter differs from the word list");
      break;
    }
    case fuzz::kHonorTables: {
      const auto [honors, rewards] = fuzz::splitTwoParts(input);
      dir.write("honor.csv", honors);
      dir.write("reward.csv", rewards);
      g->readHonor();
      checkAchievements(g->achievementList, false);
      break;
    }
    case fuzz::kDayTable:
      dir.write("day.csv", input);
      g->readDay();
      checkAchievements(g->dailyTaskList, true);
      break;
  }
  // Nobody reads the log; kept lines would look like memory the input took and kept.
  eng::LogCapture::clear();
  return 0;
}
