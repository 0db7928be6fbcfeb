// The library's GBK / UTF-8 / UCS-2 codec and CUcs2's UTF-8 members built on it.
#include "ravhelm.h"

#include "charset/TextCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ravhelm::charset;

namespace {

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
    const struct { const char *name, *utf8, *gbk; } kCases[] = {
        {"ascii with punctuation stays", "a@b$c_[~]", "a@b$c_[~]"},
        {"euro is the single byte 0x80", "€", "\x80"},
        {"private use cell", "\xEE\x80\x80", "\xAA\xA1"},
        {"hangul is not in GBK", "한", "?"},
        {"emoji outside the BMP", "\xF0\x9F\x98\x80", "?"},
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
    const struct { const char *name, *gbk, *utf8; } kCases[] = {
        {"hanzi", "\xB0\xA1\xB0\xA2", "啊阿"},
        {"ascii", "Hello @$_", "Hello @$_"},
        {"euro byte", "\x80", "€"},
        {"lone lead at end", "A\xB0", "A?"},
        {"lead before invalid trail keeps the trail", "\xB0" "0", "?0"},
        {"byte FF", "\xFF", "?"},
        {"four-byte GB18030 form is two bad pairs", "\x81\x30\x81\x30", "?0?0"},
        {"null input", nullptr, ""},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(utf8Of(c.gbk), c.utf8) << c.name;
}

TEST(TextCodec, EveryGbkCodeRoundTripsThroughUtf8AndUcs2) {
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

TEST(TextCodec, Ucs2HexKeepsAsciiPunctuation) {
    // The SMS and SIM texts: "@", "$", "_" and brackets must not become GSM letters.
    const std::string text = "a@b$c_d[e]~{}\\^`|\xD5\xC5\x80";
    const std::string hex = gbkToUcs2Hex(text);
    EXPECT_EQ(hex.substr(0, 16), "0061004000620024");
    EXPECT_EQ(hex.substr(hex.size() - 8), "5f2020ac");
    EXPECT_EQ(ucs2HexToGbk(hex), text);
}

TEST(TextCodec, Ucs2HexToGbkCases) {
    const struct { const char *name, *hex; std::string gbk; } kCases[] = {
        {"upper case", "554A0041", "\xB0\xA1" "A"},
        {"lower case", "554a0041", "\xB0\xA1" "A"},
        {"odd length: trailing digits ignored", "004100", "A"},
        {"too short for a unit", "004", ""},
        {"non-hex digit gives ?", "00G10042", "?B"},
        {"unit 0 is dropped", "000000410000", "A"},
        {"surrogate pair gives one ?", "d83dde000041", "?A"},
        {"lone low surrogate", "de00", "?"},
        {"lone high surrogate at end", "0041d83d", "A?"},
        {"character outside GBK", "ac00", "?"},
        {"gsm letters become GBK or ?", "00e000a3", "\xA8\xA4?"},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(ucs2HexToGbk(c.hex), c.gbk) << c.name;
}

TEST(TextCodec, GbkToUcs2HexCutsAtWholeUnits) {
    EXPECT_EQ(gbkToUcs2Hex("\xB0\xA1\xB0\xA2", 7), "554a");
    EXPECT_EQ(gbkToUcs2Hex("\xB0\xA1\xB0\xA2", 8), "554a963f");
    EXPECT_EQ(gbkToUcs2Hex("AB", 0), "");
    EXPECT_EQ(gbkToUcs2Hex("\xB0"), "003f");  // a lone lead byte is "?"
}
