// JpegQuantize.h - quantisation of one transformed block.
//
// Contract: coefficient[zig-zag index of (r, c)] = DCT output (r, c) * multiplier, rounded
// half to even; `out` receives the block's 64 coefficients in zig-zag order. With 8-bit
// samples and quantiser values of at least 1 every result fits in 16 bits.
#pragma once

#include <cstdint>

#include "picture/jpeg/JpegTypes.h"

namespace jpeg {

void QuantizeBlock(const float block[64], const QuantTable& table, int16_t out[64]);

}  // namespace jpeg
