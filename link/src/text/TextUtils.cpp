// TextUtils.cpp - byte-order reversal, byte-to-unit widening and the library's own folder.
#include "ravhelm.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

extern "C" RAVHELM_API uint16_t ReverseShort(uint16_t value) {
    return static_cast<uint16_t>(value << 8 | value >> 8);
}

extern "C" RAVHELM_API uint32_t ReverseLong(uint32_t value) {
    return value << 24 | (value & 0xFF00) << 8 | (value >> 8 & 0xFF00) | value >> 24;
}

extern "C" RAVHELM_API void FormUnicodeString(const char *text, uint16_t *out) {
    for (const char *c = text; c && *c; ++c)
        *out++ = static_cast<uint8_t>(*c);
    *out = 0;
}

// The file name of the module holding this function (libRavhelm.so, or the program it is linked
// into), cut after its last "/".
RAVHELM_API void GetModulePath(std::string &path) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&ReverseShort), &info) == 0 || !info.dli_fname ||
        !*info.dli_fname)
        return;
    // The loader may hold a relative name (a program started by a relative path).
    char resolved[PATH_MAX];
    std::string name = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.resize(slash + 1);
    path = name;
}
