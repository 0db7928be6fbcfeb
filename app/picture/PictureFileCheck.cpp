// PictureFileCheck.cpp - the completeness checks of BMP and PNG files.
#include "picture/PictureFileCheck.h"

#include <algorithm>
#include <cstdlib>

namespace {

uint32_t u16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
uint32_t u32(const uint8_t* p) { return u16(p) | (u16(p + 2) << 16); }
uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool truncated(std::string& reason, const std::string& what) {
    reason = "the BMP file is truncated: " + what;
    return false;
}

// Walks RLE8 or RLE4 data from `at`: pairs of (count, index) runs and escapes 00 00 (end of
// row), 00 01 (end of picture), 00 02 dx dy (move), 00 n (n literal pixels, padded to a
// 16-bit boundary).
bool rleComplete(const uint8_t* d, size_t size, size_t at, bool rle8, int64_t rows, std::string& reason) {
    int64_t row = 0;
    while (row < rows) {
        if (size - at < 2) return truncated(reason, "its run-length data stops before the last row");
        const uint8_t count = d[at], value = d[at + 1];
        at += 2;
        if (count != 0) continue;
        if (value == 0) {
            ++row;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (size - at < 2) return truncated(reason, "its run-length data stops inside a move");
            row += d[at + 1];
            at += 2;
        } else {
            size_t bytes = rle8 ? value : (value + 1u) / 2;
            bytes += bytes & 1u;
            if (size - at < bytes) return truncated(reason, "its run-length data stops inside a run");
            at += bytes;
        }
    }
    return true;
}

}  // namespace

bool bmpDataComplete(const uint8_t* data, size_t size, std::string& reason) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') return true;
    if (size < 26) return truncated(reason, "its header is cut short");
    const uint32_t offset = u32(data + 10);
    const uint32_t headerSize = u32(data + 14);
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = 0;
    if (headerSize == 12) {
        width = u16(data + 18);
        height = u16(data + 20);
        bitCount = u16(data + 24);
    } else if (headerSize >= 16 && headerSize <= 124) {
        if (size < 14 + size_t{headerSize}) return truncated(reason, "its header is cut short");
        width = static_cast<int32_t>(u32(data + 18));
        height = static_cast<int32_t>(u32(data + 22));
        bitCount = u16(data + 28);
        if (headerSize >= 20) compression = u32(data + 30);
    } else {
        return true;  // a header the reader does not know; it refuses the file itself
    }
    if (offset >= size) {
        reason = "the BMP file is damaged or truncated: its pixels would start at byte " +
                 std::to_string(offset) + " of a file of " + std::to_string(size) + " bytes";
        return false;
    }
    if (width <= 0 || height == 0) return true;  // the reader refuses such a picture
    const int64_t rows = std::llabs(height);
    switch (compression) {
    case 0:    // BI_RGB
    case 3:    // BI_BITFIELDS
    case 6: {  // BI_ALPHABITFIELDS
        const int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
        const int64_t room = static_cast<int64_t>(size) - offset;
        if (rowBytes > 0 && rows > room / rowBytes)
            return truncated(reason, "its header announces " + std::to_string(rows) + " rows of " +
                                         std::to_string(rowBytes) + " bytes from byte " + std::to_string(offset) +
                                         ", but the file holds " + std::to_string(size) + " bytes");
        return true;
    }
    case 1:  // BI_RLE8
    case 2:  // BI_RLE4
        return rleComplete(data, size, offset, compression == 1, rows, reason);
    default:
        return true;
    }
}

bool pngDataComplete(const uint8_t* data, size_t size, std::string& reason) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || !std::equal(signature, signature + 8, data)) return true;
    // Each chunk: length (4 bytes, high first), type (4), data, CRC (4).
    size_t at = 8;
    while (size - at >= 12) {
        const uint64_t length = be32(data + at);
        const bool end = std::equal(data + at + 4, data + at + 8, "IEND");
        if (length + 12 > size - at) break;
        at += static_cast<size_t>(length) + 12;
        if (end) return true;
    }
    reason = "the PNG file is truncated: it ends before its IEND chunk";
    return false;
}

bool jpegDataComplete(const uint8_t* data, size_t size, std::string& reason) {
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return true;
    // Marker segments up to the first scan, then entropy-coded data, which holds no 0xFF
    // followed by anything but 0x00 (stuffing), a restart marker or the next marker. The
    // picture is whole when its EOI (0xFF 0xD9) follows; anything after it is ignored.
    size_t at = 2;
    bool inScan = false;
    while (at + 1 < size) {
        if (inScan) {
            if (data[at] != 0xFF) { ++at; continue; }
            const uint8_t next = data[at + 1];
            if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) { at += next == 0xFF ? 1 : 2; continue; }
            inScan = false;  // a marker: fall through to the segment reader
        }
        if (data[at] != 0xFF) break;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) { ++at; continue; }  // fill byte
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { at += 2; continue; }
        if (at + 4 > size) break;
        const size_t length = (size_t{data[at + 2]} << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size) break;
        at += 2 + length;
        if (marker == 0xDA) inScan = true;
    }
    reason = "the JPEG file is truncated or damaged: it ends before its end-of-picture mark";
    return false;
}

bool gifDataComplete(const uint8_t* data, size_t size, std::string& reason) {
    if (size < 6 || !(std::equal(data, data + 6, "GIF87a") || std::equal(data, data + 6, "GIF89a"))) return true;
    reason = "the GIF file is truncated or damaged: it ends before its trailer";
    if (size < 13) return false;
    auto tableBytes = [](uint8_t flags) { return (flags & 0x80) ? size_t{3} << ((flags & 7) + 1) : size_t{0}; };
    size_t at = 13 + tableBytes(data[10]);
    // Data sub-blocks: a length byte and that many bytes, up to a length of 0.
    auto skipSubBlocks = [&]() {
        while (at < size) {
            const size_t n = data[at];
            at += 1 + n;
            if (n == 0) return at <= size;
        }
        return false;
    };
    while (at < size) {
        const uint8_t kind = data[at];
        if (kind == 0x3B) return true;
        if (kind == 0x21) {  // extension: label, sub-blocks
            at += 2;
            if (!skipSubBlocks()) return false;
        } else if (kind == 0x2C) {  // image: descriptor, local table, code size, sub-blocks
            if (at + 10 > size) return false;
            at += 10 + tableBytes(data[at + 9]);
            at += 1;
            if (!skipSubBlocks()) return false;
        } else {
            return false;
        }
    }
    return false;
}

bool pictureDataComplete(const uint8_t* data, size_t size, std::string& reason) {
    return bmpDataComplete(data, size, reason) && pngDataComplete(data, size, reason) &&
           jpegDataComplete(data, size, reason) && gifDataComplete(data, size, reason);
}
