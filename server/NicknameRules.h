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

// The same checks for another name players show each other (a guild's), with its limit in
// characters instead of bytes: the 1008 codes.
std::int16_t checkShownName(std::string_view name, const WordFilter& filter,
                            std::size_t maxCharacters);

// Free text players show each other (a guild's notice): well-formed UTF-8 of at most
// maxCharacters, with no control or hidden character but the line break.
bool isCleanShownText(std::string_view text, std::size_t maxCharacters);

}  // namespace server
