// GbkCodec.h - single-character GBK <-> Unicode lookups over the constant tables.
#pragma once

#include "charset/CharsetTables.h"

#include <array>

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

}  // namespace ravhelm::charset
