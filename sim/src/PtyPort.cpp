/*
 * Creates a pseudo-terminal pair, publishes the slave under a link and watches it for closes.
 * open() makes the slave raw before the link appears, so a program that follows the link finds it
 * configured. The owner polls the watch descriptor and calls onWatchEvent() when it is readable.
 */
#include "PtyPort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace handset {

PtyPort::~PtyPort() {
    if (!m_link.empty()) ::unlink(m_link.c_str());
    for (int fd : {m_watch, m_slave, m_master}) {
        if (fd >= 0) ::close(fd);
    }
}

std::string PtyPort::open(const std::string& linkPath) {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        return std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    }
    const char* slaveName = ::ptsname(m_master);
    if (!slaveName) return "no slave device";
    std::string slave = slaveName;
    m_slave = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) return "cannot open " + slave + ": " + std::strerror(errno);
    termios tio{};
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B115200);
        ::cfsetospeed(&tio, B115200);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    ::unlink(linkPath.c_str());
    if (::symlink(slave.c_str(), linkPath.c_str()) != 0) {
        return "cannot create link " + linkPath + ": " + std::strerror(errno);
    }
    // Set once the link exists, so the destructor does not unlink a path this object failed to
    // create.
    m_link = linkPath;
    m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watch >= 0 && ::inotify_add_watch(m_watch, slave.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        ::close(m_watch);
        // Without a watch the port still works; watchFd() then reports -1.
        m_watch = -1;
    }
    return {};
}

void PtyPort::onWatchEvent() {
    char events[4096];
    // The descriptor is non-blocking, so the loop ends when the queue is empty.
    while (::read(m_watch, events, sizeof events) > 0) {
    }
    ::ioctl(m_slave, TIOCNXCL);
}

}  // namespace handset
