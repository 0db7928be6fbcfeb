// ShellCommands.h - the commands that the toolbar, the navigation pictures and the menus run.
//
// Each entry is bound to its subsystem's procedure; tests replace entries to see which one a
// button or an item reaches.
#pragma once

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
// Binds every entry to its procedure again.
void resetCommands();

}  // namespace corvane
