// Text utilities: packed phone numbers, 6-bit file names, byte order, widening, module folder.
#include "ravhelm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes the number by value, because packing rewrites the text it is given. The 0xEE filling shows
// up in the result if a byte that should be written is not.
std::vector<uint8_t> packed(std::string number) {
    std::vector<uint8_t> out(24, 0xEE);
    dir6_1ascii2bcd(number.data(), out.data());
    // Keeps the count byte, one byte per pair, one more for an odd last character, and the closing
    // zero. For "12345" that is 5 / 2 + 1 + 2 = 5 bytes.
    out.resize(out[0] / 2 + (out[0] % 2) + 2);
    return out;
}

// Pads the bytes to the full 22-byte slot, so the cases need to list only the leading ones. The
// output starts filled with 'x', so a missing end mark would show as extra characters.
std::string unpacked(std::vector<uint8_t> slot) {
    slot.resize(22, 0);
    char out[48];
    std::memset(out, 'x', sizeof out);
    dir6_2bcd2ascii(slot.data(), out);
    return out;
}

// The library allocates the text and the caller owns it, so it is copied and then released with
// free.
std::string posixOf(const std::vector<uint16_t> &units) {
    char *out = nullptr;
    EXPECT_EQ(strCF_CnvUcs2ToPosix(units.data(), static_cast<int>(units.size()), &out), 1);
    std::string text = out;
    std::free(out);
    return text;
}

}  // namespace

// Two symbols share a byte, first one in the high half: + is C, * is D, # is E, p is A and w is B.
// An odd last symbol is stored as its character code, so "+86p1" ends in 0x31 and not in a
// half-filled byte.
TEST(PackedNumber, Packs) {
    const struct { const char *number; std::vector<uint8_t> bytes; } kCases[] = {
        {"1358", {0x04, 0x13, 0x58, 0x00}},
        {"12345", {0x05, 0x12, 0x34, 0x35, 0x00}},
        {"+86p1", {0x05, 0xC8, 0x6A, 0x31, 0x00}},
        {"*#w0", {0x04, 0xDE, 0xB0, 0x00}},
        {"", {0x00, 0x00}},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(packed(c.number), c.bytes) << c.number;
}

TEST(PackedNumber, RewritesTheSymbolsInPlace) {
    char number[] = "+86p1";
    uint8_t out[22];
    dir6_1ascii2bcd(number, out);
    EXPECT_STREQ(number, "<86:1");
}

// The 60 digits are cut to 40, which fill bytes 1 to 20, with the zero at 21 and byte 22
// untouched. With 39 digits, 19 pairs end at byte 19, the odd one takes byte 20 and the zero is
// again at 21.
TEST(PackedNumber, LongNumberIsCutToFortyAndStaysInItsSlot) {
    std::string number(60, '7');
    std::vector<uint8_t> out(64, 0xEE);
    dir6_1ascii2bcd(number.data(), out.data());
    EXPECT_EQ(out[0], 40);
    EXPECT_EQ(out[20], 0x77);
    EXPECT_EQ(out[21], 0x00);
    EXPECT_EQ(out[22], 0xEE);

    std::string odd(39, '5');
    dir6_1ascii2bcd(odd.data(), out.data());
    EXPECT_EQ(out[0], 39);
    EXPECT_EQ(out[20], '5');
    EXPECT_EQ(out[21], 0x00);
}

TEST(PackedNumber, Unpacks) {
    const struct { std::vector<uint8_t> slot; const char *number; } kCases[] = {
        {{0x05, 0xC8, 0x6A, 0x31, 0x00}, "+86p1"},
        {{0x04, 0x13, 0x58, 0x00}, "1358"},
        {{0x00}, ""},
        {{0x02, 0xF1}, "?1"},  // nibble 15
        {{0x03, 0xDE, 0x00}, "*#"},  // the odd character byte is 0: the text ends there
    };
    for (const auto &c : kCases)
        EXPECT_EQ(unpacked(c.slot), c.number);
}

TEST(PackedNumber, RoundTripsEveryDialSymbol) {
    // Together these hold each dial symbol, and the last has 39 digits, the longest odd length
    // that fits the slot.
    for (const char *number : {"+8613800138000", "10086p123w#", "*21*", "0", "123456789012345678901234567890123456789"}) {
        EXPECT_EQ(unpacked(packed(number)), number);
    }
}

TEST(PackedNumber, DamagedCountReadsNoMoreThanTheSlot) {
    // Count byte 255 in an exact 22-byte slot: 40 characters out, nothing read past byte 21.
    std::vector<uint8_t> slot(22, 0x12);
    slot[0] = 0xFF;
    // Allocated at exactly 22 bytes, so a memory checker would report a read beyond the slot; a
    // larger buffer would hide it.
    auto exact = std::make_unique<uint8_t[]>(22);
    std::memcpy(exact.get(), slot.data(), 22);
    char out[42];
    dir6_2bcd2ascii(exact.get(), out);
    EXPECT_EQ(std::strlen(out), 40u);
    EXPECT_EQ(std::string(out, 4), "1212");
}

TEST(ByteOrder, Reverses) {
    EXPECT_EQ(ReverseShort(0x1234), 0x3412);
    EXPECT_EQ(ReverseShort(0x00FF), 0xFF00);
    EXPECT_EQ(ReverseLong(0x12345678u), 0x78563412u);
    EXPECT_EQ(ReverseLong(0xFF000001u), 0x010000FFu);
}

TEST(FormUnicodeString, WidensEachByte) {
    uint16_t out[5];
    // 0xB0 has its top bit set and must widen to 0x00B0. Where char is signed, widening without a
    // cast to unsigned would give 0xFFB0.
    FormUnicodeString("A\xB0z", out);
    EXPECT_EQ(out[0], 0x0041);
    EXPECT_EQ(out[1], 0x00B0);
    EXPECT_EQ(out[2], 0x007A);
    EXPECT_EQ(out[3], 0);
}

// Units are taken high byte first and cut into groups of six bits: 0x0041 gives 000000, 000100 and
// the remaining 0001, so 0, 4, 1. Among the symbols '-' stands for 0, '0' for 1, '3' for 4, 'E'
// for 15 and 'z' for 63. Three units fill eight symbols exactly; one unit needs three and two need
// six.
TEST(PosixName, Encodes) {
    const struct { std::vector<uint16_t> units; const char *name; } kCases[] = {
        {{0x0041}, "-30"},                    // values 0, 4, 1
        {{0x0041, 0x0042, 0x0043}, "-33-FV02"},  // 000000 000100 000100 000000 010000 100000 000001 000011
        {{0xFFFF}, "zzE"},                    // last symbol holds 4 bits unshifted: 15
        {{0xFFFF, 0xFFFF}, "zzzzz2"},         // last symbol holds 2 bits unshifted: 3
        {{0x0041, 0x0042}, "-33-F1"},         // 0, 4, (1 * 4 + 0), 0, 16, 2
        {{}, ""},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(posixOf(c.units), c.name) << c.name;
}

// 257 modulo 256 is 1, so a single unit is encoded although 257 were passed.
TEST(PosixName, CountIsTakenModulo256) {
    std::vector<uint16_t> units(257, 0x0041);
    char *out = nullptr;
    ASSERT_EQ(strCF_CnvUcs2ToPosix(units.data(), 257, &out), 1);
    EXPECT_STREQ(out, "-30");
    std::free(out);
}

TEST(PosixName, DecodesValidNames) {
    const struct { const char *name, *text; } kCases[] = {
        {"-30", "A"},
        {"-33-FV02", "ABC"},
        {"-33-F1", "AB"},
        {"-33-FV02-30", "ABCA"},
    };
    for (const auto &c : kCases) {
        char text[32];
        std::strcpy(text, c.name);
        PosixToString(text);
        EXPECT_STREQ(text, c.text) << c.name;
    }
}

TEST(PosixName, LeavesOtherTextsUnchanged) {
    // A text is decoded only if both its length and its symbols fit. "-30-F" and "ab" have 5 and 2
    // characters, where a last group has 3, 6 or 8; the others contain a dot, an exclamation mark
    // or a blank.
    for (const char *name : {"-30-F", "ab", "-3.", "-33-FV0!", "-3 "}) {
        char text[16];
        std::strcpy(text, name);
        PosixToString(text);
        EXPECT_STREQ(text, name);
    }
}

TEST(PosixName, NameRoundTripsInPlace) {
    for (const char *name : {"User001.jpg", "a", "ab", "picture_of_the_day-2026.jpeg", ""}) {
        // Encoding happens in place and makes the text longer, so the buffer must have room for
        // the result, not just the name.
        char text[160];
        std::strcpy(text, name);
        StringToPosix(text);
        const std::size_t n = std::strlen(name);
        // Eight symbols for each three characters, then 3 for one left over or 6 for two.
        // "User001.jpg" has 11 characters: 3 * 8 + 6 = 30.
        EXPECT_EQ(std::strlen(text), n / 3 * 8 + (n % 3 == 0 ? 0 : n % 3 == 1 ? 3 : 6)) << name;
        PosixToString(text);
        EXPECT_STREQ(text, name);
    }
}

TEST(PosixName, LongNameEncodesItsFirst49Bytes) {
    std::string name(80, 'x');
    char text[200];
    std::strcpy(text, name.c_str());
    StringToPosix(text);
    EXPECT_EQ(std::strlen(text), 16u * 8 + 3);  // 49 = 16 * 3 + 1
    PosixToString(text);
    EXPECT_EQ(std::string(text), std::string(49, 'x'));
}

TEST(PosixName, DecodedHanziIsNotCutInHalf) {
    // Units 0x554A 0x963F decode to four GBK bytes, more than the two units the text may take.
    char *encoded = nullptr;
    const uint16_t units[] = {0x554A, 0x963F};
    strCF_CnvUcs2ToPosix(units, 2, &encoded);
    char text[16];
    std::strcpy(text, encoded);
    std::free(encoded);
    PosixToString(text);
    EXPECT_STREQ(text, "\xB0\xA1");
}

TEST(GetModulePath, IsTheFolderOfTheModule) {
    // Starts with a text that has no slash at either end, so a call that left it alone would fail.
    // The closing slash checked below lets a file name be appended directly.
    std::string path = "unchanged";
    GetModulePath(path);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.back(), '/');
}
