/*
 * Builds three tables of function pointers and lambdas and stores them where the shell and the
 * link window look them up, so those can reach page code without including it. composeProgram
 * stores the tables first, then asserts that they are full, and last hands the connection's step
 * registry to each page's registrar. The tables are replaced on every call, but the steps go in
 * only when the dispatcher is not the one already composed.
 */
#include "Program.h"

#include "backup/BackupCommands.h"
#include "backup/BackupSteps.h"
#include "backup/BackupWindow.h"
#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkSteps.h"
#include "connection/MainWindowLink.h"
#include "connection/StepRegistry.h"
#include "files/DeleteCommand.h"
#include "files/FileCommands.h"
#include "files/FileListView.h"
#include "files/FilePages.h"
#include "outlook/OutlookCommands.h"
#include "outlook/OutlookSyncRun.h"
#include "phonebook/ListViewEvents.h"
#include "phonebook/PhonebookCommands.h"
#include "picture/PictureIndexRead.h"
#include "picture/editor/PictureDownload.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowParts.h"
#include "shell/ShellCommands.h"
#include "shell/ShellDialogs.h"
#include "sms/DeliveredSms.h"
#include "sms/SmsCommands.h"
#include "sms/SmsRead.h"
#include "sms/SmsSteps.h"

#include <QTimer>
#include <QTreeWidget>
#include <QtGlobal>

namespace corvane {

CommandTable programCommands() {
    // A command added to CommandTable needs its line here too: composeProgram asserts that
    // missingCommands finds nothing in this table.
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
    // Returns once the engine has started; the remaining fetches follow as the handset answers.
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
    registerPictureSlotSteps(steps);
    registerSmsReadSteps(steps);
    registerSmsSendSteps(steps);
    steps.setNewSmsKeeper(keepDeliveredSms);
    registerTransferProgressSteps(steps);
    registerOutlookSteps(steps);
    // Passes a function rather than a pointer, so the engine can be looked up at the time of use.
    // The backup commands test backupEngine() for null before using it.
    registerBackupSteps(steps, [] { return backupEngine(); });
    // A contact or message delete takes the answer of its own request, not of one before it.
}

PageLinkParts programPageLinkParts() {
    PageLinkParts parts;
    parts.clearPageList = [] { fileListView().clearRows(); };
    parts.procExec = proc_EXEC;
    // The zero timer runs once control is back in the event loop, and having the window as its
    // context cancels it if the window is destroyed first.
    parts.install = [](mainWindow& window) {
        // The page list is built later in the start-up.
        QTimer::singleShot(0, &window, [] { watchListView1(); });
        // Runs at once, unlike the call above. The cast gives null for a control that is absent or
        // is not a QTreeWidget.
        installListViewEvents(qobject_cast<QTreeWidget*>(window.control(QStringLiteral("ListView1"))),
                              qobject_cast<QTreeWidget*>(window.control(QStringLiteral("ListView2"))));
    };
    return parts;
}

MainWindowParts programMainWindowParts() {
    MainWindowParts parts;
    parts.initSMSBar = initSMSBar;
    parts.initSMSBuffer = initSMSBuffer;
    parts.installBackup = installBackup;
    return parts;
}

void composeProgram() {
    setProgramCommands(programCommands());
    pageLinkParts() = programPageLinkParts();
    mainWindowParts() = programMainWindowParts();
    // These asserts expand to nothing in a release build, so the checks must have no side effects.
    Q_ASSERT_X(missingCommands(commands()).isEmpty(), "composeProgram", "a command has no routine");
    Q_ASSERT_X(pageLinkParts().clearPageList && pageLinkParts().procExec && pageLinkParts().install, "composeProgram",
               "a page part of the link window is missing");
    Q_ASSERT_X(mainWindowPartsComplete(mainWindowParts()), "composeProgram", "a page part of the main window is missing");
    // The connection lives as long as the program; its steps are registered once.
    static const NotificationDispatcher* composed = nullptr;
    NotificationDispatcher& dispatcher = connection().dispatcher();
    // On the first call composed is null, so the steps are registered; a second call finds the
    // same address and stops here, with the tables already refreshed.
    if (composed == &dispatcher) return;
    registerProgramSteps(dispatcher.steps());
    composed = &dispatcher;
}

}  // namespace corvane
