// StoreCommands.h - the handset's own store commands.
//
//   AT*SYPH=0,1,<id>,<prev>    take /app/dir/tmp.dat (403 bytes) in as new phonebook record <id>
//   AT*SYPH=1,1,<id>,<prev>    take it in as the changed record <id>
//   AT*SYPH=2,1,<id>           delete record <id>
//   AT*SYPH=0,0,<p>,<prev>     take tmp.dat (103 bytes) in as a new SIM entry at position p-1
//   AT*SYPH=1,0,<p>,<prev>     take it in as the changed SIM entry at position p
//   AT*SYPH=2,0,<p>            delete SIM entry p
//   AT*SYSM=6,1,<slot>         delete message <slot> of the handset's memory
//   AT*SYSM=6,0,<index>        delete SIM message <index>
//   AT*SYFILE=17,<s>,<name>,<size>   register the picture of slot s (0-39) in /app/jpeg/Index
//   AT*SYFILE=18,<s>                 release slot s
//
// The two SIM take-ins differ because the desktop program passes a 1-based SIM position for
// both, while the library sends that position plus one for a new entry.
//
// Answers: OK; "+CME ERROR: 2" nothing to change or delete there; "+CME ERROR: 3" tmp.dat
// missing or of the wrong size; "+CME ERROR: 4" a new entry whose ID or position is taken;
// "+CME ERROR: 21" an ID, position or slot out of range; "ERROR" a malformed command.
#pragma once

#include "PhonebookStore.h"
#include "PictureIndex.h"
#include "SmsStore.h"

#include <string>
#include <vector>

namespace handset {

class HandsetFileSystem;
class SimCard;

class StoreCommands {
public:
    StoreCommands(HandsetFileSystem& fs, SimCard& sim)
        : m_fs(fs), m_sim(sim), m_phonebook(fs), m_messages(fs), m_pictures(fs) {}

    std::string run(const std::string& upper, const std::string& line, bool& known);

private:
    std::string takeInPhonebook(const std::vector<long>& fields);
    std::string takeInHandsetRecord(int mode, long id);
    std::string takeInSimEntry(int mode, long position);
    std::string deleteMessage(const std::vector<long>& fields);
    std::string pictureSlot(const std::string& args);

    HandsetFileSystem& m_fs;
    SimCard& m_sim;
    PhonebookStore m_phonebook;
    SmsStore m_messages;
    PictureIndex m_pictures;
};

}  // namespace handset
