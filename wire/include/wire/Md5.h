// MD5 digests (RFC 1321) as the protocol writes them.
#pragma once

#include <string>
#include <string_view>

namespace wire {

// The digest of text's bytes as 32 lowercase hexadecimal characters ("%02x" per byte).
// Empty only if the crypto library cannot compute MD5 at all.
std::string md5Hex(std::string_view text);

}  // namespace wire
