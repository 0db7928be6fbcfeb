// Pinyin collation of GBK names and its tables.
#include "ravhelm.h"

#include "charset/CharsetTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ravhelm::charset;

namespace {

// Finds the code by binary search, which needs the code table sorted, and reads the rank at the
// same index of the second table. An unlisted code gets kPinyinTableSize, one more than the
// highest rank, so it sorts behind the listed ones.
int rankOf(uint16_t code) {
    const auto *end = PinyinCodeTable + kPinyinTableSize;
    const auto *at = std::lower_bound(PinyinCodeTable, end, code);
    return at != end && *at == code ? PinyinRankTable[at - PinyinCodeTable] : kPinyinTableSize;
}

}  // namespace

TEST(PinyinTables, AreASortedCodeListAndAPermutationOfRanks) {
    EXPECT_EQ(PinyinCodeTable[0], 0x8147);
    EXPECT_TRUE(std::is_sorted(PinyinCodeTable, PinyinCodeTable + kPinyinTableSize));
    // adjacent_find gives the end when no two neighbours are equal, which in a sorted table means
    // no code occurs twice.
    EXPECT_EQ(std::adjacent_find(PinyinCodeTable, PinyinCodeTable + kPinyinTableSize),
              PinyinCodeTable + kPinyinTableSize);
    // Sorted, the ranks must read 0, 1, 2 and so on. A repeated or skipped rank would shift the
    // rest and fail at the first wrong index.
    std::vector<uint16_t> ranks(PinyinRankTable, PinyinRankTable + kPinyinTableSize);
    std::sort(ranks.begin(), ranks.end());
    for (int i = 0; i < kPinyinTableSize; ++i)
        ASSERT_EQ(ranks[i], i);
}

TEST(PinyinTables, ListEveryGb2312HanziAndOnlyGbkHanzi) {
    int gb2312 = 0;
    for (int i = 0; i < kPinyinTableSize; ++i) {
        const uint16_t code = PinyinCodeTable[i];
        const uint16_t unit = CUcs2::Gb2Unicode(code);
        ASSERT_TRUE(unit >= 0x4E00 && unit <= 0x9FFF) << std::hex << code;
        // Counts codes in the GB2312 hanzi area, lead bytes B0 to F7 with trail bytes from A1.
        // Those are 72 rows of 94, or 6768 places, of which 5 are unassigned, which leaves the
        // 6763 expected below.
        if (code >> 8 >= 0xB0 && code >> 8 <= 0xF7 && (code & 0xFF) >= 0xA1)
            ++gb2312;
    }
    EXPECT_EQ(gb2312, 6763);
}

TEST(PinyinTables, FirstAndLastAndTellingOrder) {
    EXPECT_EQ(rankOf(0xB0A1), 0);                  // 啊
    EXPECT_EQ(rankOf(0xB0A2), 1);                  // 阿
    EXPECT_EQ(rankOf(0xDFB9), 2);                  // 吖
    EXPECT_EQ(rankOf(0xF5A1), kPinyinTableSize - 1);  // 酢
    // 陈 < 李 < 刘 < 王 < 张
    const uint16_t kSurnames[] = {0xB3C2, 0xC0EE, 0xC1F5, 0xCDF5, 0xD5C5};
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(rankOf(kSurnames[i - 1]), rankOf(kSurnames[i]));
    EXPECT_EQ(rankOf(0x8140), kPinyinTableSize);  // not listed
}

TEST(AsciiOrderTable, IsSortedByByteWithEveryOrderOnce) {
    EXPECT_EQ(AsciiOrderTable[0].byte, 0);
    std::vector<int> orders;
    // Entry 0 is the one for byte 0 and is left out of the order list. The guard inside also keeps
    // entry 1 from being compared with it.
    for (int i = 1; i < kAsciiOrderTableSize; ++i) {
        if (i > 1) {
            EXPECT_LT(AsciiOrderTable[i - 1].byte, AsciiOrderTable[i].byte);
        }
        orders.push_back(AsciiOrderTable[i].order);
    }
    std::sort(orders.begin(), orders.end());
    // After sorting, the orders 0 to 122 must each appear once, whatever bytes they belong to.
    for (int i = 0; i < 123; ++i)
        ASSERT_EQ(orders[i], i);
    for (const auto &e : AsciiOrderTable) {
        // These bytes must stay out of the table. The line feed case of the comparison test relies
        // on this: an unlisted byte there compares equal to "0".
        for (uint8_t unlisted : {0x0A, 0x0D, 0x1B, 0x24, 0x5F, 0x81})
            EXPECT_NE(e.byte, unlisted);
    }
}

// The comparison goes character by character, and the first difference decides with -1 or 1. The
// end of a text comes before anything else, a hanzi before a single byte, and an unlisted hanzi
// after the last listed one. A null name counts as less than a text. The literal "\xD5\xC5" "a" is
// split because the letter a would otherwise be read as part of the hex escape.
TEST(PINYINCodeStrcmp, Cases) {
    const struct { const char *name, *a, *b; int expected; } kCases[] = {
        {"啊 before 阿", "\xB0\xA1", "\xB0\xA2", -1},
        {"阿 before 吖", "\xB0\xA2", "\xDF\xB9", -1},
        {"张 after 李", "\xD5\xC5", "\xC0\xEE", 1},
        {"陈 before 李", "\xB3\xC2", "\xC0\xEE", -1},
        {"刘 before 王", "\xC1\xF5", "\xCD\xF5", -1},
        {"same name", "\xD5\xC5\xC8\xFD", "\xD5\xC5\xC8\xFD", 0},
        {"GBK name before Latin name", "\xD5\xC5", "Adam", -1},
        {"Latin name after GBK name", "Adam", "\xD5\xC5", 1},
        {"prefix first", "abc", "abc\xD5\xC5", -1},
        {"Latin before GBK later on", "ab", "a\xD5\xC5", -1},
        {"GBK after Latin later on", "\xD5\xC5\xB0\xA1", "\xD5\xC5" "a", 1},
        {"0 and line feed are equal", "0", "\n", 0},
        {"letter before its accented form", "a", "\x7B", -1},
        {"upper before lower", "A", "a", -1},
        {"b after all a forms", "b", "\x1D", 1},
        {"digit before letter", "9", "A", -1},
        {"underscore last", "\x11", "?", 1},
        {"unlisted hanzi after listed", "\x81\x40", "\xF5\xA1", 1},
        {"empty before text", "", "a", -1},
        {"text after empty", "a", "", 1},
        {"both empty", "", "", 0},
        {"absent before text", nullptr, "a", -1},
        {"lone lead byte is a single byte", "\xB0", "0", 0},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(PINYINCodeStrcmp(c.a, c.b), c.expected) << c.name;
}

// The budget n counts bytes, so a hanzi uses two. One that starts on the last allowed byte is
// still compared whole: in the third case 'a' uses the first byte, the hanzi starts on the second
// and decides. The first characters are compared even when n is 0. A text that ends within the
// budget is less, but at n = 2 "ab" equals "abc".
TEST(PINYINCodeStrncmp, Budget) {
    const struct { const char *name, *a, *b; int n, expected; } kCases[] = {
        {"differs after the budget", "abc", "abd", 2, 0},
        {"differs within the budget", "abc", "abd", 3, -1},
        {"hanzi at the last allowed byte compared whole", "a\xB0\xA1", "a\xB0\xA2", 2, -1},
        {"hanzi uses two of the budget", "\xB0\xA1x", "\xB0\xA1y", 2, 0},
        {"prefix within budget", "ab", "abc", 5, -1},
        {"prefix at the budget", "ab", "abc", 2, 0},
        {"first characters still decide", "\xB0\xA1", "a", 0, -1},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(PINYINCodeStrncmp(c.a, c.b, c.n), c.expected) << c.name;
}

TEST(PINYINCodeStrcmp, SortsAPhonebook) {
    std::vector<const char *> names = {"Zoe", "\xD5\xC5\xC8\xFD", "\xC0\xEE\xCB\xC4", "Adam",
                                       "\xB3\xC2\xB6\xFE", "\xCD\xF5\xCE\xE5", "\xC1\xF5\xC1\xF9"};
    // Only the pointers are moved, so the result is checked by text further down. The comparison
    // must stay a strict order for std::sort, which testing for less than 0 gives.
    std::sort(names.begin(), names.end(),
              [](const char *a, const char *b) { return PINYINCodeStrcmp(a, b) < 0; });
    const std::vector<const char *> expected = {"\xB3\xC2\xB6\xFE", "\xC0\xEE\xCB\xC4", "\xC1\xF5\xC1\xF9",
                                                "\xCD\xF5\xCE\xE5", "\xD5\xC5\xC8\xFD", "Adam", "Zoe"};
    // A fatal check, because the loop below indexes expected by the size of names.
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_STREQ(names[i], expected[i]) << i;
}
