// ServiceExports.cpp - services on the caller's thread: the folder window, the dial-up link
// check and the dialer start.
#include "ProcessStart.h"
#include "TextConversion.h"
#include "ravhelm.h"

using namespace ravhelm;

extern "C" {

RAVHELM_API uint8_t VBWInExec(const char* folder) {
    try {
        if (folder == nullptr || *folder == '\0') return 1;
        std::string path = folder;
        // xdg-open would read a leading "-" as an option.
        if (path[0] == '-') path = "./" + path;
        spawnDetached("xdg-open", {path}, true);
    } catch (...) {
    }
    return 1;
}

RAVHELM_API int VBIsModemLinkOn(const char* entry_name) {
    try {
        if (entry_name == nullptr) return 0;
        std::string entry = gbkToUtf8(entry_name);
        return pppLinkActiveIn("/run", entry) || pppLinkActiveIn("/var/run", entry) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

RAVHELM_API int VBStartDialerProcess(const char* command_line) {
    try {
        std::string folder = programFolder();
        if (folder.empty()) return 1;
        std::string arguments = command_line ? gbkToUtf8(command_line) : std::string();
        spawnDetached(folder + "Dialer", splitAtBlanks(arguments), false);
    } catch (...) {
    }
    return 1;
}

}  // extern "C"
