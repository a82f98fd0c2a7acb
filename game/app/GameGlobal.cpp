/*
 * Holds the client's shared state behind one instance: the player's and guild's records, the
 * tables read from the data folder and the current battle. The read methods replace a table's old
 * contents; slate, achievement and task rows come from parsers in rules and are converted to the
 * screens' types. Slate lookups depend on that load: getSlateById goes by position, and
 * receiveSlate copies the row it finds into the player's collection. Most balance changes are
 * stored on selfUser and then announced as events.
 */
#include "app/GameGlobal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/GameEvents.h"
#include "app/RulesBridge.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "model/BattleSession.h"
#include "rules/CardTable.h"
#include "rules/Level.h"
#include "rules/TaskTables.h"

namespace {

GameGlobal* gInstance = nullptr;

}  // namespace

GameGlobal* GameGlobal::getInstance() {
  if (gInstance == nullptr) gInstance = new GameGlobal();
  return gInstance;
}

// Pointers from getInstance die here. Clearing gInstance lets the next getInstance build a new
// object, whose tables have to be read again.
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
  // The value is the new balance, not a difference. An unchanged balance returns early: with 100
  // gold, changeMoney(2, 100) posts nothing and changeMoney(2, 150) posts GoldChange with 150.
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

int GameGlobal::ExpToLevel(int exp) { return rules::levelOfExp(exp); }

int GameGlobal::ExpToLeftExp(int exp) {
  const int level = ExpToLevel(exp);
  if (level == 1) return exp;
  // Experience at which the level begins: 200 for level 2, 500 for level 3. At level 2, 350 leaves
  // 150. The 64-bit product keeps high levels from overflowing int.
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
  // Clearing comes before the path test, so a missing file leaves empty tables, not stale ones.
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
    // A number outside 1 to 3 is kept as the move id but not cast, which leaves the move type at
    // its default.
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
    // The parser's order is kept here because getSlateById uses the position; only the category
    // lists are sorted.
    allSlates.push_back(slate);
    if (const int category = row.category(); category > 0) {
      categoryLists[static_cast<size_t>(category) - 1].push_back(slate);
    }
  }
  for (auto& list : categoryLists) sortSlateVector(list);
}

// Sorts by type, then level, both ascending: (type 2, level 1), (1, 3), (1, 2) becomes (1, 2), (1,
// 3), (2, 1). Slates equal in both may change their order.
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

// An id is the position plus one. Testing for ids below 1 first keeps a negative id from turning
// into a huge index. The pointer is valid until readSlates runs again.
const DataSlate* GameGlobal::getSlateById(int id) const {
  if (id < 1 || static_cast<size_t>(id) > allSlates.size()) return nullptr;
  return &allSlates[static_cast<size_t>(id) - 1];
}

bool GameGlobal::receiveSlate(int id) {
  const DataSlate* row = getSlateById(id);
  if (!row) return false;
  std::vector<DataSlate>& owned = selfUser->ownedSlates;
  // Looked up before the copy is added, or it would find itself. A duplicate still gets an entry
  // in newSlates, marked not new, but ownedSlates grows only for a new id.
  const bool isNew = std::none_of(owned.begin(), owned.end(),
                                  [id](const DataSlate& s) { return s.getSlateID() == id; });
  DataSlate copy = *row;
  copy.setIsNew(isNew);
  if (isNew) copy.setIsRedBoundingBox(true);
  newSlates.push_back(copy);
  if (isNew) owned.push_back(copy);
  return true;
}

void GameGlobal::readText() {
  texts = split(eng::Files::instance().getStringFromFile("data/text.txt").c_str(), "\r");
}

void GameGlobal::readHonor() {
  battle::routeRulesLog();
  achievementList.clear();
  eng::Files& files = eng::Files::instance();
  for (rules::AchievementDef& row : rules::parseAchievements(
           files.getStringFromFile("data/honor.csv"), files.getStringFromFile("data/reward.csv"))) {
    auto honor = std::make_unique<DataHonor>();
    honor->setHonorType(1);
    honor->setHonorID(row.id);
    honor->setHonorDes(row.description);
    honor->stageTargets = std::move(row.targets);
    for (rules::StageReward& reward : row.rewards) {
      honor->stageRewards.emplace_back(std::move(reward.name), reward.amount);
    }
    achievementList.push_back(std::move(honor));
  }
}

void GameGlobal::readDay() {
  battle::routeRulesLog();
  dailyTaskList.clear();
  for (rules::DailyTaskDef& row :
       rules::parseDailyTasks(eng::Files::instance().getStringFromFile("data/day.csv"))) {
    auto task = std::make_unique<DataHonor>();
    task->setHonorType(2);
    task->setHonorID(row.id);
    task->setHonorDes(row.description);
    task->setReDay(row.gold);
    // A daily task has a single target, so stage 0 is its only stage.
    task->stageTargets.push_back(row.target);
    dailyTaskList.push_back(std::move(task));
  }
}

std::vector<std::string> GameGlobal::split(const char* text, std::string separator) {
  std::vector<std::string> segments;
  if (text == nullptr) return segments;
  const std::string s(text);
  // An empty separator would match without moving pos, and the loop below would never end.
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
  // An empty part is kept in the middle but not at the end: "a,,b," gives "a", "" and "b".
  if (pos < s.size()) segments.push_back(s.substr(pos));
  return segments;
}

// Returns 0 when name contains a listed word anywhere, byte for byte, and 1 otherwise, so an empty
// list accepts every name.
int GameGlobal::Filter(std::string name) {
  std::string list = eng::Files::instance().getStringFromFile("data/filter.txt");
  // The words are comma-separated; line ends in the file separate them too.
  for (char& c : list) {
    if (c == '\r' || c == '\n') c = ',';
  }
  std::vector<std::string> words;
  for (std::string& w : split(list.c_str(), ",")) {
    // An empty word, such as a CR LF pair leaves, would be found in every name and refuse them
    // all.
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
