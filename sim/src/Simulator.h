// Simulator.h - the running handset: the serial line on a pseudo-terminal, the control
// channel and the command log, served by one poll loop.
//
// Pacing: at a set baud rate (10 bits a byte) the handset takes received bytes no faster
// than they would come down a real line, and sends its answers no faster either.
// A delayed answer keeps the handset busy: later commands wait until it has been sent.
// An SMS text that gets no Ctrl-Z within 10 seconds (control "text-timeout") is dropped, so a sender
// that gave up does not leave the handset swallowing its next commands as message text.
#pragma once

#include "ControlServer.h"
#include "Handset.h"
#include "PtyPort.h"

#include <chrono>
#include <deque>
#include <fstream>
#include <optional>
#include <string>

namespace handset {

struct SimulatorOptions {
    std::string root;
    std::string link;
    std::string control;
    std::string log;
    int getBlock = 500;
    int baud = 0;
    bool echo = true;
};

class Simulator {
public:
    explicit Simulator(const SimulatorOptions& options);

    std::string start();  // empty on success, else the reason
    void run();           // until the control command "quit"

    // One control command; answers "ok" or "error <why>".
    std::string control(const std::string& line);

private:
    using Clock = std::chrono::steady_clock;
    struct Timed {
        Clock::time_point due;
        std::string bytes;
    };

    void readLine();
    void processInput(Clock::time_point now);
    void queueReply(Reply reply, Clock::time_point now);
    void releaseDue(Clock::time_point now);
    void writeOutput(Clock::time_point now);
    int pollTimeoutMs(Clock::time_point now) const;
    Clock::duration byteTime() const;
    void logCommand(const std::string& line);
    void watchTextEntry(Clock::time_point now);

    std::string setSwitch(const std::string& what, const std::string& value);
    std::string injectSms(const std::string& args);

    SimulatorOptions m_options;
    Handset m_handset;
    PtyPort m_port;
    ControlServer m_control;
    std::ofstream m_log;
    int m_baud = 0;
    bool m_quit = false;

    std::deque<Timed> m_arriving;  // read from the line, still "on the wire" at the set baud rate
    std::string m_input;           // arrived, waiting for the handset
    std::deque<Timed> m_delayed;   // answers held back
    std::string m_output;          // ready to write
    Clock::time_point m_inClock{};
    Clock::time_point m_outClock{};
    Clock::time_point m_busyUntil{};
    std::optional<Clock::time_point> m_textEntryDeadline;
    // "chatter": a line sent of the handset's own accord every interval (0: as fast as the line
    // takes it), until turned off.
    struct Chatter {
        std::chrono::milliseconds every{0};
        std::string line;
        Clock::time_point next{};
    };
    std::optional<Chatter> m_chatter;
    void chatter(Clock::time_point now);
    std::string setChatter(const std::string& args);
    std::chrono::milliseconds m_textEntryLimit{10'000};
};

}  // namespace handset
