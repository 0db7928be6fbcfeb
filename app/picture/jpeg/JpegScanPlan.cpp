// JpegScanPlan.cpp - grouping of the components into scans.
#include "picture/jpeg/JpegScanPlan.h"

namespace jpeg {

std::vector<ScanGroup> groupComponents(const std::vector<JpegComponent>& components) {
    constexpr int kMaxBlocksInMcu = 10;
    std::vector<ScanGroup> groups;
    ScanGroup current;
    int sum = 0;
    const int n = static_cast<int>(components.size());
    for (int i = 0; i < n; ++i) {
        const int blocks = components[i].H * components[i].V;
        // A group that already holds something is closed before a component that would take it
        // past 10. The emptiness test keeps an empty group from being stored when the component
        // alone exceeds 10.
        if (!current.components.empty() && sum + blocks > kMaxBlocksInMcu) {
            groups.push_back(current);
            current.components.clear();
            sum = 0;
        }
        current.components.push_back(i);
        sum += blocks;
        // Blocks 4, 4, 4 give {0, 1}, closed above at the third component, then {2}, closed here
        // as the last.
        if (sum > kMaxBlocksInMcu || current.components.size() == 3 || i == n - 1) {
            groups.push_back(current);
            current.components.clear();
            sum = 0;
        }
    }
    return groups;
}

}  // namespace jpeg
