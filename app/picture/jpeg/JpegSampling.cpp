// JpegSampling.cpp - sampled sizes, drawing the component picture and padding it.
#include "picture/jpeg/JpegSampling.h"

#include <cstring>

#include "picture/ImageBlit.h"
#include "picture/cImage.h"

namespace jpeg {

SampledSize sampledSize(int H, int V, const FrameGeometry& frame) {
    auto ceilDiv = [](int64_t a, int64_t b) { return static_cast<int>((a + b - 1) / b); };
    return SampledSize{ceilDiv(int64_t{H} * frame.width, frame.hmax),
                       ceilDiv(int64_t{V} * frame.height, frame.vmax)};
}

bool drawComponentPicture(const cImage& source, int32_t left, int32_t top, const FrameGeometry& frame,
                          SampledSize size, cImage& picture) {
    const int32_t w8 = (size.width + 7) & ~7, h8 = (size.height + 7) & ~7;
    if (!picture.Create(w8, h8, 24)) return false;
    if (size.width == frame.width && size.height == frame.height)
        bitBlt(picture, 0, 0, size.width, size.height, source, left, top, RasterOp::SrcCopy);
    else
        stretchBlt(picture, 0, 0, size.width, size.height, source, left, top, frame.width,
                   frame.height, StretchMode::Halftone);
    for (int32_t y = 0; y < size.height; ++y) {
        uint8_t* row = picture.scanLine(y);
        for (int32_t x = size.width; x < w8; ++x) std::memcpy(row + 3 * x, row + 3 * (x - 1), 3);
    }
    for (int32_t y = size.height; y < h8; ++y)
        std::memcpy(picture.scanLine(y), picture.scanLine(y - 1), static_cast<size_t>(w8) * 3);
    return true;
}

}  // namespace jpeg
