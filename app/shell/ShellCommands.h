// ShellCommands.h - the commands that the toolbar, the navigation pictures and the menus run.
//
// The shell knows no page: the program's start-up (app/Program.cpp) binds every entry to its
// page's procedure with setProgramCommands. Tests replace entries to see which one a button or
// an item reaches, and resetCommands puts the program's table back.
#pragma once

#include <QStringList>

#include <functional>

namespace corvane {

using Command = std::function<void()>;

struct CommandTable {
    // Toolbar (by button index).
    Command procPBdelall, procDelItem, procNewRec, procPBEditRec, procImport, procCapacity;
    Command procSendSMS, procUpPic, procUpload, procDownPic, procConnect;
    // Pages.
    Command procWallPaper, procMiDi, ProcPhoneBook, procSMS, procPhoto, procGame;
    // File menu and pop-ups.
    Command procSyncToOutlook, procSyncFromOutlook, mnuBakup_Click, mnuRestore_Click, mnuModem_Click;
    Command mnuBook_Click, mnuabout_Click, pmnusendSMS_Click, procInBox, procOutBox;
};

// The table in use.
CommandTable& commands();
// Keeps table as the program's own and puts it in use.
void setProgramCommands(const CommandTable& table);
// Puts the program's own table back in use.
void resetCommands();
// The names of the entries of table that have no routine; empty when every one is bound.
QStringList missingCommands(const CommandTable& table);

}  // namespace corvane
