// CommandText.cpp - checks on command fields and file names.
#include "CommandText.h"

#include <string>

#include "TextConversion.h"

namespace ravhelm {
namespace {

// The cast matters where char is signed: a byte such as 0xC3 would compare as negative, fall below
// 0x20 and make every non-ASCII name a control character.
bool isControl(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// The length of the UTF-8 sequence that starts text, 0 when it is none (a stray continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF, or a cut sequence).
size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned long value = 0;
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 are left out because they could only spell values below 0x80. C2 A9
    // keeps 0x02 from its lead, then gives 0x02 << 6 | 0x29 = 0xA9.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07;
    else return 0;
    // Must come before the loop, which reads up to length - 1 without a bounds check of its own.
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(i) & 0x3F);
    }
    // Indexed by sequence length: the smallest value that needs that many bytes. E0 80 AF adds up
    // to 0x2F, below 0x800, so a "/" spelled in three bytes is refused.
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

constexpr std::string_view kRefusedInNames = "/\\;\"?*";

// Expects a sequence utf8SequenceLength has accepted: its second byte is then at least 0x80, so
// testing the upper bound alone covers U+0080 to U+009F.
bool isC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

bool isSendableName(std::string_view utf8) {
    if (utf8.empty() || utf8 == "." || utf8 == "..") return false;
    for (size_t at = 0; at < utf8.size();) {
        const size_t length = utf8SequenceLength(utf8.substr(at));
        if (length == 0) return false;
        const std::string_view sequence = utf8.substr(at, length);
        if (isC1Control(sequence)) return false;
        // Only one-byte sequences are looked up, as every byte of a longer one is 0x80 or above
        // and cannot equal a refused ASCII character.
        if (length == 1 && (isControl(sequence[0]) || kRefusedInNames.find(sequence[0]) != std::string_view::npos))
            return false;
        at += length;
    }
    return true;
}

bool isSafeCommandArgument(std::string_view text) {
    return isSafeCommandField(text) && text.find_first_of(";\"") == std::string_view::npos;
}

bool isSendablePath(std::string_view utf8) {
    if (utf8.empty() || utf8[0] != '/') return false;
    if (utf8 == "/") return true;
    // The bound is <= so that a trailing slash is caught: "/a/" reaches start 3, equal to its
    // size, and the empty name there is refused. "/a" ends with start 3 past size 2.
    for (size_t start = 1; start <= utf8.size();) {
        size_t slash = utf8.find('/', start);
        if (slash == std::string_view::npos) slash = utf8.size();
        if (!isSendableName(utf8.substr(start, slash - start))) return false;
        start = slash + 1;
    }
    return true;
}

// Comparing the round trip catches a conversion that changed or dropped bytes, where the checked
// text would no longer be the path handed over.
bool isSendableAnsiPath(std::string_view gbk) {
    const std::string ansi(gbk);
    const std::string utf8 = gbkToUtf8(ansi);
    return utf8ToGbk(utf8) == ansi && isSendablePath(utf8);
}

bool isSafeCommandField(std::string_view field) {
    for (char c : field)
        if (isControl(c)) return false;
    return true;
}

bool isSafeCommandLine(std::string_view line) {
    // A lone CR has size 1 and is refused; an earlier CR is caught by the field check, which sees
    // all but the last byte.
    if (line.size() < 2 || line.back() != '\r') return false;
    return isSafeCommandField(line.substr(0, line.size() - 1));
}

bool isOnePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // A 0 byte is refused because the name would end there once passed as a C string to open.
    return name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace ravhelm
