/*
 * Serves line commands over a Unix stream socket, driven by an outside poll loop. The owner calls
 * listen() once, polls the descriptors from fds() and passes each readable one to onReadable(),
 * which either accepts a client or reads its bytes. Bytes gather per client until a newline
 * completes a command, whose answer is written before the next command is handled.
 */
#include "ControlServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace handset {

namespace {
// Answers are short; a client that does not read them within a second is dropped.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL turns a vanished reader into an error return instead of a SIGPIPE that
        // would end the process.
        ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket buffer is waited on for up to a second per attempt; a timeout falls
        // through to failure, and the caller drops the client.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) > 0) continue;
        }
        return false;
    }
    return true;
}
}  // namespace

ControlServer::~ControlServer() {
    for (const auto& client : m_clients) ::close(client.fd);
    if (m_listen >= 0) {
        ::close(m_listen);
        ::unlink(m_path.c_str());
    }
}

std::string ControlServer::listen(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero, hence >= and the size() + 1 copied below.
    if (socketPath.size() >= sizeof address.sun_path) return "control socket path too long";
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0) return std::string("socket: ") + std::strerror(errno);
    ::unlink(socketPath.c_str());
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 8) != 0) {
        return "cannot listen on " + socketPath + ": " + std::strerror(errno);
    }
    m_path = socketPath;
    return {};
}

std::vector<int> ControlServer::fds() const {
    // Before listen() the first entry is -1, which poll skips.
    std::vector<int> result{m_listen};
    for (const auto& client : m_clients) result.push_back(client.fd);
    return result;
}

void ControlServer::accept() {
    int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) m_clients.push_back({fd, {}});
}

void ControlServer::drop(int fd) {
    ::close(fd);
    m_clients.erase(std::remove_if(m_clients.begin(), m_clients.end(), [fd](const Client& c) { return c.fd == fd; }),
                    m_clients.end());
}

void ControlServer::onReadable(int fd, const std::function<std::string(const std::string&)>& handle) {
    if (fd == m_listen) {
        accept();
        return;
    }
    auto it = std::find_if(m_clients.begin(), m_clients.end(), [fd](const Client& c) { return c.fd == fd; });
    if (it == m_clients.end()) return;
    char buffer[4096];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        // Zero bytes means the client closed its end; EAGAIN and EINTR only mean trying again at
        // the next poll.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) drop(fd);
        return;
    }
    it->pending.append(buffer, std::size_t(n));
    std::size_t newline;
    // One read may bring several commands or part of one: "a\nb" answers "a" and keeps "b" for the
    // next read.
    while ((newline = it->pending.find('\n')) != std::string::npos) {
        std::string line = it->pending.substr(0, newline);
        it->pending.erase(0, newline + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!writeAll(fd, handle(line) + "\n")) {
            drop(fd);
            // drop() erases the client and so invalidates `it`; the function must return here.
            return;
        }
    }
    // Only an unfinished line is left here, so this caps a line without a newline at 1 MiB.
    if (it->pending.size() > 1 << 20) drop(fd);
}

}  // namespace handset
