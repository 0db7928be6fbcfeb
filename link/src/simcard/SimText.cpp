// SimText.cpp - UCS-2 hex <-> GBK for the SIM and SMS commands, through the library's codec.
#include "simcard/SimText.h"

#include "charset/TextCodec.h"

namespace ravhelm::simcard {

std::string gbkFromUcs2Hex(std::string_view hex, std::size_t maxUnits) {
    if (hex.size() / 4 > maxUnits) hex = hex.substr(0, maxUnits * 4);
    return charset::ucs2HexToGbk(hex);
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The octet at hex position 2*i, or -1.
int octetAt(std::string_view hex, std::size_t i) {
    if (2 * i + 1 >= hex.size()) return -1;
    int high = hexValue(hex[2 * i]), low = hexValue(hex[2 * i + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool isDialCharacter(int unit) {
    return (unit >= '0' && unit <= '9') || unit == '+' || unit == '*' || unit == '#' ||
           unit == 'p' || unit == 'P' || unit == 'w' || unit == 'W' || unit == ',';
}

// True when hex is UCS-2 hex of a dial string.
bool isUcs2DialString(std::string_view hex) {
    if (hex.empty() || hex.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        int high = octetAt(hex, i / 2), low = octetAt(hex, i / 2 + 1);
        if (high != 0 || low < 0 || !isDialCharacter(low)) return false;
    }
    return true;
}

bool isConcatenationHeader(std::string_view hex, int headerLength) {
    int element = octetAt(hex, 1), elementLength = octetAt(hex, 2);
    if (element == 0x00) return headerLength == 5 && elementLength == 3;
    if (element == 0x08) return headerLength == 6 && elementLength == 4;
    return false;
}

}  // namespace

std::string numberText(std::string_view field) {
    if (isUcs2DialString(field)) return charset::ucs2HexToGbk(field);
    // An alphanumeric sender ("China Mobile") comes as UCS-2 hex that is no dial string: it
    // holds hex letters, or every group is a "00xx" printable character (which no plain
    // number of that length is).
    bool ucs2Hex = !field.empty() && field.size() % 4 == 0, hexLetter = false, asciiGroups = ucs2Hex;
    for (char c : field) {
        ucs2Hex = ucs2Hex && hexValue(c) >= 0;
        hexLetter = hexLetter || (hexValue(c) >= 10);
    }
    for (std::size_t i = 0; ucs2Hex && i + 3 < field.size(); i += 4) {
        int high = octetAt(field, i / 2), low = octetAt(field, i / 2 + 1);
        asciiGroups = asciiGroups && high == 0 && low >= 0x20 && low < 0x7F;
    }
    if (ucs2Hex && (hexLetter || asciiGroups)) return charset::ucs2HexToGbk(field);
    return std::string(field);
}

std::string_view withoutUserDataHeader(std::string_view hex, bool flagged) {
    int headerLength = octetAt(hex, 0);
    if (headerLength <= 0) return hex;
    std::size_t skip = 2 * (static_cast<std::size_t>(headerLength) + 1);
    if (skip > hex.size()) return hex;
    if (!flagged && !isConcatenationHeader(hex, headerLength)) return hex;
    for (std::size_t i = 0; i < skip / 2; ++i)
        if (octetAt(hex, i) < 0) return hex;
    return hex.substr(skip);
}

Ucs2Hex ucs2HexFromGbk(std::string_view gbk) {
    Ucs2Hex out;
    out.hex = charset::gbkToUcs2Hex(gbk);
    out.units = out.hex.size() / 4;
    return out;
}

}  // namespace ravhelm::simcard
