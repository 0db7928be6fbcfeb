// TextCodec.h - the handset's text forms: UTF-8 in its files, UCS-2 hex on the SMS and SIM
// commands (four hex digits per UTF-16 unit).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace handset {

std::u16string utf8ToUtf16(std::string_view utf8);   // invalid bytes become U+FFFD
std::string utf16ToUtf8(std::u16string_view units);  // lone surrogates become U+FFFD

// Upper-case hex, as the handset writes it.
std::string utf8ToUcs2Hex(std::string_view utf8);
// Either case; nullopt when the length is not a multiple of 4 or a digit is not hex.
std::optional<std::string> ucs2HexToUtf8(std::string_view hex);

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
std::string cutUtf8(std::string_view utf8, std::size_t maxBytes);

// Escapes CR, LF, TAB and backslash as \r \n \t \\ so a text fits on one line of a
// readable file, and back.
std::string escapeLine(std::string_view text);
std::string unescapeLine(std::string_view text);

}  // namespace handset
