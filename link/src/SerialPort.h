// SerialPort.h - one serial device opened raw at 115200 8N1 without flow control.
#pragma once

#include <cstddef>
#include <string>

namespace ravhelm {

// Owns one file descriptor: move-only, -1 when closed, closed by the destructor.
// Used by the communication thread only.
class CSerialPort {
public:
    CSerialPort() = default;
    ~CSerialPort() { Close(); }
    CSerialPort(CSerialPort&& other) noexcept;
    CSerialPort& operator=(CSerialPort&& other) noexcept;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens an existing device for reading and writing, non-blocking, not as the controlling
    // terminal, closed on exec, exclusive (TIOCEXCL), raw 115200 8N1, no flow control, DTR and
    // RTS raised. A failing setting closes the port again and Open fails. Raising DTR/RTS may
    // fail on a pseudo-terminal; that is ignored.
    bool Open(const std::string& path);
    // Drops DTR and RTS (failure ignored), then closes. Closing a closed port does nothing.
    void Close();
    bool isOpen() const { return m_fd >= 0; }

    // One non-blocking read of what is there. Answers the bytes read, 0 when none were
    // waiting, -1 on a closed port or a device error (hang-up, unplugged).
    long Read(char* buffer, size_t count);
    // One non-blocking write; the bytes taken, 0 when the driver queue is full, -1 on error.
    long Write(const char* bytes, size_t count);
    // Throws away what waits in both directions.
    void Purge();
    // Line errors need no clearing on Linux; kept for the callers that clear before a probe.
    void ClearErrors() {}

    int Handle() const { return m_fd; }

private:
    int m_fd = -1;
};

}  // namespace ravhelm
