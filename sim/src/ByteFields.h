// ByteFields.h - fixed-width fields of the handset's store files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace handset::bytes {

inline void putU16LE(std::string& buf, std::size_t at, std::uint16_t v) {
    buf[at] = char(v & 0xFF);
    buf[at + 1] = char(v >> 8);
}
inline std::uint16_t getU16LE(std::string_view buf, std::size_t at) {
    return std::uint16_t(std::uint8_t(buf[at]) | (std::uint8_t(buf[at + 1]) << 8));
}
inline void putU32LE(std::string& buf, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) buf[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline std::uint32_t getU32LE(std::string_view buf, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(buf[at + i]);
    return v;
}
inline void putU32BE(std::string& buf, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) buf[at + i] = char((v >> (8 * (3 - i))) & 0xFF);
}
inline std::uint32_t getU32BE(std::string_view buf, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | std::uint8_t(buf[at + i]);
    return v;
}

// A zero-ended text in a field of `width` bytes: at most width - 1 bytes, cut at a UTF-8
// character boundary, the rest of the field zero.
void putText(std::string& buf, std::size_t at, std::size_t width, std::string_view text);
// As putText, for texts that are not UTF-8 (the GSM byte form of picture names): a plain cut.
void putBytes(std::string& buf, std::size_t at, std::size_t width, std::string_view text);
// The text up to the first zero, never beyond the field.
std::string getText(std::string_view buf, std::size_t at, std::size_t width);

}  // namespace handset::bytes
