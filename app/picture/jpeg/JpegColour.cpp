// JpegColour.cpp - RGB planes to Y, Cb or Cr, four samples at a time where SSE2 is there.
//
// The vector path forms the same single-precision products and sums, in the same order, as
// the plain loop, so both give the same samples.
#include "picture/jpeg/JpegColour.h"

#include "picture/cImage.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jpeg {

namespace {

#if defined(__SSE2__)
// Four lanes of k.red * R + k.green * G + k.blue * B + k.offset, from 32-bit integer samples.
inline __m128 combine4(__m128i r, __m128i g, __m128i b, const ColourCoefficients& k) {
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(k.red), _mm_cvtepi32_ps(r)),
                                             _mm_mul_ps(_mm_set1_ps(k.green), _mm_cvtepi32_ps(g))),
                                  _mm_mul_ps(_mm_set1_ps(k.blue), _mm_cvtepi32_ps(b)));
    return _mm_add_ps(sum, _mm_set1_ps(k.offset));
}

inline __m128i widen8(const uint8_t* p) {  // 8 bytes to 8 16-bit lanes
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}
#endif

}  // namespace

ColourCoefficients colourCoefficients(int component) {
    switch (component) {
    case 1: return {-0.16874f, -0.33126f, 0.5f, 0.0f};
    case 2: return {0.5f, -0.41869f, -0.08131f, 0.0f};
    default: return {0.299f, 0.587f, 0.114f, -128.0f};
    }
}

ColourConverter::ColourConverter(int component) : k(colourCoefficients(component)) {
    for (int v = 0; v < 256; ++v) {
        red[v] = k.red * static_cast<float>(v);
        green[v] = k.green * static_cast<float>(v);
        blue[v] = k.blue * static_cast<float>(v);
    }
}

namespace {

// 8 rows of a 24-bit image read in place; rows and columns past the picture repeat its last.
void convertInterleaved(const ComponentPicture& picture, int by, const ColourConverter& cv, float* strip) {
    const size_t w8 = static_cast<size_t>(picture.paddedWidth);
    const int w = picture.width;
    for (int r = 0; r < 8; ++r) {
        const int y = std::min(8 * by + r, picture.height - 1);
        const uint8_t* p = picture.source->scanLine(picture.top + y) + 3 * picture.left;
        float* out = strip + r * w8;
        for (int x = 0; x < w; ++x, p += 3)
            out[x] = cv.red[p[2]] + cv.green[p[1]] + cv.blue[p[0]] + cv.k.offset;
        for (size_t x = static_cast<size_t>(w); x < w8; ++x) out[x] = out[w - 1];
    }
}

}  // namespace

void convertBlockRow(const ComponentPicture& picture, int by, const ColourConverter& cv, float* strip) {
    if (picture.source != nullptr) {
        convertInterleaved(picture, by, cv, strip);
        return;
    }
    const ColourCoefficients& k = cv.k;
    const size_t w8 = static_cast<size_t>(picture.paddedWidth);
    const size_t first = static_cast<size_t>(by) * 8 * w8;
    const size_t count = 8 * w8;  // a multiple of 8
    const uint8_t* r = picture.red.data() + first;
    const uint8_t* g = picture.green.data() + first;
    const uint8_t* b = picture.blue.data() + first;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (size_t i = 0; i < count; i += 8) {
        const __m128i r16 = widen8(r + i), g16 = widen8(g + i), b16 = widen8(b + i);
        _mm_storeu_ps(strip + i, combine4(_mm_unpacklo_epi16(r16, zero), _mm_unpacklo_epi16(g16, zero),
                                          _mm_unpacklo_epi16(b16, zero), k));
        _mm_storeu_ps(strip + i + 4, combine4(_mm_unpackhi_epi16(r16, zero), _mm_unpackhi_epi16(g16, zero),
                                              _mm_unpackhi_epi16(b16, zero), k));
    }
#else
    for (size_t i = 0; i < count; ++i) strip[i] = k.red * r[i] + k.green * g[i] + k.blue * b[i] + k.offset;
#endif
}

}  // namespace jpeg
