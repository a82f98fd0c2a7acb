/*
 * Encodes and decodes the bodies of chest, achievement, daily task and card draw messages. Each
 * writer lists its fields in wire order and the matching reader lists the same fields in the same
 * order, so a pair must change together. Row types use write and read and are embedded in
 * messages, which use writeBody and readBody.
 */
#include "wire/messages/Reward.h"

namespace wire::msg {

void ChestSlotChoice::writeBody(Writer& out) const { writeField(out, slot); }

bool ChestSlotChoice::readBody(Reader& in) { return readField(in, slot); }

// The value named unused still takes its place on the wire; dropping it from one side would shift
// whatever is read next.
void ChestSlot::write(Writer& out) const { writeFields(out, type, unlockEnd, unused); }

bool ChestSlot::read(Reader& in) { return readFields(in, type, unlockEnd, unused); }

void ChestState::writeBody(Writer& out) const {
  writeFields(out, code, smallProgress, goldProgress, slots);
}

// The fields after code are expected whatever its value, unlike in DrawCard.
bool ChestState::readBody(Reader& in) {
  return readFields(in, code, smallProgress, goldProgress, slots);
}

void AchievementRow::write(Writer& out) const { writeFields(out, id, stage, count); }

bool AchievementRow::read(Reader& in) { return readFields(in, id, stage, count); }

void DailyTaskRow::write(Writer& out) const { writeFields(out, id, status, count); }

bool DailyTaskRow::read(Reader& in) { return readFields(in, id, status, count); }

namespace out {

void ShopDrawSlate::writeBody(Writer& out) const { writeField(out, kind); }

bool ShopDrawSlate::readBody(Reader& in) { return readField(in, kind); }

void FinishHonor::writeBody(Writer& out) const { writeFields(out, achievementId, stage); }

bool FinishHonor::readBody(Reader& in) { return readFields(in, achievementId, stage); }

void FinishDay::writeBody(Writer& out) const { writeField(out, taskId); }

bool FinishDay::readBody(Reader& in) { return readField(in, taskId); }

void GetBox::writeBody(Writer& out) const { writeField(out, kind); }

bool GetBox::readBody(Reader& in) { return readField(in, kind); }

void FinishBox::writeBody(Writer& out) const { writeFields(out, slot, diamondCost); }

bool FinishBox::readBody(Reader& in) { return readFields(in, slot, diamondCost); }

}  // namespace out

namespace in {

void DrawCard::writeBody(Writer& out) const { writeIfSuccess(out, code, cardIndexes); }

bool DrawCard::readBody(Reader& in) { return readIfSuccess(in, code, cardIndexes); }

// A nonzero code ends the body right after the code, even if rows holds entries.
void GetAchieve::writeBody(Writer& out) const {
  writeField(out, code);
  if (code == 0) writeItems<AchievementRow>(out, rows);
}

// With code 3, say, this succeeds without touching rows. With code 0 the rows take up the rest of
// the body, so no field can be added after them.
bool GetAchieve::readBody(Reader& in) {
  return readField(in, code) && (code != 0 || readItemsToEnd(in, rows));
}

void GetDailyAchieve::writeBody(Writer& out) const {
  writeField(out, code);
  writeItems<DailyTaskRow>(out, rows);
}

// Rows are read whatever the code is, matching the writer, so a failure reply may still carry
// them.
bool GetDailyAchieve::readBody(Reader& in) {
  return readField(in, code) && readItemsToEnd(in, rows);
}

}  // namespace in

}  // namespace wire::msg
