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
#include <cstdint>
#include <string>
#include <string_view>

namespace ravhelm::simcard {

// Converts hex text (either letter case, four digits a unit, a trailing part group ignored)
// to GBK; at most maxUnits units are read (names and bodies are read whole: a line can only
// be as long as the receive buffer). A group that is not four hex digits, a lone
// surrogate and a character outside GBK each give "?"; a surrogate pair gives one "?"; the
// unit 0 is dropped.
std::string gbkFromUcs2Hex(std::string_view hex, std::size_t maxUnits = SIZE_MAX);

// A number field of a SIM or SMS answer as GBK text. Handsets send numbers either as UCS-2
// hex (each character a "00xx" group) or as the plain number ("+8613600136000", "10086").
// The field is read as hex when every group is a character a phone number holds (digits,
// "+", "*", "#", "p", "w", ","), or, for an alphanumeric sender such as a network operator's
// name, when it is hex with hex letters in it or with every group a "00xx" printable
// character; anything else is the plain number, so plain digits never turn into "?".
std::string numberText(std::string_view field);

// The body hex of a message part without its user-data header (TS 23.040): the first octet
// gives the header's length, header and length octet are left out. flagged: the first octet
// of the message says a header is there (the "+CMT:" report carries it). Without that flag
// (the "+CMGL:" list does not carry the first octet) only a concatenation header, the one
// header a handset puts before a text, is recognised: IE 0x00 (length 3) or 0x08 (length 4).
// A header that does not fit the hex is left alone.
std::string_view withoutUserDataHeader(std::string_view hex, bool flagged);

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
