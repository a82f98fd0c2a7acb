#include "wire/messages/Battle.h"

namespace wire::msg {

void BattleMove::writeBody(Writer& out) const {
  out.writeInt(opponentId);
  out.writeShort(slateId);
  writeCell(out, anchor);
  writeCells(out, claims);
  writeShorts(out, recycledIds);
}

bool BattleMove::readBody(Reader& in) {
  BattleMove read;
  if (!in.readInt(read.opponentId) || !in.readShort(read.slateId) || !readCell(in, read.anchor) ||
      !readCells(in, read.claims) || !readShorts(in, read.recycledIds)) {
    return false;
  }
  *this = std::move(read);
  return true;
}

namespace in {

void Battle::writeBody(Writer& out) const {
  out.writeInt(moverId);
  move.writeBody(out);
}

bool Battle::readBody(Reader& in) {
  Battle read;
  if (!in.readInt(read.moverId) || !read.move.readBody(in)) return false;
  *this = std::move(read);
  return true;
}

}  // namespace in

}  // namespace wire::msg
