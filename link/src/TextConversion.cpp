// TextConversion.cpp - owns the new[] texts that CUcs2 hands out.
#include "TextConversion.h"

#include <memory>

#include "ravhelm.h"

namespace ravhelm {
namespace {

std::string adopt(char* text) {
    std::unique_ptr<char[]> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

// ASCII reads the same in GBK and UTF-8: no table needed.
bool isAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string utf8ToGbk(const std::string& utf8) {
    if (isAscii(utf8)) return utf8;
    return adopt(CUcs2::Utf8ToAsc(utf8.c_str()));
}

std::string gbkToUtf8(const std::string& gbk) {
    if (isAscii(gbk)) return gbk;
    return adopt(CUcs2::AscToUtf8(gbk.c_str()));
}

}  // namespace ravhelm
