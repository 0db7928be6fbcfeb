// StoreCommands.h - the handset's own store commands: phonebook take-in and delete
// (AT*SYPH), message delete (AT*SYSM) and picture slots (AT*SYFILE).
#pragma once

#include <string>

namespace handset {

class HandsetFileSystem;
class SimCard;

class StoreCommands {
public:
    StoreCommands(HandsetFileSystem& fs, SimCard& sim) : m_fs(fs), m_sim(sim) {}

    std::string run(const std::string& upper, const std::string& line, bool& known);

private:
    HandsetFileSystem& m_fs;
    SimCard& m_sim;
};

}  // namespace handset
