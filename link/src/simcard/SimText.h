// SimText.h - texts of the SIM and SMS commands: UCS-2 hex on the line, GBK on the PC side.
//
// Once the link has chosen the character set "UCS2", the handset sends names, numbers and
// message bodies as four hex digits per UTF-16 unit, and takes them the same way. These
// routines convert that hex text straight to and from GBK: ASCII stays ASCII one to one, a
// Chinese character becomes its GBK double byte, the euro sign the single byte 0x80, and a
// character GBK lacks becomes "?". They never go through the GSM 03.38 byte form, so "@",
// "$", "_" and "[\]^`{|}~" arrive as themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravhelm::simcard {

// The most units one answer line of a name, number or body is converted to.
inline constexpr std::size_t kMaxUnitsPerLine = 256;

// Converts hex text (either letter case, four digits a unit, a trailing part group ignored)
// to GBK; at most maxUnits units are read. A group that is not four hex digits, a lone
// surrogate and a character outside GBK each give "?"; a surrogate pair gives one "?"; the
// unit 0 is dropped.
std::string gbkFromUcs2Hex(std::string_view hex, std::size_t maxUnits = kMaxUnitsPerLine);

// A GBK text as the handset takes it: lower-case hex, four digits a unit.
struct Ucs2Hex {
    std::string hex;
    std::size_t units = 0;
};

// Converts GBK to UCS-2 hex. A byte that does not start a valid GBK character (0xFF, a lead
// byte without its trail byte) is sent as "?", so the unit count always matches the text the
// user sees.
Ucs2Hex ucs2HexFromGbk(std::string_view gbk);

}  // namespace ravhelm::simcard
