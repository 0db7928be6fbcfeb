// SerialClient.h - a bare serial-line client for talking to the simulated handset directly,
// without the link library: writes command bytes and collects the answer.
#pragma once

#include <string>

namespace testsupport {

class SerialClient {
public:
    explicit SerialClient(const std::string& devicePath);  // opens raw; throws on failure
    ~SerialClient();
    SerialClient(const SerialClient&) = delete;
    SerialClient& operator=(const SerialClient&) = delete;

    void write(const std::string& bytes);
    // Writes `bytes` and reads until a final answer came ("OK", "ERROR", "+CME ERROR: ...",
    // "+CMS ERROR: ..." line, or the SMS prompt "> "), or until timeoutMs passed.
    std::string exchange(const std::string& bytes, int timeoutMs = 3000);
    // Reads whatever comes within the time.
    std::string readFor(int milliseconds);
    // Reads until the collected text contains `text`, or the time-out; answers all read.
    std::string readUntil(const std::string& text, int timeoutMs);

    static bool endsWithFinalAnswer(const std::string& received);

private:
    std::string readSome(int milliseconds);  // returns after the first bytes

    int m_fd = -1;
};

}  // namespace testsupport
