/*
 * Encodes and decodes mail, friend, replay, ranking and clan message bodies. Writers and readers
 * are paired and list the same fields in the same order, which is the wire layout. Most replies
 * drop everything after a nonzero code, while FriendPacket and ClanState send their fields
 * regardless. LoadFriend is coded by hand because the shape of its entries depends on the kind
 * sent before them.
 */
#include "wire/messages/Social.h"

namespace wire::msg {

void MailId::writeBody(Writer& out) const { writeField(out, mailId); }

bool MailId::readBody(Reader& in) { return readField(in, mailId); }

void UserId::writeBody(Writer& out) const { writeField(out, userId); }

bool UserId::readBody(Reader& in) { return readField(in, userId); }

void MailEntry::write(Writer& out) const { writeFields(out, mailId, title, time, wasRead); }

bool MailEntry::read(Reader& in) { return readFields(in, mailId, title, time, wasRead); }

void MailAttachment::write(Writer& out) const { writeFields(out, kind, amount); }

bool MailAttachment::read(Reader& in) { return readFields(in, kind, amount); }

// Here cups comes before exp, both for the first set of figures and for the right-hand one.
// ClanMember and the friend entries put exp first, so field lists can't be copied between them.
void ReplayEntry::write(Writer& out) const {
  writeFields(out, replayId, result, groundCount, time, cups, exp, rightId, rightCups, rightExp,
              rightName);
}

bool ReplayEntry::read(Reader& in) {
  return readFields(in, replayId, result, groundCount, time, cups, exp, rightId, rightCups,
                    rightExp, rightName);
}

void RankEntry::write(Writer& out) const { writeFields(out, userId, cups, name); }

bool RankEntry::read(Reader& in) { return readFields(in, userId, cups, name); }

void ClanEntry::write(Writer& out) const {
  writeFields(out, guildId, level, members, cups, name, frame, texture, autoJoin);
}

// In this row members sits between level and cups, whereas ClanState puts its members last.
bool ClanEntry::read(Reader& in) {
  return readFields(in, guildId, level, members, cups, name, frame, texture, autoJoin);
}

void ClanMember::write(Writer& out) const { writeFields(out, userId, exp, cups, job, name); }

bool ClanMember::read(Reader& in) { return readFields(in, userId, exp, cups, job, name); }

namespace out {

void FindFriend::writeBody(Writer& out) const { writeField(out, name); }

bool FindFriend::readBody(Reader& in) { return readField(in, name); }

// The value named unused is still sent, and the reader consumes it to stay in step.
void GetFriendDatas::writeBody(Writer& out) const { writeFields(out, kind, unused); }

bool GetFriendDatas::readBody(Reader& in) { return readFields(in, kind, unused); }

void SendGold::writeBody(Writer& out) const { writeFields(out, userId, action); }

bool SendGold::readBody(Reader& in) { return readFields(in, userId, action); }

void GetReplayCard::writeBody(Writer& out) const { writeField(out, replayId); }

bool GetReplayCard::readBody(Reader& in) { return readField(in, replayId); }

void GetRank::writeBody(Writer& out) const { writeField(out, page); }

bool GetRank::readBody(Reader& in) { return readField(in, page); }

void TextCommand::writeBody(Writer& out) const { writeField(out, line); }

bool TextCommand::readBody(Reader& in) { return readField(in, line); }

}  // namespace out

namespace in {

void GetMail::writeBody(Writer& out) const { writeIfSuccess(out, code, mails); }

bool GetMail::readBody(Reader& in) { return readIfSuccess(in, code, mails); }

void GetMailInfo::writeBody(Writer& out) const {
  writeIfSuccess(out, code, mailId, taken, attachments, text);
}

bool GetMailInfo::readBody(Reader& in) {
  return readIfSuccess(in, code, mailId, taken, attachments, text);
}

void FindFriend::writeBody(Writer& out) const {
  writeIfSuccess(out, code, userId, exp, cups, name);
}

bool FindFriend::readBody(Reader& in) { return readIfSuccess(in, code, userId, exp, cups, name); }

// Layout after a zero code is kind, entry count, the unused value, then the entries. The count and
// the entries are not adjacent, so a plain list field would not produce this layout.
void LoadFriend::writeBody(Writer& out) const {
  writeField(out, code);
  if (code != 0) return;
  writeField(out, kind);
  // When the count can't be written, stop here so that no entries follow without a valid count.
  if (!writeCount(out, friends.size())) return;
  writeField(out, unused);
  for (const FriendEntry& entry : friends) {
    writeFields(out, entry.userId, entry.exp, entry.cups);
    // These two fields exist on the wire only for the friend list, and they sit between cups and
    // name. The reader makes the same test on the kind it has just read.
    if (isFriendList()) writeFields(out, entry.sent, entry.toCollect);
    writeField(out, entry.name);
  }
}

// Returns false as soon as a field can't be read. By then friends may already have been resized
// and partly filled, so its contents mean nothing after a failure.
bool LoadFriend::readBody(Reader& in) {
  if (!readIfSuccess(in, code, kind)) return false;
  // A failure reply has no kind, count or entries. Returning here also leaves friends as it was,
  // not cleared.
  if (code != 0) return true;
  // Three ints and the name's count; the friend list adds two shorts.
  const std::size_t minEntrySize = 3 * 4 + (isFriendList() ? 2 * 2 : 0) + 2;
  // The minimum is 12 + 4 + 2 = 18 bytes for the friend list and 12 + 2 = 14 otherwise, both with
  // an empty name. It depends on isFriendList, so kind must be read first, and it must be updated
  // whenever an entry gains or loses a field.
  std::size_t n = 0;
  if (!readCount(in, minEntrySize, n) || !readField(in, unused)) return false;
  // Replaces old entries with n default ones. For kinds other than the friend list, sent and
  // toCollect keep these defaults because the loop doesn't read them.
  friends.assign(n, FriendEntry{});
  for (FriendEntry& entry : friends) {
    if (!readFields(in, entry.userId, entry.exp, entry.cups) ||
        (isFriendList() && !readFields(in, entry.sent, entry.toCollect)) ||
        !readField(in, entry.name)) {
      return false;
    }
  }
  return true;
}

void FriendPacket::writeBody(Writer& out) const { writeFields(out, code, userId, groups); }

// userId and groups are read even when code is nonzero, as the writer sends them every time.
bool FriendPacket::readBody(Reader& in) { return readFields(in, code, userId, groups); }

void GetReplay::writeBody(Writer& out) const { writeIfSuccess(out, code, replays); }

bool GetReplay::readBody(Reader& in) { return readIfSuccess(in, code, replays); }

void SingleReplay::writeBody(Writer& out) const { writeIfSuccess(out, code, slates); }

bool SingleReplay::readBody(Reader& in) { return readIfSuccess(in, code, slates); }

void GetRanking::writeBody(Writer& out) const { writeIfSuccess(out, code, ownRank, total, rows); }

bool GetRanking::readBody(Reader& in) { return readIfSuccess(in, code, ownRank, total, rows); }

void ClanList::writeBody(Writer& out) const { writeIfSuccess(out, code, clans); }

bool ClanList::readBody(Reader& in) { return readIfSuccess(in, code, clans); }

void ClanState::writeBody(Writer& out) const {
  writeFields(out, code, guildId, level, cups, name, frame, texture, autoJoin, notice, members);
}

// Every field is expected whatever the code is, so a reply with a nonzero code must still be
// written in full.
bool ClanState::readBody(Reader& in) {
  return readFields(in, code, guildId, level, cups, name, frame, texture, autoJoin, notice,
                    members);
}

}  // namespace in

}  // namespace wire::msg
