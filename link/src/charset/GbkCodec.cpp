// GbkCodec.cpp - the binary search of UnicodeToGbkTable, the compiler-built direct index and the
// four-byte form.
#include "charset/GbkCodec.h"

namespace ravhelm::charset {

// Turns Unicode characters into GBK codes or four-byte forms, and four-byte forms back into code
// points. GBK codes come from a binary search over ascending units or, with the same answers, from
// a direct index filled at compile time. A four-byte form is first reduced to a linear index,
// which plain arithmetic resolves from U+10000 up and a search of sorted runs resolves below that.
// The only shared data is constant, so calls need no particular order.
uint16_t searchUnicodeToGbk(uint16_t unit) {
    int low = 0, high = kGbkCellCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const uint16_t probe = UnicodeToGbkTable.unicode[middle];
        if (probe == unit)
            return UnicodeToGbkTable.gbk[middle];
        if (probe < unit)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return kNoMapping;
}

namespace {

constexpr char32_t kSupplementaryFirst = 0x10000, kLastCodePoint = 0x10FFFF;

// The run holding key (by unit or by index, as `of` picks it), or nullptr.
template <class Field>
const FourByteRun *runHolding(const FourByteRun (&runs)[kFourByteRunCount], uint32_t key, Field of) {
    int low = 0, high = kFourByteRunCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        // In 32 bits, first + count cannot wrap at 65,536. The runs must be ascending in the
        // chosen field; a key in a gap between runs ends the loop unfound.
        const uint32_t first = of(runs[middle]);  // a 16-bit field, widened
        if (key < first)
            high = middle - 1;
        else if (key >= first + runs[middle].count)
            low = middle + 1;
        else
            return &runs[middle];
    }
    return nullptr;
}

}  // namespace

char32_t fourByteToCodePoint(const uint8_t *form) {
    // The bytes are digits of base 126, 10, 126 and 10. 90 30 81 30 gives (15 * 10 + 0) * 126 * 10
    // = 189000. The caller must have checked the shape, or the unsigned subtractions wrap.
    const uint32_t index =
        (((form[0] - 0x81u) * 10 + (form[1] - 0x30u)) * 126 + (form[2] - 0x81u)) * 10 + (form[3] - 0x30u);
    if (index < kBasicFourByteCount) {
        const FourByteRun *run = runHolding(FourByteRunsByIndex, index, [](const FourByteRun &r) { return r.index; });
        return run ? run->unit + (index - run->index) : kNoCodePoint;
    }
    // Wraps for an index in the unused gap, hence the lower bound tested beside it.
    const uint32_t beyond = index - kSupplementaryFourByteIndex;
    if (index >= kSupplementaryFourByteIndex && beyond <= kLastCodePoint - kSupplementaryFirst)
        return kSupplementaryFirst + beyond;
    return kNoCodePoint;
}

bool codePointToFourByte(char32_t cp, uint8_t *out) {
    uint32_t index;
    if (cp >= kSupplementaryFirst && cp <= kLastCodePoint) {
        index = kSupplementaryFourByteIndex + (cp - kSupplementaryFirst);
    } else {
        if (cp >= kSupplementaryFirst)
            return false;
        const FourByteRun *run = runHolding(FourByteRunsByUnit, cp, [](const FourByteRun &r) { return r.unit; });
        if (!run)
            return false;  // ASCII, a surrogate, or a character GBK holds
        index = run->index + (cp - run->unit);
    }
    // Peels the digits off from the last: U+10FFFF has index 1237575 and gives E3 32 9A 35.
    out[3] = static_cast<uint8_t>(0x30 + index % 10);
    index /= 10;
    out[2] = static_cast<uint8_t>(0x81 + index % 126);
    index /= 126;
    out[1] = static_cast<uint8_t>(0x30 + index % 10);
    out[0] = static_cast<uint8_t>(0x81 + index / 10);
    return true;
}

namespace {

// A compile-time copy of the forward table, used only to build the direct index below.
constexpr uint16_t kForward[kGbkCellCount] = {
#define GBK_TABLE_FORWARD
#include "charset/GbkTables.inc"
#undef GBK_TABLE_FORWARD
};

constexpr std::array<uint16_t, 65536> buildDirectIndex() {
    std::array<uint16_t, 65536> direct{};
    // Zero-filled cells would pass for a code.
    for (auto &cell : direct)
        cell = kNoMapping;
    for (int i = 0; i < kGbkCellCount; ++i) {
        const int lead = 0x81 + i / kGbkTrailCount, column = i % kGbkTrailCount;
        // Column 62 is trail 0x7E and column 63 is 0x80, as 0x7F is no trail byte.
        const int trail = column < 63 ? 0x40 + column : 0x41 + column;
        direct[kForward[i]] = static_cast<uint16_t>(lead << 8 | trail);
    }
    return direct;
}

}  // namespace

constexpr std::array<uint16_t, 65536> UnicodeToGbkDirect = buildDirectIndex();

}  // namespace ravhelm::charset
