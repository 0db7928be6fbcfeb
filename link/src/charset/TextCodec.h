// TextCodec.h - the library's conversions between the PC's ANSI text (GBK, code page 936),
// UTF-8 and UCS-2, for its own use.
//
// ANSI here is GBK as Windows converts it, widened so that no character is lost: bytes below
// 0x80 are ASCII, the byte 0x80 is the euro sign, a lead byte 0x81..0xFE with a trail byte
// 0x40..0x7E or 0x80..0xFE is one GBK character, and a character GBK lacks (a basic-plane one
// or one beyond, such as an emoji) travels in GB18030's four-byte form (GbkCodec.h), which every
// conversion here reads back. Unlike the GsmGbkText conversions of CUcs2, nothing here turns
// ASCII punctuation into GSM letters: "@", "$", "_", "[", "~" and friends stay themselves.
//
// Bad input never stops a conversion: a malformed sequence becomes "?". All functions are pure
// and safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravhelm::charset {

inline constexpr char kReplacement = '?';

// UTF-8 -> GBK. Invalid UTF-8 gives one "?" per bad byte; a character GBK lacks gives its
// four-byte form.
std::string utf8ToGbk(std::string_view utf8);

// GBK -> UTF-8. A lead byte without a valid trail byte, and 0xFF, give "?"; the byte after a
// lone lead byte is read again on its own. A four-byte form that names no character gives one
// "?".
std::string gbkToUtf8(std::string_view gbk);

// GBK <-> UCS-2 units, with the same rules; a character beyond the basic plane is a surrogate
// pair.
std::u16string gbkToUcs2(std::string_view gbk);
// A unit GBK lacks, or a surrogate pair, gives its four-byte form; a lone surrogate gives "?";
// U+0000 is dropped.
std::string ucs2ToGbk(std::u16string_view units);

// UTF-8 <-> UTF-16. An invalid UTF-8 byte gives one "?" unit; a lone surrogate gives "?".
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view units);

// GBK -> UCS-2 hex as the handset takes it: four lower-case hex digits per unit (a four-byte
// form is sent as its character, never as bytes). At most maxHexDigits digits are written,
// always whole units and never half a surrogate pair.
std::string gbkToUcs2Hex(std::string_view gbk, std::size_t maxHexDigits = std::string::npos);

// UCS-2 hex (either case) -> GBK. Each group of four digits is one unit; a group holding a
// character that is not a hex digit gives "?"; a trailing group of fewer than four digits is
// ignored.
std::string ucs2HexToGbk(std::string_view hex);

}  // namespace ravhelm::charset
