// The server's packet handling without sockets, for the session fuzz targets: one server
// context per process over a throwaway SQLite file in a temporary folder, and a session over
// an in-memory link for each input. The bytes a client sends are framed as the server's
// connections frame them, and every packet goes to the session until the session refuses one
// or closes the link, as a connection would stop reading then.
//
// The database lives as long as the process, so what one input stored (a group, the current
// group, the tutorial flag) is there for the next.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// The platform secret the harness's server verifies sids with.
inline constexpr const char* kPlatformSecret = "fuzz-secret";
// The account the logged-in target logs in with before each input. It is the first account
// of the database, so its player id is 1, and it has chosen its nickname.
inline constexpr const char* kPlayerAccount = "fuzzer";
inline constexpr std::int32_t kPlayerId = 1;
// An account that inputs may log in as themselves (a seed carries its valid sid). No input can
// sign in as anyone else, so the guest is the second account of the database: player id 2.
inline constexpr const char* kGuestAccount = "guest";
inline constexpr std::int32_t kGuestId = 2;

// The logged-in target's first byte: with this bit set, the harness signs every group save
// (3001) of the input as a client may, replacing its digest by the right one, so that the
// checks behind the digest see what the fuzzer made.
inline constexpr std::uint8_t kSignGroupSaves = 0x01;

// Feeds one input, the bytes a client sends, to a session that has not logged in.
void runGuestSession(std::span<const std::uint8_t> input);
// Feeds one input, a byte of the flags above and then the bytes a client sends, to a session
// just logged in as kPlayerAccount.
void runPlayerSession(std::span<const std::uint8_t> input);

}  // namespace fuzz
