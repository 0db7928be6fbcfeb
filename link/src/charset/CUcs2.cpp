// CUcs2.cpp - the exported conversions between GsmGbkText, UCS-2 (units and hex) and UTF-8.
//
// GsmGbkText is the handset's byte form of SMS and SIM texts: a byte 0x01..0x80 is a GSM 03.38
// character (0x80 standing for "@"), a byte 0x81..0xFE starts a GBK double-byte character or
// GB18030's four-byte form of a character GBK lacks, which the readers here take. The writers
// keep 0xFF 0xFF for such a unit: their callers size the output at two bytes a unit.
// Every member is static and touches only constant tables, so both the communication thread and
// the caller's thread may use them at once.
#include "ravhelm.h"

#include "charset/GbkCodec.h"
#include "charset/Gsm0338.h"
#include "charset/TextCodec.h"
#include "charset/WideText.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>

using namespace ravhelm::charset;

namespace {

constexpr uint8_t kGsmAtByte = 0x80;
constexpr uint8_t kGsmDollarByte = 0x02;
constexpr uint8_t kGsmUnderscoreByte = 0x11;

// A unit is written as a GSM byte when it is ASCII or a GSM character; ASCII without a GSM
// byte gives "?".
bool takesOneByte(uint16_t unit) { return unit < 0x80 || gsmByteOfUnit(unit) >= 0; }

// The digit value of an upper-cased hex character, as the handset's text is read: letters A..F
// are 10..15, anything else is its distance from "0" as an 8-bit value.
uint8_t hexDigitOf(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return static_cast<uint8_t>(byte >= 'A' && byte <= 'F' ? byte - 55 : byte - 48);
}

}  // namespace

CUcs2::~CUcs2() = default;

uint16_t CUcs2::Gb2Unicode(uint16_t gbk_code) {
    const auto lead = static_cast<uint8_t>(gbk_code >> 8), trail = static_cast<uint8_t>(gbk_code);
    if (!isGbkLead(lead) || !isGbkTrail(trail))
        return kNoMapping;
    return gbkPairToUnicode(lead, trail);
}

uint16_t CUcs2::Unicode2GB(uint16_t unit) { return searchUnicodeToGbk(unit); }

void CUcs2::GB2UcsString(const char *gsm_gbk, uint16_t *out) {
    const auto *in = reinterpret_cast<const uint8_t *>(gsm_gbk ? gsm_gbk : "");
    while (*in) {
        const uint8_t byte = *in;
        if (byte <= 0x80) {
            *out++ = Gsm0338Table[byte];
            ++in;
        } else if (isGbkLead(byte) && isGbkTrail(in[1])) {  // in[1] is at worst the 0 byte
            *out++ = gbkPairToUnicode(byte, in[1]);
            in += 2;
        } else if (isFourByteFormAt(in)) {  // stops at the 0 byte
            const char32_t cp = fourByteToCodePoint(in);
            if (cp >= 0x10000 && cp != kNoCodePoint) {
                *out++ = static_cast<uint16_t>(0xD800 + ((cp - 0x10000) >> 10));
                *out++ = static_cast<uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else if (cp != kNoCodePoint) {
                *out++ = static_cast<uint16_t>(cp);
            }
            in += 4;  // a form that names nothing gives nothing
        } else {
            ++in;  // 0xFF, or a lead byte without its trail byte: nothing
        }
    }
    *out = 0;
}

void CUcs2::Ucs2GBString(const uint16_t *units, char *out) {
    auto *o = reinterpret_cast<uint8_t *>(out);
    for (; units && *units; ++units) {
        const uint16_t unit = *units;
        if (unit == 0x0080) {
            *o++ = kGsmAtByte;
        } else if (takesOneByte(unit)) {
            *o++ = Ucs2ToGsm0338(unit);
        } else {
            const uint16_t code = unicodeToGbk(unit);  // same answer as Unicode2GB, one load
            *o++ = static_cast<uint8_t>(code >> 8);
            *o++ = static_cast<uint8_t>(code);
        }
    }
    *o = 0;
}

uint16_t CUcs2::Gsm0338ToUcs2(uint8_t byte) { return byte < kGsmTableSize ? Gsm0338Table[byte] : kNoMapping; }

uint8_t CUcs2::Ucs2ToGsm0338(uint16_t unit) {
    const int byte = gsmByteOfUnit(unit);
    return byte < 0 ? '?' : static_cast<uint8_t>(byte);
}

int CUcs2::IsGsm0338(uint16_t unit) { return gsmByteOfUnit(unit) >= 0 ? 1 : 0; }

void CUcs2::AscGB2UcsString(const char *gsm_gbk, char *out, int max_hex) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out[0] = 0;
    const std::size_t length = gsm_gbk ? std::strlen(gsm_gbk) : 0;
    std::unique_ptr<uint16_t[]> units(new (std::nothrow) uint16_t[length + 1]);
    if (!units)
        return;
    GB2UcsString(gsm_gbk, units.get());
    std::size_t written = 0;
    for (std::size_t i = 0; units[i] != 0; ++i) {
        if (max_hex < 0 || 4 * (i + 1) > static_cast<std::size_t>(max_hex))
            break;
        const uint16_t u = units[i];
        out[4 * i] = kDigits[u >> 12];
        out[4 * i + 1] = kDigits[u >> 8 & 0xF];
        out[4 * i + 2] = kDigits[u >> 4 & 0xF];
        out[4 * i + 3] = kDigits[u & 0xF];
        written = 4 * (i + 1);
    }
    out[written] = 0;
}

void CUcs2::AscUcs2GBString(char *hex, char *out, int max_units) {
    out[0] = 0;
    if (!hex)
        return;
    for (char *c = hex; *c; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    }
    std::size_t count = std::strlen(hex) / 4;
    if (max_units < 0)
        count = 0;
    else if (count > static_cast<std::size_t>(max_units))
        count = static_cast<std::size_t>(max_units);
    std::unique_ptr<uint16_t[]> units(new (std::nothrow) uint16_t[count + 1]);
    if (!units)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const char *group = hex + 4 * i;
        const unsigned value = hexDigitOf(group[0]) * 4096u | hexDigitOf(group[1]) * 256u |
                               hexDigitOf(group[2]) * 16u | hexDigitOf(group[3]);
        units[i] = static_cast<uint16_t>(value);
    }
    units[count] = 0;  // a unit that came out 0 ends the text there, as a 0 unit does
    Ucs2GBString(units.get(), out);
}

void CUcs2::Gsm0338ToAsc(char *text) {
    for (; text && *text; ++text) {
        switch (static_cast<uint8_t>(*text)) {
        case kGsmAtByte: *text = '@'; break;
        case kGsmUnderscoreByte: *text = '_'; break;
        case kGsmDollarByte: *text = '$'; break;
        default: break;
        }
    }
}

void CUcs2::AscToGsm0338(char *text) {
    for (; text && *text; ++text) {
        switch (*text) {
        case '@': *text = static_cast<char>(kGsmAtByte); break;
        case '_': *text = static_cast<char>(kGsmUnderscoreByte); break;
        case '$': *text = static_cast<char>(kGsmDollarByte); break;
        default: break;
        }
    }
}

// Both go through a unit text, as every conversion between two code pages does.
char *CUcs2::Utf8ToAsc(const char *utf8) {
    return FromWideText(ToWideText(utf8, CodePage::Utf8).get(), CodePage::Ansi).release();
}

char *CUcs2::AscToUtf8(const char *gbk) {
    return FromWideText(ToWideText(gbk, CodePage::Ansi).get(), CodePage::Utf8).release();
}
