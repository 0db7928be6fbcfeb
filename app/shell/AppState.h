// AppState.h - the program-wide state that pages, dialogs and the dispatcher share.
// Everything here lives on the user-interface thread.
#pragma once

#include <QString>

namespace corvane {

// Pages of the main window (CurPage); 0 is none, 6 is never set.
enum Page : int {
    PagePhonebook = 1,
    PagePictures = 2,
    PageSms = 3,
    PagePhotos = 4,
    PageRingtones = 5,
    PageJava = 7,
};

struct AppState {
    // Settings fixed at start-up.
    int editionCode = 2;   // 1..7
    int uiLanguage = 0;    // 0 Chinese, 1 English
    bool diskMode = false; // always off
    double xScale = 1.0;
    double yScale = 1.0;
    QString handsetRoot = "/app3/"; // pictures, ringtones, photos, Java games
    QString pbSmsRoot = "/app/";    // phonebook and SMS stores
    QString appTitle;
    QString appFolder;              // private work folder, ends with "/"
    QString chosenFolder;           // default folder for fetched files

    // Main window shell (owned by app/shell).
    bool compactEdition = false;    // always off
    int handsetSmsTotal = 0;        // handset SMS capacity, from the edition
    int handsetPbTotal = 0;         // handset phonebook capacity, from the edition
    int simPbTotal = 100;           // SIM phonebook capacity until a SIM read reports it
    int navHighlight = 0;           // highlighted navigation picture 1..6, 0 none
    bool frmSelectPathOpen = false; // g_bFrmSelectPath: the folder picker is open
    int folderPickCancelled = 0;    // 1 when the last folder pick gave no folder
    int namePromptResult = 0;       // 9 while the name prompt is open, 1 OK, 0 Cancel
    int namePromptOK = 0;
    QString newFileName;            // name typed into the prompt (set on OK)
    int opPhase = 0;

    // Selection and page flags that the toolbar reads and sets around its commands.
    int selectedRow = 0;
    bool pbLoaded = false;          // a phonebook read from the handset has filled the list
    bool pbReadBusy = false;
    bool pbListFilled = false;
    bool fromToolbar = false;       // the toolbar runs Edit selected or Import
    bool editingExisting = false;   // the record editor edits the selected row

    // Page and operation state.
    int curPage = 0;
    bool operationBusy = false;
    int pendingListRequest = 0;     // 1 pictures, 2 ringtones, 3 photos

    // Link state (owned by the dispatcher).
    bool linkConnected = false;     // handset connected ("W_FOUND_MOBILE" .. "W_DISCONNECT")
    bool linkSessionActive = false; // connect attempt, connection or read active
    bool connectPending = false;
    int watchdogTicks = 0;
    int cmdQueueStep = 0;
    long long freeSize = 0;         // handset free bytes from "WT_FREE_SIZE"
    bool modalOpen = false;         // a modal window of the program is up

    // The last new SMS captured after "W_IS_A_NEW_SMS".
    QString newSmsNumber;
    QString newSmsTime;
    QString newSmsBody;
    bool newSmsPending = false;     // the "read new SMS?" question is still to be asked

    // Connection and dispatch (owned by app/connection).
    int newSmsCaptureStep = 0;      // 0 idle; 1..3 the next text is line 1..3; 4 all captured
    bool newSmsBreak = false;       // the user chose to stop and read a new SMS
    int pendingPage = 0;            // page to open at the next "W_CONNECTOK": 1 phonebook, 2 SMS
    int stallTicks = 0;             // Timer1 ticks since the last text that was not a heartbeat
    int timer1ProgressMode = 0;     // 0 splash, 1 progress bar
    int exitCountdown = 0;          // exit command: 1, then 2 on the next Timer1 tick
    bool driveReady = true;         // disk mode is off, so the handset is always usable
    QString modemEntryName = QStringLiteral("MobileModemEntry"); // dial-up entry the connect checks
    bool itemSelected = false;      // a row of the first list is selected
    bool item2Selected = false;     // a row of the second list is selected

    // Operation modes the link watchdog and "W_DISCONNECT" end (owned by their pages).
    bool simReadPending = false;    // a read from the handset is not yet parsed
    bool batchMode = false;         // an imported phonebook is being written record by record
    bool importWriteRunning = false;// the save-to-handset command writes the imported list now
    int outlookSyncRow = 0;         // row of an Outlook-to-handset write, 0 when idle
    bool outlookWriteActive = false;
    bool bakupFileMode = false;     // a backup runs
    bool restoreFileMode = false;   // a restore runs
    bool checkSmsAndPbMode = false; // the backup pre-pass runs

    // SMS read flags that a new SMS invalidates (owned by the SMS page).
    bool smsLoaded = false;
    bool outboxFilled = false;
    bool smsReadIssued = false;
    int smsReadState = 0;
    int simSmsUsed = 0;
    int simSmsTotal = 0;            // SIM SMS capacity from the last read
    int handsetSmsUsed = 0;
    bool smsImported = false;
    // Forgets what the SMS page read or imported, so that its next showing reads again.
    void forgetSmsRead() {
        smsLoaded = outboxFilled = smsReadIssued = smsImported = false;
        smsReadState = simSmsUsed = handsetSmsUsed = 0;
    }

    // Double-clicks on the lists (the editors' and the SMS window's Cancel buttons read them).
    int dblClickSource = 0;         // 1 ListView1, 2 ListView2 opened the window
    bool openedFromOutbox = false;  // the SMS window shows a message of the outbox
    bool multiSendPending = false;  // the SMS window sent the user to the phonebook to pick

    // The next completed put shows the phonebook-update message (set by the record editors).
    bool pbUpdateNotice = false;
};

// The one state of the running program.
AppState& appState();

// Picks the Chinese or English text of a pair by the language setting.
inline QString tr2(const QString& chinese, const QString& english) {
    return appState().uiLanguage == 0 ? chinese : english;
}

}  // namespace corvane
