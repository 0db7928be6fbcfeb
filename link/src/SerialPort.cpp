// SerialPort.cpp - termios implementation of CSerialPort.
#include "SerialPort.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ravhelm {
namespace {

// Drives one terminal device through a non-blocking descriptor, leaving any waiting to the caller.
// Open() checks, claims and configures the device on a local descriptor and stores it in m_fd only
// when all of that held, so a failed Open leaves the port closed. The other methods test m_fd
// first, which makes them harmless on a closed or moved-from port.
bool configureRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    // cfmakeraw() does not touch CSTOPB or CRTSCTS, so values left by an earlier user of the
    // device would otherwise survive.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // Up to here only the local copy changes; a failure leaves the device's settings as they were.
    if (cfsetispeed(&tio, B115200) != 0 || cfsetospeed(&tio, B115200) != 0) return false;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// DTR and RTS; a pseudo-terminal has neither, so the answer is not looked at.
void setModemLines(int fd, bool raise) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &lines);
}

}  // namespace

CSerialPort::CSerialPort(CSerialPort&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

CSerialPort& CSerialPort::operator=(CSerialPort&& other) noexcept {
    // Without this test a self-move would close the port and lose it.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool CSerialPort::Open(const std::string& path) {
    // The old port goes first, even if the new path then fails to open.
    Close();
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || !configureRaw(fd)) {
        ::close(fd);
        return false;
    }
    setModemLines(fd, true);
    m_fd = fd;
    return true;
}

void CSerialPort::Close() {
    if (m_fd < 0) return;
    // Must come before the close, as the ioctl needs the open descriptor.
    setModemLines(m_fd, false);
    (void)ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

long CSerialPort::Read(char* buffer, size_t count) {
    if (m_fd < 0) return -1;
    for (;;) {
        ssize_t got = ::read(m_fd, buffer, count);
        if (got > 0) return static_cast<long>(got);
        if (got == 0) return -1;  // hang-up
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

long CSerialPort::Write(const char* bytes, size_t count) {
    if (m_fd < 0) return -1;
    for (;;) {
        ssize_t put = ::write(m_fd, bytes, count);
        // May be less than count: if 600 of 1000 bytes are taken, the caller has to send the last
        // 400 itself.
        if (put >= 0) return static_cast<long>(put);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

void CSerialPort::Purge() {
    // Empties the driver's queues only; bytes already read into a ReceiveBuffer stay there.
    if (m_fd >= 0) (void)tcflush(m_fd, TCIOFLUSH);
}

}  // namespace ravhelm
