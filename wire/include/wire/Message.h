// How a message of the protocol is described: one struct per message and direction, in
// wire/messages/, that the client, the server and the tests all use.
//
// Each struct names its number and whether it is a request (a player id follows the number),
// holds the fields of its body as plain values, and has
//
//   void writeBody(Writer&) const;   // the fields after the number (and the player id)
//   bool readBody(Reader&);          // false, with the reader failed, when the body is
//                                    // shorter than its layout or a count is hostile
//
// Whole packets go through encodeRequest / encodeAnswer and decode below. A received body may
// carry bytes past its layout (a newer peer); they are left unread.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Writer.h"

namespace wire::msg {

template <typename M>
concept Message = requires(const M& message, M& target, Writer& writer, Reader& reader) {
  { M::kNumber } -> std::convertible_to<std::int32_t>;
  { M::kRequest } -> std::convertible_to<bool>;
  message.writeBody(writer);
  { target.readBody(reader) } -> std::same_as<bool>;
};

// A block of the board or of the deck grid, as (short row, short column).
struct GridCell {
  std::int16_t row = 0;
  std::int16_t column = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

// --- Counted lists -----------------------------------------------------------------------
// A count on the wire is a short (or an int where the message says so). Writing more items
// than the count can hold fails the writer; reading a negative count, or one that promises
// more items of at least minItemSize bytes than are left, fails the reader before anything is
// allocated.
bool writeCount(Writer& out, std::size_t count);
bool writeIntCount(Writer& out, std::size_t count);
bool readCount(Reader& in, std::size_t minItemSize, std::size_t& count);
bool readIntCount(Reader& in, std::size_t minItemSize, std::size_t& count);

void writeCell(Writer& out, const GridCell& cell);
bool readCell(Reader& in, GridCell& cell);
// A short count, then the cells.
void writeCells(Writer& out, const std::vector<GridCell>& cells);
bool readCells(Reader& in, std::vector<GridCell>& cells);
// A short count, then the shorts.
void writeShorts(Writer& out, const std::vector<std::int16_t>& values);
bool readShorts(Reader& in, std::vector<std::int16_t>& values);

// --- Whole packets -------------------------------------------------------------------------
// A request from playerId: number, player id, body. A failed writer when it does not fit.
template <Message M>
requires(M::kRequest) Writer encodeRequest(const M& message, std::int32_t playerId) {
  Writer out(M::kNumber);
  out.writeInt(playerId);
  message.writeBody(out);
  return out;
}

// An answer (or a request that carries no player id, such as the token login): number, body.
template <Message M>
requires(!M::kRequest) Writer encodeAnswer(const M& message) {
  Writer out(M::kNumber);
  message.writeBody(out);
  return out;
}

// A packet as framed (the message number first, no length word). Nothing when the number is
// not M's or the body is shorter than M's layout; for a request the player id is stored in
// playerId when given.
template <Message M>
std::optional<M> decode(std::span<const std::uint8_t> packet, std::int32_t* playerId = nullptr) {
  Reader in(packet);
  std::int32_t number = 0;
  if (!in.readInt(number) || number != M::kNumber) return std::nullopt;
  if constexpr (M::kRequest) {
    std::int32_t sender = 0;
    if (!in.readInt(sender)) return std::nullopt;
    if (playerId) *playerId = sender;
  }
  M message;
  if (!message.readBody(in)) return std::nullopt;
  return message;
}

}  // namespace wire::msg
