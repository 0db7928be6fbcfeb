// StdPicture.h - a loaded picture as the program hands it to cImage::CopyStdPicture.
//
// Plain data, no toolkit types: whoever loads a file (StdPictureQt.h for the program and the
// tools, a test for its fixtures) fills one of these. Rows run top-down; a row holds `stride`
// bytes. Pixel formats by bitsPerPixel:
//   1, 4, 8  colour-table indices, the leftmost pixel in the high bits of a byte
//   16       5-5-5 little-endian words (x rrrrr ggggg bbbbb)
//   24       blue, green, red
//   32       blue, green, red, unused
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/DibTypes.h"

struct StdPicture {
    int32_t width = 0;
    int32_t height = 0;
    int16_t bitsPerPixel = 0;
    int32_t stride = 0;
    std::vector<uint8_t> pixels;       // height * stride bytes
    std::vector<RgbQuad> colourTable;  // for 1, 4 and 8 bits

    // Colour of pixel (x, y); (x, y) must lie inside the picture.
    Rgb pixel(int32_t x, int32_t y) const;
};
