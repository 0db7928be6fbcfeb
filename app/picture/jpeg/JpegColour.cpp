// JpegColour.cpp - RGB to Y, Cb or Cr for one block, read straight from the pixel rows.
#include "picture/jpeg/JpegColour.h"

#include "picture/cImage.h"

namespace jpeg {

ColourCoefficients colourCoefficients(int component) {
    switch (component) {
    case 1: return {-0.16874f, -0.33126f, 0.5f, 0.0f};
    case 2: return {0.5f, -0.41869f, -0.08131f, 0.0f};
    default: return {0.299f, 0.587f, 0.114f, -128.0f};
    }
}

void convertBlock(const cImage& picture, int bx, int by, const ColourCoefficients& k, float block[64]) {
    for (int r = 0; r < 8; ++r) {
        const uint8_t* p = picture.scanLine(8 * by + r) + 24 * bx;  // blue, green, red
        float* out = block + 8 * r;
        for (int c = 0; c < 8; ++c, p += 3)
            out[c] = k.red * p[2] + k.green * p[1] + k.blue * p[0] + k.offset;
    }
}

}  // namespace jpeg
