// Answers.h - how the handset frames its answers (verbose result codes, echo off or on).
#pragma once

#include <string>
#include <string_view>

namespace handset::answer {

// Answer framing: verbose result codes come as CR LF <text> CR LF (TS 27.007 with V1); some
// handsets send <text> CR LF only ("single framing"). One setting for the whole handset.
inline bool& singleFraming() {
    static bool single = false;
    return single;
}

inline std::string line(std::string_view text) {
    return (singleFraming() ? "" : "\r\n") + std::string(text) + "\r\n";
}
inline std::string ok() { return line("OK"); }
inline std::string error() { return line("ERROR"); }
inline std::string cme(int code) { return line("+CME ERROR: " + std::to_string(code)); }
inline std::string cms(int code) { return line("+CMS ERROR: " + std::to_string(code)); }
// An information line followed by the final "OK".
inline std::string info(std::string_view text) { return line(text) + ok(); }

}  // namespace handset::answer
