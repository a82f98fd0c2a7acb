// The battle records' list of the SQL store: a player's battles by their number among his own.
#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

// The player's battles (record and seat), numbered from his first.
constexpr const char* kOwnBattles =
    "(SELECT record_id, seat, ROW_NUMBER() OVER (ORDER BY record_id) AS ordinal "
    "FROM battle_sides WHERE player_id = ?1) o ";

}  // namespace

// Both replay queries number battles through the same subquery, so an ordinal returned by
// recentBattles names the same battle when it is passed to opponentDeck. Preparation stops at the
// first statement that fails, and the result is then false.
bool SqlStore::prepareReplays() {
  SqlConnection* db = db_.get();
  // The numbering is done inside the subquery, before LIMIT cuts the list: with 12 battles and a
  // limit of 5 the rows are 12 down to 8. The opponent's seat is 1 - seat, which needs seats 0 and
  // 1. The left joins keep a battle whose account row is absent and COALESCE turns its exp into 0,
  // as for the bot's id 0.
  const std::string recent =
      std::string(
          "SELECT o.ordinal, r.ended_at, me.outcome, me.blocks, me.cups, COALESCE(a.exp, 0), "
          "them.player_id, them.name, them.cups, COALESCE(b.exp, 0) FROM ") +
      kOwnBattles +
      "JOIN battle_records r ON r.record_id = o.record_id "
      "JOIN battle_sides me ON me.record_id = o.record_id AND me.seat = o.seat "
      "JOIN battle_sides them ON them.record_id = o.record_id AND them.seat = 1 - o.seat "
      "LEFT JOIN accounts a ON a.player_id = me.player_id "
      "LEFT JOIN accounts b ON b.player_id = them.player_id AND them.player_id > 0 "
      "ORDER BY o.ordinal DESC LIMIT ?2";
  // The ordinal is filtered outside the subquery; filtering by battle inside it would make
  // ROW_NUMBER start from 1 again.
  const std::string deck = std::string("SELECT d.slate_id, d.row, d.col FROM ") + kOwnBattles +
                           "JOIN battle_decks d ON d.record_id = o.record_id AND d.seat = 1 - "
                           "o.seat WHERE o.ordinal = ?2 ORDER BY d.position";
  // The count covers the same rows that the subquery numbers, so it equals the player's highest
  // ordinal.
  return battleCount_.prepare(db, "SELECT COUNT(*) FROM battle_sides WHERE player_id = ?") &&
         recentBattles_.prepare(db, recent.c_str()) && opponentDeck_.prepare(db, deck.c_str());
}

// Newest battle first. A player without battles gets an empty list; an empty optional means the
// query failed.
std::optional<std::vector<BattleSummary>> SqlStore::recentBattles(std::int32_t playerId,
                                                                  int limit) {
  // The battle just played is among them even while its result waits to be written.
  awaitResults(playerId);
  std::vector<BattleSummary> battles;
  SqlStatement::Run run = recentBattles_.run();
  run.bind(1, playerId).bind(2, limit);
  while (run.next()) {
    // The column numbers follow the SELECT list in prepareReplays, so a column inserted there
    // shifts the ones after it here.
    BattleSummary b;
    b.ordinal = static_cast<std::int32_t>(run.integer(0));
    b.endedAt = run.integer(1);
    b.outcome = static_cast<std::int16_t>(run.integer(2));
    b.blocks = static_cast<std::int32_t>(run.integer(3));
    b.cups = static_cast<std::int32_t>(run.integer(4));
    b.exp = static_cast<std::int32_t>(run.integer(5));
    b.opponentId = static_cast<std::int32_t>(run.integer(6));
    b.opponentName = run.text(7);
    b.opponentCups = static_cast<std::int32_t>(run.integer(8));
    b.opponentExp = static_cast<std::int32_t>(run.integer(9));
    battles.push_back(std::move(b));
  }
  // The loop also ends when a step fails, and without this test a cut-off list would pass for a
  // full one.
  if (run.failed()) return std::nullopt;
  return battles;
}

std::optional<std::vector<wire::DeckPlace>> SqlStore::opponentDeck(std::int32_t playerId,
                                                                   std::int32_t ordinal) {
  // The wait comes before the transaction begins, because a snapshot taken earlier would not show
  // a result written during the wait.
  awaitResults(playerId);
  // The count and the deck are read from one snapshot, so the range check holds for the deck query
  // too.
  SqlTransaction read(beginRead_, commit_, rollback_);
  if (!read.active()) return std::nullopt;
  {
    SqlStatement::Run row = battleCount_.run();
    row.bind(1, playerId);
    // With 3 battles, ordinals 1 to 3 pass while 0 and 4 are refused. Each early return leaves the
    // rollback to the transaction's destructor.
    if (!row.next() || ordinal < 1 || ordinal > row.integer(0)) return std::nullopt;
  }
  std::vector<wire::DeckPlace> deck;
  {
    SqlStatement::Run run = opponentDeck_.run();
    run.bind(1, playerId).bind(2, ordinal);
    while (run.next()) {
      deck.push_back(wire::DeckPlace{static_cast<std::int16_t>(run.integer(0)),
                                     static_cast<std::int16_t>(run.integer(1)),
                                     static_cast<std::int16_t>(run.integer(2))});
    }
    if (run.failed()) return std::nullopt;
  }
  // A battle in range without deck rows still gives an empty deck, not an empty optional.
  if (!read.commit()) return std::nullopt;
  return deck;
}

}  // namespace server
