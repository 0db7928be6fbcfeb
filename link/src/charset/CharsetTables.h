// CharsetTables.h - the constant tables behind the charset conversions and the pinyin collation.
// All of them are compiled into the library; nothing is built at load time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ravhelm::charset {

inline constexpr int kGbkLeadCount = 126;   // lead bytes 0x81..0xFE
inline constexpr int kGbkTrailCount = 190;  // trail bytes 0x40..0x7E, 0x80..0xFE
inline constexpr int kGbkCellCount = kGbkLeadCount * kGbkTrailCount;  // 23,940

// The double-byte part of code page 936 as Windows converts it, Private Use Area cells included:
// row = lead - 0x81, column = trail - 0x40 (trail 0x40..0x7E) or trail - 0x41 (0x80..0xFE).
extern const uint16_t GbkToUnicodeTable[kGbkLeadCount][kGbkTrailCount];

// The exact inverse: every unit of GbkToUnicodeTable once, ascending, and at the same index the GBK
// code (lead * 256 + trail) that maps to it.
struct UnicodeToGbkArrays {
    uint16_t unicode[kGbkCellCount];
    uint16_t gbk[kGbkCellCount];
};
extern const UnicodeToGbkArrays UnicodeToGbkTable;

// The four-byte form (GB18030's) of the basic-plane characters that the table above lacks: runs
// of consecutive units whose four-byte indexes are consecutive too, listed by unit and again by
// index. A four-byte index counts the forms from 81 30 81 30 (see GbkCodec.h).
struct FourByteRun {
    uint16_t unit;
    uint16_t index;
    uint16_t count;
};
inline constexpr int kFourByteRunCount =
#define GBK_FOUR_BYTE_RUN_COUNT
#include "charset/GbkTables.inc"
#undef GBK_FOUR_BYTE_RUN_COUNT
    ;
extern const FourByteRun FourByteRunsByUnit[kFourByteRunCount];
extern const FourByteRun FourByteRunsByIndex[kFourByteRunCount];

// Unicode of a GsmGbkText single byte 0..128: GSM 03.38 default alphabet for 1..127, 0 for 0,
// "@" for 128 (0x80 stands for GSM "@" because 0 ends a text).
inline constexpr int kGsmTableSize = 129;
extern const uint16_t Gsm0338Table[kGsmTableSize];

// Pinyin collation: GBK codes ascending and, in parallel, each one's place in pinyin order.
inline constexpr int kPinyinTableSize = 8837;
extern const uint16_t PinyinCodeTable[kPinyinTableSize];
extern const uint16_t PinyinRankTable[kPinyinTableSize];

// Order of the GsmGbkText single bytes in a name sort: (byte, order number), sorted by byte.
// Entry 0 is (0, 0) and is never searched; entries 1..123 are the listed bytes.
struct AsciiOrderEntry {
    uint8_t byte;
    uint8_t order;
};
inline constexpr int kAsciiOrderTableSize = 124;
extern const AsciiOrderEntry AsciiOrderTable[kAsciiOrderTableSize];

}  // namespace ravhelm::charset
