// cImage.cpp - creation, colour tables, pixel access and the copies of cImage.
#include "picture/cImage.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>

#include "picture/ImageBlit.h"
#include "picture/StdPicture.h"

namespace {

// These are the depths Create accepts; 16 and 32 bits are refused even though StdPicture may hold
// them.
bool supportedDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

// The squared distance orders colours just as the real distance would, so no root is taken. Its
// largest value, 3 * 255 * 255 = 195075, fits easily in an int.
int distance2(Rgb a, const RgbQuad& b) {
    int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

// Takes a 64-bit width so that 3 * width cannot overflow for a 32-bit caller. Each case counts the
// bytes the pixels need and rounds up to a multiple of 4: 10 pixels at 24 bits give (30 + 3) & ~3
// = 32.
int64_t dibBytesPerScanLine(int64_t width, int bitCount) {
    if (width < 1) return -1;
    int64_t bytes = 0;
    switch (bitCount) {
    // (width - 1) / 8 + 1 bytes hold the bits and 3 more do the rounding, hence the 4: width 33
    // gives 4 + 4 = 8, width 32 gives 3 + 4 = 7, cut to 4.
    case 1: bytes = ((width - 1) / 8 + 4) & ~int64_t{3}; break;
    case 4: bytes = ((width - 1) / 2 + 4) & ~int64_t{3}; break;
    case 8: bytes = (width + 3) & ~int64_t{3}; break;
    default: bytes = (3 * width + 3) & ~int64_t{3}; break;
    }
    return bytes > std::numeric_limits<int32_t>::max() ? -1 : bytes;
}

int32_t cImage::BytesPerScanLine() const { return isEmpty() ? 0 : m_stride; }

// A bit count of 0 is what isEmpty() tests. The old colour table stays in memory but is out of
// reach of getColourTable, because colourTableSize() is 0 for an empty image.
void cImage::destroy() {
    m_width = m_height = m_stride = 0;
    m_bitCount = 0;
    m_bits.clear();
    m_bits.shrink_to_fit();
}

// The old image goes first, so each failure below leaves an empty image. The fields are set only
// after the allocation has succeeded, which keeps size, depth and pixel buffer in step.
bool cImage::Create(int32_t lWidth, int32_t lHeight, int16_t iBitCount) {
    destroy();
    if (!supportedDepth(iBitCount) || lHeight < 1) return false;
    const int64_t stride = dibBytesPerScanLine(lWidth, iBitCount);
    // Both factors are at most 2^31 - 1, so the 64-bit product cannot overflow before it is
    // compared.
    if (stride < 0 || stride * lHeight > std::numeric_limits<int32_t>::max()) return false;
    try {
        m_bits.assign(static_cast<size_t>(stride * lHeight), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_width = lWidth;
    m_height = lHeight;
    m_bitCount = iBitCount;
    m_stride = static_cast<int32_t>(stride);
    m_colours.fill(RgbQuad{});
    // Must follow the assignment of m_bitCount, from which the ramp takes its length.
    if (iBitCount < 24) fillGreyRamp();
    return true;
}

// Spreads black to white evenly over the table: 1 bit gives 0 and 255, 4 bits give steps of 17 (0,
// 17, ... 255), and at 8 bits each entry equals its index.
void cImage::fillGreyRamp() {
    const int n = (1 << m_bitCount) - 1;
    for (int i = 0; i <= n; ++i) {
        // nearbyint rounds half to even in the default rounding mode.
        auto v = static_cast<uint8_t>(std::nearbyint(i * 255.0 / n));
        m_colours[i] = RgbQuad{v, v, v, 0};
    }
}

int cImage::colourTableSize() const {
    return (isEmpty() || m_bitCount >= 24) ? 0 : (1 << m_bitCount);
}

int cImage::getColourTable(int first, int count, RgbQuad* out) const {
    const int size = colourTableSize();
    if (first < 0 || count <= 0 || first >= size) return 0;
    // Clips to the end of the table: first 250 and count 20 on an 8-bit image copy 6 entries. The
    // caller's buffer needs room only for the clipped number.
    const int n = std::min(count, size - first);
    std::memcpy(out, m_colours.data() + first, sizeof(RgbQuad) * n);
    return n;
}

int cImage::setColourTable(int first, int count, const RgbQuad* in) {
    const int size = colourTableSize();
    if (first < 0 || count <= 0 || first >= size) return 0;
    const int n = std::min(count, size - first);
    // Copies field by field so that the fourth byte of each stored entry is 0, whatever the input
    // holds there.
    for (int i = 0; i < n; ++i) m_colours[first + i] = RgbQuad{in[i].blue, in[i].green, in[i].red, 0};
    return n;
}

// A linear search that ends early at an exact match; the strict comparison keeps the lowest index
// among equals. On the 4-bit grey ramp, (100, 100, 100) is 12 away from entry 6 (102) and 675 from
// entry 5 (85), so 6 is returned. Without a table the result is 0.
uint8_t cImage::nearestIndex(Rgb colour) const {
    const int size = colourTableSize();
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < size && bestDistance > 0; ++i) {
        int d = distance2(colour, m_colours[i]);
        if (d < bestDistance) { bestDistance = d; best = i; }
    }
    return static_cast<uint8_t>(best);
}

// The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 reads byte 1 shifted
// right by 5; at 4 bits, an even x reads the high half and an odd x the low half.
uint8_t cImage::pixelIndex(int32_t x, int32_t y) const {
    const uint8_t* row = scanLine(y);
    switch (m_bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15u;
    case 8: return row[x];
    default: return 0;
    }
}

Rgb cImage::pixel(int32_t x, int32_t y) const {
    if (m_bitCount == 24) {
        const uint8_t* p = scanLine(y) + 3 * x;
        return Rgb{p[2], p[1], p[0]};
    }
    const RgbQuad& q = m_colours[pixelIndex(x, y)];
    return Rgb{q.red, q.green, q.blue};
}

// Below 8 bits a byte is shared by several pixels, so only the bits of this one are replaced.
// Index bits beyond the depth are dropped: at 4 bits, index 18 is stored as 2.
void cImage::setPixelIndex(int32_t x, int32_t y, uint8_t index) {
    uint8_t* row = scanLine(y);
    switch (m_bitCount) {
    case 1: {
        const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
        row[x >> 3] = (index & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4: {
        uint8_t& b = row[x >> 1];
        b = (x & 1) ? static_cast<uint8_t>((b & 0xF0u) | (index & 15u))
                    : static_cast<uint8_t>((b & 0x0Fu) | ((index & 15u) << 4));
        break;
    }
    case 8: row[x] = index; break;
    default: break;
    }
}

// Below 24 bits each call searches the colour table, which is costly over a whole image;
// CopyStdPicture therefore remembers its matches and calls setPixelIndex directly. An empty image
// is left alone.
void cImage::setPixel(int32_t x, int32_t y, Rgb colour) {
    if (m_bitCount == 24) {
        uint8_t* p = scanLine(y) + 3 * x;
        p[0] = colour.blue;
        p[1] = colour.green;
        p[2] = colour.red;
    } else if (!isEmpty()) {
        setPixelIndex(x, y, nearestIndex(colour));
    }
}

namespace {

// Guards the raw row reads in CopyStdPicture: the stride must cover a row and the buffer must
// cover all rows. A partly used byte counts as whole, so 10 pixels at 1 bit need (10 + 7) / 8 = 2
// bytes.
bool validPicture(const StdPicture& p) {
    const int b = p.bitsPerPixel;
    if (p.width < 1 || p.height < 1) return false;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return false;
    const int64_t rowBytes = (static_cast<int64_t>(p.width) * b + 7) / 8;
    return p.stride >= rowBytes &&
           static_cast<int64_t>(p.pixels.size()) >= static_cast<int64_t>(p.stride) * p.height;
}

}  // namespace

bool cImage::CopyStdPicture(const StdPicture& picture, int16_t& iBitCount) {
    if (!validPicture(picture)) {
        destroy();
        return false;
    }
    // Must be noted before iBitCount is overwritten, since it later decides whether the picture's
    // colour table is taken over.
    const bool takePictureDepth = iBitCount == 0;
    if (takePictureDepth) iBitCount = picture.bitsPerPixel == 16 ? 24 : picture.bitsPerPixel;
    if (!Create(picture.width, picture.height, iBitCount)) return false;

    if (iBitCount == 24) {
        for (int32_t y = 0; y < m_height; ++y) {
            uint8_t* row = scanLine(y);
            if (picture.bitsPerPixel == 24) {
                // The picture's rows run from the top while scanLine counts from the bottom of the
                // buffer, so rows are copied one at a time. Only the pixel bytes are copied; the
                // row padding keeps the zeros from Create.
                std::memcpy(row, picture.pixels.data() + static_cast<size_t>(y) * picture.stride,
                            static_cast<size_t>(m_width) * 3);
                continue;
            }
            for (int32_t x = 0; x < m_width; ++x) {
                Rgb c = picture.pixel(x, y);
                row[3 * x] = c.blue;
                row[3 * x + 1] = c.green;
                row[3 * x + 2] = c.red;
            }
        }
        return true;
    }

    // With a depth asked for by the caller the grey ramp stays, and colours are matched to greys.
    // The table has to be in place before the first nearestIndex call below, which searches it.
    if (takePictureDepth && !picture.colourTable.empty()) {
        const int n = std::min<int>(static_cast<int>(picture.colourTable.size()), 1 << iBitCount);
        setColourTable(0, n, picture.colourTable.data());
    }
    // Like GetDIBits into the image's format: each colour becomes the nearest entry of the
    // image's table. A picture with a table maps each of its indices once.
    std::unordered_map<uint32_t, uint8_t> cache;
    // Maps a picture index to an index of this image. Where the picture's table repeats a colour,
    // the later entries map to the first one.
    std::vector<int> indexMap;
    if (picture.bitsPerPixel <= 8) {
        for (const RgbQuad& q : picture.colourTable)
            indexMap.push_back(nearestIndex(Rgb{q.red, q.green, q.blue}));
    }
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* src = picture.pixels.data() + static_cast<size_t>(y) * picture.stride;
        for (int32_t x = 0; x < m_width; ++x) {
            uint8_t index = 0;
            if (picture.bitsPerPixel <= 8) {
                unsigned i = picture.bitsPerPixel == 8   ? src[x]
                             : picture.bitsPerPixel == 4 ? (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15u
                                                         : (src[x >> 3] >> (7 - (x & 7))) & 1u;
                // An index beyond the end of the picture's table becomes 0 instead of reading past
                // the map.
                index = i < indexMap.size() ? static_cast<uint8_t>(indexMap[i]) : 0;
            } else {
                Rgb c = picture.pixel(x, y);
                // Packs the colour into 24 bits as the cache key, so the table is searched once
                // for each distinct colour rather than once for each pixel.
                uint32_t key = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
                auto it = cache.find(key);
                if (it == cache.end()) it = cache.emplace(key, nearestIndex(c)).first;
                index = it->second;
            }
            setPixelIndex(x, y, index);
        }
    }
    return true;
}

bool cImage::CopyHDC(const cImage* lHDC, int32_t lWidth, int32_t lHeight, int16_t& iBitCount,
                     int32_t lSrcLeft, int32_t lSrcTop) {
    // Copying from itself is refused because Create would destroy the source pixels before the
    // blit.
    if (lHDC == nullptr || lHDC == this) return false;
    std::array<RgbQuad, 256> table{};
    int read = 0;
    if (iBitCount == 0) {
        read = lHDC->getColourTable(0, 256, table.data());
        // Takes the smallest depth that holds the table: 2 entries give 1 bit, 16 give 4, 17 give
        // 8, and no table gives 24. The choice is written back to the caller even if Create then
        // fails.
        iBitCount = read == 0 ? 24 : read <= 2 ? 1 : read <= 16 ? 4 : 8;
    }
    if (!Create(lWidth, lHeight, iBitCount)) return false;
    // Follows Create, which would otherwise overwrite these entries with its ramp. When the caller
    // chose the depth, read is 0 and the ramp stays.
    if (read > 0) setColourTable(0, read, table.data());
    bitBlt(*this, 0, 0, lWidth, lHeight, *lHDC, lSrcLeft, lSrcTop, RasterOp::SrcCopy);
    return true;
}

// Changes only the table; the pixels keep their indices and so may show other colours. A shorter
// source table leaves the remaining entries as they were. A 24-bit image has no table to set, so
// the result is false.
bool cImage::CopyPalletHDC(const cImage* lHDC) {
    if (lHDC == nullptr || isEmpty()) return false;
    std::array<RgbQuad, 256> table{};
    const int wanted = m_bitCount >= 24 ? 256 : (1 << m_bitCount);
    const int read = lHDC->getColourTable(0, wanted, table.data());
    return read > 0 && setColourTable(0, read, table.data()) == read;
}

void cImage::PaintHDC(cImage* lHDC, int32_t lDestLeft, int32_t lDestTop, RasterOp eRop) const {
    if (lHDC == nullptr || isEmpty()) return;
    bitBlt(*lHDC, lDestLeft, lDestTop, m_width, m_height, *this, 0, 0, eRop);
}

// The new image has this one's depth and table but all-zero pixels, so the callers must still draw
// into it. As both depths are equal, the whole table is copied.
std::unique_ptr<cImage> cImage::sameKind(int32_t width, int32_t height) const {
    if (isEmpty()) return nullptr;
    auto image = std::make_unique<cImage>();
    if (!image->Create(width, height, m_bitCount)) return nullptr;
    if (m_bitCount < 24) image->CopyPalletHDC(this);
    return image;
}

// Unlike the other operations this does not use sameKind: the new 8-bit image keeps the ramp from
// Create, so each index the blit writes stands for a grey.
std::unique_ptr<cImage> cImage::Greyscale() const {
    if (isEmpty()) return nullptr;
    auto image = std::make_unique<cImage>();
    if (!image->Create(m_width, m_height, 8)) return nullptr;
    bitBlt(*image, 0, 0, m_width, m_height, *this, 0, 0, RasterOp::SrcCopy);
    return image;
}

std::unique_ptr<cImage> cImage::Resample(int32_t lWidth, int32_t lHeight) const {
    auto image = sameKind(lWidth, lHeight);
    if (!image) return nullptr;
    // An unchanged size is copied directly, without halftone stretching.
    if (lWidth == m_width && lHeight == m_height)
        bitBlt(*image, 0, 0, m_width, m_height, *this, 0, 0, RasterOp::SrcCopy);
    else
        stretchBlt(*image, 0, 0, lWidth, lHeight, *this, 0, 0, m_width, m_height,
                   StretchMode::Halftone);
    return image;
}

std::unique_ptr<cImage> cImage::Mirror(bool Vertical) const {
    auto image = sameKind(m_width, m_height);
    if (!image) return nullptr;
    const int32_t w = m_width, h = m_height;
    // The points say where the source's upper-left, upper-right and lower-left corners land. For
    // 100 x 50, the vertical mirror sends them to (0, 50), (100, 50) and (0, 0), so the top row
    // ends at the bottom.
    const PlgPoint vertical[3] = {{0, h}, {w, h}, {0, 0}};
    const PlgPoint horizontal[3] = {{w, 0}, {0, 0}, {w, h}};
    plgBlt(*image, Vertical ? vertical : horizontal, *this, 0, 0, w, h);
    return image;
}

// Accepts quarter turns in either direction: -90 becomes 270 and 450 becomes 90. Other angles, 0
// and 360 among them, give nullptr.
std::unique_ptr<cImage> cImage::Rotate(int32_t Degrees) const {
    int32_t angle = Degrees % 360;
    if (angle < 0) angle += 360;
    const int32_t w = m_width, h = m_height;
    std::unique_ptr<cImage> image;
    PlgPoint corners[3];
    // A quarter turn swaps the sides. Here the upper-left corner lands at the bottom left and the
    // upper-right at the top left, so 90 turns counter-clockwise; 270 turns clockwise.
    if (angle == 90) {
        image = sameKind(h, w);
        corners[0] = {0, w}; corners[1] = {0, 0}; corners[2] = {h, w};
    } else if (angle == 180) {
        image = sameKind(w, h);
        corners[0] = {w, h}; corners[1] = {0, h}; corners[2] = {w, 0};
    } else if (angle == 270) {
        image = sameKind(h, w);
        corners[0] = {h, 0}; corners[1] = {h, w}; corners[2] = {0, 0};
    } else {
        return nullptr;
    }
    if (image) plgBlt(*image, corners, *this, 0, 0, w, h);
    return image;
}
