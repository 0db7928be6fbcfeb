// GbkCodec.h - single-character GBK <-> Unicode lookups over the constant tables.
#pragma once

#include "charset/CharsetTables.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace ravhelm::charset {

inline constexpr uint16_t kNoMapping = 0xFFFF;

inline constexpr bool isGbkLead(uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
inline constexpr bool isGbkTrail(uint8_t byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Unicode of a valid (lead, trail) pair: one table index.
inline uint16_t gbkPairToUnicode(uint8_t lead, uint8_t trail) {
    return GbkToUnicodeTable[lead - 0x81][trail - 0x40 - (trail > 0x7F)];
}

// GBK code (lead * 256 + trail) of a unit by binary search in UnicodeToGbkTable (at most 15
// probes), or kNoMapping.
uint16_t searchUnicodeToGbk(uint16_t unit);

// The same answer from a 64 K direct index that the compiler builds from the table: one load,
// for the bulk conversions.
extern const std::array<uint16_t, 65536> UnicodeToGbkDirect;
inline uint16_t unicodeToGbk(uint16_t unit) { return UnicodeToGbkDirect[unit]; }

// GB18030's four-byte form, which carries every character GBK lacks: byte 1 and byte 3 run
// 0x81..0xFE, byte 2 and byte 4 are the digits 0x30..0x39. Its index counts the forms from
// 81 30 81 30: indexes below kBasicFourByteCount name the basic-plane characters GBK lacks (the
// four-byte runs of the tables), and from kSupplementaryFourByteIndex (90 30 81 30) on they
// name U+10000 and up in order. Other indexes name nothing.
inline constexpr uint32_t kBasicFourByteCount = 39420;
inline constexpr uint32_t kSupplementaryFourByteIndex = 189000;
inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

inline constexpr bool isFourByteDigit(uint8_t byte) { return byte >= 0x30 && byte <= 0x39; }

// True when the four bytes at p (at most `available` of them readable) have the four-byte shape.
inline bool isFourByteForm(const uint8_t *p, std::size_t available) {
    return available >= 4 && isGbkLead(p[0]) && isFourByteDigit(p[1]) && isGbkLead(p[2]) && isFourByteDigit(p[3]);
}

// The same for a zero-ended text: the test stops at its 0 byte.
inline bool isFourByteFormAt(const uint8_t *p) {
    return isGbkLead(p[0]) && isFourByteDigit(p[1]) && isGbkLead(p[2]) && isFourByteDigit(p[3]);
}

// The code point of a form of that shape, or kNoCodePoint when its index names nothing.
char32_t fourByteToCodePoint(const uint8_t *form);

// Writes the four-byte form of a code point that GBK lacks (U+0080 and up, no surrogate, at
// most U+10FFFF) into out[0..3]; false, writing nothing, for any other code point.
bool codePointToFourByte(char32_t cp, uint8_t *out);

// The bytes of the character at text[i], for cuts at a character boundary: 4 for a four-byte
// form, 2 for a lead byte that has a byte after it, else 1.
inline std::size_t gbkCharWidth(std::string_view text, std::size_t i) {
    const auto *p = reinterpret_cast<const uint8_t *>(text.data()) + i;
    if (isFourByteForm(p, text.size() - i))
        return 4;
    return isGbkLead(*p) && i + 1 < text.size() ? 2 : 1;
}

}  // namespace ravhelm::charset
