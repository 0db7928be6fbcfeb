// cImage.h - one device-independent bitmap (DIB) held in the program's own memory.
//
// The picture download copies the edited wallpaper into a cImage and the JPEG encoder samples
// it. Pixels are stored like a Windows DIB section: rows bottom-up, each row padded to a
// multiple of 4 bytes, 24-bit pixels as blue, green, red, and 1-, 4- and 8-bit pixels as
// indices into a 256-entry colour table. The "device context" of an image is the image itself:
// hDC() returns a pointer that the blits (ImageBlit.h) draw into or copy from; it is nullptr
// while the image is empty. The image owns its pixels; callers never free them.
//
// Failures are results: Create and the copies return false, the new-image operations return
// nullptr. Used on the user-interface thread only; an image is never shared between threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/DibTypes.h"

struct StdPicture;

class cImage {
public:
    cImage() = default;
    cImage(const cImage&) = delete;
    cImage& operator=(const cImage&) = delete;
    cImage(cImage&&) noexcept = default;
    cImage& operator=(cImage&&) noexcept = default;
    ~cImage() = default;  // releases the pixels (Class_Terminate)

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int16_t BitCount() const { return m_bitCount; }
    cImage* hDC() { return isEmpty() ? nullptr : this; }
    const cImage* hDC() const { return isEmpty() ? nullptr : this; }
    // First byte of the pixels: the bottom row. nullptr while empty.
    uint8_t* DIBitsPtr() { return isEmpty() ? nullptr : m_bits.data(); }
    const uint8_t* DIBitsPtr() const { return isEmpty() ? nullptr : m_bits.data(); }
    // Bytes of one pixel row, a multiple of 4; 0 while empty.
    int32_t BytesPerScanLine() const;

    // Replaces the image by a new lWidth x lHeight one of 1, 4, 8 or 24 bits; images below
    // 24 bits get a grey ramp. False (and an empty image) for another depth, a side below 1
    // or a size whose bytes do not fit in a signed 32-bit count.
    bool Create(int32_t lWidth, int32_t lHeight, int16_t iBitCount);
    // Replaces the image by a copy of a loaded picture. iBitCount 0 takes the picture's depth
    // (16 raised to 24) and its colour table, and writes the depth back.
    bool CopyStdPicture(const StdPicture& picture, int16_t& iBitCount);
    // Replaces the image by lWidth x lHeight pixels of lHDC from (lSrcLeft, lSrcTop).
    // iBitCount 0 chooses the depth from the number of lHDC's colour-table entries.
    bool CopyHDC(const cImage* lHDC, int32_t lWidth, int32_t lHeight, int16_t& iBitCount,
                 int32_t lSrcLeft = 0, int32_t lSrcTop = 0);
    // Copies up to 2^BitCount colour-table entries of lHDC into this image's table.
    bool CopyPalletHDC(const cImage* lHDC);
    // Copies the whole image to lHDC at (lDestLeft, lDestTop) with the raster operation eRop.
    void PaintHDC(cImage* lHDC, int32_t lDestLeft, int32_t lDestTop,
                  RasterOp eRop = RasterOp::SrcCopy) const;

    // New images made from this one; nullptr when this image is empty or the new one cannot
    // be made.
    std::unique_ptr<cImage> Greyscale() const;
    std::unique_ptr<cImage> Resample(int32_t lWidth, int32_t lHeight) const;
    std::unique_ptr<cImage> Mirror(bool Vertical) const;
    std::unique_ptr<cImage> Rotate(int32_t Degrees) const;

    // Pixel access, (x, y) from the top-left corner; the caller keeps (x, y) inside.
    bool isEmpty() const { return m_bitCount == 0; }
    uint8_t* scanLine(int32_t y) { return m_bits.data() + rowOffset(y); }
    const uint8_t* scanLine(int32_t y) const { return m_bits.data() + rowOffset(y); }
    Rgb pixel(int32_t x, int32_t y) const;
    uint8_t pixelIndex(int32_t x, int32_t y) const;       // below 24 bits
    void setPixel(int32_t x, int32_t y, Rgb colour);     // nearest table entry below 24 bits
    void setPixelIndex(int32_t x, int32_t y, uint8_t index);

    // Colour table (GetDIBColorTable / SetDIBColorTable): entries [first, first + count)
    // clipped to 2^BitCount; both return the number of entries copied (0 at 24 bits).
    int colourTableSize() const;
    int getColourTable(int first, int count, RgbQuad* out) const;
    int setColourTable(int first, int count, const RgbQuad* in);
    const std::array<RgbQuad, 256>& colourTable() const { return m_colours; }
    // Index of the table entry nearest to colour (the first of equals).
    uint8_t nearestIndex(Rgb colour) const;

private:
    size_t rowOffset(int32_t y) const {
        return static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_stride);
    }
    void destroy();
    void fillGreyRamp();
    std::unique_ptr<cImage> sameKind(int32_t width, int32_t height) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    int16_t m_bitCount = 0;  // 0 while empty
    int32_t m_stride = 0;
    std::vector<uint8_t> m_bits;
    std::array<RgbQuad, 256> m_colours{};
};

// Bytes of one row of a DIB of that width and depth, a multiple of 4; -1 when it does not
// fit in a signed 32-bit count or the width is below 1.
int64_t dibBytesPerScanLine(int64_t width, int bitCount);
