// The library's GBK / UTF-8 / UCS-2 codec and CUcs2's UTF-8 members built on it.
#include "ravhelm.h"

#include "charset/TextCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ravhelm::charset;

namespace {

// The codec returns a new array that the caller owns, so unique_ptr<char[]> frees it with delete[]
// once std::string has copied the bytes up to the 0. The null-input case comes through here too
// and relies on getting an empty text back, since a std::string cannot be built from a null
// pointer.
std::string gbkOf(const char *utf8) {
    std::unique_ptr<char[]> text(CUcs2::Utf8ToAsc(utf8));
    return text.get();
}

std::string utf8Of(const char *gbk) {
    std::unique_ptr<char[]> text(CUcs2::AscToUtf8(gbk));
    return text.get();
}

}  // namespace

TEST(Utf8ToAsc, GivesTwoBytesPerHanziInANewBuffer) {
    const char input[] = "张三";
    std::unique_ptr<char[]> gbk(CUcs2::Utf8ToAsc(input));
    EXPECT_STREQ(gbk.get(), "\xD5\xC5\xC8\xFD");
    EXPECT_STREQ(input, "张三");
    EXPECT_NE(static_cast<const void *>(gbk.get()), static_cast<const void *>(input));
}

TEST(Utf8ToAsc, Cases) {
    // A hex escape takes in each hex digit that follows it, so the byte 80 and the letter b stand
    // in separate literals. Malformed UTF-8 gives one ? for each byte that does not fit: two for
    // C0 AF, three for ED A0 80.
    const struct { const char *name, *utf8, *gbk; } kCases[] = {
        {"ascii with punctuation stays", "a@b$c_[~]", "a@b$c_[~]"},
        {"euro is the single byte 0x80", "€", "\x80"},
        {"private use cell", "\xEE\x80\x80", "\xAA\xA1"},
        {"hangul GBK lacks: four-byte form", "한", "\x83\x36\x84\x33"},
        {"emoji beyond the basic plane: four-byte form", "\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},
        {"stray continuation byte", "a\x80" "b", "a?b"},
        {"cut-short sequence", "a\xE5\xBC", "a??"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"null input", nullptr, ""},
        {"empty", "", ""},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(gbkOf(c.utf8), c.gbk) << c.name;
}

TEST(AscToUtf8, Cases) {
    // How much one ? stands for depends on the bytes after the lead. 84 32 81 30 has the shape of
    // a four-byte form, so the four go as one ?. In 81 30 81 the shape is incomplete: the first 81
    // becomes ?, the digit 30 stays as 0, and the last 81 is a lead at the end, which gives the
    // second ?.
    const struct { const char *name, *gbk, *utf8; } kCases[] = {
        {"hanzi", "\xB0\xA1\xB0\xA2", "啊阿"},
        {"ascii", "Hello @$_", "Hello @$_"},
        {"euro byte", "\x80", "€"},
        {"lone lead at end", "A\xB0", "A?"},
        {"lead before invalid trail keeps the trail", "\xB0" "0", "?0"},
        {"byte FF", "\xFF", "?"},
        {"four-byte form", "\x81\x30\x8B\x32", "ö"},
        {"four-byte form naming nothing is one ?", "\x84\x32\x81\x30" "a", "?a"},
        {"four-byte form cut short", "\x81\x30\x81", "?0?"},
        {"lead and digit without a second pair", "\x81\x30" "A0", "?0A0"},
        {"null input", nullptr, ""},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(utf8Of(c.gbk), c.utf8) << c.name;
}

TEST(TextCodec, EveryGbkCodeRoundTripsThroughUtf8AndUcs2) {
    // 126 leads by 190 trails make 23940 codes; 7F is no trail byte.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(utf8ToGbk(gbkToUtf8(gbk)), gbk) << std::hex << lead << trail;
            const std::u16string units = gbkToUcs2(gbk);
            ASSERT_EQ(units.size(), 1u);
            ASSERT_EQ(ucs2ToGbk(units), gbk) << std::hex << lead << trail;
        }
    }
}

// Every character of the basic plane that GBK lacks has a four-byte form of its own, and no two
// share one: the round trip is exact.
TEST(TextCodec, EveryBasicPlaneCharacterRoundTripsThroughAnsi) {
    // One place for each form from 81 30 81 30 up to 84 31 A4 39, the form of U+FFFF, whose index
    // below is ((3 * 10 + 1) * 126 + 35) * 10 + 9 = 39419.
    std::vector<bool> formUsed(39420);
    int fourByteCharacters = 0;
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
        // Half a surrogate pair is no character, so it has no form to come back from.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const std::u16string units(1, static_cast<char16_t>(unit));
        const std::string ansi = ucs2ToGbk(units);
        ASSERT_EQ(gbkToUcs2(ansi), units) << std::hex << unit;
        // One byte (the euro sign) or two (a GBK cell) take no place in the table.
        if (ansi.size() != 4)
            continue;
        const auto *b = reinterpret_cast<const uint8_t *>(ansi.data());
        // Reads the bytes as digits of a mixed-radix number: 10 values for the second and fourth
        // byte, 126 for the third. 81 30 8B 32 gives (0 * 126 + 10) * 10 + 2 = 102.
        const unsigned index = (((b[0] - 0x81u) * 10 + (b[1] - 0x30u)) * 126 + (b[2] - 0x81u)) * 10 + (b[3] - 0x30u);
        ASSERT_LT(index, formUsed.size()) << std::hex << unit;
        ASSERT_FALSE(formUsed[index]) << std::hex << unit;
        formUsed[index] = true;
        ++fourByteCharacters;
    }
    // The euro sign takes the byte 0x80; its four-byte form, the one form left, reads as it too.
    EXPECT_EQ(fourByteCharacters, 39419);
    EXPECT_EQ(gbkToUtf8("\x83\x36\xC7\x39"), "€");
}

// The four-byte forms are GB18030's; a character that GB18030 gives a two-byte cell which code
// page 936 spends on a Private Use Area unit takes that unit's four-byte form.
TEST(TextCodec, FourByteFormsOfCharactersGbkLacks) {
    const struct { const char *name, *utf8, *ansi; } kCases[] = {
        {"first of the basic plane", "\xC2\x80", "\x81\x30\x81\x30"},
        {"o umlaut", "ö", "\x81\x30\x8B\x32"},
        {"sharp s", "ß", "\x81\x30\x89\x38"},
        {"l stroke", "ł", "\x81\x30\x92\x30"},
        {"hangul", "한", "\x83\x36\x84\x33"},
        {"heart", "♥", "\x81\x37\xAC\x33"},
        {"last of the basic plane", "\xEF\xBF\xBF", "\x84\x31\xA4\x39"},
        {"GB18030's two-byte cell, a private-use unit here", "\xC7\xB9", "\x83\x36\xC8\x30"},  // U+01F9
        {"first beyond the basic plane", "\xF0\x90\x80\x80", "\x90\x30\x81\x30"},
        {"emoji", "\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},
        {"last code point", "\xF4\x8F\xBF\xBF", "\xE3\x32\x9A\x35"},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(utf8ToGbk(c.utf8), c.ansi) << c.name;
        EXPECT_EQ(gbkToUtf8(c.ansi), c.utf8) << c.name;
        // This way leads through UTF-16, where a character beyond the basic plane is a surrogate
        // pair that ucs2ToGbk has to join into one form.
        EXPECT_EQ(gbkToUtf8(ucs2ToGbk(utf8ToUtf16(c.utf8))), c.utf8) << c.name;
    }
    // A text of them keeps every GBK character's own bytes and goes to the handset as UCS-2.
    const std::string text = "Grüße aus Köln 张 ł 한국 ♥ € \xF0\x9F\x98\x80 ok";
    const std::string ansi = utf8ToGbk(text);
    EXPECT_NE(ansi.find("\xD5\xC5"), std::string::npos);
    EXPECT_EQ(gbkToUtf8(ansi), text);
    EXPECT_EQ(gbkToUcs2Hex(ansi).substr(0, 16), "0047007200fc00df");
    EXPECT_EQ(ucs2HexToGbk(gbkToUcs2Hex(ansi)), ansi);
    // Eight digits would hold 0061 and one half of the pair. The whole pair needs eight more, so
    // the result stops after four.
    EXPECT_EQ(gbkToUcs2Hex(utf8ToGbk("a\xF0\x9F\x98\x80"), 8), "0061");  // never half a pair
}

TEST(TextCodec, Ucs2HexKeepsAsciiPunctuation) {
    // The SMS and SIM texts: "@", "$", "_" and brackets must not become GSM letters.
    const std::string text = "a@b$c_d[e]~{}\\^`|\xD5\xC5\x80";
    const std::string hex = gbkToUcs2Hex(text);
    EXPECT_EQ(hex.substr(0, 16), "0061004000620024");
    EXPECT_EQ(hex.substr(hex.size() - 8), "5f2020ac");
    EXPECT_EQ(ucs2HexToGbk(hex), text);
}

TEST(TextCodec, Ucs2HexToGbkCases) {
    // Digits are read in fours from the start, so a bad one spoils just its own unit: 00G1 gives ?
    // and 0042 is still B. 000000410000 is the units 0, 0041 and 0; a 0 kept in front would end a
    // C string before the A.
    const struct { const char *name, *hex; std::string gbk; } kCases[] = {
        {"upper case", "554A0041", "\xB0\xA1" "A"},
        {"lower case", "554a0041", "\xB0\xA1" "A"},
        {"odd length: trailing digits ignored", "004100", "A"},
        {"too short for a unit", "004", ""},
        {"non-hex digit gives ?", "00G10042", "?B"},
        {"unit 0 is dropped", "000000410000", "A"},
        {"surrogate pair gives one four-byte form", "d83dde000041", "\x94\x39\xFC\x36" "A"},
        {"lone low surrogate", "de00", "?"},
        {"lone high surrogate at end", "0041d83d", "A?"},
        {"character outside GBK", "ac00", "\x82\x37\xCF\x35"},
        {"gsm letters become GBK or four-byte", "00e000a3", "\xA8\xA4\x81\x30\x84\x35"},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(ucs2HexToGbk(c.hex), c.gbk) << c.name;
}

TEST(TextCodec, GbkToUcs2HexCutsAtWholeUnits) {
    // The limit counts hex digits, not units: 7 has room for one whole unit of 4, 8 for two.
    EXPECT_EQ(gbkToUcs2Hex("\xB0\xA1\xB0\xA2", 7), "554a");
    EXPECT_EQ(gbkToUcs2Hex("\xB0\xA1\xB0\xA2", 8), "554a963f");
    EXPECT_EQ(gbkToUcs2Hex("AB", 0), "");
    EXPECT_EQ(gbkToUcs2Hex("\xB0"), "003f");  // a lone lead byte is "?"
}
