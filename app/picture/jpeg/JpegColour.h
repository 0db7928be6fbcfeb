// JpegColour.h - colour conversion of a row of blocks of a component picture.
//
// Contract: component 0 is Y = 0.299 R + 0.587 G + 0.114 B - 128 (level-shifted),
// 1 is Cb = -0.16874 R - 0.33126 G + 0.5 B and 2 is Cr = 0.5 R - 0.41869 G - 0.08131 B
// (both already centred on 0); a greyscale frame uses component 0 only. Coefficients and
// samples are single-precision floats and the samples are not rounded to integers. The
// products of a coefficient with each byte value are formed once per component
// (ColourConverter): a product is the same float wherever it is formed, so looking it up
// gives the same samples as multiplying.
#pragma once

#include "picture/jpeg/JpegSampling.h"

namespace jpeg {

struct ColourCoefficients {
    float red = 0, green = 0, blue = 0, offset = 0;
};

ColourCoefficients colourCoefficients(int component);

struct ColourConverter {
    explicit ColourConverter(int component);
    ColourCoefficients k;
    float red[256], green[256], blue[256];
};

// Converts block row `by` (8 pixel rows) of the picture into `strip`: 8 rows of
// picture.paddedWidth floats.
void convertBlockRow(const ComponentPicture& picture, int by, const ColourConverter& k, float* strip);

}  // namespace jpeg
