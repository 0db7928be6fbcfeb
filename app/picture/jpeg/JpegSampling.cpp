// JpegSampling.cpp - sampled sizes, drawing the component picture and padding it.
#include "picture/jpeg/JpegSampling.h"

#include <algorithm>
#include <cstring>

#include "picture/ImageBlit.h"
#include "picture/cImage.h"

namespace jpeg {

namespace {

uint8_t* planeRow(std::vector<uint8_t>& plane, const ComponentPicture& picture, int32_t y) {
    return plane.data() + static_cast<size_t>(y) * picture.paddedWidth;
}

// Repeats column w - 1 and row h - 1 of the planes out to the padded size.
void pad(int32_t w, int32_t h, ComponentPicture& picture) {
    const int32_t w8 = picture.paddedWidth, h8 = picture.paddedHeight;
    for (std::vector<uint8_t>* plane : {&picture.red, &picture.green, &picture.blue}) {
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = planeRow(*plane, picture, y);
            for (int32_t x = w; x < w8; ++x) row[x] = row[w - 1];
        }
        for (int32_t y = h; y < h8; ++y)
            std::memcpy(planeRow(*plane, picture, y), planeRow(*plane, picture, y - 1), static_cast<size_t>(w8));
    }
}

// Splits w x h pixels of `image` from (left, top) into the planes.
void split(const cImage& image, int32_t left, int32_t top, int32_t w, int32_t h, ComponentPicture& picture) {
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* r = planeRow(picture.red, picture, y);
        uint8_t* g = planeRow(picture.green, picture, y);
        uint8_t* b = planeRow(picture.blue, picture, y);
        if (image.BitCount() == 24) {
            const uint8_t* p = image.scanLine(top + y) + 3 * left;
            for (int32_t x = 0; x < w; ++x, p += 3) {
                b[x] = p[0];
                g[x] = p[1];
                r[x] = p[2];
            }
            continue;
        }
        for (int32_t x = 0; x < w; ++x) {
            const Rgb c = image.pixel(left + x, top + y);
            r[x] = c.red;
            g[x] = c.green;
            b[x] = c.blue;
        }
    }
}

// The usual chroma picture: a 24-bit source halved both ways, each sample the rounded mean
// of a 2 x 2 box - what the area-averaging stretch gives for this ratio, in one pass. An odd
// last column or row pairs with itself, as if the picture were padded by repeating its edge.
void halve(const cImage& image, int32_t left, int32_t top, int32_t srcW, int32_t srcH, int32_t w, int32_t h,
           ComponentPicture& picture) {
    const int32_t pairs = srcW / 2;  // columns with a right-hand partner
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = image.scanLine(top + 2 * y) + 3 * left;
        const uint8_t* q = image.scanLine(top + std::min(2 * y + 1, srcH - 1)) + 3 * left;
        uint8_t* r = planeRow(picture.red, picture, y);
        uint8_t* g = planeRow(picture.green, picture, y);
        uint8_t* b = planeRow(picture.blue, picture, y);
        int32_t x = 0;
        for (; x < pairs; ++x, p += 6, q += 6) {
            b[x] = static_cast<uint8_t>((p[0] + p[3] + q[0] + q[3] + 2) >> 2);
            g[x] = static_cast<uint8_t>((p[1] + p[4] + q[1] + q[4] + 2) >> 2);
            r[x] = static_cast<uint8_t>((p[2] + p[5] + q[2] + q[5] + 2) >> 2);
        }
        for (; x < w; ++x) {
            b[x] = static_cast<uint8_t>((2 * (p[0] + q[0]) + 2) >> 2);
            g[x] = static_cast<uint8_t>((2 * (p[1] + q[1]) + 2) >> 2);
            r[x] = static_cast<uint8_t>((2 * (p[2] + q[2]) + 2) >> 2);
        }
    }
}

// The source span that `sampled` samples stand for at factor `factor` of `largest`: the frame's
// span rounded up so that each sample covers exactly largest / factor source pixels (2 for the
// usual chroma), never less than the frame itself.
int32_t sourceSpan(int32_t sampled, int factor, int largest, int32_t frame) {
    const int64_t span = (int64_t{sampled} * largest + factor - 1) / factor;
    return static_cast<int32_t>(std::max<int64_t>(span, frame));
}

// The frame's rectangle of `source` widened to spanW x spanH by repeating its last column and
// row, so that a stretch of it keeps every sample's area at the ratio of the factors.
bool edgePadded(const cImage& source, int32_t left, int32_t top, const FrameGeometry& frame, int32_t spanW,
                int32_t spanH, cImage& padded) {
    if (!padded.Create(spanW, spanH, 24)) return false;
    bitBlt(padded, 0, 0, frame.width, frame.height, source, left, top, RasterOp::SrcCopy);
    for (int32_t y = 0; y < frame.height; ++y) {
        uint8_t* row = padded.scanLine(y);
        for (int32_t x = frame.width; x < spanW; ++x) std::memcpy(row + 3 * x, row + 3 * (x - 1), 3);
    }
    for (int32_t y = frame.height; y < spanH; ++y)
        std::memcpy(padded.scanLine(y), padded.scanLine(y - 1), static_cast<size_t>(spanW) * 3);
    return true;
}

}  // namespace

SampledSize sampledSize(int H, int V, const FrameGeometry& frame) {
    auto ceilDiv = [](int64_t a, int64_t b) { return static_cast<int>((a + b - 1) / b); };
    return SampledSize{ceilDiv(int64_t{H} * frame.width, frame.hmax),
                       ceilDiv(int64_t{V} * frame.height, frame.vmax)};
}

bool drawComponentPicture(const cImage& source, int32_t left, int32_t top, const FrameGeometry& frame, int H,
                          int V, SampledSize size, ComponentPicture& picture) {
    picture.width = size.width;
    picture.height = size.height;
    picture.paddedWidth = (size.width + 7) & ~7;
    picture.paddedHeight = (size.height + 7) & ~7;
    picture.source = nullptr;
    if (size.width == frame.width && size.height == frame.height && source.BitCount() == 24) {
        picture.source = &source;
        picture.left = left;
        picture.top = top;
        return true;
    }
    const size_t planeBytes = static_cast<size_t>(picture.paddedWidth) * picture.paddedHeight;
    picture.red.resize(planeBytes);
    picture.green.resize(planeBytes);
    picture.blue.resize(planeBytes);
    const int32_t spanW = sourceSpan(size.width, H, frame.hmax, frame.width);
    const int32_t spanH = sourceSpan(size.height, V, frame.vmax, frame.height);
    if (size.width == frame.width && size.height == frame.height) {
        split(source, left, top, size.width, size.height, picture);
    } else if (source.BitCount() == 24 && spanW == 2 * size.width && spanH == 2 * size.height) {
        halve(source, left, top, frame.width, frame.height, size.width, size.height, picture);
    } else {
        // A stretch of the frame alone onto ceil(X * H / Hmax) samples would give each sample a
        // little less than its share of the frame and walk the samples off the sites the
        // decoder puts them at, by up to a whole source pixel at the far edge; the stretch
        // therefore reads the frame padded out to the span the samples stand for.
        cImage padded;
        const cImage* from = &source;
        int32_t fromLeft = left, fromTop = top;
        if (spanW != frame.width || spanH != frame.height) {
            if (!edgePadded(source, left, top, frame, spanW, spanH, padded)) return false;
            from = &padded;
            fromLeft = fromTop = 0;
        }
        cImage stretched;
        if (!stretched.Create(size.width, size.height, 24)) return false;
        stretchBlt(stretched, 0, 0, size.width, size.height, *from, fromLeft, fromTop, spanW, spanH,
                   StretchMode::Halftone);
        split(stretched, 0, 0, size.width, size.height, picture);
    }
    pad(size.width, size.height, picture);
    return true;
}

}  // namespace jpeg
