// StdPicture.cpp - reading one pixel of a loaded picture in any of its formats.
#include "picture/StdPicture.h"

Rgb StdPicture::pixel(int32_t x, int32_t y) const {
    const uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
    auto fromTable = [this](unsigned index) {
        // An index past the end of a short colour table yields a default Rgb instead of reading
        // outside the vector.
        if (index >= colourTable.size()) return Rgb{};
        const RgbQuad& q = colourTable[index];
        return Rgb{q.red, q.green, q.blue};
    };
    switch (bitsPerPixel) {
    // For x = 10 this reads byte 1 and shifts it right by 5, because the leftmost pixel sits in
    // bit 7.
    case 1: return fromTable((row[x >> 3] >> (7 - (x & 7))) & 1u);
    case 4: return fromTable((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15u);
    case 8: return fromTable(row[x]);
    case 16: {
        unsigned word = row[2 * x] | (row[2 * x + 1] << 8);
        // Repeating the top three bits at the bottom stretches 0..31 over the full 0..255: 31
        // gives 248 | 7 = 255, and 16 gives 132.
        auto widen = [](unsigned five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
        return Rgb{widen((word >> 10) & 31u), widen((word >> 5) & 31u), widen(word & 31u)};
    }
    case 24: return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    case 32: return Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    default: return Rgb{};
    }
}
