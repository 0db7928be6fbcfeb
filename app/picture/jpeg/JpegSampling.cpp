// JpegSampling.cpp - sampled sizes, drawing the component picture and padding it.
#include "picture/jpeg/JpegSampling.h"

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
// of a 2 x 2 box - what the area-averaging stretch gives for this ratio, in one pass.
void halve(const cImage& image, int32_t left, int32_t top, int32_t w, int32_t h, ComponentPicture& picture) {
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = image.scanLine(top + 2 * y) + 3 * left;
        const uint8_t* q = image.scanLine(top + 2 * y + 1) + 3 * left;
        uint8_t* r = planeRow(picture.red, picture, y);
        uint8_t* g = planeRow(picture.green, picture, y);
        uint8_t* b = planeRow(picture.blue, picture, y);
        for (int32_t x = 0; x < w; ++x, p += 6, q += 6) {
            b[x] = static_cast<uint8_t>((p[0] + p[3] + q[0] + q[3] + 2) >> 2);
            g[x] = static_cast<uint8_t>((p[1] + p[4] + q[1] + q[4] + 2) >> 2);
            r[x] = static_cast<uint8_t>((p[2] + p[5] + q[2] + q[5] + 2) >> 2);
        }
    }
}

}  // namespace

SampledSize sampledSize(int H, int V, const FrameGeometry& frame) {
    auto ceilDiv = [](int64_t a, int64_t b) { return static_cast<int>((a + b - 1) / b); };
    return SampledSize{ceilDiv(int64_t{H} * frame.width, frame.hmax),
                       ceilDiv(int64_t{V} * frame.height, frame.vmax)};
}

bool drawComponentPicture(const cImage& source, int32_t left, int32_t top, const FrameGeometry& frame,
                          SampledSize size, ComponentPicture& picture) {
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
    if (size.width == frame.width && size.height == frame.height) {
        split(source, left, top, size.width, size.height, picture);
    } else if (source.BitCount() == 24 && frame.width == 2 * size.width && frame.height == 2 * size.height) {
        halve(source, left, top, size.width, size.height, picture);
    } else {
        cImage stretched;
        if (!stretched.Create(size.width, size.height, 24)) return false;
        stretchBlt(stretched, 0, 0, size.width, size.height, source, left, top, frame.width, frame.height,
                   StretchMode::Halftone);
        split(stretched, 0, 0, size.width, size.height, picture);
    }
    pad(size.width, size.height, picture);
    return true;
}

}  // namespace jpeg
