// CommandText.cpp - checks on command fields and file names.
#include "CommandText.h"

namespace ravhelm {
namespace {

bool isControl(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

}  // namespace

bool isSafeCommandField(std::string_view field) {
    for (char c : field)
        if (isControl(c)) return false;
    return true;
}

bool isSafeCommandLine(std::string_view line) {
    if (line.size() < 2 || line.back() != '\r') return false;
    return isSafeCommandField(line.substr(0, line.size() - 1));
}

bool isOnePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace ravhelm
