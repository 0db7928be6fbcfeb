// TextCodec.cpp - GBK, UTF-8 and UCS-2 conversions over the library's GBK tables.
#include "charset/TextCodec.h"

#include "charset/GbkCodec.h"

#include <algorithm>
#include <cstdint>

namespace ravhelm::charset {

namespace {

// Converts text between GBK, UTF-8, UTF-16 units and hex digits of those units. The string
// conversions decode one character at a time to a code point or unit and append its form in the
// target encoding, while the two bulk loops between GBK and units write straight into a presized
// buffer. The hex conversions are wrappers around those bulk loops. Malformed input never stops a
// conversion: a replacement character is written and reading goes on behind the bad part. Nothing
// is kept between calls.
constexpr uint16_t kEuro = 0x20AC;
constexpr uint8_t kEuroByte = 0x80;

// One ANSI character starting at text[i]: its code point (kNoCodePoint when malformed) and its
// length. A four-byte form whose index names nothing is one malformed character of four bytes.
struct Decoded {
    char32_t cp;
    // At least 1 even for a malformed character, so a loop that adds it to its position always
    // moves on.
    std::size_t length;
};

// Needs i < text.size(). The second byte tells a pair (0x40 and up) from a four-byte form
// (0x30..0x39), so no text fits both. A lead byte with neither behind it counts alone, and the
// next byte is read afresh: 81 20 gives a malformed character and then a space.
inline Decoded decodeGbkAt(std::string_view text, std::size_t i) {
    const auto *p = reinterpret_cast<const uint8_t *>(text.data()) + i;
    const uint8_t byte = *p;
    if (byte < 0x80)
        return {byte, 1};
    if (byte == kEuroByte)
        return {kEuro, 1};
    if (isGbkLead(byte) && i + 1 < text.size() && isGbkTrail(p[1]))
        return {gbkPairToUnicode(byte, p[1]), 2};
    if (isFourByteForm(p, text.size() - i))
        return {fourByteToCodePoint(p), 4};
    return {kNoCodePoint, 1};
}

// Appends the ANSI form of one code point: ASCII, the euro byte, GBK's two bytes, or the
// four-byte form of a character GBK lacks. Only a surrogate has none and gives "?".
inline void appendGbk(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    // Tested before the table, so the euro sign gets its single byte whatever the table holds for
    // it.
    if (cp == kEuro) {
        out.push_back(static_cast<char>(kEuroByte));
        return;
    }
    // The range test must come before the cast: U+14E00 cut to 16 bits would be looked up as
    // U+4E00.
    const uint16_t code = cp < 0x10000 ? unicodeToGbk(static_cast<uint16_t>(cp)) : kNoMapping;
    if (code != kNoMapping) {
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
        return;
    }
    uint8_t form[4];
    if (codePointToFourByte(cp, form))
        out.append(reinterpret_cast<const char *>(form), 4);
    else
        out.push_back(kReplacement);
}

// Puts six bits in each continuation byte: U+4E2D becomes E4 B8 AD. The code point is not checked
// here, so callers must keep surrogates and values above U+10FFFF out.
inline void appendUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// One UTF-8 character at text[i]. A malformed sequence (stray continuation byte, overlong form,
// surrogate, beyond U+10FFFF, cut short) is reported as invalid with length 1.
struct Utf8Char {
    char32_t cp;
    std::size_t length;
    bool valid;
};

Utf8Char decodeUtf8At(std::string_view text, std::size_t i) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length;
    char32_t cp, minimum;
    // C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so they fail
    // here together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return {0, 1, false};
    }
    // Keeps the reads of text[i + k] below inside the text. A cut-off E4 B8 at the end gives two
    // invalid characters, one for each byte.
    if (text.size() - i < length)
        return {0, 1, false};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return {0, 1, false};
        cp = cp << 6 | (next & 0x3F);
    }
    // What the lead byte alone cannot rule out: E0 80 80 decodes to 0, below the minimum 0x800; ED
    // A0 80 is the surrogate D800; F4 90 80 80 is 0x110000.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 1, false};
    return {cp, length, true};
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string utf8ToGbk(std::string_view utf8) {
    std::string out;
    // Only a first guess: a two-byte UTF-8 character can need a four-byte form, and the string
    // then grows.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, i);
        if (c.valid)
            appendGbk(out, c.cp);
        else
            out.push_back(kReplacement);
        i += c.length;
    }
    return out;
}

std::string gbkToUtf8(std::string_view gbk) {
    std::string out;
    // Fits the common case of two GBK bytes becoming three in UTF-8. The euro byte grows from one
    // to three, so this is no upper bound.
    out.reserve(gbk.size() + gbk.size() / 2);
    for (std::size_t i = 0; i < gbk.size();) {
        const Decoded d = decodeGbkAt(gbk, i);
        if (d.cp == kNoCodePoint)
            out.push_back(kReplacement);
        else
            appendUtf8(out, d.cp);
        i += d.length;
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as a sequence of up to three bytes gives one unit and four bytes give
    // two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, i);
        if (!c.valid) {
            out.push_back(u'?');
        } else if (c.cp < 0x10000) {
            out.push_back(static_cast<char16_t>(c.cp));
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D, the lower ten DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c.cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c.cp - 0x10000) & 0x3FF)));
        }
        i += c.length;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() + units.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // Reverses the split, so D83D DE00 is U+1F600 again. The extra step of i below skips
            // the low half, which would otherwise be read as a lone surrogate.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            out.push_back(kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Moves the caller's pointer on by one or two units without a bounds check; the buffer must have
// the room.
inline void appendUtf16(char16_t *&o, char32_t cp) {
    if (cp < 0x10000) {
        *o++ = static_cast<char16_t>(cp);
    } else {
        *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

// The two bulk loops below carry the SMS and phonebook traffic; they write through raw pointers
// into buffers sized for the worst case and trim once.
std::u16string gbkToUcs2(std::string_view gbk) {
    std::u16string out(gbk.size(), u'\0');  // no form gives more units than it has bytes
    char16_t *o = out.data();
    const auto *p = reinterpret_cast<const uint8_t *>(gbk.data());
    const uint8_t *const end = p + gbk.size();
    while (p < end) {
        // Takes the same cases as decodeGbkAt, and the two must stay in step or gbkToUtf8 and this
        // function would read one text differently.
        const uint8_t byte = *p;
        if (byte < 0x80) {
            *o++ = byte;
            ++p;
        } else if (isGbkLead(byte) && end - p > 1 && isGbkTrail(p[1])) {
            *o++ = gbkPairToUnicode(byte, p[1]);
            p += 2;
        } else if (isFourByteForm(p, static_cast<std::size_t>(end - p))) {
            const char32_t cp = fourByteToCodePoint(p);
            if (cp == kNoCodePoint)
                *o++ = char16_t{kReplacement};
            else
                appendUtf16(o, cp);
            p += 4;
        } else {
            *o++ = byte == kEuroByte ? kEuro : char16_t{kReplacement};
            // Reached by the euro byte, 0xFF and a lead byte without a valid continuation; one
            // step lets the byte behind it be read on its own.
            ++p;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string ucs2ToGbk(std::u16string_view units) {
    // Four bytes a unit is the worst case, a four-byte form for a single unit. A surrogate pair
    // needs only four for its two units.
    std::string out(units.size() * 4, '\0');
    auto *o = reinterpret_cast<uint8_t *>(out.data());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            // A 0 unit is dropped and does not end the text: "A", 0, "B" gives "AB".
            if (unit != 0)
                *o++ = static_cast<uint8_t>(unit);
            continue;
        }
        // 0x80 can stand for the euro among the codes, as a two-byte code is never below 0x8140.
        const uint16_t code = unit == kEuro ? kEuroByte : unicodeToGbk(unit);
        if (code == kEuroByte) {
            *o++ = kEuroByte;
        } else if (code != kNoMapping) {
            *o++ = static_cast<uint8_t>(code >> 8);
            *o++ = static_cast<uint8_t>(code);
        } else {
            // A character GBK lacks: its four-byte form; a surrogate pair is one character.
            char32_t cp = unit;
            // Without the test of i + 1, a high surrogate at the end would read past the units.
            // Joining the pair also advances i over its low half.
            if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1]))
                cp = 0x10000 + ((unit - 0xD800u) << 10) + (units[++i] - 0xDC00u);
            if (codePointToFourByte(cp, o))
                o += 4;
            else
                *o++ = kReplacement;  // a lone surrogate
        }
    }
    out.resize(static_cast<std::size_t>(o - reinterpret_cast<uint8_t *>(out.data())));
    return out;
}

std::string gbkToUcs2Hex(std::string_view gbk, std::size_t maxHexDigits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::u16string units = gbkToUcs2(gbk);
    // Whole units only: a limit of 10 digits leaves room for two units.
    std::size_t count = std::min(units.size(), maxHexDigits / 4);
    // With a limit of 4, D83D DE00 is first cut to D83D alone and then to nothing.
    if (count > 0 && count < units.size() && isHighSurrogate(units[count - 1]))
        --count;  // a cut never parts a surrogate pair
    std::string out(count * 4, '0');
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        // Highest digit first: the GBK pair D6 D0 is unit 4E2D and gives "4e2d".
        out[4 * i] = kDigits[u >> 12];
        out[4 * i + 1] = kDigits[u >> 8 & 0xF];
        out[4 * i + 2] = kDigits[u >> 4 & 0xF];
        out[4 * i + 3] = kDigits[u & 0xF];
    }
    return out;
}

std::string ucs2HexToGbk(std::string_view hex) {
    std::u16string units;
    units.reserve(hex.size() / 4);
    // One to three digits left over at the end are ignored, so "004100" gives just "A".
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
        int unit = 0;
        for (std::size_t k = 0; k < 4 && unit >= 0; ++k) {
            const int digit = hexDigitValue(hex[i + k]);
            // A bad digit makes the value negative, which ends the inner loop. The whole group
            // then becomes one replacement character, and the next group still starts four digits
            // on.
            unit = digit < 0 ? -1 : unit << 4 | digit;
        }
        units.push_back(unit < 0 ? char16_t{kReplacement} : static_cast<char16_t>(unit));
    }
    return ucs2ToGbk(units);
}

}  // namespace ravhelm::charset
