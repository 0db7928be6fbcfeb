// SimText.cpp - UCS-2 hex <-> GBK for the SIM and SMS commands.
#include "simcard/SimText.h"

#include "ravhelm.h"

#include <optional>

namespace ravhelm::simcard {
namespace {

constexpr uint16_t kEuro = 0x20AC;
constexpr char kUnknown = '?';

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9') return unsigned(c - '0');
    if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
    return std::nullopt;
}

std::optional<uint16_t> hexUnit(std::string_view group) {
    unsigned value = 0;
    for (char c : group) {
        auto digit = hexDigit(c);
        if (!digit) return std::nullopt;
        value = value * 16 + *digit;
    }
    return uint16_t(value);
}

bool isHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendGbk(std::string& out, uint16_t unit) {
    if (unit != 0 && unit < 0x80) {
        out += char(unit);
        return;
    }
    if (unit == kEuro) {
        out += char(0x80);
        return;
    }
    uint16_t code = (unit == 0 || isLowSurrogate(unit)) ? 0xFFFF : CUcs2::Unicode2GB(unit);
    if (code == 0xFFFF) {
        out += kUnknown;
        return;
    }
    out += char(code >> 8);
    out += char(code & 0xFF);
}

bool isGbkTrail(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

void appendHexUnit(Ucs2Hex& out, uint16_t unit) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 12; shift >= 0; shift -= 4) out.hex += kDigits[(unit >> shift) & 0xF];
    ++out.units;
}

}  // namespace

std::string gbkFromUcs2Hex(std::string_view hex, std::size_t maxUnits) {
    std::size_t groups = hex.size() / 4;
    if (groups > maxUnits) groups = maxUnits;
    std::string out;
    out.reserve(groups * 2);
    for (std::size_t i = 0; i < groups; ++i) {
        auto unit = hexUnit(hex.substr(i * 4, 4));
        if (!unit) {
            out += kUnknown;
            continue;
        }
        if (isHighSurrogate(*unit)) {
            // A character beyond the 16-bit range: GBK has none of them; swallow its pair.
            auto next = i + 1 < groups ? hexUnit(hex.substr((i + 1) * 4, 4)) : std::nullopt;
            if (next && isLowSurrogate(*next)) ++i;
            out += kUnknown;
            continue;
        }
        appendGbk(out, *unit);
    }
    return out;
}

Ucs2Hex ucs2HexFromGbk(std::string_view gbk) {
    Ucs2Hex out;
    out.hex.reserve(gbk.size() * 4);
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 0x80) {
            appendHexUnit(out, byte);
        } else if (byte == 0x80) {
            appendHexUnit(out, kEuro);
        } else if (byte <= 0xFE && i + 1 < gbk.size() &&
                   isGbkTrail(static_cast<unsigned char>(gbk[i + 1]))) {
            uint16_t code = uint16_t(byte << 8 | static_cast<unsigned char>(gbk[i + 1]));
            uint16_t unit = CUcs2::Gb2Unicode(code);
            appendHexUnit(out, unit == 0xFFFF ? uint16_t(kUnknown) : unit);
            ++i;
        } else {
            appendHexUnit(out, uint16_t(kUnknown));
        }
    }
    return out;
}

}  // namespace ravhelm::simcard
