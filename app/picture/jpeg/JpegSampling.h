// JpegSampling.h - sampled sizes of the components and the picture each one is read from.
//
// Contract: a component with factors H x V of a frame X x Y (largest factors Hmax x Vmax) is
// w = ceil(H * X / Hmax) by h = ceil(V * Y / Vmax) samples, padded to w8 x h8, the next
// multiples of 8. Its picture is the source rectangle taken unscaled when w x h is the frame
// size and otherwise stretched to w x h by area averaging (HALFTONE) from the rectangle
// widened, by repeating its last column and row, to ceil(w * Hmax / H) x ceil(h * Vmax / V):
// each sample then averages exactly its Hmax/H x Vmax/V box, centred where the decoder puts
// it, also at odd sizes (175 columns give 88 samples of 2 columns, the last one repeated
// once); the columns from w on
// repeat column w - 1 and the rows from h on repeat row h - 1, so that the padding adds no
// edge for the DCT to spend bits on. A stretched picture is kept as three planes of red, green
// and blue bytes, the layout the colour conversion reads four samples at a time; an unscaled
// 24-bit source is not copied at all but read in place, the padding being taken from its
// last column and row as the conversion reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/jpeg/JpegTypes.h"

class cImage;

namespace jpeg {

struct SampledSize {
    int width = 0;
    int height = 0;
    bool operator==(const SampledSize&) const = default;
};

// A component picture of width x height samples padded to paddedWidth x paddedHeight: either
// planes of paddedWidth x paddedHeight bytes (rows top-down), or, when `source` is set, the
// rectangle at (left, top) of that 24-bit image.
struct ComponentPicture {
    int width = 0, height = 0;
    int paddedWidth = 0, paddedHeight = 0;
    std::vector<uint8_t> red, green, blue;
    const cImage* source = nullptr;
    int32_t left = 0, top = 0;
};

SampledSize sampledSize(int H, int V, const FrameGeometry& frame);

// Draws the frame's source rectangle for a component of factors H x V (left, top, frame.width x frame.height of `source`,
// which the caller has checked lies inside it) at `size` into `picture`. False when a
// stretched copy cannot be made.
bool drawComponentPicture(const cImage& source, int32_t left, int32_t top, const FrameGeometry& frame, int H,
                          int V, SampledSize size, ComponentPicture& picture);

}  // namespace jpeg
