// JpegTypes.h - the state the encoder stages share: quantisation tables, components,
// Huffman tables and the frame geometry.
//
// Coefficient blocks are 64 int16 values in zig-zag order (entry 0 is the DC coefficient),
// stored per component in raster order of the component's block grid.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jpeg {

// One quantisation table: the 64 quantiser values the DQT segment carries (zig-zag order)
// and the multipliers that turn a DCT output into a quantised coefficient. The multipliers
// fold in the DCT's AAN scaling and its factor 1/8; `multipliers` is in zig-zag order,
// `naturalMultipliers` the same numbers in row-major order for the quantiser's inner loop.
struct QuantTable {
    std::array<uint16_t, 64> values{};
    std::array<float, 64> multipliers{};
    std::array<float, 64> naturalMultipliers{};
};

// One component of the frame.
struct JpegComponent {
    int identifier = 0;   // Ci of the frame and scan headers: 1, 2, 3
    int H = 1;            // horizontal sampling factor, 1..4
    int V = 1;            // vertical sampling factor, 1..4
    int tableNumber = 0;  // quantisation table; also its DC and AC Huffman table number
    int sampledWidth = 0, sampledHeight = 0;  // w and h before padding to whole blocks
    int blocksWide = 0, blocksHigh = 0;       // the padded block grid
    std::vector<int16_t> coefficients;        // blocksWide * blocksHigh * 64 when sampled
};

// One Huffman table: BITS and HUFFVAL as DHT carries them, and per symbol its code
// (right-aligned) and code length; length 0 means the symbol has no code.
struct HuffmanTable {
    std::array<uint8_t, 16> bits{};  // number of codes of length 1..16
    std::array<uint8_t, 256> huffval{};
    int symbolCount = 0;
    std::array<uint16_t, 256> code{};
    std::array<uint8_t, 256> length{};
};

// Size of the frame and the largest sampling factors.
struct FrameGeometry {
    int width = 0;   // X
    int height = 0;  // Y
    int hmax = 1;
    int vmax = 1;
};

}  // namespace jpeg
