// JpegSampling.h - sampled sizes of the components and the picture each one is read from.
//
// Contract: a component with factors H x V of a frame X x Y (largest factors Hmax x Vmax) is
// w = ceil(H * X / Hmax) by h = ceil(V * Y / Vmax) samples, padded to w8 x h8, the next
// multiples of 8. Its picture is the source rectangle copied unscaled when w x h is the frame
// size and otherwise stretched to w x h by area averaging (HALFTONE); the columns from w on
// repeat column w - 1 and the rows from h on repeat row h - 1, so that the padding adds no
// edge for the DCT to spend bits on.
#pragma once

#include <cstdint>

#include "picture/jpeg/JpegTypes.h"

class cImage;

namespace jpeg {

struct SampledSize {
    int width = 0;
    int height = 0;
    bool operator==(const SampledSize&) const = default;
};

SampledSize sampledSize(int H, int V, const FrameGeometry& frame);

// Draws the frame's source rectangle (left, top, frame.width x frame.height of `source`) at
// `size` into `picture`, a new 24-bit image of the padded size. False when the picture cannot
// be made.
bool drawComponentPicture(const cImage& source, int32_t left, int32_t top, const FrameGeometry& frame,
                          SampledSize size, cImage& picture);

}  // namespace jpeg
