// JpegScanPlan.h - which components go into which scan, and the order of blocks in a scan.
//
// Contract: components are grouped in frame order; a group takes components while the sum of
// their H x V stays at most 10 and it has fewer than 3, and a component whose H x V alone
// exceeds 10 forms a group by itself. A one-component scan codes every block of the
// component's grid in raster order. A larger scan codes MCU after MCU (MCUx = ceil(X / 8Hmax)
// across, MCUy = ceil(Y / 8Vmax) down), in each MCU every component in frame order with its V
// rows of H blocks; a block outside the component's grid is a dummy (DC difference 0, all AC
// zero). Counting and writing both walk the blocks through forEachScanBlock, so the Huffman
// tables always fit the data they code.
#pragma once

#include <vector>

#include "picture/jpeg/JpegTypes.h"

namespace jpeg {

struct ScanGroup {
    std::vector<int> components;  // indices into the frame's component array
};

std::vector<ScanGroup> groupComponents(const std::vector<JpegComponent>& components);

// Calls visit(componentIndex, blockIndex) for every block of the scan in coding order;
// blockIndex is the block's number in the component's array, or -1 for a dummy block.
template <class Visit>
void forEachScanBlock(const ScanGroup& group, const std::vector<JpegComponent>& components,
                      const FrameGeometry& frame, Visit&& visit) {
    if (group.components.size() == 1) {
        const int ci = group.components[0];
        const int blocks = components[ci].blocksWide * components[ci].blocksHigh;
        for (int b = 0; b < blocks; ++b) visit(ci, b);
        return;
    }
    const int mcuAcross = (frame.width + 8 * frame.hmax - 1) / (8 * frame.hmax);
    const int mcuDown = (frame.height + 8 * frame.vmax - 1) / (8 * frame.vmax);
    for (int my = 0; my < mcuDown; ++my) {
        for (int mx = 0; mx < mcuAcross; ++mx) {
            for (int ci : group.components) {
                const JpegComponent& c = components[ci];
                for (int v = 0; v < c.V; ++v) {
                    const int row = my * c.V + v;
                    for (int u = 0; u < c.H; ++u) {
                        const int col = mx * c.H + u;
                        const bool inside = row < c.blocksHigh && col < c.blocksWide;
                        visit(ci, inside ? row * c.blocksWide + col : -1);
                    }
                }
            }
        }
    }
}

}  // namespace jpeg
