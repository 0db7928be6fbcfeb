// JpegScanPlan.h - which components go into which scan, and the order of blocks in a scan.
//
// Contract: components are grouped in frame order; a group takes components while the sum of
// their H x V stays at most 10 and it has fewer than 3, and a component whose H x V alone
// exceeds 10 forms a group by itself. A one-component scan codes every block of the
// component's grid in raster order. A larger scan codes MCU after MCU (MCUx = ceil(X / 8Hmax)
// across, MCUy = ceil(Y / 8Vmax) down), in each MCU every component in frame order with its V
// rows of H blocks; a block outside the component's grid is a dummy (DC difference 0, all AC
// zero). The walks of one component's MCU blocks share forEachMcuBlock, so counting and
// writing see the blocks in the same order.
#pragma once

#include <vector>

#include "picture/jpeg/JpegTypes.h"

namespace jpeg {

struct ScanGroup {
    std::vector<int> components;  // indices into the frame's component array
};

std::vector<ScanGroup> groupComponents(const std::vector<JpegComponent>& components);

// The MCU grid of an interleaved scan.
struct McuGrid {
    int across = 0;  // MCUx
    int down = 0;    // MCUy
};

inline McuGrid mcuGrid(const FrameGeometry& frame) {
    return {(frame.width + 8 * frame.hmax - 1) / (8 * frame.hmax),
            (frame.height + 8 * frame.vmax - 1) / (8 * frame.vmax)};
}

// Calls visit(blockIndex) for the V rows of H blocks that component c has in MCU (mx, my);
// blockIndex is -1 for a dummy block.
template <class Visit>
void forEachMcuBlock(const JpegComponent& c, int mx, int my, Visit&& visit) {
    for (int v = 0; v < c.V; ++v) {
        const int row = my * c.V + v;
        for (int u = 0; u < c.H; ++u) {
            const int col = mx * c.H + u;
            const bool inside = row < c.blocksHigh && col < c.blocksWide;
            visit(inside ? row * c.blocksWide + col : -1);
        }
    }
}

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
    const McuGrid grid = mcuGrid(frame);
    for (int my = 0; my < grid.down; ++my)
        for (int mx = 0; mx < grid.across; ++mx)
            for (int ci : group.components)
                forEachMcuBlock(components[ci], mx, my, [&](int block) { visit(ci, block); });
}

}  // namespace jpeg
