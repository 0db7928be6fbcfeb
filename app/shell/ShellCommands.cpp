/*
 * Keeps two command tables, the program's own and the one in use. setProgramCommands fills the
 * first and copies it over the second; resetCommands repeats that copy, which drops any entries
 * replaced through commands(). A list of names and member pointers lets missingCommands check any
 * table entry by entry.
 */
#include "shell/ShellCommands.h"

#include <array>
#include <utility>

namespace corvane {

namespace {

using Entry = std::pair<const char*, Command CommandTable::*>;

// Every entry by name, in the table's order.
constexpr std::array<Entry, 27> kEntries{{
    {"procPBdelall", &CommandTable::procPBdelall},
    {"procDelItem", &CommandTable::procDelItem},
    {"procNewRec", &CommandTable::procNewRec},
    {"procPBEditRec", &CommandTable::procPBEditRec},
    {"procImport", &CommandTable::procImport},
    {"procCapacity", &CommandTable::procCapacity},
    {"procSendSMS", &CommandTable::procSendSMS},
    {"procUpPic", &CommandTable::procUpPic},
    {"procUpload", &CommandTable::procUpload},
    {"procDownPic", &CommandTable::procDownPic},
    {"procConnect", &CommandTable::procConnect},
    {"procWallPaper", &CommandTable::procWallPaper},
    {"procMiDi", &CommandTable::procMiDi},
    {"ProcPhoneBook", &CommandTable::ProcPhoneBook},
    {"procSMS", &CommandTable::procSMS},
    {"procPhoto", &CommandTable::procPhoto},
    {"procGame", &CommandTable::procGame},
    {"procSyncToOutlook", &CommandTable::procSyncToOutlook},
    {"procSyncFromOutlook", &CommandTable::procSyncFromOutlook},
    {"mnuBakup_Click", &CommandTable::mnuBakup_Click},
    {"mnuRestore_Click", &CommandTable::mnuRestore_Click},
    {"mnuModem_Click", &CommandTable::mnuModem_Click},
    {"mnuBook_Click", &CommandTable::mnuBook_Click},
    {"mnuabout_Click", &CommandTable::mnuabout_Click},
    {"pmnusendSMS_Click", &CommandTable::pmnusendSMS_Click},
    {"procInBox", &CommandTable::procInBox},
    {"procOutBox", &CommandTable::procOutBox},
}};
// CommandTable holds nothing but Command members, so its size gives their count. A member added
// without a row in kEntries stops the build; a row listed twice in place of another would not.
static_assert(sizeof(CommandTable) == kEntries.size() * sizeof(Command), "every command is listed");

CommandTable& programTable() {
    static CommandTable table;
    return table;
}

}  // namespace

// The reference can be written to: assigning an entry changes what the next click runs and leaves
// the program's own table as it was.
CommandTable& commands() {
    static CommandTable table;
    return table;
}

void setProgramCommands(const CommandTable& table) {
    // The program's table must be stored first, because resetCommands copies from it.
    programTable() = table;
    resetCommands();
}

// Before setProgramCommands has run, the source table is empty and this unbinds every entry.
void resetCommands() { commands() = programTable(); }

// An empty std::function tests as false, which marks the entry as missing; the names come out in
// the order of kEntries.
QStringList missingCommands(const CommandTable& table) {
    QStringList missing;
    for (const auto& [name, entry] : kEntries)
        if (!(table.*entry)) missing << QString::fromLatin1(name);
    return missing;
}

}  // namespace corvane
