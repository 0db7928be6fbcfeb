// DibTypes.h - small value types shared by cImage, the blits and the encoder.
#pragma once

#include <cstdint>

// One colour-table entry as a DIB stores it: blue, green, red, reserved 0.
struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    bool operator==(const RgbQuad&) const = default;
};

// One pixel colour.
struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Raster operations of PaintHDC and the blits, with their GDI codes.
enum class RasterOp : uint32_t {
    SrcCopy = 0x00CC0020,
    SrcPaint = 0x00EE0086,
    SrcAnd = 0x008800C6,
    SrcInvert = 0x00660046,
    NotSrcCopy = 0x00330008,
    DstInvert = 0x00550009,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
};

// Stretch modes of a stretching blit: COLORONCOLOR picks the nearest source pixel,
// HALFTONE averages the source area that each destination pixel covers.
enum class StretchMode : int {
    ColorOnColor = 3,
    Halftone = 4,
};

// A corner of a parallelogram blit, in pixels of the destination.
struct PlgPoint {
    int32_t x = 0;
    int32_t y = 0;
};
