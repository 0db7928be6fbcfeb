// JpegDct.cpp - the separable AAN forward DCT.
//
// One butterfly (dctPass) serves both directions and both builds: with SSE it runs on four
// lanes at once, so the column pass transforms four columns per call and the row pass works
// on the transposed block; without SSE it runs on single floats. The lanes are independent,
// so every result equals that of the one-line-at-a-time form.
#include "picture/jpeg/JpegDct.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace jpeg {

namespace {

constexpr float kC4 = 0.707106781186548f;
constexpr float kC6 = 0.382683432365091f;
constexpr float kQ2 = 0.541196100146196f;
constexpr float kQ6 = 1.30656296487638f;

// One 8-point AAN pass over x[0..7], in place; T is float or a vector of floats.
template <class T>
inline void dctPass(T x[8]) {
    T a = x[0] + x[7], b = x[0] - x[7];
    T c = x[1] + x[6], d = x[1] - x[6];
    T e = x[2] + x[5], f = x[2] - x[5];
    T g = x[3] + x[4], h = x[3] - x[4];

    h = f + h;
    T i = a - g;
    g = a + g;
    a = e + c;
    c = (c - e + i) * kC4;

    e = d + b;
    d = (f + d) * kC4;
    f = (e - h) * kC6;
    h = h * kQ2 - f;
    e = e * kQ6 - f;
    f = d + b;
    b = b - d;

    x[0] = g + a;
    x[4] = g - a;
    x[2] = i + c;
    x[6] = i - c;
    x[1] = f + e;
    x[7] = f - e;
    x[5] = h + b;
    x[3] = b - h;
}

#if defined(__SSE2__)
// The block as two 4-column halves: left[r] holds columns 0..3 of row r, right[r] 4..7.
// transposeHalves turns rows into columns: afterwards left[c] holds rows 0..3 of column c and
// right[c] rows 4..7.
inline void transposeHalves(__m128 left[8], __m128 right[8]) {
    __m128 l0 = left[0], l1 = left[1], l2 = left[2], l3 = left[3];
    __m128 l4 = left[4], l5 = left[5], l6 = left[6], l7 = left[7];
    __m128 r0 = right[0], r1 = right[1], r2 = right[2], r3 = right[3];
    __m128 r4 = right[4], r5 = right[5], r6 = right[6], r7 = right[7];
    _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
    _MM_TRANSPOSE4_PS(l4, l5, l6, l7);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _MM_TRANSPOSE4_PS(r4, r5, r6, r7);
    left[0] = l0; left[1] = l1; left[2] = l2; left[3] = l3;
    right[0] = l4; right[1] = l5; right[2] = l6; right[3] = l7;
    left[4] = r0; left[5] = r1; left[6] = r2; left[7] = r3;
    right[4] = r4; right[5] = r5; right[6] = r6; right[7] = r7;
}
#endif

}  // namespace

void ForwardDct(float block[64]) {
#if defined(__SSE2__)
    __m128 left[8], right[8];
    for (int r = 0; r < 8; ++r) {
        left[r] = _mm_loadu_ps(block + 8 * r);
        right[r] = _mm_loadu_ps(block + 8 * r + 4);
    }
    dctPass(left);  // down the columns
    dctPass(right);
    transposeHalves(left, right);
    dctPass(left);  // along the rows
    dctPass(right);
    transposeHalves(left, right);
    for (int r = 0; r < 8; ++r) {
        _mm_storeu_ps(block + 8 * r, left[r]);
        _mm_storeu_ps(block + 8 * r + 4, right[r]);
    }
#else
    float line[8];
    for (int c = 0; c < 8; ++c) {  // down the columns
        for (int r = 0; r < 8; ++r) line[r] = block[8 * r + c];
        dctPass(line);
        for (int r = 0; r < 8; ++r) block[8 * r + c] = line[r];
    }
    for (int r = 0; r < 8; ++r) dctPass(block + 8 * r);  // along the rows
#endif
}

}  // namespace jpeg
