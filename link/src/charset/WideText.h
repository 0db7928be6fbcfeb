// WideText.h - zero-ended UTF-16 texts, the middle step of the library's text conversions:
// bytes of one code page become units, and units become bytes of another.
#pragma once

#include <cstddef>
#include <memory>

namespace ravhelm::charset {

// The PC's ANSI code page (GBK, as TextCodec.h describes it) or UTF-8.
enum class CodePage { Ansi, Utf8 };

// The units before the terminating 0; 0 for a null text.
std::size_t WideLength(const char16_t* units);
// A new zero-ended unit text from a zero-ended byte text of that code page (null reads as "").
std::unique_ptr<char16_t[]> ToWideText(const char* text, CodePage page);
// A new zero-ended byte text of that code page; in ANSI a character GBK lacks takes its
// four-byte form, and only a lone surrogate becomes "?".
std::unique_ptr<char[]> FromWideText(const char16_t* units, CodePage page);
// The decimal integer the text begins with (leading blanks and a sign allowed); 0 when none.
long WideToNumber(const char16_t* units);

}  // namespace ravhelm::charset
