// HandsetProcess.h - runs the simulated handset (corvane-handset) for a test.
//
// Starts the program on a fresh copy of a handset folder, waits for its pseudo-terminal and
// its control socket, and stops it in the destructor. Every control call waits for the
// simulator's answer, so a setting is in force when the call returns.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct HandsetOptions {
    std::string root;        // handset folder to copy (empty: an empty handset)
    int getBlockSize = 500;  // bytes per "*GET" block
    int baud = 0;            // pace both directions at this rate; 0: as fast as possible
    bool echo = true;        // echo commands until "ATE0"
};

class HandsetProcess {
public:
    explicit HandsetProcess(const HandsetOptions& options = {});
    ~HandsetProcess();
    HandsetProcess(const HandsetProcess&) = delete;
    HandsetProcess& operator=(const HandsetProcess&) = delete;

    // The serial device path to put into RAVHELM_PORTS.
    const std::string& devicePath() const;
    // The folder that holds the handset's files while it runs.
    const std::string& rootPath() const;

    // Control channel; each returns true when the simulator accepted the command.
    bool control(const std::string& line);         // raw control line, e.g. "silent on"
    bool setSilent(bool silent);                   // stop answering anything
    // The next `count` commands starting with commandWord ("AT*PUT", "SMS-BODY" for the text
    // after the SMS prompt) get `answer` (one line; "\\r\\n" escapes for more; "<silence>" for
    // none) instead of being run.
    bool failNext(const std::string& commandWord, int count, const std::string& answer);
    // As failNext, after `skip` such commands have been run normally.
    bool failAfter(const std::string& commandWord, int skip, int count, const std::string& answer);
    bool delayNext(const std::string& commandWord, int count, int milliseconds);
    bool setGetBlockSize(int bytes);
    bool setBaud(int baud);
    bool injectSms(const std::string& number, const std::string& stamp, const std::string& textUtf8);
    bool injectLine(const std::string& line);      // e.g. "RING"

    // Command lines received so far, in order, without their CR.
    std::vector<std::string> receivedCommands() const;
    // Waits (bounded) until a received command starts with prefix; true when seen.
    bool waitForCommand(const std::string& prefix, int timeoutMs) const;

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace testsupport
