// Handset.h - the simulated handset's command interpreter, without any I/O of its own.
//
// Bytes from the serial line go in through consume(); the answers come out as Replies for
// the caller to write (after their delay). Commands end at CR or LF and are matched without
// regard to case. After the SMS prompt "> " the handset takes text up to Ctrl-Z (send) or
// ESC (cancel) instead of a command line.
#pragma once

#include "FaultPlan.h"
#include "FileTransfer.h"
#include "HandsetFileSystem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace handset {

class SimCard;
class StoreCommands;

struct Reply {
    std::string bytes;
    int delayMs = 0;
};

class Handset {
public:
    explicit Handset(const std::filesystem::path& root);
    ~Handset();

    // Takes bytes from the line and appends the answers to `out`. Stops right after a command
    // whose answer is delayed (the handset is busy until it is sent) and answers how many
    // bytes it took; the caller hands the rest in again later.
    std::size_t consume(std::string_view bytes, std::vector<Reply>& out);

    // Called with every command line received (and every SMS text entered), without its end.
    void setCommandLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

    void setEcho(bool on) { m_echo = on; }
    bool echo() const { return m_echo; }
    // A silent handset reads and logs commands but neither runs nor answers them.
    void setSilent(bool on) { m_silent = on; }
    void setSplitBodies(bool on);
    // Answer forms of the SIM and SMS commands (see SimCard::AnswerVariants); true when the
    // name is one of them.
    bool setAnswerVariant(const std::string& name, bool on);
    void setInterjection(std::string line);
    // Store contents only a real handset's own menus make: a number type byte outside 1 to 5 in
    // slot 1..5 of phonebook record id, a group byte outside 0 to 5 of record id, a status
    // byte outside the four in a used message slot. False when there is no such record.
    bool setPbNumberType(int id, int slot, std::uint8_t type);
    bool setPbGroup(int id, std::uint8_t group);
    bool setSmsStatus(int slot, std::uint8_t status);
    void setModel(std::string model) { m_model = std::move(model); }

    // Waiting for the text of an SMS after the "> " prompt.
    bool inTextEntry() const { return m_textEntry; }
    // Drops a text that never got its Ctrl-Z and goes back to commands, answering nothing.
    void abandonTextEntry();

    FaultPlan& faults() { return m_faults; }
    FileTransfer& transfer() { return m_transfer; }
    HandsetFileSystem& fileSystem() { return m_fs; }

    // The unsolicited report of a newly received SMS.
    std::string newSmsReport(const std::string& numberUtf8, const std::string& stamp, const std::string& textUtf8);

private:
    void takeCommandByte(char c, std::vector<Reply>& out, bool& delayed);
    void takeTextEntryByte(char c, std::vector<Reply>& out, bool& delayed);
    // Applies the fault plan, then runs the command.
    Reply answerLine(const std::string& line, bool textEntry);
    std::string runCommand(const std::string& line);
    std::string runBasicCommand(const std::string& upper, const std::string& line, bool& known);
    std::string runFileCommand(const std::string& upper, const std::string& line, bool& known);
    std::string listFolder(const std::string& folder);
    std::string freeSize();

    HandsetFileSystem m_fs;
    FileTransfer m_transfer;
    FaultPlan m_faults;
    std::unique_ptr<SimCard> m_sim;
    std::unique_ptr<StoreCommands> m_stores;
    std::function<void(const std::string&)> m_log;
    std::string m_line;
    bool m_lineTooLong = false;
    bool m_textEntry = false;
    bool m_echo = true;
    bool m_silent = false;
    std::string m_model = "CV7310";
};

}  // namespace handset
