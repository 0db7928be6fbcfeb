// TextCodec.h - the library's conversions between the PC's ANSI text (GBK, code page 936),
// UTF-8 and UCS-2, for its own use.
//
// ANSI here is GBK as Windows converts it: bytes below 0x80 are ASCII, the byte 0x80 is the euro
// sign, a lead byte 0x81..0xFE with a trail byte 0x40..0x7E or 0x80..0xFE is one GBK character.
// Unlike the GsmGbkText conversions of CUcs2, nothing here turns ASCII punctuation into GSM
// letters: "@", "$", "_", "[", "~" and friends stay themselves.
//
// Bad input never stops a conversion: a malformed sequence or a character that the target lacks
// becomes "?". All functions are pure and safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravhelm::charset {

inline constexpr char kReplacement = '?';

// UTF-8 -> GBK. Invalid UTF-8 gives one "?" per bad byte; characters outside the BMP or outside
// GBK give one "?" each.
std::string utf8ToGbk(std::string_view utf8);

// GBK -> UTF-8. A lead byte without a valid trail byte, and 0xFF, give "?"; the byte after a
// lone lead byte is read again on its own.
std::string gbkToUtf8(std::string_view gbk);

// GBK <-> UCS-2 units, with the same rules.
std::u16string gbkToUcs2(std::string_view gbk);
// A unit without a GBK byte form gives "?" (a surrogate pair gives one "?"); U+0000 is dropped.
std::string ucs2ToGbk(std::u16string_view units);

// UTF-8 <-> UTF-16. An invalid UTF-8 byte gives one "?" unit; a lone surrogate gives "?".
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view units);

// GBK -> UCS-2 hex as the handset takes it: four lower-case hex digits per unit. At most
// maxHexDigits digits are written, always whole units.
std::string gbkToUcs2Hex(std::string_view gbk, std::size_t maxHexDigits = std::string::npos);

// UCS-2 hex (either case) -> GBK. Each group of four digits is one unit; a group holding a
// character that is not a hex digit gives "?"; a trailing group of fewer than four digits is
// ignored.
std::string ucs2HexToGbk(std::string_view hex);

}  // namespace ravhelm::charset
