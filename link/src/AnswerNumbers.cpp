// AnswerNumbers.cpp - numbers read out of handset answer lines.
#include "AnswerNumbers.h"

#include <cctype>
#include <climits>

namespace ravhelm {
namespace {

// Text up to the end of the line (NUL, CR or LF).
std::string_view lineBody(std::string_view text) {
    size_t end = text.find_first_of(std::string_view("\0\r\n", 3));
    return end == std::string_view::npos ? text : text.substr(0, end);
}

bool holdsDigit(std::string_view text) {
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) return true;
    return false;
}

// Leading blanks, an optional sign, then digits up to the first other character (like atoi),
// clamped so that an absurd number cannot overflow.
long long leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value < LLONG_MAX / 100) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int AnswerNumber(std::string_view line) {
    line = lineBody(line);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return -1;
    std::string_view rest = line.substr(colon + 1);
    if (!holdsDigit(rest)) return -1;
    return clampToInt(leadingNumber(rest));
}

int AnswerNumberAfterComma(std::string_view line) {
    line = lineBody(line);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return -1;
    size_t comma = line.find(',', colon + 1);
    if (comma == std::string_view::npos) return -1;
    std::string_view rest = line.substr(comma + 1);
    if (!holdsDigit(rest)) return -1;
    return clampToInt(leadingNumber(rest));
}

long long SizeAfterColon(std::string_view line) {
    line = lineBody(line);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return 0;
    std::string_view rest = line.substr(colon + 1);
    if (!holdsDigit(rest)) return 0;
    return leadingNumber(rest);
}

}  // namespace ravhelm
