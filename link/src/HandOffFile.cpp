// HandOffFile.cpp - small POSIX file helpers.
#include "HandOffFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace ravhelm {

// O_NOFOLLOW makes the open fail when the last path component is a symbolic link. mode applies
// only to a newly created file. The caller must close the descriptor.
int createOrTruncate(const std::string& path, int mode) {
    if (path.empty()) return -1;
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
}

bool writeAll(int fd, const char* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        // write may take fewer bytes than asked: if 4 of 10 go out, the next round sends 6 from
        // offset 4.
        ssize_t put = ::write(fd, bytes + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    int fd = createOrTruncate(path, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    // close stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    return ok;
}

// An empty file gives an empty string, not nullopt, so it ends the wait in writeConvertedCopy.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return all.str();
}

}  // namespace ravhelm
