// JpegEntropy.cpp - EncodeBlock and the scan writer.
#include "picture/jpeg/JpegEntropy.h"


#include "picture/jpeg/JpegBlockSymbols.h"
#include "picture/jpeg/JpegMarkers.h"

namespace jpeg {

// The predictor is carried by reference, so blocks must arrive in the order in which
// JpegHuffman.cpp counted them. Another order gives other differences, and a symbol that was never
// counted has length 0 and no code.
void EncodeBlock(BitWriter& out, const int16_t zz[64], int& predictor, const HuffmanTable& dc,
                 const HuffmanTable& ac) {
    const int diff = zz[0] - predictor;
    predictor = zz[0];
    const int s = category(diff);
    // Code and extra bits go out in one write, code first. For a difference of -3, s is 2 and
    // extraBits gives -4 & 3 = 00; for +3 it gives 11, so the leading extra bit tells the sign.
    out.write((uint32_t{dc.code[s]} << s) | extraBits(diff, s), dc.length[s] + s);
    forEachAcSymbol(zz, [&](int symbol, int value, int size) {
        // A coefficient 3 after two zeros arrives as symbol 0x22 with size 2. ZRL and EOB arrive
        // with size 0, which leaves the bare code.
        out.write((uint32_t{ac.code[symbol]} << size) | extraBits(value, size), ac.length[symbol] + size);
    });
}

namespace {

void WriteScanSingle(ByteSink& sink, const ScanGroup& group,
                     const std::vector<JpegComponent>& components, const HuffmanTables& tables) {
    WriteSOS(sink, group, components);
    BitWriter bits = BeginBits(sink);
    const JpegComponent& c = components[group.components[0]];
    const HuffmanTable& dc = tables.dc[c.tableNumber];
    const HuffmanTable& ac = tables.ac[c.tableNumber];
    int predictor = 0;
    const int blocks = c.blocksWide * c.blocksHigh;
    for (int b = 0; b < blocks; ++b)
        EncodeBlock(bits, c.coefficients.data() + static_cast<size_t>(b) * 64, predictor, dc, ac);
    // The next marker goes straight to the sink, past the bit writer, so pending bits must be out
    // first.
    bits.FlushBits();
}

void WriteScanInterleaved(ByteSink& sink, const ScanGroup& group,
                          const std::vector<JpegComponent>& components, const FrameGeometry& frame,
                          const HuffmanTables& tables) {
    WriteSOS(sink, group, components);
    BitWriter bits = BeginBits(sink);
    // Indexed by component number, not by place in the group, hence sized for the whole frame.
    std::vector<int> predictor(components.size(), 0);
    forEachScanBlock(group, components, frame, [&](int ci, int block) {
        const int t = components[ci].tableNumber;
        const HuffmanTable& dc = tables.dc[t];
        const HuffmanTable& ac = tables.ac[t];
        // A negative index marks a dummy block without coefficients, so it must not reach the
        // offset computed below.
        if (block < 0) {
            bits.write(dc.code[0], dc.length[0]);
            bits.write(ac.code[0x00], ac.length[0x00]);
            return;
        }
        EncodeBlock(bits, components[ci].coefficients.data() + static_cast<size_t>(block) * 64, predictor[ci],
                    dc, ac);
    });
    bits.FlushBits();
}

}  // namespace

void WriteScans(ByteSink& sink, const std::vector<JpegComponent>& components,
                const std::vector<ScanGroup>& groups, const FrameGeometry& frame,
                const HuffmanTables& tables) {
    for (const ScanGroup& group : groups) {
        // BuildHuffmanTables makes the same distinction by group size; the two must agree, or
        // dummy blocks would be written uncounted.
        if (group.components.size() == 1) WriteScanSingle(sink, group, components, tables);
        else WriteScanInterleaved(sink, group, components, frame, tables);
    }
}

}  // namespace jpeg
