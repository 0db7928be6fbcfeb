// ConvertedCopy.cpp - VBUtf8ToAscFile and VBAscToUtf8File.
#include "ConvertedCopy.h"

#include <chrono>
#include <thread>

#include "CommandText.h"
#include "HandOffFile.h"
#include "TextConversion.h"
#include "ravhelm.h"

namespace ravhelm {
namespace {

// An empty folder gets no slash: the name then stays relative instead of landing in the root.
std::string joinFolder(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

}  // namespace

bool writeConvertedCopy(const std::string& folder, const std::string& name,
                        CopyDirection direction, int waitMs) {
    if (!isOnePathComponent(name)) return false;
    const std::string source = joinFolder(folder, name);
    // A steady clock keeps the wait at its length when the system time is changed. The first read
    // comes before the loop, so a file already there costs no delay, and a waitMs of 0 still gets
    // one try.
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::string> content = readWholeFile(source);
    while (!content) {
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(waitMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        content = readWholeFile(source);
    }
    // Without a 0 byte find gives npos and substr keeps the whole text; "ab", 0, "cd" is cut to
    // "ab".
    std::string text = content->substr(0, content->find('\0'));
    std::string converted = direction == CopyDirection::Utf8ToGbk ? utf8ToGbk(text)
                                                                  : gbkToUtf8(text);
    // The prefix goes on the name, not the path: "a.txt" yields "0a.txt" beside it and the source
    // stays unchanged.
    return writeWholeFile(joinFolder(folder, "0" + name), converted);
}

}  // namespace ravhelm

using namespace ravhelm;

extern "C" {

// Blocks the calling thread for up to about 3 seconds while the source is missing. The first
// argument is ignored.
RAVHELM_API uint8_t VBUtf8ToAscFile(const char*, const char* name, const char* folder) {
    try {
        if (name == nullptr || folder == nullptr) return 0;
        return writeConvertedCopy(folder, name, CopyDirection::Utf8ToGbk) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

RAVHELM_API uint8_t VBAscToUtf8File(const char*, const char* name, const char* folder) {
    try {
        if (name == nullptr || folder == nullptr) return 0;
        return writeConvertedCopy(folder, name, CopyDirection::GbkToUtf8) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
