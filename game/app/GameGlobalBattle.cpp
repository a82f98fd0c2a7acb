// GameGlobal's battle operations that need no sprite: the calls that change the running
// battle's model and keep GameGlobal's battle members in step with it. What draws the model
// (the grids' positions, redrawn blocks, the opponent's slate) is in battle/GameGlobalSprites.cpp.
#include <optional>
#include <string>
#include <utility>

#include "app/GameEvents.h"
#include "app/GameGlobal.h"
#include "app/RulesBridge.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "model/BattleSession.h"
#include "rules/Geometry.h"
#include "rules/Score.h"

namespace {

// Any value but CAMP_OPPO counts as the local player's side, including the 0 that firstCamp holds
// before a match sets it.
rules::Side sideOf(int camp) { return camp == CAMP_OPPO ? rules::Side::kOppo : rules::Side::kSelf; }

}  // namespace

eng::Vec2 GameGlobal::getIndexByPosition(eng::Vec2 position, int extraColumns, int extraRows) {
  const rules::Cell cell =
      rules::getIndexByPosition({position.x, position.y}, extraColumns, extraRows);
  // The result is (column, row), the reverse of the (row, column) order battle::toPosition uses:
  // row 2, column 5 comes back as (5, 2).
  return {static_cast<float>(cell.column), static_cast<float>(cell.row)};
}

void GameGlobal::totalBlockNumber() {
  if (!battle_) {
    eng::log("totalBlockNumber: no battle runs");
    return;
  }
  // The model reports which side's count changed. The mirrors are refreshed before either event
  // goes out, so listeners already find both new counts in the members.
  const rules::CountChange change = battle_->recount();
  mirrorBattle();
  if (change.oppo) postCount("OppoAdd", oppoBlocks);
  if (change.self) postCount("SelfAdd", selfBlocks);
}

// Also works between battles: the value then waits in groundPower until startBattle hands it to
// the new model.
void GameGlobal::GroundPower(int power) {
  if (battle_) battle_->setGroundPower(power);
  groundPower = power;
  postCount("PowerChange", groundPower);
}

const BattleSession& GameGlobal::startBattle() {
  BattleSession::Setup setup;
  setup.first = sideOf(firstCamp);
  setup.groundPower = groundPower;
  setup.opponentId = oppoUser.getUserID();
  // The model looks cards up by slate id through this callback, which captures this and reads
  // allSlates at the time of the call. An id outside the table yields no card.
  setup.cards = [this](int slateId) -> std::optional<rules::SlateCard> {
    const DataSlate* slate = getSlateById(slateId);
    if (!slate) return std::nullopt;
    return battle::cardOf(*slate);
  };
  // Against the bot the outlet stays empty, so the local player's moves are sent nowhere.
  if (!isBotBattle) setup.outlet = battleOutlet;
  battle::routeRulesLog();
  // This destroys the previous session, so references or pointers obtained from startBattle or
  // battle() earlier must not be used afterwards.
  battle_ = std::make_unique<BattleSession>(std::move(setup));
  for (const DataSlate& slate : battleDeck) battle_->deal(battle::cardOf(slate));
  mirrorBattle();
  return *battle_;
}

bool GameGlobal::dealSlate(const DataSlate& slate) {
  if (!battle_) {
    eng::log("slate %d dealt with no battle running", slate.getSlateID());
    return false;
  }
  return battle_->deal(battle::cardOf(slate));
}

BattleSession::Drop GameGlobal::dropSlate(int slateId, eng::Vec2 point) {
  if (!battle_) {
    eng::log("slate %d dropped with no battle running", slateId);
    return {};
  }
  BattleSession::Drop answer = battle_->drop(slateId, {point.x, point.y});
  // A refused drop returns before any mirror is touched, so power, claims and recycledIds keep
  // their values.
  if (!answer.placed()) return answer;
  mirrorBattle();
  claimPositions = battle::toPositions(answer.change.move.claims);
  recycledIds.clear();
  countsDirty = true;
  postCount("PowerChange", groundPower);
  return answer;
}

std::optional<BattleSession::Change> GameGlobal::receiveBattle(
    const wire::msg::in::Battle& message) {
  if (!battle_) {
    eng::log("a move of player %d arrived with no battle running; dropped", message.moverId);
    return std::nullopt;
  }
  std::optional<BattleSession::Change> change = battle_->applyOppoMove(message);
  if (change) takeOppoMove(message.moverId, *change);
  return change;
}

std::optional<BattleSession::Change> GameGlobal::receiveBotMove(const DataSlate& card,
                                                                const rules::Move& move) {
  if (!battle_) {
    eng::log("the bot moved with no battle running; dropped");
    return std::nullopt;
  }
  std::optional<BattleSession::Change> change = battle_->applyOppoMove(battle::cardOf(card), move);
  // A bot move has no message to name its mover, so the id given to the model at startBattle
  // stands in for it.
  if (change) takeOppoMove(battle_->opponentId(), *change);
  return change;
}

// Common tail of receiveBattle and receiveBotMove, run only once the model has accepted the move.
void GameGlobal::takeOppoMove(int moverId, const BattleSession::Change& change) {
  const rules::Move& move = change.move;
  battlePhase = BattlePhase::kMoveArrived;
  lastMove.setUserID(moverId);
  lastMove.setSlateID(move.slateId);
  lastMove.setSlateRow(move.anchor.row);
  lastMove.setSlateColumn(move.anchor.column);
  claimPositions = battle::toPositions(move.claims);
  // Ids are appended because several moves may arrive before they are handled: moves taking off
  // slates 4 and then 9 leave both, whereas claimPositions keeps just the latest claims. The next
  // successful dropSlate clears the list.
  recycledIds.insert(recycledIds.end(), move.recycledIds.begin(), move.recycledIds.end());
  countsDirty = true;
  // The model is already past this move, so the queued copy is what lets the scene draw it later,
  // in order of arrival.
  arrivedMoves.push_back(change);
  mirrorBattle();
}

// A battle already running keeps its hand; the group is dealt at the next startBattle.
void GameGlobal::setBattleGroup(std::vector<DataSlate> group) { battleDeck = std::move(group); }

void GameGlobal::beginTurn(int camp) {
  // Camps are checked here because sideOf would quietly turn an unknown number into the local
  // player.
  if (!battle_ || (camp != CAMP_SELF && camp != CAMP_OPPO)) {
    eng::log("beginTurn(%d) with no battle running or for no side", camp);
    return;
  }
  battle_->beginTurn(sideOf(camp));
  mirrorBattle();
}

// Needs a running battle, as battle_ is dereferenced unchecked; callers test it or have just built
// it.
void GameGlobal::mirrorBattle() {
  const rules::BattleView& view = battle_->view();
  groundPower = view.groundPower;
  selfBlocks = view.counts.self;
  oppoBlocks = view.counts.oppo;
  // The casts store rules::Side's numeric values, so these must stay equal to CAMP_SELF and
  // CAMP_OPPO.
  currentCamp = static_cast<int>(battle_->acting());
  firstCamp = static_cast<int>(battle_->first());
  roundNumber = battle_->round();
}
