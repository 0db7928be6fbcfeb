// Base64.h - the file-transfer codec: RFC 4648 Base64 and the one-byte XOR check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravhelm {

// Four characters for every three bytes; a short last group is filled up with "=".
std::string Base64Encode(const uint8_t* bytes, size_t count);

// Every "=" is skipped wherever it stands. Any other character outside the alphabet (CR and LF
// included) makes the whole text undecodable: none.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// XOR of all bytes (0 for none).
uint8_t CheckByte(const uint8_t* bytes, size_t count);

}  // namespace ravhelm
