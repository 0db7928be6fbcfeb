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

// A number without commas, line ends and other control bytes. pauseAs: what a comma becomes;
// 0 drops it (a sender's number or a name-like field), 'p' keeps a dialling pause of a number
// that is dialled (the handset writes the pause as ",", the program and the handset's own
// phonebook as "p").
inline std::string oneLineNumber(std::string_view number, char pauseAs = 0) {
    std::string out;
    out.reserve(number.size());
    for (char c : number) {
        if (c == ',') {
            if (pauseAs) out += pauseAs;
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        }
    }
    return out;
}

}  // namespace ravhelm
