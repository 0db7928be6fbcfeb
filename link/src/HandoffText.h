// HandoffText.h - fields of the hand-off files' lines (pb.sim, sms.sim, FPB.txt, sms.temp).
//
// The program reads those files a line at a time and splits a line at its commas: a name
// is whatever lies between the first and the last fields, so it may keep its commas, but a
// number must hold none, and no field may hold a line end. Both helpers work on GBK text and
// look at ASCII bytes only, so a GBK trail byte (0x40 and up) is never touched.
#pragma once

#include <string>
#include <string_view>

namespace ravhelm {

// Text with CR, LF and form feed turned into blanks.
inline std::string oneLineText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\f') c = ' ';
    return out;
}

// A number without commas, line ends and other control bytes (a comma, the dialling pause,
// has no place in a stored number the program shows).
inline std::string oneLineNumber(std::string_view number) {
    std::string out;
    out.reserve(number.size());
    for (char c : number)
        if (c != ',' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

}  // namespace ravhelm
