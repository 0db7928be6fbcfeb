// JpegQuality.cpp - zig-zag order, base tables, quality scaling and multipliers.
#include "picture/jpeg/JpegQuality.h"

#include <algorithm>
#include <cmath>

namespace jpeg {

namespace {

// Relies on zz being a permutation, so that each slot is filled once. Natural position 8 (row 1,
// column 0) has zig-zag index 2, so natural[2] becomes 8.
std::array<int, 64> invert(const std::array<int, 64>& zz) {
    std::array<int, 64> natural{};
    for (int n = 0; n < 64; ++n) natural[zz[n]] = n;
    return natural;
}

// Natural (row-major) order of T.81 Tables K.1 and K.2.
constexpr std::array<uint16_t, 64> kK1Natural = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<uint16_t, 64> kK2Natural = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Scatters rather than gathers, since kZigZag maps natural to zig-zag: the 12 at natural position
// 8 of K.1 lands in out[2].
std::array<uint16_t, 64> toZigZag(const std::array<uint16_t, 64>& natural) {
    std::array<uint16_t, 64> out{};
    for (int n = 0; n < 64; ++n) out[kZigZag[n]] = natural[n];
    return out;
}

}  // namespace

// The helpers are not constexpr, so these tables may be filled during dynamic initialisation;
// static initialisers in other source files must not depend on them.
const std::array<int, 64> kNaturalOrder = invert(makeZigZag());
const std::array<uint16_t, 64> kLuminanceBase = toZigZag(kK1Natural);
const std::array<uint16_t, 64> kChrominanceBase = toZigZag(kK2Natural);
// Kept in double so that a multiplier is rounded to float just once, after the division.
const std::array<double, 8> kAanScale = {
    0.353553390593273, 0.25489778955208,  0.270598050073098, 0.300672443467523,
    0.353553390593273, 0.449988111568207, 0.653281482438186, 1.28145772387074};

// The branches meet near 50: 49 gives 102 and 50 gives 100. Quality 16 gives 312.5, rounded to
// 312. Quality must be at least 1, as 0 would divide by zero.
int qualityScale(int quality) {
    // nearbyint rounds half to even in the default rounding mode.
    return quality < 50 ? static_cast<int>(std::nearbyint(5000.0 / quality)) : 200 - 2 * quality;
}

void scaleQuantTable(const std::array<uint16_t, 64>& base, int quality, QuantTable& table) {
    const int scale = qualityScale(quality);
    for (int i = 0; i < 64; ++i) {
        // At quality 75 the scale is 50, so a base of 16 gives 850 / 100 = 8.5, rounded to 8.
        const double v = std::nearbyint((base[i] * static_cast<double>(scale) + 50.0) / 100.0);
        // Quality 100 has scale 0, which rounds each value to 0; the lower limit lifts it to 1 and
        // keeps the multiplier's divisor non-zero. The upper limit keeps values within DQT's
        // single byte.
        table.values[i] = static_cast<uint16_t>(std::clamp(v, 1.0, 255.0));
    }
    BuildQuantMultipliers(table);
}

// Has to run again after any change to table.values, or quantising and the written DQT would
// disagree.
void BuildQuantMultipliers(QuantTable& table) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int z = kZigZag[r * 8 + c];
            const auto m = static_cast<float>(kAanScale[r] * kAanScale[c] / table.values[z]);
            // A flat block of 10s leaves ForwardDct with DC 640; for a table value of 16 the
            // multiplier is 0.125 / 16 = 0.0078125, giving 5.
            table.multipliers[z] = m;
            table.naturalMultipliers[r * 8 + c] = m;
        }
    }
}

}  // namespace jpeg
