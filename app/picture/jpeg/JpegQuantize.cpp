// JpegQuantize.cpp - multiply, round half to even, store in zig-zag order.
#include "picture/jpeg/JpegQuantize.h"

#include "picture/jpeg/JpegQuality.h"

namespace jpeg {

void QuantizeBlock(const float block[64], const QuantTable& table, int16_t out[64]) {
    // Adding and removing 1.5 * 2^23 rounds a float of magnitude below 2^22 to the nearest
    // integer, ties to even, in the default rounding mode; the loop then vectorises.
    constexpr float kRound = 12582912.0f;
    int rounded[64];
    for (int n = 0; n < 64; ++n) {
        float v = block[n] * table.naturalMultipliers[n];
        v = (v + kRound) - kRound;
        rounded[n] = static_cast<int>(v);
    }
#pragma GCC unroll 64
    for (int n = 0; n < 64; ++n) out[kZigZag[n]] = static_cast<int16_t>(rounded[n]);
}

}  // namespace jpeg
