// JpegDct.h - the forward DCT of one 8 x 8 block, floating point (AAN).
//
// Contract: `block` holds 64 level-shifted samples in natural order (row * 8 + column). The
// transform runs down each of the 8 columns, then along each of the 8 rows, in single
// precision, and writes the results back in place. They carry the AAN scaling: output (u, v)
// is 8 * F(u, v) / (s_u * s_v) in the terms of JpegQuality.h, which the quantiser's
// multipliers remove.
#pragma once

namespace jpeg {

void ForwardDct(float block[64]);

}  // namespace jpeg
