// CUcs2: the GBK and GSM tables and the GsmGbkText <-> UCS-2 conversions.
#include "ravhelm.h"

#include "charset/CharsetTables.h"
#include "charset/GbkCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ravhelm::charset;

namespace {

// A byte yields at most one unit (a four-byte form gives two at most), so length + 1 has room for
// the ending zero. The filler is not zero, so the loop below stops at the terminator the
// conversion wrote.
std::vector<uint16_t> unitsOf(const char *gsmGbk) {
    std::vector<uint16_t> out(std::strlen(gsmGbk) + 1, 0xAAAA);
    CUcs2::GB2UcsString(gsmGbk, out.data());
    std::vector<uint16_t> units;
    for (std::size_t i = 0; out[i] != 0; ++i)
        units.push_back(out[i]);
    return units;
}

// Taken by value because the ending zero is appended to it. Two bytes a unit is the most the
// conversion gives, and returning c_str() cuts the text at the terminator, dropping the filler.
std::string bytesOf(std::vector<uint16_t> units) {
    units.push_back(0);
    std::string out(units.size() * 2 + 1, '\x55');
    CUcs2::Ucs2GBString(units.data(), out.data());
    return out.c_str();
}

std::string hexOf(const char *gsmGbk, int maxHex) {
    std::string out(std::strlen(gsmGbk) * 4 + 8, '\x55');
    CUcs2::AscGB2UcsString(gsmGbk, out.data(), maxHex);
    return out.c_str();
}

// Taken by value because the conversion upper-cases its input in place, which also rules out
// passing a literal straight in.
std::string fromHex(std::string hex, int maxUnits = 1000) {
    std::string out(hex.size() + 8, '\x55');
    CUcs2::AscUcs2GBString(hex.data(), out.data(), maxUnits);
    return out.c_str();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// GBK tables

TEST(GbkTable, SamplesIncludingPrivateUseCells) {
    // The private-use units run on through three areas. 0xF8A1 follows 6 rows of 94 cells: 0xE000
    // + 564 = 0xE234. 0xA140 follows 7 more such rows: 0xE000 + 1222 = 0xE4C6. These samples catch
    // an area placed wrongly, which a round trip alone would not.
    const struct { uint16_t code, unit; } kSamples[] = {
        {0xB0A1, 0x554A}, {0x8140, 0x4E02}, {0xAAA1, 0xE000}, {0xF8A1, 0xE234},
        {0xA140, 0xE4C6}, {0xA2AB, 0xE766}, {0xD5C5, 0x5F20}, {0xFE4F, 0xFA29},
    };
    for (const auto &s : kSamples) {
        EXPECT_EQ(CUcs2::Gb2Unicode(s.code), s.unit) << std::hex << s.code;
        EXPECT_EQ(CUcs2::Unicode2GB(s.unit), s.code) << std::hex << s.unit;
    }
}

TEST(GbkTable, CodesOutsideTheTableHaveNoUnit) {
    // The codes break the bounds one by one: trail 0x7F, trails below 0x40, trail 0xFF, and leads
    // below 0x81 or above 0xFE.
    for (uint16_t code : {0x817F, 0x813F, 0x81FF, 0x7F41, 0xFF40, 0x8000, 0x0041, 0xFEFF, 0x8100})
        EXPECT_EQ(CUcs2::Gb2Unicode(code), 0xFFFF) << std::hex << code;
}

TEST(GbkTable, UnitsWithoutGbkCodeAnswerFFFF) {
    // Plain ASCII such as 0x0041 has no cell here either; the text conversions take such letters
    // from the GSM table.
    for (uint16_t unit : {0x0000, 0x0041, 0x20AC, 0xAC00, 0xFFFF, 0xD800})
        EXPECT_EQ(CUcs2::Unicode2GB(unit), 0xFFFF) << std::hex << unit;
}

TEST(GbkTable, EveryOneOf23940CodesRoundTrips) {
    // 126 lead bytes times 190 trail bytes (0x40 to 0xFE without 0x7F) make 23940.
    int cells = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const auto code = static_cast<uint16_t>(lead << 8 | trail);
            const uint16_t unit = CUcs2::Gb2Unicode(code);
            ASSERT_NE(unit, 0xFFFF) << std::hex << code;
            // Getting the same code back also proves that no two codes share a unit.
            ASSERT_EQ(CUcs2::Unicode2GB(unit), code) << std::hex << code;
            ++cells;
        }
    }
    EXPECT_EQ(cells, kGbkCellCount);
}

TEST(GbkTable, InverseIsSortedAndParallel) {
    // Strictly rising, so without duplicates, as the binary search needs. The second loop checks
    // that both arrays list their pairs in the same order.
    for (int i = 1; i < kGbkCellCount; ++i)
        ASSERT_LT(UnicodeToGbkTable.unicode[i - 1], UnicodeToGbkTable.unicode[i]) << i;
    for (int i = 0; i < kGbkCellCount; ++i)
        ASSERT_EQ(CUcs2::Gb2Unicode(UnicodeToGbkTable.gbk[i]), UnicodeToGbkTable.unicode[i]) << i;
}

TEST(GbkTable, DirectIndexAgreesWithTheBinarySearchForEveryUnit) {
    // The counter is an int because a uint16_t would wrap from 0xFFFF to 0 and the loop would not
    // end.
    for (int unit = 0; unit <= 0xFFFF; ++unit)
        ASSERT_EQ(unicodeToGbk(static_cast<uint16_t>(unit)), searchUnicodeToGbk(static_cast<uint16_t>(unit))) << unit;
}

// ---------------------------------------------------------------------------------------------
// GSM 03.38

// The Unicode Consortium's mapping of the GSM 03.38 default alphabet (GSM0338.TXT).
constexpr uint16_t kUnicodeGsm0338[128] = {
    0x0040, 0x00A3, 0x0024, 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC, 0x00F2, 0x00C7, 0x000A, 0x00D8,
    0x00F8, 0x000D, 0x00C5, 0x00E5, 0x0394, 0x005F, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8,
    0x03A3, 0x0398, 0x039E, 0x00A0, 0x00C6, 0x00E6, 0x00DF, 0x00C9, 0x0020, 0x0021, 0x0022, 0x0023,
    0x00A4, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x00A1, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7,
    0x00BF, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,
};

TEST(Gsm0338, TableFollowsTheUnicodeMappingButForLowerCaseCedilla) {
    // Starts at 1 because byte 0 ends a text and maps to 0 here, not to the at sign as in the
    // mapping above. The at sign has byte 0x80 instead.
    for (int byte = 1; byte < 128; ++byte) {
        const uint16_t expected = byte == 0x09 ? 0x00E7 : kUnicodeGsm0338[byte];
        EXPECT_EQ(CUcs2::Gsm0338ToUcs2(static_cast<uint8_t>(byte)), expected) << std::hex << byte;
    }
    EXPECT_EQ(CUcs2::Gsm0338ToUcs2(0x1B), 0x00A0);  // the escape code, shown as a no-break space
    EXPECT_EQ(CUcs2::Gsm0338ToUcs2(0), 0);
    EXPECT_EQ(CUcs2::Gsm0338ToUcs2(0x80), u'@');
    EXPECT_EQ(CUcs2::Gsm0338ToUcs2(0x81), 0xFFFF);
    EXPECT_EQ(CUcs2::Gsm0338ToUcs2(0xFF), 0xFFFF);
}

TEST(Gsm0338, UnitToByte) {
    // 0x3F is both the byte of a real question mark and the answer for a unit without one;
    // IsGsm0338() tells them apart. Capital cedilla 0x00C7 gets the substitute because byte 0x09
    // belongs to the lower-case letter.
    const struct { uint16_t unit; uint8_t byte; int isGsm; } kCases[] = {
        {0x005B, 0x3F, 0}, {0x005F, 0x11, 1}, {0x00A4, 0x24, 1}, {0x00A1, 0x40, 1},
        {u'$', 0x02, 1},   {u'@', 0x80, 1},   {0x00E7, 0x09, 1}, {0x00C7, 0x3F, 0},
        {0x00A0, 0x1B, 1}, {0x00C4, 0x5B, 1}, {0x00E0, 0x7F, 1}, {0x00A7, 0x5F, 1},
        {0x00BF, 0x60, 1}, {0x03A9, 0x15, 1}, {u'A', 0x41, 1},   {u'z', 0x7A, 1},
        {u'?', 0x3F, 1},   {0x000A, 0x0A, 1}, {0x000D, 0x0D, 1}, {0x0000, 0x00, 1},
        {0x0009, 0x3F, 0}, {0x554A, 0x3F, 0}, {0x20AC, 0x3F, 0}, {0x007F, 0x3F, 0},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(CUcs2::Ucs2ToGsm0338(c.unit), c.byte) << std::hex << c.unit;
        EXPECT_EQ(CUcs2::IsGsm0338(c.unit), c.isGsm) << std::hex << c.unit;
    }
    // GSM uses these ASCII positions for other letters (0x5B is A umlaut), so copying the byte
    // through would change the character.
    for (char ascii : std::string("[\\]^`{|}~\x7f"))
        EXPECT_EQ(CUcs2::Ucs2ToGsm0338(static_cast<uint8_t>(ascii)), '?') << ascii;
}

TEST(Gsm0338, EveryTableByteMapsBack) {
    // Runs to 0x80 to take in the at sign. Line feed and carriage return are skipped here and
    // checked in UnitToByte.
    for (int byte = 1; byte <= 0x80; ++byte) {
        if (byte == 0x0A || byte == 0x0D)
            continue;
        const uint16_t unit = CUcs2::Gsm0338ToUcs2(static_cast<uint8_t>(byte));
        EXPECT_EQ(CUcs2::Ucs2ToGsm0338(unit), byte) << std::hex << byte;
    }
}

TEST(Gsm0338, AsciiSpecialsInPlace) {
    char text[] = "a@b_c$d\x80\x11\x02";
    CUcs2::AscToGsm0338(text);
    // Each replacement is one byte for one, so the text keeps its length. Bytes already in GSM
    // form pass unchanged, which is why the way back turns the last three into "@_$" and does not
    // restore the original. The literal is split so that b and c are not read as further hex
    // digits.
    EXPECT_STREQ(text, "a\x80" "b\x11" "c\x02" "d\x80\x11\x02");
    CUcs2::Gsm0338ToAsc(text);
    EXPECT_STREQ(text, "a@b_c$d@_$");
}

// ---------------------------------------------------------------------------------------------
// GsmGbkText <-> units

TEST(GB2UcsString, Cases) {
    // A lead byte without a valid trail is dropped and the next byte is read on its own, so B0 7F
    // gives the letter at 0x7F. In the first four-byte case the index is 10 * 10 + 2 = 102,
    // counted from U+0080 over units that have no two-byte code; 16 are passed over, which gives
    // 0xF6.
    const struct { const char *name, *in; std::vector<uint16_t> units; } kCases[] = {
        {"currency sign", "\x24", {0x00A4}},
        {"A umlaut", "\x5B", {0x00C4}},
        {"at sign byte", "\x80", {u'@'}},
        {"hanzi", "\xB0\xA1\xD5\xC5", {0x554A, 0x5F20}},
        {"lone lead at end", "A\xB0", {u'A'}},
        {"lead before invalid trail", "\xB0\x7F" "A", {0x00E0, u'A'}},
        {"lead before FF", "\xB0\xFF" "A", {u'A'}},
        {"lead then pair", "\xB0\xB0\xA1", {0x978D}},
        {"byte FF", "\xFF" "A", {u'A'}},
        {"lead before ascii", "\x81\x30", {u'0'}},
        {"four-byte form", "a\x81\x30\x8B\x32" "b", {u'a', 0x00F6, u'b'}},
        {"four-byte form beyond the basic plane", "\x94\x39\xFC\x36", {0xD83D, 0xDE00}},
        {"four-byte form naming nothing gives nothing", "\x84\x32\x81\x30" "A", {u'A'}},
        {"four-byte form cut by the end", "\x81\x30\x8B", {u'0'}},
        {"empty", "", {}},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(unitsOf(c.in), c.units) << c.name;
}

TEST(Ucs2GBString, Cases) {
    // The two kinds of failure differ: an ASCII character without a GSM byte becomes one question
    // mark, a unit without a GBK code becomes the two bytes FF FF.
    const struct { const char *name; std::vector<uint16_t> units; std::string bytes; } kCases[] = {
        {"ascii letters", {u'H', u'i'}, "Hi"},
        {"at dollar underscore", {u'@', u'$', u'_'}, "\x80\x02\x11"},
        {"unit 0x80", {0x0080}, "\x80"},
        {"ascii without gsm byte", {u'[', u'~'}, "??"},
        {"hanzi", {0x554A}, "\xB0\xA1"},
        {"private use", {0xE000}, "\xAA\xA1"},
        {"no gbk code", {0xAC00}, "\xFF\xFF"},
        {"gsm letter", {0x00C4, 0x03A9}, "\x5B\x15"},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(bytesOf(c.units), c.bytes) << c.name;
}

TEST(AscGB2UcsString, WholeGroupsWithinMaxHex) {
    // maxHex counts digits without the terminator, and output comes in groups of four: a limit of
    // 6 has room for one group, a limit of 8 for two. A negative limit gives an empty text.
    const struct { const char *name, *in; int maxHex; const char *hex; } kCases[] = {
        {"one letter", "A", 4, "0041"},
        {"room for less than a group", "A", 3, ""},
        {"two hanzi, room for one and a half", "\xB0\xA1\xB0\xA2", 6, "554a"},
        {"two hanzi", "\xB0\xA1\xB0\xA2", 8, "554a963f"},
        {"gsm bytes", "\x80\x02\x11", 100, "00400024005f"},
        {"negative max", "A", -4, ""},
        {"empty", "", 4, ""},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(hexOf(c.in, c.maxHex), c.hex) << c.name;
}

TEST(AscGB2UcsString, NeverWritesPastMaxHexPlusOne) {
    char out[9];
    std::memset(out, 'x', sizeof out);
    CUcs2::AscGB2UcsString("\xB0\xA1\xB0\xA2\xB0\xA3", out, 7);
    EXPECT_STREQ(out, "554a");
    // With a limit of 7 the one whole group takes indexes 0 to 3 and the terminator index 4. Index
    // 5 keeps its filler, so no part of a second group was written.
    EXPECT_EQ(out[5], 'x');
}

TEST(AscUcs2GBString, Cases) {
    // Input is read in groups of four digits and an incomplete last group is dropped, so "00410"
    // gives "A" and "004" gives nothing. maxUnits counts these groups, not output bytes.
    const struct { const char *name, *hex; int maxUnits; std::string bytes; } kCases[] = {
        {"at dollar a stay gsm", "004000240061", 100, "\x80\x02\x61"},
        {"hanzi", "554A", 100, "\xB0\xA1"},
        {"lower-case hanzi", "554a", 100, "\xB0\xA1"},
        {"trailing digit ignored", "00410", 100, "A"},
        {"max units", "004100420043", 2, "AB"},
        {"zero units", "0041", 0, ""},
        {"short text", "004", 100, ""},
        {"non-hex merged into the unit", "004G", 100, "W"},  // 0x40 OR ("G" - 48 = 23) = 0x57
    };
    for (const auto &c : kCases)
        EXPECT_EQ(fromHex(c.hex, c.maxUnits), c.bytes) << c.name;
}

TEST(AscUcs2GBString, UpperCasesItsInputInPlace) {
    // A writable array, since the conversion changes the caller's text: the lower-case digits are
    // still upper-cased after it returns.
    char hex[] = "554a00e0";
    char out[8];
    CUcs2::AscUcs2GBString(hex, out, 10);
    EXPECT_STREQ(hex, "554A00E0");
    EXPECT_STREQ(out, "\xB0\xA1\x7F");
}
