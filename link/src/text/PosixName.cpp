// PosixName.cpp - the 6-bit file-name encoding of the second handset platform.
//
// A name's 16-bit units form one big-endian bit stream cut into 6-bit symbols of the alphabet
// below: 3 units give 8 symbols; a remainder of 1 unit gives 3 symbols and of 2 units 6, the last
// symbol of a remainder holding the leftover low bits unshifted (4 bits, or 2).
#include "ravhelm.h"

#include "charset/GbkCodec.h"
#include "charset/TextCodec.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kPosixNameAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kMaxNameBytes = 49;  // StringToPosix widens into 50 units

char symbol(unsigned value) { return kPosixNameAlphabet[value & 0x3F]; }

int symbolValue(char c) {
    const char *at = c ? std::strchr(kPosixNameAlphabet, c) : nullptr;
    return at ? static_cast<int>(at - kPosixNameAlphabet) : -1;
}

char *encodeGroupOfThree(const uint16_t *u, char *o) {
    const uint64_t bits = uint64_t{u[0]} << 32 | uint64_t{u[1]} << 16 | u[2];
    for (int shift = 42; shift >= 0; shift -= 6)
        *o++ = symbol(static_cast<unsigned>(bits >> shift));
    return o;
}

char *encodeOne(uint16_t u, char *o) {
    *o++ = symbol(u >> 10);
    *o++ = symbol(u >> 4);
    *o++ = symbol(u & 0x0F);
    return o;
}

char *encodeTwo(uint16_t u1, uint16_t u2, char *o) {
    *o++ = symbol(u1 >> 10);
    *o++ = symbol(u1 >> 4);
    *o++ = symbol((u1 & 0x0F) * 4 + (u2 >> 14));
    *o++ = symbol(u2 >> 8);
    *o++ = symbol(u2 >> 2);
    *o++ = symbol(u2 & 0x03);
    return o;
}

// Decodes a valid-length PosixName into units; false when a symbol is outside the alphabet.
bool decodePosixName(const char *text, std::size_t length, std::u16string &units) {
    int values[8];
    auto readSymbols = [&](const char *at, int count) {
        for (int k = 0; k < count; ++k) {
            values[k] = symbolValue(at[k]);
            if (values[k] < 0)
                return false;
        }
        return true;
    };
    std::size_t at = 0;
    while (length - at != 3 && length - at != 6 && at < length) {
        if (!readSymbols(text + at, 8))
            return false;
        uint64_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits = bits << 6 | static_cast<unsigned>(values[k]);
        units.push_back(static_cast<char16_t>(bits >> 32));
        units.push_back(static_cast<char16_t>(bits >> 16));
        units.push_back(static_cast<char16_t>(bits));
        at += 8;
    }
    if (length - at == 6) {
        if (!readSymbols(text + at, 6))
            return false;
        units.push_back(static_cast<char16_t>(values[0] << 10 | values[1] << 4 | values[2] >> 2));
        units.push_back(static_cast<char16_t>((values[2] & 0x03) << 14 | values[3] << 8 | values[4] << 2 |
                                              (values[5] & 0x03)));
    } else if (length - at == 3) {
        if (!readSymbols(text + at, 3))
            return false;
        units.push_back(static_cast<char16_t>(values[0] << 10 | values[1] << 4 | (values[2] & 0x0F)));
    }
    return true;
}

}  // namespace

extern "C" RAVHELM_API int strCF_CnvUcs2ToPosix(const uint16_t *units, int count, char **out) {
    const auto n = static_cast<std::size_t>(static_cast<unsigned>(count) & 0xFF);
    char *text = static_cast<char *>(std::malloc(n * 16 / 6 + 2));
    *out = text;
    if (!text)
        return 0;
    char *o = text;
    std::size_t i = 0;
    for (; n - i >= 3; i += 3)
        o = encodeGroupOfThree(units + i, o);
    if (n - i == 1)
        o = encodeOne(units[i], o);
    else if (n - i == 2)
        o = encodeTwo(units[i], units[i + 1], o);
    *o = 0;
    return 1;
}

extern "C" RAVHELM_API void StringToPosix(char *text) {
    if (!text)
        return;
    char name[kMaxNameBytes + 1] = {};
    std::strncpy(name, text, kMaxNameBytes);  // a longer name is cut to what the buffer holds
    uint16_t wide[kMaxNameBytes + 1];
    FormUnicodeString(name, wide);
    char *encoded = nullptr;
    if (strCF_CnvUcs2ToPosix(wide, static_cast<int>(std::strlen(name)), &encoded) == 1)
        std::strcpy(text, encoded);
    std::free(encoded);
}

extern "C" RAVHELM_API void PosixToString(char *text) {
    if (!text)
        return;
    const std::size_t length = std::strlen(text);
    const std::size_t rest = length % 8;
    if (rest != 0 && rest != 3 && rest != 6)
        return;
    std::u16string units;
    if (!decodePosixName(text, length, units))
        return;
    // A unit 0 ends the name, as it ends the converted text.
    const std::u16string name(units.c_str());
    std::string ansi = ravhelm::charset::ucs2ToGbk(name);
    // The decoded name is never longer than its unit count; cut at a character boundary.
    std::size_t keep = 0;
    while (keep < ansi.size()) {
        const std::size_t width = ravhelm::charset::gbkCharWidth(ansi, keep);
        if (keep + width > units.size())
            break;
        keep += width;
    }
    std::memcpy(text, ansi.data(), keep);
    text[keep] = 0;
}
