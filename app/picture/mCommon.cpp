// mCommon.cpp - FileExists, KillFile, FileExtension.
#include "picture/mCommon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
    // A link whose target is missing still occupies the name.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool KillFile(const std::string& path, std::string* error) {
    if (!FileExists(path)) return true;
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = std::strerror(errno);
    return false;
}

std::string FileExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart || dot + 1 == path.size()) return {};
    // A leading dot names a hidden file, not an extension.
    if (dot == nameStart) return {};
    return path.substr(dot + 1);
}

std::string LowerAscii(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}
