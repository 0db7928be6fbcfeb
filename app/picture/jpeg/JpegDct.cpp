// JpegDct.cpp - the separable AAN forward DCT, eight lines at a time.
//
// Each pass treats the 8 rows of the block as 8-lane vectors, so one butterfly transforms all
// 8 columns together; the row pass does the same on the transposed block. The lanes are
// independent, so every result equals that of the one-line-at-a-time form.
#include "picture/jpeg/JpegDct.h"

#include <cstring>

namespace jpeg {

namespace {

typedef float Lanes __attribute__((vector_size(32)));

constexpr float kC4 = 0.707106781186548f;
constexpr float kC6 = 0.382683432365091f;
constexpr float kQ2 = 0.541196100146196f;
constexpr float kQ6 = 1.30656296487638f;

// One 8-point AAN pass over x[0..7], in place.
inline void dctPass(Lanes x[8]) {
    Lanes a = x[0] + x[7], b = x[0] - x[7];
    Lanes c = x[1] + x[6], d = x[1] - x[6];
    Lanes e = x[2] + x[5], f = x[2] - x[5];
    Lanes g = x[3] + x[4], h = x[3] - x[4];

    h = f + h;
    Lanes i = a - g;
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

inline void transpose(const float in[64], float out[64]) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) out[c * 8 + r] = in[r * 8 + c];
}

}  // namespace

void ForwardDct(float block[64]) {
    Lanes rows[8];
    std::memcpy(rows, block, sizeof rows);
    dctPass(rows);  // down the columns
    float t[64];
    transpose(reinterpret_cast<const float*>(rows), t);
    std::memcpy(rows, t, sizeof rows);
    dctPass(rows);  // along the rows
    transpose(reinterpret_cast<const float*>(rows), block);
}

}  // namespace jpeg
