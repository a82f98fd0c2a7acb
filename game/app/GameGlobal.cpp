#include "app/GameGlobal.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/CsvReader.h"
#include "app/GameEvents.h"
#include "battle/RulesBridge.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "rules/CardTable.h"

namespace {

GameGlobal* gInstance = nullptr;

// A whole field that is a decimal integer (an optional minus sign, digits, nothing else).
bool parseInteger(const std::string& text, int& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
    return false;
  }
  if (!(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
  out = static_cast<int>(v);
  return true;
}

// An achievement's description is shown through printf with its stage target, so it must
// hold exactly one "%d" and no other conversion ("%%" is a plain percent sign).
bool isStageFormat(const std::string& text) {
  int numbers = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= text.size()) return false;
    const char next = text[++i];
    if (next == 'd') {
      ++numbers;
    } else if (next != '%') {
      return false;
    }
  }
  return numbers == 1;
}

}  // namespace

GameGlobal* GameGlobal::getInstance() {
  if (gInstance == nullptr) gInstance = new GameGlobal();
  return gInstance;
}

void GameGlobal::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

GameGlobal::GameGlobal()
    : selfUser(std::make_unique<DataUser>()),
      selfSociety(std::make_unique<DataSociety>(DataSociety::newSociety())) {
  srand48(static_cast<long>(eng::Clock::now()));
}

GameGlobal::~GameGlobal() = default;

// --- Currencies and experience ------------------------------------------------------------

void GameGlobal::changeMoney(int type, int value) {
  DataUser& user = *selfUser;
  const char* event = nullptr;
  int now = 0;
  switch (type) {
    case 1:
      if (user.getDiamond() == value) return;
      user.setDiamond(value);
      now = user.getDiamond();
      event = "DiamondChange";
      break;
    case 2:
      if (user.getGold() == value) return;
      user.setGold(value);
      now = user.getGold();
      event = "GoldChange";
      break;
    case 3:
      if (user.getJinCount() == value) return;
      user.setJinCount(value);
      now = user.getJinCount();
      event = "JinChange";
      break;
    case 4:
      if (user.getYinCount() == value) return;
      user.setYinCount(value);
      now = user.getYinCount();
      event = "YinChange";
      break;
    case 5:
      if (user.getRanCount() == value) return;
      user.setRanCount(value);
      now = user.getRanCount();
      event = "RanChange";
      break;
    case 6:
      user.setMofen(value);
      return;
    default:
      eng::log("changeMoney: unknown type %d", type);
      return;
  }
  postCount(event, now);
}

void GameGlobal::RefreshGold(int value) { postCount("DiamondChange", value); }

int GameGlobal::ExpToLevel(int exp) {
  if (exp <= 199) return 1;
  return static_cast<int>(std::sqrt((4.0 * exp + 450.0) / 200.0) - 0.5);
}

int GameGlobal::ExpToLeftExp(int exp) {
  const int level = ExpToLevel(exp);
  if (level == 1) return exp;
  const int64_t start = 50LL * level * (level + 1) - 100;
  return static_cast<int>(exp - start);
}

std::string GameGlobal::int_To_string(const int& value) { return std::to_string(value); }

void GameGlobal::DataReset() {
  battle_.reset();
  arrivedMoves.clear();
  handSlates.clear();
  selfPlacedSlates.clear();
  oppoPlacedSlates.clear();
  roundNumber = 1;
  selfBlocks = 0;
  oppoBlocks = 0;
  groundPower = 0;
}

// --- Tables -------------------------------------------------------------------------------

void GameGlobal::readSlates() {
  allSlates.clear();
  for (auto& list : categoryLists) list.clear();
  static_assert(kCategoryCount == rules::kCategoryCount);

  const std::string path = eng::Files::instance().fullPathForFilename("data/blocks.csv");
  if (path.empty()) {
    eng::log("readSlates: data/blocks.csv not found");
    return;
  }
  // The table's refused rows are logged through the rules' sink.
  battle::routeRulesLog();
  rules::CardTable table;
  table.parse(eng::Files::instance().getStringFromFile(path));
  for (const rules::CardRow& row : table.rows()) {
    DataSlate slate;
    slate.setSlateID(row.card.slateId);
    slate.setName(row.name);
    slate.setAttributeID(row.card.attributeId);
    slate.setSlateAttribute(static_cast<BlockAttribute>(row.card.slateAttribute));
    slate.setTypeID(static_cast<int>(row.card.kind));
    slate.setSlateType(static_cast<SlateType>(row.card.kind));
    slate.setHoldPercent(row.holdPercent);
    slate.setPower(row.power);
    slate.setMoveID(row.moveId);
    if (row.moveId >= MOVE_KIND_1 && row.moveId <= MOVE_KIND_3) {
      slate.setMoveType(static_cast<MoveType>(row.moveId));
    }
    slate.setColumn(row.card.columns);
    slate.setRow(row.card.rows);
    slate.setFileName(row.fileName);
    slate.setHoldType(row.card.holdType);
    slate.setBookName(row.bookName);
    slate.setSlateLevel(row.level);
    slate.setMofen(DataSlate::mofenForLevel(row.level));
    allSlates.push_back(slate);
    if (const int category = row.category(); category > 0) {
      categoryLists[static_cast<size_t>(category) - 1].push_back(slate);
    }
  }
  for (auto& list : categoryLists) sortSlateVector(list);
}

void GameGlobal::sortSlateVector(std::vector<DataSlate>& list) {
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      const bool lower = list[j].getTypeID() < list[i].getTypeID() ||
                         (list[j].getTypeID() == list[i].getTypeID() &&
                          list[j].getSlateLevel() < list[i].getSlateLevel());
      if (lower) std::swap(list[i], list[j]);
    }
  }
}

const DataSlate* GameGlobal::getSlateById(int id) const {
  if (id < 1 || static_cast<size_t>(id) > allSlates.size()) return nullptr;
  return &allSlates[static_cast<size_t>(id) - 1];
}

void GameGlobal::readText() {
  texts = split(eng::Files::instance().getStringFromFile("data/text.txt").c_str(), "\r");
}

void GameGlobal::readHonor() {
  achievementList.clear();

  // The achievement of each data row, or null where the row was refused, so that the rewards
  // of data row r still go to the achievement written on data row r.
  std::vector<DataHonor*> byDataRow;
  CsvReader honors;
  honors.openAndResolveFile("data/honor.csv");
  for (unsigned r = 1; r < honors.rows.size(); ++r) {
    const std::vector<std::string>& fields = honors.rows[r];
    byDataRow.push_back(nullptr);
    int id = 0;
    if (fields.size() < 3 || !parseInteger(fields[0], id)) {
      eng::log("honor.csv: line %u is not an achievement, skipped", r + 1);
      continue;
    }
    auto honor = std::make_unique<DataHonor>();
    honor->setHonorType(1);
    honor->setHonorID(id);
    honor->setHonorDes(fields[1]);
    // Empty cells after the last stage (as spreadsheets pad short rows) are no stages.
    for (size_t c = 2; c < fields.size() && !fields[c].empty(); ++c) {
      honor->stageTargets.push_back(std::atoi(fields[c].c_str()));
    }
    if (honor->stageTargets.empty()) {
      eng::log("honor.csv: achievement %d has no stage, skipped", id);
      continue;
    }
    if (!isStageFormat(fields[1])) {
      eng::log("honor.csv: achievement %d needs one %%d in its description, skipped", id);
      continue;
    }
    byDataRow.back() = honor.get();
    achievementList.push_back(std::move(honor));
  }

  CsvReader rewards;
  rewards.openAndResolveFile("data/reward.csv");
  for (unsigned r = 1; r < rewards.rows.size(); ++r) {
    if (r - 1 >= byDataRow.size() || byDataRow[r - 1] == nullptr) {
      eng::log("reward.csv: line %u has no achievement, ignored", r + 1);
      continue;
    }
    DataHonor* honor = byDataRow[r - 1];
    for (const std::string& field : rewards.rows[r]) {
      if (field.empty()) continue;
      // "name|amount"; a field without the bar is a name with no amount.
      const std::vector<std::string> parts = split(field.c_str(), "|");
      const std::string name = parts.empty() ? std::string() : parts[0];
      const int amount = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
      honor->stageRewards.emplace_back(name, amount);
    }
  }
}

void GameGlobal::readDay() {
  dailyTaskList.clear();
  CsvReader csv;
  csv.openAndResolveFile("data/day.csv");
  for (unsigned r = 1; r < csv.rows.size(); ++r) {
    const std::vector<std::string>& fields = csv.rows[r];
    int id = 0;
    if (fields.size() < 4 || !parseInteger(fields[0], id)) {
      eng::log("day.csv: line %u is not a daily task, skipped", r + 1);
      continue;
    }
    auto task = std::make_unique<DataHonor>();
    task->setHonorType(2);
    task->setHonorID(id);
    task->setHonorDes(fields[1]);
    task->setReDay(std::atoi(fields[2].c_str()));
    task->stageTargets.push_back(std::atoi(fields[3].c_str()));
    dailyTaskList.push_back(std::move(task));
  }
}

std::vector<std::string> GameGlobal::split(const char* text, std::string separator) {
  std::vector<std::string> segments;
  if (text == nullptr) return segments;
  const std::string s(text);
  if (separator.empty()) {
    if (!s.empty()) segments.push_back(s);
    return segments;
  }
  size_t pos = 0;
  for (size_t found = s.find(separator); found != std::string::npos;
       found = s.find(separator, pos)) {
    segments.push_back(s.substr(pos, found - pos));
    pos = found + separator.size();
  }
  if (pos < s.size()) segments.push_back(s.substr(pos));
  return segments;
}

int GameGlobal::Filter(std::string name) {
  std::string list = eng::Files::instance().getStringFromFile("data/filter.txt");
  // The words are comma-separated; line ends in the file separate them too.
  for (char& c : list) {
    if (c == '\r' || c == '\n') c = ',';
  }
  std::vector<std::string> words;
  for (std::string& w : split(list.c_str(), ",")) {
    if (!w.empty()) words.push_back(std::move(w));
  }
  for (const std::string& word : words) {
    const size_t p = name.find(word);
    if (p != std::string::npos) {
      eng::log("p is %d, size is %d", static_cast<int>(p), static_cast<int>(words.size()));
      eng::log("va[i] is %s", word.c_str());
      return 0;
    }
  }
  return 1;
}
