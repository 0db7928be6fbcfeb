// Base64.cpp - encoder and decoder share one alphabet; no state.
#include "Base64.h"

namespace ravhelm {
namespace {

// A character's position here is its six-bit value ('A' is 0, '/' is 63), so the order must not
// change.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string Base64Encode(const uint8_t* bytes, size_t count) {
    std::string out;
    out.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        // Absent bytes stay zero in the 24-bit group: 4D 61 becomes 0x4D6100, sextets 19, 22, 4,
        // hence "TWE=".
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        size_t have = count - i;
        if (have > 1) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (have > 2) group |= bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += have > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += have > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        if (c == '=') continue;
        int value = sextet(c);
        if (value < 0) return std::nullopt;
        // Bits already written out stay above the held ones and may overflow harmlessly; the 0xFF
        // mask below drops them.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<uint8_t>((bits >> held) & 0xFF));
        }
    }
    // Fewer than eight leftover bits are dropped without failing, so "TWE" and "TWE=" both give 4D
    // 61.
    return out;
}

// Equal bytes cancel out, so running this over data followed by its own check gives 0.
uint8_t CheckByte(const uint8_t* bytes, size_t count) {
    uint8_t check = 0;
    for (size_t i = 0; i < count; ++i) check ^= bytes[i];
    return check;
}

}  // namespace ravhelm
