#include "shell/ShellCommands.h"

#include "backup/BackupCommands.h"
#include "connection/Dispatcher.h"
#include "files/FileCommands.h"
#include "outlook/OutlookCommands.h"
#include "phonebook/PhonebookCommands.h"
#include "shell/ShellDialogs.h"
#include "sms/SmsCommands.h"

namespace corvane {

namespace {

CommandTable defaultCommands() {
    CommandTable c;
    c.procPBdelall = procPBdelall;
    c.procDelItem = procDelItem;
    c.procNewRec = procNewRec;
    c.procPBEditRec = procPBEditRec;
    c.procImport = procImport;
    c.procCapacity = procCapacity;
    c.procSendSMS = procSendSMS;
    c.procUpPic = procUpPic;
    c.procUpload = procUpload;
    c.procDownPic = procDownPic;
    c.procConnect = procConnect;
    c.procWallPaper = procWallPaper;
    c.procMiDi = procMiDi;
    c.ProcPhoneBook = ProcPhoneBook;
    c.procSMS = procSMS;
    c.procPhoto = procPhoto;
    c.procGame = procGame;
    c.procSyncToOutlook = procSyncToOutlook;
    c.procSyncFromOutlook = procSyncFromOutlook;
    c.mnuBakup_Click = mnuBakup_Click;
    c.mnuRestore_Click = mnuRestore_Click;
    c.mnuModem_Click = mnuModem_Click;
    c.mnuBook_Click = mnuBook_Click;
    c.mnuabout_Click = mnuabout_Click;
    c.pmnusendSMS_Click = pmnusendSMS_Click;
    c.procInBox = procInBox;
    c.procOutBox = procOutBox;
    return c;
}

}  // namespace

CommandTable& commands() {
    static CommandTable table = defaultCommands();
    return table;
}

void resetCommands() { commands() = defaultCommands(); }

}  // namespace corvane
