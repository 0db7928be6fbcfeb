// PackedNumber.cpp - the phone-number form of a handset phonebook record's number slot.
//
// Slot layout (22 bytes at most): the character count n, the characters in pairs as two digit
// values (high nibble first), for odd n the last character itself, then a 0 byte. Digit values
// are the character minus "0"; the dialling symbols p w + * # are first rewritten to : ; < = >,
// which gives them the values 10..14. A slot holds at most 40 characters, so a longer number is
// cut to 40 before it is packed, and a slot read back never yields more than 40.
#include "ravhelm.h"

#include <cstring>

namespace {

constexpr std::size_t kMaxPackedDigits = 40;  // 1 + 20 + 1 bytes fill the 22-byte slot

struct SymbolRewrite {
    char symbol, packed;
};
constexpr SymbolRewrite kRewrites[] = {{'p', ':'}, {'w', ';'}, {'+', '<'}, {'*', '='}, {'#', '>'}};

uint8_t digitValue(char c) { return static_cast<uint8_t>(static_cast<uint8_t>(c) - 0x30); }

}  // namespace

extern "C" RAVHELM_API void dir6_1ascii2bcd(char *text, uint8_t *out) {
    std::size_t length = 0;
    for (char *c = text; c && *c; ++c, ++length) {
        for (const auto &r : kRewrites) {
            if (*c == r.symbol)
                *c = r.packed;
        }
    }
    const std::size_t n = length < kMaxPackedDigits ? length : kMaxPackedDigits;
    std::size_t o = 0;
    out[o++] = static_cast<uint8_t>(n);
    std::size_t i = 0;
    for (; i + 1 < n; i += 2)
        out[o++] = static_cast<uint8_t>(digitValue(text[i]) * 16 + digitValue(text[i + 1]));
    if (n % 2 == 1)
        out[o++] = static_cast<uint8_t>(text[n - 1]);
    out[o] = 0;
}

extern "C" RAVHELM_API void dir6_2bcd2ascii(const uint8_t *packed, char *out) {
    out[0] = 0;
    std::size_t n = packed[0];
    if (n > kMaxPackedDigits)  // only a damaged slot says more; it holds no more than 40
        n = kMaxPackedDigits;
    std::size_t i = 0, byte = 1;
    for (; i + 1 < n; i += 2, ++byte) {
        out[i] = static_cast<char>((packed[byte] >> 4) + 0x30);
        out[i + 1] = static_cast<char>((packed[byte] & 0x0F) + 0x30);
    }
    if (n % 2 == 1)
        out[n - 1] = static_cast<char>(packed[byte]);
    out[n] = 0;
    for (char *c = out; *c; ++c) {
        for (const auto &r : kRewrites) {
            if (*c == r.packed)
                *c = r.symbol;
        }
    }
}
