// PortRecord.cpp - the port record file.
#include "PortRecord.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace ravhelm {
namespace {

// One decimal number is kept in a file under the user's configuration folder, and each call works
// out the path and goes to the disk anew, with nothing cached. Before a write, each parent folder
// is made from the top down; an mkdir error is ignored because the folder usually exists, and a
// real failure shows when the temporary file cannot be opened.
void makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        (void)::mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

}  // namespace

std::string portRecordPath() {
    std::string base;
    // A relative value is passed over in favour of HOME, since it would depend on the working
    // directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/R7310K/Kelmorbay/port";
}

void writePortRecord(int number) {
    std::string path = portRecordPath();
    if (path.empty()) return;
    makeFolders(path);
    // Written beside and renamed, so a reader never sees half a number.
    std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename; an early return leaves the old
        // record in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out << number << '\n';
        if (!out) return;
    }
    (void)std::rename(temp.c_str(), path.c_str());
}

void ensurePortRecord() {
    // A file that does not start with a number counts as missing and is replaced.
    if (readPortRecord()) return;
    writePortRecord(1);
}

std::optional<int> readPortRecord() {
    std::string path = portRecordPath();
    if (path.empty()) return std::nullopt;
    std::ifstream in(path);
    int number = 0;
    if (!(in >> number)) return std::nullopt;
    return number;
}

}  // namespace ravhelm
