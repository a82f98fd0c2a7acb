// GameGlobal's bot deck: one random building of the card table for each footprint of the
// bot's layout.
#include <stdlib.h>

#include <algorithm>

#include "app/GameGlobal.h"
#include "app/Settings.h"
#include "battle/BotMove.h"
#include "eng/Log.h"
#include "rules/Random.h"

namespace {

// The card table's TypeID of a building.
constexpr int kBuildingType = 1;

}  // namespace

// Each pick is pushed before the next is made, because initialSingleBotCard reads botSlates to see
// which slate IDs are taken. Clearing the list first keeps a former deck's IDs out of that test.
void GameGlobal::intialBotCard() {
  botSlates.clear();
  srand48(battleRollSeed());
  for (const battle::BotFootprint& f : battle::kBotDeckLayout) {
    botSlates.push_back(initialSingleBotCard(
        eng::Vec4(static_cast<float>(f.posRow), static_cast<float>(f.posColumn),
                  static_cast<float>(f.rows), static_cast<float>(f.columns))));
  }
}

DataSlate GameGlobal::initialSingleBotCard(eng::Vec4 footprint) {
  DataSlate entry;
  entry.setPosRow(static_cast<int>(footprint.x));
  entry.setPosColumn(static_cast<int>(footprint.y));
  entry.setRow(static_cast<int>(footprint.z));
  entry.setColumn(static_cast<int>(footprint.w));
  // Pointers into allSlates, good only while that container stays unchanged; they are not kept
  // past this call.
  std::vector<const DataSlate*> eligible;
  for (const DataSlate& s : allSlates) {
    if (s.getRow() == entry.getRow() && s.getColumn() == entry.getColumn() &&
        s.getTypeID() == kBuildingType) {
      eligible.push_back(&s);
    }
  }
  if (eligible.empty()) {
    eng::log("the card table has no %d x %d building for the bot", entry.getColumn(),
             entry.getRow());
    return entry;
  }
  rules::shuffleInPlace(eligible);
  auto unused = std::find_if(eligible.begin(), eligible.end(), [this](const DataSlate* s) {
    return std::none_of(botSlates.begin(), botSlates.end(),
                        [s](const DataSlate& b) { return b.getSlateID() == s->getSlateID(); });
  });
  // A card whose ID is not yet in the deck wins; when all are taken, the first of the shuffled
  // list is repeated. With two 1 x 2 buildings in the table, a third 1 x 2 footprint repeats one.
  entry.setSlateID((unused != eligible.end() ? *unused : eligible.front())->getSlateID());
  return entry;
}
