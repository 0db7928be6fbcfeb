#include "Program.h"

#include "backup/BackupCommands.h"
#include "backup/BackupSteps.h"
#include "backup/BackupWindow.h"
#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkSteps.h"
#include "connection/StepRegistry.h"
#include "files/FileCommands.h"
#include "files/FilePages.h"
#include "outlook/OutlookCommands.h"
#include "outlook/OutlookSyncRun.h"
#include "phonebook/PhonebookCommands.h"
#include "picture/editor/PictureDownload.h"
#include "shell/ShellCommands.h"
#include "shell/ShellDialogs.h"
#include "sms/DeliveredSms.h"
#include "sms/SmsCommands.h"
#include "sms/SmsRead.h"
#include "sms/SmsSend.h"
#include "sms/SmsSteps.h"

#include <QtGlobal>

namespace corvane {

CommandTable programCommands() {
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

void registerProgramSteps(StepRegistry& steps) {
    registerLinkSteps(steps);
    registerFileSteps(steps);
    registerPhonebookSteps(steps);
    registerPictureSteps(steps);
    registerSmsReadSteps(steps);
    registerSmsSendSteps(steps);
    steps.setNewSmsKeeper(keepDeliveredSms);
    registerTransferProgressSteps(steps);
    registerOutlookSteps(steps);
    registerBackupSteps(steps, [] { return backupEngine(); });
}

void composeProgram() {
    setProgramCommands(programCommands());
    Q_ASSERT_X(missingCommands(commands()).isEmpty(), "composeProgram", "a command has no routine");
    // The connection lives as long as the program; its steps are registered once.
    static const NotificationDispatcher* composed = nullptr;
    NotificationDispatcher& dispatcher = connection().dispatcher();
    if (composed == &dispatcher) return;
    registerProgramSteps(dispatcher.steps());
    composed = &dispatcher;
}

}  // namespace corvane
