// ByteSink.h - the growable output buffer the encoder's stages write the file into.
//
// Marker segments append whole bytes; the bit writer reserves room before a burst of entropy
// bytes and then stores without checks. The buffer grows as needed, so no estimate of the
// file size can be too small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jpeg {

class ByteSink {
public:
    void reserve(size_t bytes) { m_bytes.reserve(bytes); }
    void put(uint8_t b) { m_bytes.push_back(b); }
    void put16(unsigned value) {  // high byte first, as every JPEG length and size
        put(static_cast<uint8_t>(value >> 8));
        put(static_cast<uint8_t>(value));
    }
    void putBytes(const uint8_t* data, size_t n) { m_bytes.insert(m_bytes.end(), data, data + n); }
    // Makes room for `more` bytes written with putUnchecked.
    void ensure(size_t more) {
        if (m_bytes.capacity() - m_bytes.size() < more) m_bytes.reserve(2 * m_bytes.capacity() + more);
    }
    void putUnchecked(uint8_t b) { m_bytes.push_back(b); }
    // Overwrites two bytes already written (a segment length filled in afterwards).
    void patch16(size_t at, unsigned value) {
        m_bytes[at] = static_cast<uint8_t>(value >> 8);
        m_bytes[at + 1] = static_cast<uint8_t>(value);
    }
    size_t size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace jpeg
