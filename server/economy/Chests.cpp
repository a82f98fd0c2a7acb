/*
 * Decides what a chest request does and answers it. The rule functions are plain computations:
 * each takes a chest state and returns either a refusal text or a change holding the state
 * afterwards, without writing to the store. serveChests decodes the packet and hands a rule to
 * store.changeChests as a callback, which adds the time and the drawn grant where the rule needs
 * them. The outcome then becomes a result code, followed in the same buffer by the state and,
 * after an opening, the slate and balances. Slots are numbered from 1 in requests and from 0 in
 * the array, so a slot must pass validSlot before it is used as an index.
 */
#include "Chests.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "Draws.h"
#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "rules/CardTable.h"
#include "rules/Random.h"
#include "wire/MsgNumbers.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"

namespace server {
namespace {

namespace out = wire::msg::out;
namespace in = wire::msg::in;

using ull = unsigned long long;

// The change stays default here, while accepted decisions fill the change and leave the text
// alone.
ChestDecision refuse(std::string why) { return ChestDecision{std::move(why), {}}; }

// Has to come before any slot - 1: for slot 0 the cast to size_t would turn -1 into a huge index.
bool validSlot(int slot) { return slot >= 1 && slot <= kChestSlotCount; }

// The kind of chest in a slot; 0 for an empty or unknown slot.
int kindIn(const ChestState& state, int slot) {
  // serveChests calls this with the slot straight from the request, before the rule has checked
  // it, so a bad slot must give 0 here and not reach the array.
  return validSlot(slot) ? state.slots[static_cast<size_t>(slot - 1)].kind : 0;
}

// The occupied slot, or why not.
std::optional<std::string> checkOccupied(const ChestState& state, int slot) {
  if (!validSlot(slot)) return "there is no slot " + std::to_string(slot);
  if (state.slots[static_cast<size_t>(slot - 1)].kind == 0) {
    return "slot " + std::to_string(slot) + " is empty";
  }
  return std::nullopt;
}

// The chest of `slot` leaves it, with what it grants.
ChestDecision opened(const ChestState& state, int slot, const ChestGrant& grant,
                     std::int32_t cost) {
  // Callers must have run checkOccupied first, because the slot is indexed here without another
  // check.
  ChestDecision decision;
  ChestChange& change = decision.change;
  change.after = state;
  const int kind = state.slots[static_cast<size_t>(slot - 1)].kind;
  // A default slot counts as free for the next claim, and its cleared unlockEnd lets startUnlock
  // take another chest. The progress counters keep the values copied from the old state.
  change.after.slots[static_cast<size_t>(slot - 1)] = ChestSlotState{};
  change.diamondCost = cost;
  change.slateId = grant.slateId;
  change.duplicateMofen = grant.duplicateMofen;
  change.gold = grant.gold;
  // Indexed by kind, with an unused entry for 0. A further chest kind needs its name here, or the
  // lookup below runs past the array.
  static constexpr const char* kNames[] = {"", "copper", "silver", "gold"};
  change.reason = std::string("opened a ") + kNames[kind] + " chest" + (cost > 0 ? " at once" : "");
  return decision;
}

std::int64_t unixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

wire::msg::ChestState messageOf(std::int16_t code, const ChestState& state) {
  wire::msg::ChestState message;
  message.code = code;
  message.smallProgress = state.smallProgress;
  message.goldProgress = state.goldProgress;
  // The message must have room for at least as many slots as the state, since the state's size
  // alone bounds the loop.
  for (size_t i = 0; i < state.slots.size(); ++i) {
    message.slots[i].type = state.slots[i].kind;
    message.slots[i].unlockEnd = static_cast<std::int32_t>(state.slots[i].unlockEnd);
  }
  return message;
}

std::int16_t codeOf(ChestResult result) {
  // An unknown player and a failed store share one code, so the client cannot tell them apart;
  // there is no default label, which lets compiler warnings point out a new enumerator.
  switch (result) {
    case ChestResult::kDone:
      return code::kChestOk;
    case ChestResult::kRefused:
      return code::kChestRefused;
    case ChestResult::kInsufficient:
      return code::kChestTooFewDiamonds;
    case ChestResult::kUnknownPlayer:
    case ChestResult::kFailed:
      break;
  }
  return code::kChestStoreFailed;
}

// Appends the whole packet of an answer to `bytes`.
template <wire::msg::Message M>
void append(std::vector<std::uint8_t>& bytes, const M& message) {
  // finish() yields only a span, so the writer stays a named local until its bytes have been
  // copied.
  wire::Writer packet = wire::msg::encodeAnswer(message);
  std::span<const std::uint8_t> whole = packet.finish();
  bytes.insert(bytes.end(), whole.begin(), whole.end());
}

// The answer A to a change: the state, and after an opened chest its slate (2010) and the
// balances it changed (2007). They go to the link in one piece, so they arrive together and
// the game takes them in one frame: the card display never opens between the state (which
// empties the new slates) and the slate.
template <typename A>
void answerChange(SessionLink& link, std::int32_t playerId, const char* what,
                  const ChestOutcome& outcome) {
  const std::int16_t code = codeOf(outcome.result);
  if (code != code::kChestOk) {
    logLine("connection %llu: %s of player %d refused (code %d)%s%s", ull(link.linkId()), what,
            playerId, code, outcome.refusal.empty() ? "" : ": ", outcome.refusal.c_str());
  }
  A answer;
  // The answer types derive from ChestState, so one function fills them all by assigning the base
  // part. The state is sent with a refusal too.
  static_cast<wire::msg::ChestState&>(answer) = messageOf(code, outcome.state);
  std::vector<std::uint8_t> bytes;
  append(bytes, answer);
  if (code == code::kChestOk && outcome.change.slateId > 0) {
    append(bytes, in::AddNewCard{.code = 0, .slateId = outcome.change.slateId});
  }
  // A claim or a started unlock sets none of these three, so its answer is the state alone.
  if (code == code::kChestOk &&
      (outcome.change.slateId > 0 || outcome.change.diamondCost > 0 || outcome.change.gold != 0)) {
    append(bytes, moneyRefreshOf(outcome.balances));
  }
  link.send(bytes);
}

// An opened chest counts for the achievements.
const ChestOutcome& countOpening(Store& store, const Achievements& achievements,
                                 std::int32_t playerId, const ChestOutcome& outcome) {
  // Runs after the chest change has come back as done, so a failed count is only logged and the
  // opening stands. The reference passed in is returned as it is: a temporary outcome must be used
  // up within the same full expression, as the nested calls in serveChests do.
  if (outcome.result == ChestResult::kDone &&
      !achievements.countOne(store, playerId, TaskCounter::kChestsOpened)) {
    logLine("player %d: the chest opened was not counted", playerId);
  }
  return outcome;
}

}  // namespace

// Collects the ids whose level lies in the kind's range, both ends included, and picks one of
// them. The mofen is filled in whether or not the player owns the slate, because ownership is not
// known here.
ChestGrant drawChestGrant(const CardTable& cards, int kind) {
  ChestGrant grant;
  const economy::ChestKind* chest = economy::chestKind(kind);
  if (!chest || cards.size() == 0) return grant;
  std::vector<std::int16_t> pool;
  for (std::size_t id = 1; id <= cards.size(); ++id) {
    const int level = cards.level(static_cast<int>(id));
    if (level >= chest->lowestLevel && level <= chest->highestLevel) {
      pool.push_back(static_cast<std::int16_t>(id));
    }
  }
  // No slate of the wanted levels: every id the table contains becomes a candidate, so the chest
  // still gives something.
  if (pool.empty()) {
    for (std::size_t id = 1; id <= cards.size(); ++id) {
      if (cards.contains(static_cast<int>(id))) pool.push_back(static_cast<std::int16_t>(id));
    }
  }
  // With no slate at all the grant stays zero, its gold included.
  if (pool.empty()) return grant;
  // Each id is in the pool once, so the pool's size is the bound of the draw and no slate is
  // favoured by a double entry.
  grant.slateId = pool[rules::drawBelow(pool.size())];
  grant.duplicateMofen = rules::mofenOfLevel(cards.level(grant.slateId));
  grant.gold = chest->gold;
  return grant;
}

std::int64_t chestUnlockSeconds(int kind, double scale) {
  const economy::ChestKind* chest = economy::chestKind(kind);
  if (!chest) return 0;
  const auto scaled = std::llround(static_cast<double>(chest->unlockSeconds) * scale);
  // Rounds to the nearest second before applying the minimum: 3600 s at a scale of 0.0001 is 0.36,
  // which rounds to 0 and becomes 1. Only an unknown kind gives 0.
  return scaled < 1 ? 1 : static_cast<std::int64_t>(scaled);
}

ChestDecision claimChest(const ChestState& state, int kind) {
  const economy::ChestKind* chest = economy::chestKind(kind);
  if (!chest) return refuse("there is no chest kind " + std::to_string(kind));
  // A kind draws on one of two counters, and the same flag picks the counter to empty below.
  const int progress = chest->usesGoldProgress ? state.goldProgress : state.smallProgress;
  if (progress < chest->progressNeeded) {
    return refuse("kind " + std::to_string(kind) + " needs " +
                  std::to_string(chest->progressNeeded) + ", the counter is " +
                  std::to_string(progress));
  }
  ChestDecision decision;
  ChestState& after = decision.change.after;
  after = state;
  // Works on the copy and returns at the first free slot. When none is free the copy is dropped,
  // so a refused claim costs no progress.
  for (ChestSlotState& slot : after.slots) {
    if (slot.kind != 0) continue;
    // An unlockEnd of 0 means the unlock has not been started. The counter is then set to 0, not
    // reduced by the price: if 5 are needed and it stands at 7, the extra 2 are lost.
    slot = ChestSlotState{static_cast<std::int16_t>(kind), 0};
    (chest->usesGoldProgress ? after.goldProgress : after.smallProgress) = 0;
    return decision;
  }
  return refuse("every slot holds a chest");
}

ChestDecision startUnlock(const ChestState& state, int slot, std::int64_t now,
                          std::int64_t unlockSeconds) {
  if (std::optional<std::string> why = checkOccupied(state, slot)) return refuse(*why);
  for (int other = 1; other <= kChestSlotCount; ++other) {
    // Any end other than 0 blocks, even one already past, so a finished chest must be opened
    // before the next unlock can start.
    if (state.slots[static_cast<size_t>(other - 1)].unlockEnd == 0) continue;
    return refuse(other == slot ? "its unlock was started already"
                                : "the chest in slot " + std::to_string(other) +
                                      " is unlocking or waits to be opened");
  }
  ChestDecision decision;
  decision.change.after = state;
  decision.change.after.slots[static_cast<size_t>(slot - 1)].unlockEnd = now + unlockSeconds;
  return decision;
}

ChestDecision openUnlocked(const ChestState& state, int slot, std::int64_t now,
                           const ChestGrant& grant) {
  if (std::optional<std::string> why = checkOccupied(state, slot)) return refuse(*why);
  const std::int64_t end = state.slots[static_cast<size_t>(slot - 1)].unlockEnd;
  // Must come before the comparison with now, since an end of 0 would otherwise look like an
  // unlock long over.
  if (end == 0) return refuse("its unlock was not started");
  // The end itself counts as over: with an end of 1000, now = 999 is refused with 1 s left and now
  // = 1000 opens.
  if (end > now) return refuse(std::to_string(end - now) + " s of its unlock are left");
  return opened(state, slot, grant, 0);
}

ChestDecision openAtOnce(const ChestState& state, int slot, std::int32_t offeredCost,
                         std::int64_t now, const ChestGrant& grant) {
  if (std::optional<std::string> why = checkOccupied(state, slot)) return refuse(*why);
  const std::int64_t end = state.slots[static_cast<size_t>(slot - 1)].unlockEnd;
  if (end == 0) return refuse("its unlock was not started");
  // The time left is zero or negative once the unlock has ended, and it is passed on like that.
  const std::int32_t cost = economy::chestOpenCost(end - now);
  if (offeredCost < cost) {
    return refuse("it costs " + std::to_string(cost) + " diamonds, " + std::to_string(offeredCost) +
                  " were offered");
  }
  // Charges the computed cost, not the offer: an offer of 10 against a cost of 6 takes 6.
  return opened(state, slot, grant, cost);
}

// Refusals and store failures are answered to the client and still return true, as does a number
// that matches no case.
bool serveChests(Store& store, const FeatureTables& tables, SessionLink& link,
                 std::int32_t playerId, std::int32_t number, std::span<const std::uint8_t> packet) {
  const CardTable& cards = tables.cards;
  switch (number) {
    case out::kGetTreasure: {
      // The decoded request is not used; decoding only checks that the packet reads as one.
      if (!wire::msg::decode<out::GetTreasure>(packet)) return false;
      std::optional<ChestState> state = store.chests(playerId);
      if (!state) {
        logLine("connection %llu: chests of player %d cannot be read", ull(link.linkId()),
                playerId);
      }
      in::Treasure answer;
      // When the state cannot be read, the client gets a default state along with the failure
      // code.
      static_cast<wire::msg::ChestState&>(answer) =
          messageOf(state ? code::kChestOk : code::kChestStoreFailed, state.value_or(ChestState{}));
      std::vector<std::uint8_t> bytes;
      append(bytes, answer);
      link.send(bytes);
      return true;
    }
    case out::kGetBox: {
      std::optional<out::GetBox> request = wire::msg::decode<out::GetBox>(packet);
      if (!request) return false;
      answerChange<in::TreasureGetBox>(link, playerId, "chest claim",
                                       store.changeChests(playerId, [&](const ChestState& s) {
                                         return claimChest(s, request->kind);
                                       }));
      return true;
    }
    case out::kOpenBox: {
      std::optional<out::OpenBox> request = wire::msg::decode<out::OpenBox>(packet);
      if (!request) return false;
      // The kind is looked up in the same state the rule judges, so the duration belongs to the
      // chest actually in the slot.
      answerChange<in::TreasureOpenBox>(
          link, playerId, "chest unlock", store.changeChests(playerId, [&](const ChestState& s) {
            return startUnlock(
                s, request->slot, unixNow(),
                chestUnlockSeconds(kindIn(s, request->slot), tables.chestSecondsScale));
          }));
      return true;
    }
    case out::kTimeUp: {
      std::optional<out::TimeUp> request = wire::msg::decode<out::TimeUp>(packet);
      if (!request) return false;
      // The grant is drawn before the rule has decided; a refusal discards it, though the random
      // numbers are used up.
      answerChange<in::TreasureTimeUp>(
          link, playerId, "chest opening",
          countOpening(store, tables.achievements, playerId,
                       store.changeChests(playerId, [&](const ChestState& s) {
                         return openUnlocked(s, request->slot, unixNow(),
                                             drawChestGrant(cards, kindIn(s, request->slot)));
                       })));
      return true;
    }
    case out::kFinishBox: {
      std::optional<out::FinishBox> request = wire::msg::decode<out::FinishBox>(packet);
      if (!request) return false;
      answerChange<in::TreasureFinishBox>(
          link, playerId, "chest opening for diamonds",
          countOpening(store, tables.achievements, playerId,
                       store.changeChests(playerId, [&](const ChestState& s) {
                         return openAtOnce(s, request->slot, request->diamondCost, unixNow(),
                                           drawChestGrant(cards, kindIn(s, request->slot)));
                       })));
      return true;
    }
    default:
      return true;
  }
}

}  // namespace server
