// JpegBlockSymbols.h - the Huffman symbols of one quantised block (T.81 F.1.2).
//
// Contract: the DC coefficient codes the category s of its difference d from the predictor
// (the number of significant bits of |d|, 0 for 0) followed by s bits of d (d - 1 when
// negative). Each non-zero AC coefficient codes r * 16 + s, r being the zeros before it,
// preceded by one F0 (ZRL) for each full run of 16 zeros; a block that ends in zeros ends with
// 00 (EOB). Counting and writing share these functions, so both see the same symbols.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jpeg {

inline int category(int value) {
    return std::bit_width(static_cast<unsigned>(value < 0 ? -value : value));
}

// The s extra bits that follow a symbol of category s.
inline uint32_t extraBits(int value, int s) {
    const int v = value < 0 ? value - 1 : value;
    return static_cast<uint32_t>(v) & ((1u << s) - 1u);
}

// Bit k set when zig-zag coefficient k is non-zero.
inline uint64_t nonZeroMask(const int16_t zz[64]) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t zeros = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i lo = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zz + 16 * i)), zero);
        __m128i hi = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zz + 16 * i + 8)), zero);
        zeros |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)))) << (16 * i);
    }
    return ~zeros;
#else
    uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) mask |= static_cast<uint64_t>(zz[k] != 0) << k;
    return mask;
#endif
}

// Calls emit(symbol, value, s) for every AC symbol of the block in coding order; value and s
// are the coefficient and its category (0 for ZRL and EOB).
template <class Emit>
inline void forEachAcSymbol(const int16_t zz[64], Emit&& emit) {
    uint64_t nonZero = nonZeroMask(zz) & ~uint64_t{1};
    int last = 0;
    while (nonZero != 0) {
        const int k = std::countr_zero(nonZero);
        nonZero &= nonZero - 1;
        int run = k - last - 1;
        for (; run > 15; run -= 16) emit(0xF0, 0, 0);
        const int s = category(zz[k]);
        emit(run * 16 + s, zz[k], s);
        last = k;
    }
    if (last != 63) emit(0x00, 0, 0);
}

}  // namespace jpeg
