/*
 * Writes and reads the bodies of the login, deck group and balance messages. Each writeBody and
 * its readBody must name the same fields in the same order, because a body carries no field names;
 * a change to one needs the same change in the other. Reads report failure through their bool, and
 * chained reads stop at the first one that fails.
 */
#include "wire/messages/Account.h"

#include "wire/Md5.h"

namespace wire::msg {

namespace out {

void CommitNickName::writeBody(Writer& out) const { writeField(out, nickname); }

bool CommitNickName::readBody(Reader& in) { return readField(in, nickname); }

void SendToken::writeBody(Writer& out) const { writeField(out, sid); }

bool SendToken::readBody(Reader& in) { return readField(in, sid); }

void ResumeSession::writeBody(Writer& out) const {
  writeField(out, sid);
  writeField(out, room);
}

bool ResumeSession::readBody(Reader& in) { return readField(in, sid) && readField(in, room); }

// The player id goes into the hash but is not in the body, so the receiver has to supply it.
// readBody only stores the received digest; comparing it with this one is left to the caller.
std::string SendGroupSlate::expectedDigest(std::int32_t playerId) const {
  return md5Hex(groupSaveDigestText(playerId, group, slates));
}

void SendGroupSlate::writeBody(Writer& out) const { writeFields(out, group, slates, digest); }

bool SendGroupSlate::readBody(Reader& in) { return readFields(in, group, slates, digest); }

void ChangeGroup::writeBody(Writer& out) const { writeField(out, group); }

bool ChangeGroup::readBody(Reader& in) { return readField(in, group); }

}  // namespace out

namespace in {

void TokenLogin::writeBody(Writer& out) const {
  writeField(out, code);
  if (loggedIn()) writeFields(out, playerId, accountId);
}

// The code must be read before loggedIn() is asked. Without a login the body ends there, and both
// ids keep their earlier values.
bool TokenLogin::readBody(Reader& in) {
  return readField(in, code) && (!loggedIn() || readFields(in, playerId, accountId));
}

void UserInfo::writeBody(Writer& out) const {
  writeIfSuccess(out, code, diamond, gold, cups, ranCount, yinCount, jinCount, mofen, exp,
                 matchTime, tutorialDone, nickname);
}

bool UserInfo::readBody(Reader& in) {
  return readIfSuccess(in, code, diamond, gold, cups, ranCount, yinCount, jinCount, mofen, exp,
                       matchTime, tutorialDone, nickname);
}

void AllCard::writeBody(Writer& out) const {
  writeField(out, code);
  if (code == 0) writeIntCounted(out, slateIds);
}

// A non-zero code is a complete, valid body: the read succeeds and slateIds is left untouched.
bool AllCard::readBody(Reader& in) {
  return readField(in, code) && (code != 0 || readIntCounted(in, slateIds));
}

void CardPacket::writeBody(Writer& out) const { writeIfSuccess(out, code, currentGroup, groups); }

bool CardPacket::readBody(Reader& in) { return readIfSuccess(in, code, currentGroup, groups); }

// The order here is jin, yin, ran, whereas UserInfo has ran, yin, jin; the two lists are not
// interchangeable.
void MoneyRefresh::writeBody(Writer& out) const {
  writeIfSuccess(out, code, diamond, gold, jinCount, yinCount, ranCount, mofen);
}

bool MoneyRefresh::readBody(Reader& in) {
  return readIfSuccess(in, code, diamond, gold, jinCount, yinCount, ranCount, mofen);
}

// No status code leads this body, so all four fields are always written, with unused holding the
// first place.
void ExpRefresh::writeBody(Writer& out) const { writeFields(out, unused, cups, gold, exp); }

bool ExpRefresh::readBody(Reader& in) { return readFields(in, unused, cups, gold, exp); }

void AddNewCard::writeBody(Writer& out) const { writeIfSuccess(out, code, slateId); }

bool AddNewCard::readBody(Reader& in) { return readIfSuccess(in, code, slateId); }

}  // namespace in

}  // namespace wire::msg
