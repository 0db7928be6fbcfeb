// ControlServer.h - the control channel: a Unix stream socket taking one command a line,
// each answered with one line ("ok" or "error <why>").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace handset {

class ControlServer {
public:
    ControlServer() = default;
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    std::string listen(const std::string& socketPath);  // empty on success

    // Descriptors to poll for reading.
    std::vector<int> fds() const;
    // Serves a readable descriptor; `handle` answers one command line.
    void onReadable(int fd, const std::function<std::string(const std::string&)>& handle);

private:
    struct Client {
        int fd;
        std::string pending;
    };
    void accept();
    void drop(int fd);

    int m_listen = -1;
    std::string m_path;
    std::vector<Client> m_clients;
};

}  // namespace handset
