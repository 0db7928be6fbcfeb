// PtyPort.h - the handset's end of the serial line: a pseudo-terminal master, with the slave
// device reachable through a symbolic link that the library opens as its port.
//
// One slave descriptor stays open for the handset's life, so the master never sees a hang-up
// when the library closes and reopens the port. The library marks the port exclusive when it
// opens it; when it closes the port again the exclusive mark is lifted, so that it (or another
// program) can open it once more.
#pragma once

#include <string>

namespace handset {

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Opens the pair, puts the slave in raw mode and creates the link. Empty on success,
    // else the reason.
    std::string open(const std::string& linkPath);

    int masterFd() const { return m_master; }
    // A descriptor that becomes readable when the library opened or closed the port; -1 if none.
    int watchFd() const { return m_watch; }
    // Drains the watch events and lifts the exclusive mark.
    void onWatchEvent();

private:
    int m_master = -1;
    int m_slave = -1;
    int m_watch = -1;
    std::string m_link;
};

}  // namespace handset
