// StoreText.cpp - see StoreText.h.
#include "stores/StoreText.h"

#include <algorithm>
#include <cstring>

#include "charset/GbkCodec.h"
#include "charset/TextCodec.h"

namespace ravhelm::stores {

// The search is bounded by width, so a completely filled field without a 0 byte is still read
// correctly.
std::string fieldText(const uint8_t* field, size_t width) {
    const void* end = std::memchr(field, 0, width);
    const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : width;
    return std::string(reinterpret_cast<const char*>(field), length);
}

std::string cutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte dropped. For one ASCII letter plus a three-byte character and a
    // limit of 3, cut moves from 3 to 1 and only the letter stays.
    size_t cut = maxBytes;
    // Step back over continuation bytes so the cut lands before a lead byte.
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut));
}

std::string cutGbk(std::string_view text, size_t maxBytes) {
    size_t i = 0;
    while (i < text.size()) {
        // A GBK trail byte can look like a lead byte, so boundaries are found by walking from the
        // start, not by stepping back.
        const size_t width = charset::gbkCharWidth(text, i);
        if (i + width > maxBytes) break;
        i += width;
    }
    return std::string(text.substr(0, i));
}

std::string utf8ToAnsi(std::string_view utf8) { return charset::utf8ToGbk(utf8); }

std::string ansiToUtf8(std::string_view gbk) { return charset::gbkToUtf8(gbk); }

void putField(uint8_t* field, size_t width, std::string_view text) {
    std::memset(field, 0, width);
    // One byte is held back for the closing 0; a width of 0 writes nothing.
    const size_t length = width == 0 ? 0 : std::min(text.size(), width - 1);
    if (length > 0) std::memcpy(field, text.data(), length);
}

bool hasControlByte(std::string_view text) {
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // without this cast.
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return false;
}

}  // namespace ravhelm::stores
