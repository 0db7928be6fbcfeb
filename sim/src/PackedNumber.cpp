/*
 * Converts phone numbers to and from the packed slot of a phonebook record. Both directions pass
 * through an intermediate text in which each character is 0x30 plus its nibble, so digits stand
 * for themselves and the symbols follow '9'.
 */
#include "PackedNumber.h"

namespace handset {

namespace {
constexpr std::string_view kSymbols = "pw+*#";  // nibbles 10 to 14, written ':' to '>'

char toNibbleChar(char c) {
    auto at = kSymbols.find(c);
    // '+' is at index 2, so it becomes '<' (0x3C), which is nibble 12.
    return at == std::string_view::npos ? c : char(':' + at);
}

char fromNibbleChar(char c) {
    if (c >= ':' && c <= '>') return kSymbols[std::size_t(c - ':')];
    if (c == '?') return '?';
    return c;
}
}  // namespace

std::string packNumber(std::string_view number) {
    std::string text;
    for (char c : number.substr(0, kPackedNumberMaxDigits)) text += toNibbleChar(c);
    std::string packed(kPackedNumberBytes, '\0');
    packed[0] = char(text.size());
    std::size_t out = 1;
    std::size_t i = 0;
    // "+4512" becomes "<4512" and packs to 05 C4 51 32: the count, two pairs, then the odd '2' as
    // a whole character.
    for (; i + 1 < text.size(); i += 2) packed[out++] = char(((text[i] - 0x30) << 4) | ((text[i + 1] - 0x30) & 0x0F));
    if (i < text.size()) packed[out] = text[i];
    return packed;
}

std::string unpackNumber(std::string_view packed) {
    if (packed.empty()) return {};
    std::size_t count = std::min<std::size_t>(std::uint8_t(packed[0]), kPackedNumberMaxDigits);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 1 + i / 2;
        if (at >= packed.size() || at >= kPackedNumberBytes) break;
        auto b = std::uint8_t(packed[at]);
        // An odd count means the last byte holds a character, not two nibbles.
        if (i + 1 == count && count % 2 == 1) {
            text += char(b);
        } else {
            std::uint8_t nibble = i % 2 == 0 ? b >> 4 : b & 0x0F;
            text += nibble == 15 ? '?' : char(nibble + 0x30);
        }
    }
    std::string number;
    for (char c : text) number += fromNibbleChar(c);
    return number;
}

}  // namespace handset
