// JpegHuffman.h - symbol statistics and optimal Huffman tables (T.81 Annex K.2, Annex C).
//
// Contract: BuildHuffmanTables counts, for every table number a component uses, exactly the
// DC and AC symbols that the scans will write (dummy blocks of interleaved scans included),
// then builds one DC and one AC table per used table number. BuildOptimalHuffman follows
// Figures K.1 to K.4: a reserved symbol 256 with count 1 keeps any code from being all 1 bits,
// ties between equal counts go to the larger symbol number, and lengths above 16 are folded
// back as Figure K.3 does. ExpandHuffmanTable hands out the canonical codes of Annex C.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "picture/jpeg/JpegScanPlan.h"
#include "picture/jpeg/JpegTypes.h"

namespace jpeg {

using SymbolCounts = std::array<uint64_t, 257>;

struct HuffmanTables {
    std::array<HuffmanTable, 4> dc{};
    std::array<HuffmanTable, 4> ac{};
    std::array<bool, 4> used{};  // table numbers named by a component
};

// Fills BITS and HUFFVAL from the counts of symbols 0..255; leaves every count at 0.
void BuildOptimalHuffman(SymbolCounts& counts, HuffmanTable& table);
// Assigns the codes and lengths from BITS and HUFFVAL.
void ExpandHuffmanTable(HuffmanTable& table);

// Builds the tables for the scans; returns the size of the coded data in bytes (symbols and
// extra bits, without segments, stuffing or fill bits) as a hint for the output buffer.
int64_t BuildHuffmanTables(const std::vector<JpegComponent>& components,
                           const std::vector<ScanGroup>& groups, const FrameGeometry& frame,
                           HuffmanTables& tables);

}  // namespace jpeg
