// JpegEntropy.cpp - EncodeBlock and the scan writer.
#include "picture/jpeg/JpegEntropy.h"

#include <array>

#include "picture/jpeg/JpegBlockSymbols.h"
#include "picture/jpeg/JpegMarkers.h"

namespace jpeg {

void EncodeBlock(BitWriter& out, const int16_t zz[64], int& predictor, const HuffmanTable& dc,
                 const HuffmanTable& ac) {
    const int diff = zz[0] - predictor;
    predictor = zz[0];
    const int s = category(diff);
    out.write((uint32_t{dc.code[s]} << s) | extraBits(diff, s), dc.length[s] + s);
    forEachAcSymbol(zz, [&](int symbol, int value, int size) {
        out.write((uint32_t{ac.code[symbol]} << size) | extraBits(value, size), ac.length[symbol] + size);
    });
}

void WriteScans(ByteSink& sink, const std::vector<JpegComponent>& components,
                const std::vector<ScanGroup>& groups, const FrameGeometry& frame,
                const HuffmanTables& tables) {
    for (const ScanGroup& group : groups) {
        WriteSOS(sink, group, components);
        BitWriter bits(sink);
        std::array<int, 4> predictor{};
        std::vector<int> slot(components.size(), 0);
        for (size_t i = 0; i < group.components.size(); ++i) slot[group.components[i]] = static_cast<int>(i);
        forEachScanBlock(group, components, frame, [&](int ci, int block) {
            const int t = components[ci].tableNumber;
            const HuffmanTable& dc = tables.dc[t];
            const HuffmanTable& ac = tables.ac[t];
            if (block < 0) {
                bits.write(dc.code[0], dc.length[0]);
                bits.write(ac.code[0x00], ac.length[0x00]);
                return;
            }
            EncodeBlock(bits, components[ci].coefficients.data() + static_cast<size_t>(block) * 64,
                        predictor[slot[ci]], dc, ac);
        });
        bits.flush();
    }
}

}  // namespace jpeg
