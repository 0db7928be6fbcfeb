// GbkCodec.cpp - the binary search of UnicodeToGbkTable and the compiler-built direct index.
#include "charset/GbkCodec.h"

namespace ravhelm::charset {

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

// A compile-time copy of the forward table, used only to build the direct index below.
constexpr uint16_t kForward[kGbkCellCount] = {
#define GBK_TABLE_FORWARD
#include "charset/GbkTables.inc"
#undef GBK_TABLE_FORWARD
};

constexpr std::array<uint16_t, 65536> buildDirectIndex() {
    std::array<uint16_t, 65536> direct{};
    for (auto &cell : direct)
        cell = kNoMapping;
    for (int i = 0; i < kGbkCellCount; ++i) {
        const int lead = 0x81 + i / kGbkTrailCount, column = i % kGbkTrailCount;
        const int trail = column < 63 ? 0x40 + column : 0x41 + column;
        direct[kForward[i]] = static_cast<uint16_t>(lead << 8 | trail);
    }
    return direct;
}

}  // namespace

constexpr std::array<uint16_t, 65536> UnicodeToGbkDirect = buildDirectIndex();

}  // namespace ravhelm::charset
