// Every long operation cut short - by a lost link ("W_DISCONNECT") or by the watchdog - ends
// through its one end: no flag of it is left set, its progress window is closed, the message
// names it, and afterwards every kind of operation can start again.
//
// The operations start through their real commands on the recording library and window; the
// cuts go through the dispatcher and Timer1 as the program's own.
#include "../files/FileCommandsFixture.h"
#include "../outlook/OutlookTestSupport.h"

#include "backup/BackupEngine.h"
#include "connection/RunningOperations.h"
#include "files/FetchCommand.h"
#include "files/FilePages.h"
#include "files/SendCommand.h"
#include "outlook/OutlookCommands.h"
#include "outlook/OutlookSyncRun.h"
#include "phonebook/BatchWrite.h"
#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordWrite.h"
#include "shell/ShellDialogs.h"
#include "sms/SmsPage.h"
#include "sms/SmsRead.h"
#include "sms/SmsSend.h"

#include "ravhelm.h"

#include <QRegularExpression>
#include <functional>
#include <memory>

using namespace corvane;

namespace {

// The backup windows, unseen.
class QuietBackupView final : public BackupView {
public:
    void showMessage(const QString&) override {}
    void showPrePassProgress(const QString&, int, int, int) override {}
    void closePrePassProgress() override {}
    void openBakProgress(const QString&) override { bakWindowOpen = true; }
    void setBakBar(int, int, int) override {}
    void setBakLabel(const QString&) override {}
    void clearBakBar() override {}
    void closeBakProgress() override { bakWindowOpen = false; }
    void startRestoreTimer() override {}
    void stopRestoreTimer() override {}
    void armWatchdog() override {}
    void disarmWatchdog() override {}
    // Runs the job and then its completion on the caller's own stack, so by the time the call
    // returns both are over and no test has to wait for a thread.
    void runInBackground(std::function<void()> job, std::function<void()> done) override {
        job();
        done();
    }
    // Follows the open and close calls, since the view has no real window; the check for leftovers
    // reads it to see that a cut backup or restore closed its progress display.
    bool bakWindowOpen = false;
};

// One object answers both questions, the file to open and the name to give it, so a command that
// would wait for the user runs straight through.
class ScriptedChoice final : public OpenFileDialog, public NamePrompt {
public:
    QString path;
    QString askOpenName(const QString&, const QString&) override { return path; }
    std::optional<QString> askName(const QString&) override { return QStringLiteral("tone.mp3"); }
};

// LinkLost goes in as a notification text, Watchdog as timer ticks until one of them fires.
enum class Cut { LinkLost, Watchdog };

class OperationEndsTest : public filetest::FileCommandsTest {
protected:
    // The base fixture comes first and the connection last, so the handset only answers once the
    // library, dialogs, contacts and engine are in place. The main test also calls this by hand,
    // once for each combination it tries.
    void SetUp() override {
        FileCommandsTest::SetUp();
        setLinkApi(&api());
        // A text set on the window goes straight to the connection, so what the library reports
        // takes the same path as in the program.
        window.onTextChanged = [](const QString& text) { connection().onText(text); };
        setOpenFileDialog(&choice);
        setNamePrompt(&choice);
        choice.path = pcFolder.path() + "/tone.mp3";
        // The file has to exist on disk, because its path is what the open dialog returns to the
        // put command.
        writeFile(choice.path, QByteArray(700, 'm'));
        contacts = std::make_unique<outlooktest::ScratchContacts>(1);
        contacts->writeCard("1.vcf", outlooktest::card({"FN:Bob", "N:;Bob;;;", "TEL;TYPE=CELL:123"}));
        // Gives the contact sync a phonebook without a read: one handset row, with 1 of 100
        // entries used.
        setPhonebookViewProvider([] {
            PhonebookView view;
            view.rows.push_back({"Carl", "Mobile phone:3;", "Default", "Handset", "5"});
            view.handsetTotalAtRead = 100;
            view.handsetUsedAtRead = 1;
            return view;
        });
        engine = std::make_unique<BackupEngine>(appState(), backupView);
        state().handsetPbTotal = 1000;
        state().simPbTotal = 250;
        state().chosenFolder = pcFolder.path();
        connect();
    }
    void TearDown() override {
        // What still runs is dropped first, while the engine, the provider and the dialogs it was
        // started with are still there.
        runningOperations().reset();
        engine.reset();
        setPhonebookViewProvider(nullptr);
        contacts.reset();
        // The prompt and the dialog are set globally and point at a member of this fixture, so
        // they must be unset before the fixture is destroyed.
        setNamePrompt(nullptr);
        setOpenFileDialog(nullptr);
        // Only the import write installs a row writer, but it is global, so it is removed after
        // every test whichever operation ran.
        setBatchRowWriter(nullptr);
        // The sender is global too; a fresh one keeps a half-sent job from reaching the next
        // set-up.
        smsSend() = SmsSend{};
        FileCommandsTest::TearDown();
    }

    // The handset answers: the first heartbeat of a connection.
    void connect() {
        state().linkSessionActive = true;
        notify("W_CONNECTOK");
        // Work queued by the connect is thrown away, so it can't run in the middle of the
        // operation under test.
        window.posted.clear();
        // Far more than the 700 bytes of the file to be put, so space is no reason for a refusal.
        state().freeSize = 5'000'000;
    }

    // Ends the running operation in the given way and returns as soon as the cut has happened.
    void cut(Cut how) {
        if (how == Cut::LinkLost) {
            notify("W_DISCONNECT");
            return;
        }
        // The tick that returns true is the watchdog firing. The bound of 400 turns a watchdog
        // that never fires into a failure instead of an endless loop.
        for (int tick = 0; tick < 400; ++tick) {
            if (connection().timer1Tick()) return;
        }
        FAIL() << "the watchdog never fired";
    }

    // Every flag and window that a running operation holds.
    void expectNothingLeftRunning(const std::string& where) {
        SCOPED_TRACE(where);
        const AppState& s = state();
        // The registry of running operations and the separate flags are checked side by side,
        // since an operation could leave the registry and still have one of its flags set.
        EXPECT_FALSE(runningOperations().anyRunning());
        EXPECT_FALSE(s.operationBusy);
        EXPECT_FALSE(s.batchMode);
        EXPECT_FALSE(s.importWriteRunning);
        EXPECT_FALSE(phonebook().pbWriting);
        EXPECT_FALSE(phonebook().readInFlight);
        EXPECT_FALSE(s.simReadPending);
        EXPECT_FALSE(s.pbReadBusy);
        EXPECT_FALSE(s.bakupFileMode || s.restoreFileMode || s.checkSmsAndPbMode);
        EXPECT_FALSE(backupView.bakWindowOpen);
        EXPECT_EQ(s.outlookSyncRow, 0);
        EXPECT_FALSE(s.outlookWriteActive);
        EXPECT_FALSE(smsSend().running());
        EXPECT_EQ(filePages().put.kind, PutKind::None);
        EXPECT_FALSE(filePages().fetchActive);
        EXPECT_TRUE(filePages().listings.empty());
        EXPECT_FALSE(recordWriteJob().has_value());
        EXPECT_FALSE(progressWindow().isOpen());
        // Checked apart from the window, because the flag is separate state: left set, it would go
        // on holding back a new-SMS question with no window on screen.
        EXPECT_FALSE(s.modalOpen);
    }

    // The kind is used to look the operation up in the registry and to build the expected message.
    // The start function gets the fixture as an argument, so the table itself belongs to no single
    // test.
    struct Operation {
        const char* name;
        OperationKind kind;
        std::function<void(OperationEndsTest&)> start;
    };
    static const std::vector<Operation>& operations();

    QuietBackupView backupView;
    std::unique_ptr<BackupEngine> engine;
    std::unique_ptr<outlooktest::ScratchContacts> contacts;
    ScriptedChoice choice;
};

// Sets the page number directly, without running any page-entry code, and clears the busy flag so
// that the command that follows isn't turned away.
void onPage(int page) {
    appState().curPage = page;
    appState().operationBusy = false;
}

// The order matters: tests below pick entries by index, 0 for the phonebook read, 1 for the import
// write, 3 for the SMS read and 7 for the listing. A new entry belongs at the end.
const std::vector<OperationEndsTest::Operation>& OperationEndsTest::operations() {
    static const std::vector<Operation> ops{
        {"phonebook read", OperationKind::PhonebookRead,
         [](OperationEndsTest&) {
             onPage(PagePhonebook);
             // Marked as not loaded, so the command has a reason to read the phonebook.
             appState().pbLoaded = false;
             procUpload();
         }},
        {"import write", OperationKind::ImportWrite,
         [](OperationEndsTest&) {
             onPage(PagePhonebook);
             PhonebookState& pb = phonebook();
             pb.list1 = {PbListRow{"Ann", "Mobile phone:1;", "Default", captions().CapHandset, "", "", false}};
             pb.handsetPbTotalAtRead = 1000;
             pb.simPbTotalAtRead = 250;
             pb.pbReloadNeeded = false;  // read again since the last write: the handset's entries are known
             appState().batchMode = true;
             appState().pbListFilled = true;
             // Accepts each row without sending anything, so starting the batch needs no answer
             // from a handset.
             setBatchRowWriter([](const PbListRow&) { return true; });
             startBatchWrite();
         }},
        {"record write", OperationKind::RecordWrite,
         [](OperationEndsTest&) {
             onPage(PagePhonebook);
             appState().editingExisting = false;
             writeEditorRecord(RecordSource{"Ann", captions().CapDefault, {captions().CapMobilePhone + ":12345"}});
         }},
        {"SMS read", OperationKind::SmsRead,
         [](OperationEndsTest&) {
             onPage(PageSms);
             appState().smsLoaded = false;
             procUploadSms();
         }},
        {"SMS send", OperationKind::SmsSend,
         [](OperationEndsTest& t) {
             // Two recipients, so the job is more than a single message.
             smsSend().start(SmsSendJob({{QString(), "12345"}, {QString(), "67890"}}, "hi", 0), false, t.window,
                             progressWindow());
         }},
        {"file fetch", OperationKind::FileFetch,
         [](OperationEndsTest& t) {
             onPage(PagePictures);
             t.list.items = {{"a.jpg", captions().CapUsed, "10"}};
             // The fetch works on the selection, so the row has to be clicked after the list is
             // filled.
             t.list.click("a.jpg");
             fetchSelectedFiles();
         }},
        {"file put", OperationKind::FilePut,
         [](OperationEndsTest& t) {
             onPage(PageRingtones);
             t.list.items = {{"old.mid", captions().CapUsed, "5"}, {"", "", ""}};
             // The file and its name come from the scripted dialogs, so no more is needed to start
             // the put.
             sendRingtone();
         }},
        {"listing", OperationKind::Listing,
         [](OperationEndsTest&) {
             // Starts from page 0, so that the pictures page is entered from a different one.
             onPage(0);
             enterMediaPage(PagePictures);
         }},
        {"backup", OperationKind::Backup,
         [](OperationEndsTest& t) {
             BakKinds kinds;
             // One kind is enough to keep a backup running.
             kinds.wallpaper = true;
             t.engine->startBackup(kinds, t.pcFolder.path() + "/handset.bak");
         }},
        {"restore", OperationKind::Restore,
         [](OperationEndsTest& t) {
             BakKinds kinds;
             kinds.wallpaper = true;
             t.engine->procRestoreKinds(kinds, BakupContent{});
         }},
        {"contact sync", OperationKind::ContactSync,
         [](OperationEndsTest&) {
             onPage(PagePhonebook);
             // The opposite of the phonebook read: the sync starts from a phonebook that counts as
             // loaded.
             appState().pbLoaded = true;
             procSyncFromOutlook();
         }},
    };
    return ops;
}

// Eleven operations with two cuts each make 22 cases, and after each case all eleven are started
// again, one after another.
TEST_F(OperationEndsTest, EachOperationCutShortLeavesNothingRunningAndSaysSo) {
    const Cut cuts[] = {Cut::LinkLost, Cut::Watchdog};
    for (const Operation& op : operations()) {
        for (Cut how : cuts) {
            const EndReason reason = how == Cut::LinkLost ? EndReason::LinkLost : EndReason::Watchdog;
            SCOPED_TRACE(std::string(op.name) + (how == Cut::LinkLost ? ", link lost" : ", watchdog"));
            // Each case gets a fresh fixture. Tearing down before setting up keeps the calls
            // paired with the framework's own set-up before the test and tear-down after it.
            TearDown();
            SetUp();
            op.start(*this);
            // Without this, an operation that never started would pass the leftover check below
            // for nothing.
            ASSERT_TRUE(runningOperations().running(op.kind)) << "the operation did not start";
            // Cleared after the start, so that the count of messages below covers the cut alone.
            window.actions.clear();
            api().clear();
            cut(how);
            expectNothingLeftRunning("after the cut");
            // The message names the operation; a restore adds what it had and had not written.
            const QString said = "message:" + interruptedMessage(op.kind, reason);
            // Anchored at the start only, so extra text may follow. The size of 1 also catches a
            // message shown twice, and escaping keeps punctuation in the message from acting as a
            // pattern.
            EXPECT_EQ(window.actions.filter(QRegularExpression("^" + QRegularExpression::escape(said))).size(), 1);

            // Connected again, every kind of operation starts (each then ends quietly).
            connect();
            for (const Operation& next : operations()) {
                SCOPED_TRACE(std::string("then ") + next.name);
                next.start(*this);
                EXPECT_TRUE(runningOperations().running(next.kind));
                // Exit ends the operation without a message, and the connect after it restores the
                // session before the next one starts.
                runningOperations().interruptAll(EndReason::Exit);
                connect();
            }
        }
    }
}

// What a cut read leaves: no list that looks like the handset's whole phonebook or inbox.
TEST_F(OperationEndsTest, ReadsCutShortDoNotLookComplete) {
    operations()[0].start(*this);
    // The SIM part has come; the handset part is cut off.
    writeFile(work.path() + "/pb.sim", "250,1\r\n 1,123,Ann\r\n");
    // The file must be written before this text, which announces that the SIM part is ready.
    notify("W_CMD_GET_SIM_PHONEBOOK");
    notify("W_DISCONNECT");
    EXPECT_FALSE(state().pbLoaded);
    EXPECT_TRUE(phonebook().list3.empty());
    // Back on the page, nothing of the cut read is shown as the phonebook.
    connect();
    onPage(0);
    ProcPhoneBook();
    // Filler rows are allowed, as they carry no entry; a row that isn't filler would be a leftover
    // of the cut read.
    for (const PbListRow& row : phonebook().list1) EXPECT_TRUE(row.filler) << row.name.toStdString();
    EXPECT_FALSE(state().pbLoaded);

    connect();
    operations()[3].start(*this);
    notify("W_CMD_GET_SIM_SMS");
    // The same bounded wait as in the cut helper; the tick that fires ends the loop.
    for (int tick = 0; tick < 400 && !connection().timer1Tick(); ++tick) {}
    EXPECT_FALSE(state().smsLoaded);
    EXPECT_FALSE(state().smsReadIssued);
    EXPECT_NE(state().smsReadState, 9);
    EXPECT_TRUE(smsPage().inbox.empty());
    EXPECT_TRUE(smsPage().outbox.empty());
}

// Exit ends whatever runs quietly: its flags go, no message is left for a window that closes.
TEST_F(OperationEndsTest, ExitEndsWhatRunsWithoutAMessage) {
    operations()[1].start(*this);
    // Shows that the import write really held its flag, so finding it cleared afterwards means
    // something.
    ASSERT_TRUE(phonebook().pbWriting);
    window.actions.clear();
    runningOperations().interruptAll(EndReason::Exit);
    expectNothingLeftRunning("after exit");
    for (const QString& action : window.actions) EXPECT_FALSE(action.startsWith("message:")) << action.toStdString();
}

// The library's link-loss notice ends what runs, before "W_DISCONNECT" comes (a handset that
// the model check refused gets no "W_DISCONNECT" at all).
TEST_F(OperationEndsTest, LinkLossNoticeEndsWhatRuns) {
    // The listing is the operation that the notice below names by its directory command.
    operations()[7].start(*this);
    onLibraryPost(RAVHELM_WM_LINK_LOST, RAVHELM_CMD_GET_DIR_LIST, 0, nullptr);
    expectNothingLeftRunning("after the notice");
    EXPECT_TRUE(window.actions.contains("message:" + interruptedMessage(OperationKind::Listing, EndReason::LinkLost)));
}

}  // namespace
