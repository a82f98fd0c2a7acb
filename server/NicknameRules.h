// The checks a nickname must pass before the server stores it: the same as the client's
// nickname layer (not empty, no forbidden word anywhere inside, at most 18 bytes of UTF-8),
// plus well-formed text, since other players' screens show it. A name nobody could see or
// read as typed is refused like one holding a forbidden word: one made only of spaces and
// other blank characters, or one holding a control, zero-width or bidirectional character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "WordFilter.h"

namespace server {

// Six Chinese characters fit.
inline constexpr std::size_t kMaxNicknameBytes = 18;

// The 1008 status code for the name itself (whether it is taken is the store's to say).
std::int16_t checkNickname(std::string_view name, const WordFilter& filter);

}  // namespace server
