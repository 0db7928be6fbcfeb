// PackedNumber.h - a phone number as the handset's phonebook records keep it: 22 bytes,
// a count byte, then the digits two to a byte (high nibble first), an odd last character
// as its own byte, then a zero. "p", "w", "+", "*", "#" are the nibbles 10 to 14.
#pragma once

#include <string>
#include <string_view>

namespace handset {

constexpr std::size_t kPackedNumberBytes = 22;
constexpr std::size_t kPackedNumberMaxDigits = 40;

// Exactly 22 bytes; numbers longer than 40 characters are cut.
std::string packNumber(std::string_view number);
// Reads at most the 22 bytes given.
std::string unpackNumber(std::string_view packed);

}  // namespace handset
