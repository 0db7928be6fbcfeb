// TextBridge.h - the one place where the store code reaches the library's charset layer.
#pragma once

#include <string>
#include <string_view>

namespace ravhelm::stores {

std::string bridgeUtf8ToGbk(std::string_view utf8);
std::string bridgeGbkToUtf8(std::string_view gbk);

}  // namespace ravhelm::stores
