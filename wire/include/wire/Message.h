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
// A field's C++ type is its width on the wire: std::int32_t an int, std::int16_t a short
// (std::uint16_t a short read back unsigned), std::string a string, std::vector a short count
// and that many items, std::array a fixed number of items with no count. Answers that start
// with a status code hold it as `code`; fields that follow only for some codes are written and
// read only for those. Every field has a default (`{}` for lists and strings), so a designated
// initializer names only the fields it sets: in::TokenLogin{.code = 1}.
//
// Whole packets go through encodeRequest / encodeAnswer and decode below. A received body may
// carry bytes past its layout (a newer peer); they are left unread. A readBody that fails may
// have filled some fields: decode hands out whole messages only.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "wire/DigestText.h"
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

// The three deck groups 1, 2, 3 in that order, each a short count and its slates (a player's
// own in 2006, a friend's in 5016).
using DeckGroups = std::array<std::vector<DeckPlace>, 3>;

// The items of a list whose items are records: kMinSize is the fewest bytes one can take (a
// string counts its two count bytes), so a hostile count is refused before anything is made.
template <typename T>
concept Record = requires(const T& item, T& target, Writer& writer, Reader& reader) {
  { T::kMinSize } -> std::convertible_to<std::size_t>;
  item.write(writer);
  { target.read(reader) } -> std::same_as<bool>;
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

// --- Fields --------------------------------------------------------------------------------
inline void writeField(Writer& out, std::int32_t value) { out.writeInt(value); }
inline void writeField(Writer& out, std::int16_t value) { out.writeShort(value); }
inline void writeField(Writer& out, std::uint16_t value) {
  out.writeShort(static_cast<std::int16_t>(value));
}
inline void writeField(Writer& out, const std::string& value) { out.writeString(value); }
void writeField(Writer& out, const GridCell& cell);
void writeField(Writer& out, const DeckPlace& place);
template <Record T>
void writeField(Writer& out, const T& item) {
  item.write(out);
}

inline bool readField(Reader& in, std::int32_t& value) { return in.readInt(value); }
inline bool readField(Reader& in, std::int16_t& value) { return in.readShort(value); }
bool readField(Reader& in, std::uint16_t& value);
inline bool readField(Reader& in, std::string& value) { return in.readString(value); }
bool readField(Reader& in, GridCell& cell);
bool readField(Reader& in, DeckPlace& place);
template <Record T>
bool readField(Reader& in, T& item) {
  return item.read(in);
}

// Lists and fixed runs of any of the above (declared here so that lists of lists resolve).
template <typename T>
void writeField(Writer& out, const std::vector<T>& items);
template <typename T>
bool readField(Reader& in, std::vector<T>& items);
template <typename T, std::size_t N>
void writeField(Writer& out, const std::array<T, N>& items);
template <typename T, std::size_t N>
bool readField(Reader& in, std::array<T, N>& items);

template <typename T>
inline constexpr bool kCountedList = false;
template <typename T>
inline constexpr bool kCountedList<std::vector<T>> = true;
template <typename T>
inline constexpr bool kFixedRun = false;
template <typename T, std::size_t N>
inline constexpr bool kFixedRun<std::array<T, N>> = true;

// The fewest bytes one item of type T takes.
template <typename T>
constexpr std::size_t minFieldSize() {
  if constexpr (Record<T>) {
    return T::kMinSize;
  } else if constexpr (std::same_as<T, std::int32_t>) {
    return 4;
  } else if constexpr (std::same_as<T, GridCell>) {
    return 4;
  } else if constexpr (std::same_as<T, DeckPlace>) {
    return 6;
  } else if constexpr (kFixedRun<T>) {
    return std::tuple_size_v<T> * minFieldSize<typename T::value_type>();
  } else {
    // A short, a string's count or a list's count.
    static_assert(std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t> ||
                  std::same_as<T, std::string> || kCountedList<T>);
    return 2;
  }
}

// Items one after the other, no count.
template <typename T>
void writeItems(Writer& out, std::span<const T> items) {
  for (const T& item : items) writeField(out, item);
}
template <typename T>
bool readItems(Reader& in, std::span<T> items) {
  for (T& item : items) {
    if (!readField(in, item)) return false;
  }
  return true;
}

// A short count, then the items.
template <typename T>
void writeField(Writer& out, const std::vector<T>& items) {
  if (writeCount(out, items.size())) writeItems<T>(out, items);
}
template <typename T>
bool readField(Reader& in, std::vector<T>& items) {
  std::size_t n = 0;
  if (!readCount(in, minFieldSize<T>(), n)) return false;
  items.assign(n, T{});
  return readItems<T>(in, items);
}

// An int count, then the items.
template <typename T>
void writeIntCounted(Writer& out, const std::vector<T>& items) {
  if (writeIntCount(out, items.size())) writeItems<T>(out, items);
}
template <typename T>
bool readIntCounted(Reader& in, std::vector<T>& items) {
  std::size_t n = 0;
  if (!readIntCount(in, minFieldSize<T>(), n)) return false;
  items.assign(n, T{});
  return readItems<T>(in, items);
}

// As many items of exactly kMinSize bytes as the body holds up to its end, no count; a partial
// item at the end is refused.
template <Record T>
bool readItemsToEnd(Reader& in, std::vector<T>& items) {
  if (in.remaining() % T::kMinSize != 0) return in.fail();
  items.assign(in.remaining() / T::kMinSize, T{});
  return readItems<T>(in, items);
}

// A fixed number of items, no count.
template <typename T, std::size_t N>
void writeField(Writer& out, const std::array<T, N>& items) {
  writeItems<T>(out, items);
}
template <typename T, std::size_t N>
bool readField(Reader& in, std::array<T, N>& items) {
  return readItems<T>(in, items);
}

// Several fields in layout order.
template <typename... Fields>
void writeFields(Writer& out, const Fields&... fields) {
  (writeField(out, fields), ...);
}
template <typename... Fields>
bool readFields(Reader& in, Fields&... fields) {
  return (readField(in, fields) && ...);
}

// A status code, then the fields only when it is 0 (success).
template <typename... Fields>
void writeIfSuccess(Writer& out, std::int16_t code, const Fields&... fields) {
  writeField(out, code);
  if (code == 0) writeFields(out, fields...);
}
template <typename... Fields>
bool readIfSuccess(Reader& in, std::int16_t& code, Fields&... fields) {
  return readField(in, code) && (code != 0 || readFields(in, fields...));
}

// --- Bodies several numbers share ------------------------------------------------------------
// Nothing after the number (and the player id).
struct NoFields {
  void writeBody(Writer&) const {}
  bool readBody(Reader&) { return true; }
  friend bool operator==(const NoFields&, const NoFields&) = default;
};

// An answer that is its status code alone: 0 success, anything else refused.
struct StatusCode {
  std::int16_t code = 0;
  void writeBody(Writer& out) const { writeField(out, code); }
  bool readBody(Reader& in) { return readField(in, code); }
  friend bool operator==(const StatusCode&, const StatusCode&) = default;
};

// A body layout under one of the numbers that carry it.
template <typename Body, std::int32_t Number, bool Request>
struct Numbered : Body {
  static constexpr std::int32_t kNumber = Number;
  static constexpr bool kRequest = Request;
};

template <std::int32_t Number>
using EmptyRequest = Numbered<NoFields, Number, true>;
template <std::int32_t Number>
using EmptyAnswer = Numbered<NoFields, Number, false>;
template <std::int32_t Number>
using StatusAnswer = Numbered<StatusCode, Number, false>;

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
