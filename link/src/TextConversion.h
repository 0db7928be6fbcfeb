// TextConversion.h - GBK <-> UTF-8 for whole texts, through CUcs2.
#pragma once

#include <string>

namespace ravhelm {

std::string utf8ToGbk(const std::string& utf8);
std::string gbkToUtf8(const std::string& gbk);

}  // namespace ravhelm
