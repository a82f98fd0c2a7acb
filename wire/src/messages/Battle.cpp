/*
 * Puts battle messages into bytes and back, field by field, in one order shared by writeBody and
 * readBody. BattleMove and BlockRecycle are bodies of their own: in::Battle and in::Recycle handle
 * moverId and then call the same code, so a change to either body changes those messages too.
 */
#include "wire/messages/Battle.h"

#include "wire/Md5.h"

namespace wire::msg {

void BattleMove::writeBody(Writer& out) const {
  writeFields(out, opponentId, slateId, anchor, claims, recycledIds);
}

bool BattleMove::readBody(Reader& in) {
  return readFields(in, opponentId, slateId, anchor, claims, recycledIds);
}

void BlockRecycle::writeBody(Writer& out) const { writeFields(out, opponentId, room, blocks); }

bool BlockRecycle::readBody(Reader& in) { return readFields(in, opponentId, room, blocks); }

namespace out {

// selfId, round and word are not part of the message, so whoever checks digest must supply them.
std::string TurnOver::expectedDigest(std::int32_t selfId, std::int16_t round,
                                     std::string_view word) const {
  // With ids 1 and 2, room 3, power 4, blocks 5 and 6, word abcdef and round 7, the hashed text is
  // 123456abcdef7.
  const TurnEndDigest turn{selfId, opponentId, room, groundPower, selfBlocks, oppoBlocks, round};
  return md5Hex(turnEndDigestText(turn, word));
}

void TurnOver::writeBody(Writer& out) const {
  writeFields(out, opponentId, room, groundPower, selfBlocks, oppoBlocks, digest);
}

bool TurnOver::readBody(Reader& in) {
  return readFields(in, opponentId, room, groundPower, selfBlocks, oppoBlocks, digest);
}

void BattleLose::writeBody(Writer& out) const { writeFields(out, opponentId, room, outcome); }

bool BattleLose::readBody(Reader& in) { return readFields(in, opponentId, room, outcome); }

void BotCardPacket::writeBody(Writer& out) const { writeFields(out, room, round, slates); }

bool BotCardPacket::readBody(Reader& in) { return readFields(in, room, round, slates); }

}  // namespace out

namespace in {

void Searching::writeBody(Writer& out) const {
  writeField(out, code);
  // A bot match leaves out opponentId, first and groundPower; codes other than these two send
  // nothing more.
  if (code == kPlayer) {
    writeFields(out, opponentId, room, cups, first, groundPower, name);
  } else if (code == kBot) {
    writeFields(out, room, cups, name);
  }
}

bool Searching::readBody(Reader& in) {
  if (!readField(in, code)) return false;
  if (code == kPlayer) return readFields(in, opponentId, room, cups, first, groundPower, name);
  if (code == kBot) return readFields(in, room, cups, name);
  // Other codes are complete with code alone; the remaining fields keep the values they had.
  return true;
}

void Battle::writeBody(Writer& out) const {
  writeField(out, moverId);
  move.writeBody(out);
}

bool Battle::readBody(Reader& in) { return readField(in, moverId) && move.readBody(in); }

// groundPower follows whatever the code is, unlike in Searching.
void ChangeTurn::writeBody(Writer& out) const { writeFields(out, code, groundPower); }

bool ChangeTurn::readBody(Reader& in) { return readFields(in, code, groundPower); }

void Recycle::writeBody(Writer& out) const {
  writeField(out, moverId);
  recycle.writeBody(out);
}

bool Recycle::readBody(Reader& in) { return readField(in, moverId) && recycle.readBody(in); }

void BattleResults::writeBody(Writer& out) const {
  writeFields(out, code, cups, exp, gold, outcome);
}

bool BattleResults::readBody(Reader& in) { return readFields(in, code, cups, exp, gold, outcome); }

}  // namespace in

}  // namespace wire::msg
