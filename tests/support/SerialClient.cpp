/*
 * Talks to a serial device through one file descriptor, held from construction to destruction.
 * Bytes go out in full, then the answer is gathered piece by piece until a final line, a given
 * text or a deadline ends the collecting. Running out of time is no error: the caller gets what
 * had come and has to check it, whereas a failed open or write throws.
 */
#include "SerialClient.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

namespace {
using Clock = std::chrono::steady_clock;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

SerialClient::SerialClient(const std::string& devicePath) {
    m_fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) throw std::runtime_error("cannot open " + devicePath);
    // Raw mode turns off echo, line buffering and the translation of line ends, so the \r\n that
    // endsWithFinalAnswer looks for arrives unchanged.
    termios tio{};
    ::tcgetattr(m_fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_fd, TCSANOW, &tio);
}

SerialClient::~SerialClient() {
    if (m_fd >= 0) ::close(m_fd);
}

void SerialClient::write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the bytes; the loop sends the rest.
        ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("write to the handset failed");
        done += std::size_t(n);
    }
}

bool SerialClient::endsWithFinalAnswer(const std::string& received) {
    // The prompt has no line end, so it is tested before the \r\n check, which would reject it.
    if (received.size() >= 2 && received.compare(received.size() - 2, 2, "> ") == 0) return true;
    if (received.size() < 2 || received.compare(received.size() - 2, 2, "\r\n") != 0) return false;
    std::size_t end = received.size() - 2;
    // For "\r\nOK\r\n" end is 4, the \n at 1 is found, start becomes 2 and last is "OK".
    std::size_t start = received.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::string last = received.substr(start, end - start);
    return last == "OK" || last == "ERROR" || startsWith(last, "+CME ERROR:") || startsWith(last, "+CMS ERROR:");
}

std::string SerialClient::exchange(const std::string& bytes, int timeoutMs) {
    write(bytes);
    std::string received;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!endsWithFinalAnswer(received) && Clock::now() < deadline) {
        received += readSome(20);
    }
    return received;
}

std::string SerialClient::readSome(int milliseconds) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, milliseconds) <= 0) return {};
    char buffer[4096];
    ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

std::string SerialClient::readFor(int milliseconds) {
    std::string received;
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return received;
        pollfd p{m_fd, POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline check above.
        if (::poll(&p, 1, int(left)) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, std::size_t(n));
    }
}

std::string SerialClient::readUntil(const std::string& text, int timeoutMs) {
    std::string received;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (received.find(text) == std::string::npos && Clock::now() < deadline) received += readSome(20);
    return received;
}

}  // namespace testsupport
