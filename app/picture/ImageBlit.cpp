// ImageBlit.cpp - bitBlt, stretchBlt (HALFTONE area average, COLORONCOLOR nearest) and plgBlt.
#include "picture/ImageBlit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "picture/cImage.h"

namespace {

// Works on one colour byte at a time, so callers run it for red, green and blue separately.
// SrcInvert with s 0xF0 and d 0xFF gives 0x0F; a value outside the named operations falls through
// to a plain copy.
uint8_t combine(RasterOp rop, uint8_t s, uint8_t d) {
    switch (rop) {
    case RasterOp::SrcCopy: return s;
    case RasterOp::SrcPaint: return s | d;
    case RasterOp::SrcAnd: return s & d;
    case RasterOp::SrcInvert: return s ^ d;
    case RasterOp::NotSrcCopy: return static_cast<uint8_t>(~s);
    case RasterOp::DstInvert: return static_cast<uint8_t>(~d);
    case RasterOp::Blackness: return 0;
    case RasterOp::Whiteness: return 255;
    }
    return s;
}

// With equal depth and equal entries an index means the same colour in both images, so the blits
// may copy indices without a colour lookup.
bool sameTables(const cImage& a, const cImage& b) {
    if (a.BitCount() != b.BitCount()) return false;
    const int n = a.colourTableSize();
    return std::equal(a.colourTable().begin(), a.colourTable().begin() + n, b.colourTable().begin());
}

// Stores colours into one destination image, remembering the table entry chosen for each colour.
class PixelWriter {
public:
    explicit PixelWriter(cImage& dst) : m_dst(dst) {}
    // The 24-bit branch computes the address straight from x and y, so callers clip to the image
    // before they call.
    void put(int32_t x, int32_t y, Rgb c) {
        if (m_dst.BitCount() == 24) {
            uint8_t* p = m_dst.scanLine(y) + 3 * x;
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
            return;
        }
        // Each colour gets its own key: red 1, green 2, blue 3 gives 0x010203. nearestIndex then
        // runs once per distinct colour, and the remembered answers hold only while the
        // destination's table stays unchanged.
        const uint32_t key = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
        auto it = m_cache.find(key);
        if (it == m_cache.end()) it = m_cache.emplace(key, m_dst.nearestIndex(c)).first;
        m_dst.setPixelIndex(x, y, it->second);
    }

private:
    cImage& m_dst;
    std::unordered_map<uint32_t, uint8_t> m_cache;
};

// Clips a copy of length n from source position s to destination position d so that both
// ranges lie in [0, srcLimit) and [0, dstLimit); returns the clipped length.
int32_t clipSpan(int32_t& s, int32_t& d, int32_t n, int32_t srcLimit, int32_t dstLimit) {
    // In 64 bits, so that no position or length near the ends of the 32-bit range overflows.
    const int64_t skip = std::max({int64_t{0}, -int64_t{s}, -int64_t{d}});
    // Both starts move by the same skip, which keeps source and destination pixels paired. With s
    // -2, d 3, n 10, srcLimit 20 and dstLimit 8, skip is 2, the starts become 0 and 5, and 3
    // pixels are left.
    const int64_t s64 = s + skip, d64 = d + skip;
    const int64_t left = std::min({int64_t{n} - skip, srcLimit - s64, dstLimit - d64});
    // Nothing overlaps: s and d keep their values, and callers must go by the returned 0.
    if (left <= 0) return 0;
    s = static_cast<int32_t>(s64);
    d = static_cast<int32_t>(d64);
    return static_cast<int32_t>(left);
}

// Copy of an image whose pixels a blit reads while it writes the same image: GDI copies an
// overlapping rectangle of one bitmap as if from a copy of the source.
std::unique_ptr<cImage> snapshot(const cImage& image) { return image.Resample(image.Width(), image.Height()); }

// Source taps of one destination pixel along one axis: the source pixels its area covers
// and the share of each.
struct AxisTaps {
    std::vector<int32_t> first;   // per destination pixel, index into taps (one past the end last)
    std::vector<int32_t> source;  // source pixel, clamped into the image
    std::vector<float> weight;
};

// Splits the source span evenly over the destination pixels. For srcLen 3 and dstLen 2 the scale
// is 1.5: pixel 0 takes source 0 with weight 0.667 and source 1 with 0.333, pixel 1 takes source 1
// with 0.333 and source 2 with 0.667.
AxisTaps areaTaps(int32_t srcStart, int32_t srcLen, int32_t dstLen, int32_t srcLimit) {
    AxisTaps t;
    const double scale = static_cast<double>(srcLen) / dstLen;
    t.first.reserve(static_cast<size_t>(dstLen) + 1);
    for (int32_t i = 0; i < dstLen; ++i) {
        t.first.push_back(static_cast<int32_t>(t.source.size()));
        const double lo = i * scale, hi = (i + 1) * scale;
        for (auto s = static_cast<int32_t>(std::floor(lo)); s < hi; ++s) {
            const double overlap = std::min(hi, s + 1.0) - std::max(lo, static_cast<double>(s));
            // Rounding of lo and hi can leave a sliver of a neighbouring pixel, which would add a
            // tap of practically no weight.
            if (overlap <= 1e-9) continue;
            // A position off the image repeats the edge pixel and keeps its share, so the weights
            // of a destination pixel still add up to about 1. The limit must be at least 1, which
            // the refusal of empty images ensures.
            t.source.push_back(static_cast<int32_t>(std::clamp<int64_t>(int64_t{srcStart} + s, 0, srcLimit - 1)));
            t.weight.push_back(static_cast<float>(overlap / scale));
        }
    }
    // The closing entry gives the last pixel an end too: the taps of pixel i run from first[i] up
    // to, but not including, first[i + 1].
    t.first.push_back(static_cast<int32_t>(t.source.size()));
    return t;
}

// Adding a half before the cut rounds to nearest, so 127.5 becomes 128. The clamp catches float
// sums that drift just past either end.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v + 0.5f), 0, 255));
}

// Whole-number shrink of a 24-bit picture fully inside both images: each destination pixel is
// the rounded mean of a kx x ky box, exactly what the general area average gives, in integers.
bool shrinkByBoxes(cImage& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const cImage& src,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    // An enlargement also leaves here, because sw % dw is sw itself when sw is smaller than dw.
    // Every refusal comes before the first write, so the caller can fall back to the general
    // average on an untouched destination.
    if (src.BitCount() != 24 || dst.BitCount() != 24 || sw % dw != 0 || sh % dh != 0) return false;
    // The boxes are read and written without clipping, so a rectangle reaching over an edge is
    // left to stretchHalftone, which clamps the source and skips outside destination pixels.
    if (sx < 0 || sy < 0 || int64_t{sx} + sw > src.Width() || int64_t{sy} + sh > src.Height()) return false;
    if (dx < 0 || dy < 0 || int64_t{dx} + dw > dst.Width() || int64_t{dy} + dh > dst.Height()) return false;
    const int32_t kx = sw / dw, ky = sh / dh;
    const uint32_t n = static_cast<uint32_t>(kx * ky);
    const double inverse = 1.0 / n;
    // One running total per destination byte of a row, cleared for each destination row and filled
    // from its ky source rows.
    std::vector<uint32_t> sums(static_cast<size_t>(dw) * 3);
    for (int32_t j = 0; j < dh; ++j) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int32_t r = 0; r < ky; ++r) {
            const uint8_t* p = src.scanLine(sy + j * ky + r) + 3 * sx;
            uint32_t* sum = sums.data();
            if (kx == 2) {  // the usual chroma shrink
                // Each step takes two neighbouring source pixels, six bytes. Only kx is fixed
                // here; ky may be any number, since the source rows add up in the loop outside.
                for (int32_t i = 0; i < dw; ++i, p += 6, sum += 3) {
                    sum[0] += p[0] + p[3];
                    sum[1] += p[1] + p[4];
                    sum[2] += p[2] + p[5];
                }
                continue;
            }
            // p is not set back between boxes: after kx pixels it already stands at the start of
            // the next one.
            for (int32_t i = 0; i < dw; ++i, sum += 3)
                for (int32_t c = 0; c < kx; ++c, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
        }
        uint8_t* out = dst.scanLine(dy + j) + 3 * dx;
        // True only for powers of two, where the division becomes a shift. For a 2 x 2 box n is 4,
        // and a sum of 10 gives (10 + 2) >> 2 = 3, the mean 2.5 rounded up.
        if ((n & (n - 1)) == 0) {
            const int shift = std::countr_zero(n);
            for (size_t k = 0; k < sums.size(); ++k) out[k] = static_cast<uint8_t>((sums[k] + n / 2) >> shift);
        } else {
            // floor((sum + n/2) / n) without a division per byte; the extra half keeps the
            // product clear of the integer below whatever the rounding of 1/n.
            for (size_t k = 0; k < sums.size(); ++k)
                out[k] = static_cast<uint8_t>((sums[k] + n / 2 + 0.5) * inverse);
        }
    }
    return true;
}

// Averages across first and then down, so a pixel costs the sum of its taps on the two axes
// instead of their product. The values between the passes stay floats, so rounding happens once,
// in toByte.
void stretchHalftone(cImage& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const cImage& src,
                     int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    const AxisTaps across = areaTaps(sx, sw, dw, src.Width());
    const AxisTaps down = areaTaps(sy, sh, dh, src.Height());
    // Horizontal pass over every source row the vertical taps reach, as floats.
    const int32_t rowLo = down.source.empty() ? 0 : *std::min_element(down.source.begin(), down.source.end());
    // Without taps the range is 0 to -1, which gives a buffer of no rows and a loop that does not
    // run.
    const int32_t rowHi = down.source.empty() ? -1 : *std::max_element(down.source.begin(), down.source.end());
    const size_t rowFloats = static_cast<size_t>(dw) * 3;
    // Only the rows the vertical taps use are kept: for source rows 10 to 19 the buffer has 10
    // rows, and row y lies at y - rowLo.
    std::vector<float> rows(static_cast<size_t>(rowHi - rowLo + 1) * rowFloats);
    for (int32_t y = rowLo; y <= rowHi; ++y) {
        float* out = rows.data() + static_cast<size_t>(y - rowLo) * rowFloats;
        const uint8_t* line = src.BitCount() == 24 ? src.scanLine(y) : nullptr;
        for (int32_t i = 0; i < dw; ++i) {
            float r = 0, g = 0, b = 0;
            for (int32_t t = across.first[i]; t < across.first[i + 1]; ++t) {
                const int32_t x = across.source[t];
                const float w = across.weight[t];
                if (line) {
                    b += w * line[3 * x];
                    g += w * line[3 * x + 1];
                    r += w * line[3 * x + 2];
                } else {
                    Rgb c = src.pixel(x, y);
                    r += w * c.red;
                    g += w * c.green;
                    b += w * c.blue;
                }
            }
            // Kept as blue, green, red, the order of the 24-bit bytes; the vertical pass must read
            // red at offset 2.
            out[3 * i] = b;
            out[3 * i + 1] = g;
            out[3 * i + 2] = r;
        }
    }
    PixelWriter writer(dst);
    std::vector<float> acc(rowFloats);
    for (int32_t j = 0; j < dh; ++j) {
        const int64_t y = int64_t{dy} + j;
        // Clipping skips destination rows but j still counts from the unclipped rectangle, so the
        // visible part looks the same as it would in a full stretch.
        if (y < 0 || y >= dst.Height()) continue;
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (int32_t t = down.first[j]; t < down.first[j + 1]; ++t) {
            const float* row = rows.data() + static_cast<size_t>(down.source[t] - rowLo) * rowFloats;
            const float w = down.weight[t];
            for (size_t k = 0; k < rowFloats; ++k) acc[k] += w * row[k];
        }
        for (int32_t i = 0; i < dw; ++i) {
            const int64_t x = int64_t{dx} + i;
            if (x < 0 || x >= dst.Width()) continue;
            writer.put(static_cast<int32_t>(x), static_cast<int32_t>(y),
                       Rgb{toByte(acc[3 * i + 2]), toByte(acc[3 * i + 1]), toByte(acc[3 * i])});
        }
    }
}

void stretchNearest(cImage& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const cImage& src,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    // Copying indices skips the lookup and also keeps the exact entry where a table holds the same
    // colour twice.
    const bool indices = dst.BitCount() < 24 && sameTables(dst, src);
    PixelWriter writer(dst);
    auto nearest = [](int32_t start, int32_t i, int32_t srcLen, int32_t dstLen, int32_t limit) {
        // Takes the source pixel under the centre of the destination pixel. Shrinking 4 to 2 picks
        // 1 and 3; enlarging 2 to 4 picks 0, 0, 1, 1. Positions off the image repeat the edge
        // pixel.
        const int64_t at = int64_t{start} + static_cast<int64_t>((i + 0.5) * srcLen / dstLen);
        return static_cast<int32_t>(std::clamp<int64_t>(at, 0, limit - 1));
    };
    for (int32_t j = 0; j < dh; ++j) {
        const int64_t y64 = int64_t{dy} + j;
        if (y64 < 0 || y64 >= dst.Height()) continue;
        const auto y = static_cast<int32_t>(y64);
        const int32_t v = nearest(sy, j, sh, dh, src.Height());
        for (int32_t i = 0; i < dw; ++i) {
            const int64_t x64 = int64_t{dx} + i;
            if (x64 < 0 || x64 >= dst.Width()) continue;
            const auto x = static_cast<int32_t>(x64);
            const int32_t u = nearest(sx, i, sw, dw, src.Width());
            if (indices)
                dst.setPixelIndex(x, y, src.pixelIndex(u, v));
            else
                writer.put(x, y, src.pixel(u, v));
        }
    }
}

}  // namespace

bool bitBlt(cImage& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const cImage& src,
            int32_t sx, int32_t sy, RasterOp rop) {
    if (dst.isEmpty() || src.isEmpty() || w < 1 || h < 1) return false;
    // Reading and writing the same pixels would pick up results already written. The copy is
    // another object, so the inner call does not come back into this branch.
    if (&dst == &src) {
        const auto copy = snapshot(src);
        return copy && bitBlt(dst, dx, dy, w, h, *copy, sx, sy, rop);
    }
    w = clipSpan(sx, dx, w, src.Width(), dst.Width());
    h = clipSpan(sy, dy, h, src.Height(), dst.Height());
    // A rectangle clipped away entirely is a success with nothing to draw; false is kept for empty
    // images, sizes below 1 and a failed copy.
    if (w == 0 || h == 0) return true;
    // Both sides hold three bytes per pixel, so whole rows can be moved. Going through scanLine
    // for each row avoids relying on how the rows lie in memory.
    if (rop == RasterOp::SrcCopy && dst.BitCount() == 24 && src.BitCount() == 24) {
        for (int32_t j = 0; j < h; ++j)
            std::memmove(dst.scanLine(dy + j) + 3 * dx, src.scanLine(sy + j) + 3 * sx,
                         static_cast<size_t>(w) * 3);
        return true;
    }
    // Other operations work on colours, not on table positions, so they take the slower way even
    // when the tables agree.
    const bool indices = rop == RasterOp::SrcCopy && dst.BitCount() < 24 && sameTables(dst, src);
    PixelWriter writer(dst);
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            if (indices) {
                dst.setPixelIndex(dx + i, dy + j, src.pixelIndex(sx + i, sy + j));
                continue;
            }
            const Rgb s = src.pixel(sx + i, sy + j);
            // Must be read before the put below overwrites it, because several operations mix in
            // the old destination colour. In an image with a colour table the mixed result is
            // stored as the nearest entry.
            const Rgb d = dst.pixel(dx + i, dy + j);
            writer.put(dx + i, dy + j,
                       Rgb{combine(rop, s.red, d.red), combine(rop, s.green, d.green),
                           combine(rop, s.blue, d.blue)});
        }
    }
    return true;
}

bool stretchBlt(cImage& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const cImage& src,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh, StretchMode mode) {
    if (dst.isEmpty() || src.isEmpty() || dw < 1 || dh < 1 || sw < 1 || sh < 1) return false;
    if (&dst == &src) {
        const auto copy = snapshot(src);
        return copy && stretchBlt(dst, dx, dy, dw, dh, *copy, sx, sy, sw, sh, mode);
    }
    // Without scaling both modes amount to a copy. bitBlt clips, so destination pixels whose
    // source lies off the image stay as they were, while the two stretches repeat the edge pixel
    // there.
    if (dw == sw && dh == sh) return bitBlt(dst, dx, dy, dw, dh, src, sx, sy, RasterOp::SrcCopy);
    if (mode == StretchMode::Halftone && shrinkByBoxes(dst, dx, dy, dw, dh, src, sx, sy, sw, sh))
        return true;
    if (mode == StretchMode::Halftone)
        stretchHalftone(dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
    else
        stretchNearest(dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
    return true;
}

// corners[0] receives the source point (sx, sy), corners[1] the end of its width and corners[2]
// the end of its height; the fourth corner follows from these three.
bool plgBlt(cImage& dst, const PlgPoint corners[3], const cImage& src, int32_t sx, int32_t sy,
            int32_t w, int32_t h) {
    if (dst.isEmpty() || src.isEmpty() || w < 1 || h < 1) return false;
    if (&dst == &src) {
        const auto copy = snapshot(src);
        return copy && plgBlt(dst, corners, *copy, sx, sy, w, h);
    }
    // Destination = p0 + u/w * (p1 - p0) + v/h * (p2 - p0); solve for (u, v) per pixel centre.
    const double ax = (static_cast<double>(corners[1].x) - corners[0].x) / w;
    const double ay = (static_cast<double>(corners[1].y) - corners[0].y) / w;
    const double bx = (static_cast<double>(corners[2].x) - corners[0].x) / h;
    const double by = (static_cast<double>(corners[2].y) - corners[0].y) / h;
    const double det = ax * by - bx * ay;
    // Corners on one line span no area and the equations have no single solution; nothing has been
    // written yet.
    if (std::abs(det) < 1e-12) return false;
    // The fourth corner, p1 + p2 - p0, can leave the 32-bit range even when the three given ones
    // fit.
    const int64_t xs[4] = {corners[0].x, corners[1].x, corners[2].x,
                           int64_t{corners[1].x} + corners[2].x - corners[0].x};
    const int64_t ys[4] = {corners[0].y, corners[1].y, corners[2].y,
                           int64_t{corners[1].y} + corners[2].y - corners[0].y};
    // The box around the four corners is cut to the destination. If it lies wholly outside, a
    // start is not below its end and the loops do not run.
    const auto x0 = static_cast<int32_t>(std::max<int64_t>(0, *std::min_element(xs, xs + 4)));
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(dst.Width(), *std::max_element(xs, xs + 4)));
    const auto y0 = static_cast<int32_t>(std::max<int64_t>(0, *std::min_element(ys, ys + 4)));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(dst.Height(), *std::max_element(ys, ys + 4)));
    const bool indices = dst.BitCount() < 24 && sameTables(dst, src);
    PixelWriter writer(dst);
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const double px = x + 0.5 - corners[0].x, py = y + 0.5 - corners[0].y;
            // In the example above, destination pixel (5, 3) has px 5.5 and py 3.5, which gives u
            // 2.75 and v 1.75, so it shows source pixel (2, 1) counted from (sx, sy).
            const double u = (px * by - py * bx) / det;
            const double v = (ax * py - ay * px) / det;
            // The box also holds pixels outside the parallelogram, and these keep their colour.
            // The test must come before the casts to whole numbers, which need values in range.
            if (!(u >= 0 && v >= 0 && u < w && v < h)) continue;  // also NaN
            const int64_t su64 = int64_t{sx} + static_cast<int64_t>(u), sv64 = int64_t{sy} + static_cast<int64_t>(v);
            // Source positions off the image are skipped, not clamped, so the destination pixel
            // stays as it was.
            if (su64 < 0 || sv64 < 0 || su64 >= src.Width() || sv64 >= src.Height()) continue;
            const auto su = static_cast<int32_t>(su64), sv = static_cast<int32_t>(sv64);
            if (indices)
                dst.setPixelIndex(x, y, src.pixelIndex(su, sv));
            else
                writer.put(x, y, src.pixel(su, sv));
        }
    }
    return true;
}
