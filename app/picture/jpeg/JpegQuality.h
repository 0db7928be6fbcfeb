// JpegQuality.h - the zig-zag order, the base quantisation tables, quality scaling and the
// quantisation multipliers.
//
// Contract: quality q (1..100) scales the base tables of ITU-T T.81 Annex K (K.1 luminance,
// K.2 chrominance) by s = 5000 / q for q < 50 and s = 200 - 2q above, each value
// (base * s + 50) / 100 rounded half to even and limited to 1..255. The multiplier of
// natural position (r, c) is s_r * s_c / value, with s_0 = 1 / (2 sqrt 2) and
// s_k = 1 / (4 cos(k pi / 16)): it undoes the AAN scaling of JpegDct and its factor 1/8.
#pragma once

#include <array>
#include <cstdint>

#include "picture/jpeg/JpegTypes.h"

namespace jpeg {

// Walks the diagonals of the 8 x 8 block from (0, 0), alternating direction: for each
// natural position r * 8 + c, its index in the zig-zag order of T.81 Figure A.6.
constexpr std::array<int, 64> makeZigZag() {
    std::array<int, 64> zz{};
    int r = 0, c = 0;
    for (int i = 0; i < 64; ++i) {
        zz[r * 8 + c] = i;
        if ((r + c) % 2 == 0) {  // moving up and to the right
            if (c == 7) ++r;
            else if (r == 0) ++c;
            else { --r; ++c; }
        } else {                 // moving down and to the left
            if (r == 7) ++c;
            else if (c == 0) ++r;
            else { ++r; --c; }
        }
    }
    return zz;
}

inline constexpr std::array<int, 64> kZigZag = makeZigZag();
// kNaturalOrder[zig-zag index] = natural position.
extern const std::array<int, 64> kNaturalOrder;
// Tables K.1 and K.2, in zig-zag order.
extern const std::array<uint16_t, 64> kLuminanceBase;
extern const std::array<uint16_t, 64> kChrominanceBase;
// The AAN scale factors s_0 .. s_7.
extern const std::array<double, 8> kAanScale;

// The scaling percentage of a quality 1..100.
int qualityScale(int quality);
// Fills table.values from a base table at that quality and rebuilds its multipliers.
void scaleQuantTable(const std::array<uint16_t, 64>& base, int quality, QuantTable& table);
void BuildQuantMultipliers(QuantTable& table);

}  // namespace jpeg
