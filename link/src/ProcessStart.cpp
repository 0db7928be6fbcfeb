// ProcessStart.cpp - posix_spawn with argument vectors; the PPP link check.
#include "ProcessStart.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <fstream>
#include <thread>

// Helper programs are started as children that inherit this process's environment, and pid files
// are read to tell whether a named link is up. The link check filters file names first, then
// compares the entry, and only then asks the kernel about the process.
extern char** environ;

namespace ravhelm {
namespace {

bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 0x7F can be.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only ASCII letters fold; bytes of multi-byte characters compare as they are.
        if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
    }
    return true;
}

bool processAlive(const std::string& pidFile) {
    std::ifstream in(pidFile);
    long pid = 0;
    // Zero and negative pids would make kill address process groups, and the upper bound keeps the
    // cast from changing the number.
    if (!(in >> pid) || pid <= 0 || pid > INT_MAX) return false;
    // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   bool searchPath) {
    std::vector<std::string> owned;
    owned.reserve(arguments.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // Pointers are taken only once owned is complete, since a later reallocation would move the
    // strings and leave argv dangling.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int rc = searchPath ? ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(),
                                         environ)
                        : ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(),
                                        environ);
    if (rc != 0) return false;
    // Without a wait the ended child would stay a zombie. The pid is captured by value because
    // this function returns long before the child may end.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::vector<std::string> splitAtBlanks(const std::string& commandLine) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : commandLine) {
        if (c == ' ' || c == '\t') {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is cleared before reuse.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

std::string programFolder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    // readlink writes no terminator, so the length comes from its result.
    std::string exe(path, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

bool pppLinkActiveIn(const std::string& runDir, const std::string& entryUtf8) {
    if (entryUtf8.empty() || entryUtf8.find('/') != std::string::npos) return false;
    DIR* dir = ::opendir(runDir.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        const std::string head = "ppp-", tail = ".pid";
        // The name must be longer than both marks together, so "ppp-.pid" is skipped.
        if (name.size() <= head.size() + tail.size() || name.compare(0, 4, head) != 0 ||
            name.compare(name.size() - 4, 4, tail) != 0)
            continue;
        // "ppp-Home.pid" has 12 characters, so 4 are taken from position 4: "Home".
        std::string link = name.substr(4, name.size() - 8);
        // A stale pid file does not end the search, as another name differing only in case may
        // still match.
        if (equalNoCase(link, entryUtf8) && processAlive(runDir + "/" + name)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace ravhelm
