/*
 * Converts text between UTF-8, UTF-16 and four-digit hex units, cuts UTF-8 at a byte limit, and
 * escapes control characters so that text fits on one line. The hex functions go through UTF-16,
 * so characters above U+FFFF travel as surrogate pairs. Malformed UTF-8 sequences and unpaired
 * surrogates mostly become U+FFFD instead of stopping the conversion, whereas malformed hex is
 * refused as a whole.
 */
#include "TextCodec.h"

#include <cstdint>

namespace handset {

namespace {
// Picks the length by value: U+20AC needs three bytes, E2 82 AC. The value is not checked, so
// callers must replace surrogates beforehand.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one UTF-8 sequence at text[i]; advances i; U+FFFD on a bad sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    // The first byte is consumed whatever it is, so a caller looping over the text moves on even
    // through bad input.
    auto b = std::uint8_t(text[i++]);
    if (b < 0x80) return b;
    // C0 and C1 are left out because they could only start an overlong form of an ASCII character.
    int extra = (b >= 0xF0 && b < 0xF8) ? 3 : (b >= 0xE0) && b < 0xF0 ? 2 : (b >= 0xC2 && b < 0xE0) ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 bytes to follow.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is not consumed and is decoded afresh next time: C3 41 gives
        // U+FFFD and then "A".
        if (i >= text.size() || (std::uint8_t(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (std::uint8_t(text[i++]) & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0xFFFD;
    return cp;
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // The length test must come before units[i + 1] is read. A high half that fails this test
        // is replaced in the next branch.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Gives four upper-case digits per UTF-16 unit: U+00E9 becomes "00E9", and a character above
// U+FFFF takes eight digits.
std::string utf8ToUcs2Hex(std::string_view utf8) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char16_t u : utf8ToUtf16(utf8)) {
        out += digits[(u >> 12) & 15];
        out += digits[(u >> 8) & 15];
        out += digits[(u >> 4) & 15];
        out += digits[u & 15];
    }
    return out;
}

std::optional<std::string> ucs2HexToUtf8(std::string_view hex) {
    // An empty string passes and gives an empty result, not nullopt.
    if (hex.size() % 4 != 0) return std::nullopt;
    std::u16string units;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int d = hexValue(hex[i + k]);
            if (d < 0) return std::nullopt;
            v = (v << 4) | unsigned(d);
        }
        units += char16_t(v);
    }
    return utf16ToUtf8(units);
}

std::string cutUtf8(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return std::string(utf8);
    // utf8[end] is the first byte to be dropped. If it is a continuation byte the cut would split
    // a character, so end moves back to the lead byte: 61 C3 A9 cut at 2 keeps just 61.
    std::size_t end = maxBytes;
    while (end > 0 && (std::uint8_t(utf8[end]) & 0xC0) == 0x80) --end;
    return std::string(utf8.substr(0, end));
}

std::string escapeLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            // The backslash is escaped too, so that unescapeLine() can restore the exact text.
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

std::string unescapeLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        // Other characters stand for themselves and lose the backslash, which also turns a doubled
        // backslash into one.
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

}  // namespace handset
