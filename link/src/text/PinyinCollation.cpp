// PinyinCollation.cpp - sorts GBK (or GsmGbkText) names the way a Chinese phonebook does: hanzi
// by pinyin reading, single bytes by a letter-first order in which accented and Greek letters sit
// beside their Latin look-alikes.
//
// The first character is special: a name that starts with a hanzi sorts before one that starts
// with a single-byte character. Further in, a single-byte character sorts before a hanzi.
#include "ravhelm.h"

#include "charset/CharsetTables.h"
#include "charset/GbkCodec.h"

#include <climits>

using namespace ravhelm::charset;

namespace {

constexpr int kUnlistedRank = kPinyinTableSize;  // after every listed hanzi

bool startsGbkCharacter(const uint8_t *p) { return isGbkLead(p[0]) && isGbkTrail(p[1]); }

int pinyinRank(uint16_t code) {
    int low = 1, high = kPinyinTableSize;  // positions counted from 1
    while (low <= high) {
        const int middle = (low + high) / 2;
        const uint16_t probe = PinyinCodeTable[middle - 1];
        if (probe == code)
            return PinyinRankTable[middle - 1];
        if (probe < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return kUnlistedRank;
}

int asciiOrder(uint8_t byte) {
    int low = 1, high = kAsciiOrderTableSize - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (AsciiOrderTable[middle].byte == byte)
            return AsciiOrderTable[middle].order;
        if (AsciiOrderTable[middle].byte < byte)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0;  // as the digit 0
}

int sign(int difference) { return (difference > 0) - (difference < 0); }

// The collation with a byte budget; budget INT_MAX compares whole texts.
int pinyinCompare(const char *textA, const char *textB, long budget) {
    const auto *a = reinterpret_cast<const uint8_t *>(textA ? textA : "");
    const auto *b = reinterpret_cast<const uint8_t *>(textB ? textB : "");
    if (!*a || !*b)
        return sign(int{*a != 0} - int{*b != 0});
    const bool gbkA = startsGbkCharacter(a), gbkB = startsGbkCharacter(b);
    if (gbkA != gbkB)
        return gbkA ? -1 : 1;

    while (*a && *b) {
        if (budget <= 0)
            return 0;
        const bool hanziA = startsGbkCharacter(a), hanziB = startsGbkCharacter(b);
        if (hanziA != hanziB)
            return hanziA ? 1 : -1;
        if (hanziA) {
            const int difference = pinyinRank(static_cast<uint16_t>(a[0] << 8 | a[1])) -
                                   pinyinRank(static_cast<uint16_t>(b[0] << 8 | b[1]));
            if (difference != 0)
                return sign(difference);
            a += 2, b += 2, budget -= 2;
        } else {
            const int difference = asciiOrder(*a) - asciiOrder(*b);
            if (difference != 0)
                return sign(difference);
            ++a, ++b, --budget;
        }
    }
    if (budget <= 0)
        return 0;
    return sign(int{*a} - int{*b});
}

}  // namespace

extern "C" RAVHELM_API int PINYINCodeStrcmp(const char *a, const char *b) {
    return pinyinCompare(a, b, LONG_MAX);
}

extern "C" RAVHELM_API int PINYINCodeStrncmp(const char *a, const char *b, int n) {
    return pinyinCompare(a, b, n);
}
