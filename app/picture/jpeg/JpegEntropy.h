// JpegEntropy.h - the entropy-coded scans: SOS header, blocks, fill bits.
//
// Contract: each scan of the plan is written as its SOS segment followed by its blocks in the
// order of forEachScanBlock, each DC predictor starting at 0 in every scan; a dummy block codes
// DC category 0 and EOB and leaves its predictor alone. The tables must have been built by
// BuildHuffmanTables for the same components and plan.
#pragma once

#include <vector>

#include "picture/jpeg/ByteSink.h"
#include "picture/jpeg/JpegBitWriter.h"
#include "picture/jpeg/JpegHuffman.h"
#include "picture/jpeg/JpegScanPlan.h"
#include "picture/jpeg/JpegTypes.h"

namespace jpeg {

// Codes one block of 64 zig-zag coefficients and moves the predictor to its DC value.
void EncodeBlock(BitWriter& out, const int16_t zz[64], int& predictor, const HuffmanTable& dc,
                 const HuffmanTable& ac);

void WriteScans(ByteSink& sink, const std::vector<JpegComponent>& components,
                const std::vector<ScanGroup>& groups, const FrameGeometry& frame,
                const HuffmanTables& tables);

}  // namespace jpeg
