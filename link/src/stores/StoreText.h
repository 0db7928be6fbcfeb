// StoreText.h - text helpers for the handset store files: bounded field reads, cuts at a
// character boundary, and the UTF-8 <-> GBK conversions of record and message texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ravhelm::stores {

// The text of a fixed-width, zero-ended field: up to its first 0 byte or its width, never
// beyond.
std::string fieldText(const uint8_t* field, size_t width);

// Cuts text to at most maxBytes without splitting a character.
std::string cutUtf8(std::string_view text, size_t maxBytes);
std::string cutGbk(std::string_view text, size_t maxBytes);

// Conversions between the handset's UTF-8 and the PC's GBK ("ANSI") texts. Characters the
// other side cannot hold become "?".
std::string utf8ToAnsi(std::string_view utf8);
std::string ansiToUtf8(std::string_view gbk);

// Copies text into a zero-filled field of width bytes; the text must already fit in
// width - 1 bytes (callers cut it first), anything longer is cut bytewise as a last guard.
void putField(uint8_t* field, size_t width, std::string_view text);

// True when text holds a byte that must never reach an AT command line.
bool hasControlByte(std::string_view text);

}  // namespace ravhelm::stores
