// The messages of rewards: card draws (7001, 7002), achievements and daily tasks
// (9001 … 9008) and chests (10001 … 10010).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "wire/Message.h"

namespace wire::msg {

// A chest request about one of the three slots: short slot 1..3.
struct ChestSlotChoice {
  std::int16_t slot = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ChestSlotChoice&, const ChestSlotChoice&) = default;
};

// One slot of the chest state: short type (0 empty, 1 copper, 2 silver, 3 gold), int time the
// running unlock ends (seconds since 1970; 0 when no unlock was started), short unused (0).
// An empty slot carries all three fields too.
struct ChestSlot {
  static constexpr std::size_t kMinSize = 2 + 4 + 2;
  std::int16_t type = 0;
  std::int32_t unlockEnd = 0;
  std::int16_t unused = 0;

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const ChestSlot&, const ChestSlot&) = default;
};

// The chest state, the one layout of all five chest answers. The fields follow whatever the
// code.
//   short code, short small chest progress, short gold chest progress, 3 x ChestSlot
struct ChestState {
  std::int16_t code = 0;
  std::int16_t smallProgress = 0;
  std::int16_t goldProgress = 0;
  std::array<ChestSlot, 3> slots{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ChestState&, const ChestState&) = default;
};

// One row of the achievements: short id, short stage reached, short count so far.
struct AchievementRow {
  static constexpr std::size_t kMinSize = 3 * 2;
  std::int16_t id = 0;
  std::int16_t stage = 0;
  std::int16_t count = 0;

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const AchievementRow&, const AchievementRow&) = default;
};

// One row of the daily tasks: short id, short status (read unsigned; above 1: done),
// short count so far.
struct DailyTaskRow {
  static constexpr std::size_t kMinSize = 3 * 2;
  std::int16_t id = 0;
  std::uint16_t status = 0;
  std::int16_t count = 0;

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const DailyTaskRow&, const DailyTaskRow&) = default;
};

namespace out {

// 7001: draw slates or buy a chest with mofen.
//   short kind 1..11 (1 one for gold, 2 one for diamonds, 3 ten for gold, 4 ten for diamonds,
//   5 one for a random ticket, 6 for a silver ticket, 7 for a gold ticket, 8 … 11 a copper,
//   silver, gold or purple chest for mofen)
struct ShopDrawSlate {
  static constexpr std::int32_t kNumber = kShopDrawSlate;
  static constexpr bool kRequest = true;
  std::int16_t kind = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ShopDrawSlate&, const ShopDrawSlate&) = default;
};

// 9001: the achievements. No fields.
using GetHonorData = EmptyRequest<kGetHonorData>;
// 9003: the daily tasks. No fields.
using GetDayData = EmptyRequest<kGetDayData>;

// 9005: claim the next stage of an achievement.
//   short achievement id, short stage claimed (the stage reached plus one)
struct FinishHonor {
  static constexpr std::int32_t kNumber = kFinishHonor;
  static constexpr bool kRequest = true;
  std::int16_t achievementId = 0;
  std::int16_t stage = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const FinishHonor&, const FinishHonor&) = default;
};

// 9007: claim a finished daily task.
//   short task id
struct FinishDay {
  static constexpr std::int32_t kNumber = kFinishDay;
  static constexpr bool kRequest = true;
  std::int16_t taskId = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const FinishDay&, const FinishDay&) = default;
};

// 10001: the chest state. No fields.
using GetTreasure = EmptyRequest<kGetTreasure>;

// 10003: take a chest into a free slot.
//   short chest kind (1 copper, 2 silver, 3 gold)
struct GetBox {
  static constexpr std::int32_t kNumber = kGetBox;
  static constexpr bool kRequest = true;
  std::int16_t kind = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetBox&, const GetBox&) = default;
};

// 10005: start unlocking the chest in a slot.
using OpenBox = Numbered<ChestSlotChoice, kOpenBox, true>;
// 10007: the unlock of a slot's chest has run out: open it.
using TimeUp = Numbered<ChestSlotChoice, kTimeUp, true>;

// 10009: open a slot's chest at once for diamonds.
//   short slot 1..3, short diamond cost
struct FinishBox {
  static constexpr std::int32_t kNumber = kFinishBox;
  static constexpr bool kRequest = true;
  std::int16_t slot = 0;
  std::int16_t diamondCost = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const FinishBox&, const FinishBox&) = default;
};

}  // namespace out

namespace in {

// 7002: what a draw gave.
//   short code; for 0: short n, n x short card index (the slate id, 1-based)
struct DrawCard {
  static constexpr std::int32_t kNumber = kDrawCard;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<std::int16_t> cardIndexes{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const DrawCard&, const DrawCard&) = default;
};

// 9002: the achievements.
//   short code; for 0: one AchievementRow per row of the achievement table, in table order,
//   no count (the rows run to the end of the body)
struct GetAchieve {
  static constexpr std::int32_t kNumber = kGetAchieve;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<AchievementRow> rows{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetAchieve&, const GetAchieve&) = default;
};

// 9004: the daily tasks. The rows follow whatever the code.
//   short code, one DailyTaskRow per row of the daily task table, in table order, no count
//   (the rows run to the end of the body)
struct GetDailyAchieve {
  static constexpr std::int32_t kNumber = kGetDailyAchieve;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<DailyTaskRow> rows{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetDailyAchieve&, const GetDailyAchieve&) = default;
};

// 9006: the answer to claiming an achievement stage.
using AchieveReward = StatusAnswer<kAchieveReward>;
// 9008: the answer to claiming a daily task.
using DailyReward = StatusAnswer<kDailyReward>;

// 10002, 10004, 10006, 10008, 10010: the chest state, answering 10001, 10003, 10005, 10007
// and 10009.
using Treasure = Numbered<ChestState, kTreasure, false>;
using TreasureGetBox = Numbered<ChestState, kTreasureGetBox, false>;
using TreasureOpenBox = Numbered<ChestState, kTreasureOpenBox, false>;
using TreasureTimeUp = Numbered<ChestState, kTreasureTimeUp, false>;
using TreasureFinishBox = Numbered<ChestState, kTreasureFinishBox, false>;

}  // namespace in

}  // namespace wire::msg
