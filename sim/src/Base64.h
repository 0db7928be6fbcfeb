// Base64.h - the handset's Base64 text for file chunks and the one-byte XOR check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace handset {

// RFC 4648 alphabet, "=" fill.
std::string base64Encode(std::string_view bytes);

// Skips every "=", refuses any other character outside the alphabet (CR and LF included).
std::optional<std::string> base64Decode(std::string_view text);

// XOR of all bytes (0 for none).
std::uint8_t xorCheck(std::string_view bytes);

}  // namespace handset
