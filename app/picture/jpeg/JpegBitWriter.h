// JpegBitWriter.h - entropy-coded bits into the byte sink (T.81 F.1.2.3, B.1.1.5).
//
// Contract: bits go out most significant first. Every byte stored that equals FF is followed
// by a stuffed 00, so no marker can appear inside the entropy-coded data. flush() fills the
// last partial byte with 1 bits (a scan ending on a byte boundary gets no fill byte) and
// stores it, stuffed like any other.
#pragma once

#include <cstdint>

#include "picture/jpeg/ByteSink.h"

namespace jpeg {

class BitWriter {
public:
    explicit BitWriter(ByteSink& sink) : m_sink(sink) {}

    // Appends the low `count` bits of `bits`; count is at most 32.
    [[gnu::always_inline]] inline void write(uint32_t bits, int count) {
        m_acc = (m_acc << count) | (bits & ((count == 32) ? ~0u : ((1u << count) - 1u)));
        m_count += count;
        if (m_count >= 32) storeWord();
    }

    void flush() {
        const int partial = m_count % 8;
        if (partial != 0) write((1u << (8 - partial)) - 1u, 8 - partial);
        while (m_count >= 8) storeByte();
    }

    // The same two steps under the encoder's stage names; a scan's bits begin with BeginBits.
    void WriteBits(uint32_t bits, int count) { write(bits, count); }
    void FlushBits() { flush(); }

private:
    void storeByte() {
        const auto b = static_cast<uint8_t>(m_acc >> (m_count - 8));
        m_sink.put(b);
        if (b == 0xFF) m_sink.put(0x00);
        m_count -= 8;
    }
    // Stores the oldest 32 bits; the common case (no FF among them) in one go.
    [[gnu::noinline]] void storeWord() {
        const auto word = static_cast<uint32_t>(m_acc >> (m_count - 32));
        const uint32_t inverted = ~word;
        const bool hasFF = ((inverted - 0x01010101u) & ~inverted & 0x80808080u) != 0;
        if (hasFF) {
            for (int i = 0; i < 4; ++i) storeByte();
            return;
        }
        m_sink.ensure(4);
        m_sink.putUnchecked(static_cast<uint8_t>(word >> 24));
        m_sink.putUnchecked(static_cast<uint8_t>(word >> 16));
        m_sink.putUnchecked(static_cast<uint8_t>(word >> 8));
        m_sink.putUnchecked(static_cast<uint8_t>(word));
        m_count -= 32;
    }

    ByteSink& m_sink;
    uint64_t m_acc = 0;
    int m_count = 0;  // bits waiting in m_acc (below 32 between calls)
};

// A fresh writer on the sink, for the bits of one scan.
inline BitWriter BeginBits(ByteSink& sink) { return BitWriter(sink); }

}  // namespace jpeg
