// JpegHuffman.cpp - counting the symbols and building the optimal tables.
#include "picture/jpeg/JpegHuffman.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "picture/jpeg/JpegBlockSymbols.h"

namespace jpeg {

namespace {

// Longest code before the adjustment of Figure K.3. T.81 allows for 32; a chain of 257 symbols
// can reach 256 with very uneven counts, so the histogram covers every possible length.
constexpr int kMaxCodeLength = 256;

struct Statistics {
    std::array<SymbolCounts, 4> dc{};
    std::array<SymbolCounts, 4> ac{};
};

const int16_t* blockAt(const JpegComponent& c, int block) {
    return c.coefficients.data() + static_cast<size_t>(block) * 64;
}

// DC categories of a one-component scan: blocks in array order.
void CountDcSymbols(const JpegComponent& c, SymbolCounts& counts) {
    int predictor = 0;
    const int blocks = c.blocksWide * c.blocksHigh;
    for (int b = 0; b < blocks; ++b) {
        const int dc = *blockAt(c, b);
        ++counts[category(dc - predictor)];
        predictor = dc;
    }
}

// DC categories of the component in an interleaved scan: its blocks MCU by MCU; a dummy
// counts category 0 and leaves the predictor alone.
void CountDcSymbolsMcu(const JpegComponent& c, const FrameGeometry& frame, SymbolCounts& counts) {
    const McuGrid grid = mcuGrid(frame);
    int predictor = 0;
    for (int my = 0; my < grid.down; ++my)
        for (int mx = 0; mx < grid.across; ++mx)
            forEachMcuBlock(c, mx, my, [&](int block) {
                if (block < 0) {
                    ++counts[0];
                    return;
                }
                const int dc = *blockAt(c, block);
                ++counts[category(dc - predictor)];
                predictor = dc;
            });
}

// AC symbols of every block, and the EOB of each of `dummies` dummy blocks.
void CountAcSymbols(const JpegComponent& c, int dummies, SymbolCounts& counts) {
    const int blocks = c.blocksWide * c.blocksHigh;
    for (int b = 0; b < blocks; ++b)
        forEachAcSymbol(blockAt(c, b), [&counts](int symbol, int, int) { ++counts[symbol]; });
    counts[0x00] += static_cast<uint64_t>(dummies);
}

int dummyBlocks(const JpegComponent& c, const FrameGeometry& frame) {
    const McuGrid grid = mcuGrid(frame);
    return grid.across * c.H * grid.down * c.V - c.blocksWide * c.blocksHigh;
}

int64_t codedBits(const SymbolCounts& counts, const HuffmanTable& table, bool dc) {
    int64_t bits = 0;
    for (int s = 0; s < 256; ++s)
        if (counts[s] != 0) bits += static_cast<int64_t>(counts[s]) * (table.length[s] + (dc ? s : s % 16));
    return bits;
}

}  // namespace

void BuildOptimalHuffman(SymbolCounts& counts, HuffmanTable& table) {
    std::array<int, 257> codeSize{};
    std::array<int, 257> others;
    others.fill(-1);
    counts[256] = 1;
    // Only symbols with a count take part; keeping them in ascending order keeps the tie rule.
    std::vector<int> live;
    for (int i = 0; i <= 256; ++i)
        if (counts[i] != 0) live.push_back(i);
    while (live.size() >= 2) {
        // V1: least count; V2: next least. "<=" lets the larger symbol win ties.
        size_t p1 = 0, p2 = 0;
        uint64_t least = std::numeric_limits<uint64_t>::max();
        for (size_t k = 0; k < live.size(); ++k)
            if (counts[live[k]] <= least) { least = counts[live[k]]; p1 = k; }
        least = std::numeric_limits<uint64_t>::max();
        for (size_t k = 0; k < live.size(); ++k)
            if (k != p1 && counts[live[k]] <= least) { least = counts[live[k]]; p2 = k; }
        int v1 = live[p1], v2 = live[p2];
        counts[v1] += counts[v2];
        counts[v2] = 0;
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(p2));
        ++codeSize[v1];
        while (others[v1] >= 0) { v1 = others[v1]; ++codeSize[v1]; }
        others[v1] = v2;
        ++codeSize[v2];
        while (others[v2] >= 0) { v2 = others[v2]; ++codeSize[v2]; }
    }
    counts.fill(0);

    std::array<int, kMaxCodeLength + 1> bits{};
    for (int i = 0; i <= 256; ++i)
        if (codeSize[i] != 0) ++bits[codeSize[i]];
    for (int i = kMaxCodeLength; i > 16; --i) {
        while (bits[i] > 0) {
            int j = i - 2;
            while (bits[j] == 0) --j;
            bits[i] -= 2;
            bits[i - 1] += 1;
            bits[j + 1] += 2;
            bits[j] -= 1;
        }
    }
    int longest = 16;
    while (bits[longest] == 0) --longest;
    bits[longest] -= 1;  // the reserved symbol's code

    for (int i = 1; i <= 16; ++i) table.bits[i - 1] = static_cast<uint8_t>(bits[i]);
    const int maxSize = *std::max_element(codeSize.begin(), codeSize.end());
    int p = 0;
    for (int size = 1; size <= maxSize; ++size)
        for (int s = 0; s <= 255; ++s)
            if (codeSize[s] == size) table.huffval[p++] = static_cast<uint8_t>(s);
    table.symbolCount = p;
}

void ExpandHuffmanTable(HuffmanTable& table) {
    table.code.fill(0);
    table.length.fill(0);
    uint32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int n = 0; n < table.bits[length - 1]; ++n, ++k) {
            table.code[table.huffval[k]] = static_cast<uint16_t>(code);
            table.length[table.huffval[k]] = static_cast<uint8_t>(length);
            ++code;
        }
        code <<= 1;
    }
}

int64_t BuildHuffmanTables(const std::vector<JpegComponent>& components,
                           const std::vector<ScanGroup>& groups, const FrameGeometry& frame,
                           HuffmanTables& tables) {
    Statistics stats;
    tables.used.fill(false);
    for (const ScanGroup& g : groups) {
        const bool interleaved = g.components.size() > 1;
        for (int ci : g.components) {
            const JpegComponent& c = components[ci];
            const int t = c.tableNumber;
            tables.used[t] = true;
            if (interleaved) CountDcSymbolsMcu(c, frame, stats.dc[t]);
            else CountDcSymbols(c, stats.dc[t]);
            CountAcSymbols(c, interleaved ? dummyBlocks(c, frame) : 0, stats.ac[t]);
        }
    }
    int64_t bits = 0;
    for (int t = 0; t < 4; ++t) {
        if (!tables.used[t]) continue;
        SymbolCounts dcCounts = stats.dc[t], acCounts = stats.ac[t];
        BuildOptimalHuffman(stats.dc[t], tables.dc[t]);
        ExpandHuffmanTable(tables.dc[t]);
        bits += codedBits(dcCounts, tables.dc[t], true);
        BuildOptimalHuffman(stats.ac[t], tables.ac[t]);
        ExpandHuffmanTable(tables.ac[t]);
        bits += codedBits(acCounts, tables.ac[t], false);
    }
    return (bits + 7) / 8;
}

}  // namespace jpeg
