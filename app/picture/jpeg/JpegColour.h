// JpegColour.h - colour conversion of one 8 x 8 block of a component picture.
//
// Contract: component 0 is Y = 0.299 R + 0.587 G + 0.114 B - 128 (level-shifted),
// 1 is Cb = -0.16874 R - 0.33126 G + 0.5 B and 2 is Cr = 0.5 R - 0.41869 G - 0.08131 B
// (both already centred on 0); a greyscale frame uses component 0 only. The samples stay
// floats (no rounding to integers) and go to the DCT in natural order.
#pragma once

#include <cstdint>

class cImage;

namespace jpeg {

struct ColourCoefficients {
    float red = 0, green = 0, blue = 0, offset = 0;
};

ColourCoefficients colourCoefficients(int component);

// Converts block (bx, by) of a 24-bit picture whose sides are multiples of 8.
void convertBlock(const cImage& picture, int bx, int by, const ColourCoefficients& k, float block[64]);

}  // namespace jpeg
