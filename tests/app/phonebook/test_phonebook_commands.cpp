// The phonebook page's commands and the dispatcher's read steps, on a recording library and
// window, with a scripted message box.
#include "HeadlessTest.h"
#include "QtPrinters.h"
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"

#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "connection/RunningOperations.h"
#include "phonebook/BatchWrite.h"
#include "phonebook/ListViewEvents.h"
#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/ShellCore.h"

#include <QDir>
#include <QFile>
#include "phonebook/UnconfirmedWrite.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Runs the phonebook page's commands and plays the library's part by writing its hand-off files
// and delivering its completion texts. A read goes from procUpload to the SIM file, then to the
// index and then to one completion for each phonebook file; after that the lists, counts and flags
// are compared. The commands share the state behind appState() and phonebook(), so tests set flags
// there directly, and they hook phonebookHooks() to see which editor or pick would open. A file
// must be on disk before the completion text that makes the code read it.
const char* kSimFile = "250,2\r\n1,13600136000,刘洋\r\n 2,+8613512345678,赵敏\r\n";
// Anna Berg's e-mail address comes before her mobile number on purpose: a lookup of her number
// must pass over it, while a double click that takes the first item finds no number.
const char* kFpbFile = "1,张伟,移动电话:13800138000;办公电话:01062345678;,朋友,移动电话,手机\r\n"
                       "2,Anna Berg,电子邮件:anna@example.org;移动电话:+4670123456;,朋友,移动电话,手机\r\n";

// Notes whether the old hand-off files were still there when the SIM read was queued.
class OrderCheckingLinkApi final : public testsupport::RecordingLinkApi {
public:
    QString folder;
    bool oldFilesAtQueue = false;
    // Looks at the folder before passing the call on, because the old files must be gone by the
    // time the library is asked. Checking after procUpload alone would not show a deletion that
    // came too late.
    void readPbInSim() override {
        oldFilesAtQueue = QFile::exists(folder + "/pb.sim") || QFile::exists(folder + "/FPB.txt");
        RecordingLinkApi::readPbInSim();
    }
};

class PhonebookCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::useCommandSeams(api, window, messages);
        appState().appFolder = folder.path() + "/";
        appState().handsetPbTotal = 1000;
        api.folder = folder.path();
    }
    void TearDown() override { testsupport::dropCommandSeams(); }

    // Writes the text as GBK, like the library's own files. A failed ASSERT leaves this helper but
    // not the test that called it.
    void write(const QString& name, const char* utf8) {
        QFile file(folder.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toGbk(QString::fromUtf8(utf8)));
    }
    bool exists(const QString& name) const { return QFile::exists(folder.path() + "/" + name); }
    void deliver(const QString& text) {
        // The library posts a get's result block before its completion text.
        if (text == "W_CMD_UPLOAD_FILE") linkResultRouter().deliver(RAVHELM_CMD_UPLOAD_FILE, LinkResultBlock{1, 0});
        window.text1 = text;
        connection().onText(text);
    }
    void connectedOnPhonebookPage() {
        appState().linkConnected = true;
        appState().linkSessionActive = true;
        ProcPhoneBook();
        // Drops whatever opening the page recorded, so the tests compare the calls of their own
        // commands.
        api.clear();
    }
    // A whole read: the command, the SIM part, the index and `files` phonebook files.
    void readThrough(int files) {
        api.flashPbFileSum = files;
        procUpload();
        // Written after procUpload, which deletes the old hand-off files and would take this one
        // with them.
        write("pb.sim", kSimFile);
        deliver("W_CMD_GET_SIM_PHONEBOOK");
        write("FPB.txt", kFpbFile);
        // One completion ends the index request and one more ends each file: 2 files need three,
        // and both 0 and -1 need just the one for the index.
        for (int i = 0; i <= std::max(files, 0); ++i) deliver("W_CMD_UPLOAD_FILE");
    }
    QStringList names() const {
        QStringList out;
        for (const PbListRow& r : phonebook().list1) out << r.name;
        return out;
    }

    QTemporaryDir folder;
    OrderCheckingLinkApi api;
    testsupport::RecordingLinkWindow window;
    std::unique_ptr<testsupport::ScriptedMessageBox> messages;
};

TEST_F(PhonebookCommandsTest, ReadFetchesEveryFileOnceThenFillsBothLists) {
    connectedOnPhonebookPage();
    // Leftovers of an earlier read. If they survived, a failed read could be taken for a good one
    // with old contents.
    write("pb.sim", "9,9\r\n");
    write("FPB.txt", "stale");
    write("FPB.bak", "stale");
    api.flashPbFileSum = 2;
    procUpload();
    // The old hand-off files are gone before the library could write new ones.
    EXPECT_FALSE(exists("pb.sim"));
    EXPECT_FALSE(exists("FPB.txt"));
    EXPECT_FALSE(exists("FPB.bak"));
    EXPECT_FALSE(api.oldFilesAtQueue);
    EXPECT_EQ(api.calls(), QStringList{"readPbInSim"});
    EXPECT_TRUE(connection().progress().isOpen());
    EXPECT_EQ(connection().progress().label(), "Reading phonebook, please wait...");
    EXPECT_TRUE(appState().modalOpen);
    EXPECT_TRUE(appState().simReadPending);
    EXPECT_EQ(window.timer1Interval, 500);

    api.clear();
    write("pb.sim", kSimFile);
    deliver("W_CMD_GET_SIM_PHONEBOOK");
    write("FPB.txt", kFpbFile);
    // The first completion is the index, the other two are files 0 and 1.
    for (int i = 0; i < 3; ++i) deliver("W_CMD_UPLOAD_FILE");
    // Each file is asked for after the one before it has completed, so none is fetched twice. The
    // closing call gets the number of files, 2, and not an index.
    EXPECT_EQ(api.calls(), (QStringList{"maskCall", "readPbIndexFlash", "getFlashPbFileSum", "maskCall",
                                        "getFlashPb(0)", "maskCall", "getFlashPb(1)", "getFlashPbFromFile(2)"}));
    EXPECT_FALSE(connection().progress().isOpen());
    EXPECT_FALSE(appState().modalOpen);
    EXPECT_FALSE(appState().simReadPending);
    EXPECT_TRUE(appState().pbLoaded);
    EXPECT_TRUE(appState().pbListFilled);
    // Four entries and 37 filler rows. The lookup list, list3, has the four entries without
    // fillers.
    ASSERT_EQ(phonebook().list1.size(), 41u);
    // SIM and handset entries are mixed in one order: Anna Berg and 张伟 come from the handset, the
    // other two from the SIM.
    EXPECT_EQ(names().mid(0, 4), (QStringList{"Anna Berg", "赵敏", "张伟", "刘洋"}));
    EXPECT_EQ(phonebook().list3.size(), 4u);
    EXPECT_EQ(phonebook().simPbUsed, 2);
    EXPECT_EQ(appState().simPbTotal, 250);
    EXPECT_EQ(phonebook().handsetPbUsed, 2);
    // The SIM file writes this position as " 2", so the blank must not keep it from being marked
    // as used.
    EXPECT_TRUE(phonebook().simSlotUsed[2]);
    EXPECT_FALSE(phonebook().simSlotUsed[3]);
    // The record holds the number without +86, and the lookup has to find it with the prefix as
    // well.
    EXPECT_EQ(SeekName("+8613800138000"), "张伟");
    EXPECT_EQ(SeekPCode("Anna Berg"), "+4670123456");  // the number, not the e-mail before it

    // A second press finds the list filled: nothing goes to the handset.
    api.clear();
    procUpload();
    EXPECT_TRUE(api.calls().isEmpty());
    EXPECT_FALSE(appState().pbReadBusy);
}

TEST_F(PhonebookCommandsTest, EmptyOrUnreadableIndexEndsTheReadAtTheFirstFile) {
    for (int total : {0, -1}) {
        SCOPED_TRACE(total);
        // The second pass must not find the list the first one filled, or procUpload would not
        // read at all. The reset also clears the folder and captions, so these are set again
        // below.
        testsupport::resetProgramState();
        messages = std::make_unique<testsupport::ScriptedMessageBox>();
        appState().appFolder = folder.path() + "/";
        InitCaptions();
        connectedOnPhonebookPage();
        readThrough(total);
        EXPECT_TRUE(api.callsNamed("getFlashPb").isEmpty());
        // A count of -1 is passed on as 0, the same as for an empty index.
        EXPECT_EQ(api.callsNamed("getFlashPbFromFile"), QStringList{"getFlashPbFromFile(0)"});
        EXPECT_FALSE(connection().progress().isOpen());
        // The test supplies FPB.txt itself, so the lists fill in both passes. What differs is the
        // loaded flag checked below.
        EXPECT_EQ(phonebook().list3.size(), 4u);
        // An index the library could not read is a failed read: the next press reads again.
        EXPECT_EQ(appState().pbLoaded, total == 0);
    }
}

TEST_F(PhonebookCommandsTest, MissingSimFileIsAnEmptyStoreAndTheWindowStillCloses) {
    connectedOnPhonebookPage();
    api.flashPbFileSum = 0;
    procUpload();
    deliver("W_CMD_GET_SIM_PHONEBOOK");  // the SIM read failed: no pb.sim
    write("FPB.txt", kFpbFile);
    deliver("W_CMD_UPLOAD_FILE");
    EXPECT_FALSE(connection().progress().isOpen());
    EXPECT_FALSE(appState().modalOpen);
    // With the SIM part missing, the handset records are still listed, but the read does not count
    // as loaded.
    EXPECT_EQ(names().mid(0, 2), (QStringList{"Anna Berg", "张伟"}));
    EXPECT_EQ(phonebook().simPbUsed, 0);
    EXPECT_FALSE(appState().pbLoaded);  // the next press reads from the handset again
}

TEST_F(PhonebookCommandsTest, ATimedOutReadLetsTheNextPressReadAgain) {
    connectedOnPhonebookPage();
    procUpload();
    deliver("W_CMD_GET_SIM_PHONEBOOK");
    // Closing the progress window is what ends the read here: it has to free the busy flag without
    // marking the list as loaded.
    connection().progress().close();  // the watchdog gave up
    EXPECT_FALSE(appState().pbLoaded);
    EXPECT_FALSE(appState().pbReadBusy);
    api.clear();
    procUpload();
    // The new read starts over from the SIM part and does not resume at the index.
    EXPECT_EQ(api.calls(), QStringList{"readPbInSim"});
}

TEST_F(PhonebookCommandsTest, PageSwitchRefillsFromTheFilesWithoutAskingTheHandset) {
    connectedOnPhonebookPage();
    readThrough(0);
    // Emptied so that the 41 rows found below can only come from the page switch, which reads the
    // hand-off files still in the folder.
    phonebook().list1.clear();
    appState().curPage = PageSms;
    api.clear();
    ProcPhoneBook();
    EXPECT_EQ(appState().curPage, PagePhonebook);
    EXPECT_EQ(phonebook().list1.size(), 41u);
    EXPECT_EQ(phonebook().list3.size(), 4u);
    EXPECT_TRUE(api.calls().isEmpty());
    EXPECT_FALSE(appState().operationBusy);

    // After a record write the switch reads from the handset again.
    phonebook().pbReloadNeeded = true;
    appState().curPage = PageSms;
    ProcPhoneBook();
    EXPECT_EQ(api.calls(), QStringList{"readPbInSim"});
}

TEST_F(PhonebookCommandsTest, PageWithoutHandsetOffersOnlyImportAndWaitsForTheConnection) {
    // The page opens without a link, and pendingPage remembers it for when the connection is made.
    ProcPhoneBook();
    EXPECT_EQ(appState().curPage, PagePhonebook);
    EXPECT_EQ(appState().pendingPage, 1);
    EXPECT_EQ(shell().toolbar.visibleCount(), 2);  // Connect and Import
    EXPECT_TRUE(shell().toolbar.buttons[4].visible);
    procUpload();
    EXPECT_TRUE(api.calls().isEmpty());
}

TEST_F(PhonebookCommandsTest, ClearKeepsTheLookupListAndForgetsTheRead) {
    connectedOnPhonebookPage();
    readThrough(0);
    procPBdelall();
    EXPECT_TRUE(phonebook().list1.empty());
    EXPECT_FALSE(appState().pbLoaded);
    EXPECT_EQ(phonebook().simPbUsed, 0);
    EXPECT_EQ(phonebook().handsetPbUsed, 0);
    // The name is still found after the visible list is gone, because lookups use a list that the
    // clear leaves alone.
    EXPECT_EQ(SeekName("13600136000"), "刘洋");
    EXPECT_FALSE(shell().toolbar.buttons[9].visible);
}

// One refused command. prepare runs after the state has been reset, so it sets just what the case
// needs; command is a plain function pointer, which a lambda without captures also fits.
struct RefusalCase {
    const char* what;
    std::function<void()> prepare;
    void (*command)();
    const char* message;  // "" for none
};

TEST_F(PhonebookCommandsTest, CommandsRefuseWithTheirMessages) {
    const std::vector<RefusalCase> cases = {
        {"new before a read", [] {}, procNewRec, "Please upload phonebook first."},
        {"new with both stores full",
         [] {
             // Both stores have to be full, 2 of 2 and 1 of 1. New is refused only then; the test
             // after this one shows it opening with a full SIM and room in the handset.
             appState().pbLoaded = true;
             appState().simPbTotal = 2;
             phonebook().simPbUsed = 2;
             appState().handsetPbTotal = 1;
             phonebook().handsetPbUsed = 1;
         },
         procNewRec, "Handset's contact list is full"},
        {"edit without handset", [] { appState().linkConnected = false; }, procPBEditRec, "Handset is not connected to PC！"},
        {"edit of an imported list",
         [] {
             appState().fromToolbar = true;
             appState().batchMode = true;
         },
         procPBEditRec, "Can't edit record before upload phonebook."},
        {"edit before a read", [] { appState().fromToolbar = true; }, procPBEditRec, "Please upload phonebook first."},
        {"capacity before a read", [] {}, procCapacity, "Please upload phonebook first."},
        {"capacity of an imported list",
         [] {
             appState().pbLoaded = true;
             appState().batchMode = true;
         },
         procCapacity, ""},
        {"SMS capacity before a read", [] { appState().curPage = PageSms; }, procCapacity, "Please read in SMS from handset."},
        {"no outbox row selected", [] {}, [] { EXPECT_EQ(Check2List(), 0); }, "No one is selected."},
    };
    int editorOpened = 0, capacityShown = 0;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        messages->texts.clear();
        // Replaces the whole state, so the language, the link and the page are set after it and
        // before prepare changes them.
        appState() = AppState{};
        appState().uiLanguage = 1;
        appState().linkConnected = true;
        appState().curPage = PagePhonebook;
        phonebook() = PhonebookState{};
        phonebookHooks().openNewRecordEditor = [&] { ++editorOpened; };
        phonebookHooks().openRecordEditor = [&](int, bool) { ++editorOpened; };
        phonebookHooks().showCapability = [&] { ++capacityShown; };
        c.prepare();
        c.command();
        EXPECT_EQ(messages->texts, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(messages->titles.isEmpty() ? QString() : messages->titles.last(), appState().appTitle);
    }
    // Checked once after the loop: none of the refusals, the silent one included, may have opened
    // an editor or the capacity view.
    EXPECT_EQ(editorOpened, 0);
    EXPECT_EQ(capacityShown, 0);
}

TEST_F(PhonebookCommandsTest, NewAndEditReachTheEditorsEntry) {
    connectedOnPhonebookPage();
    readThrough(0);
    int newOpened = 0;
    std::vector<std::pair<int, bool>> edited;
    phonebookHooks().openNewRecordEditor = [&] { ++newOpened; };
    phonebookHooks().openRecordEditor = [&](int row, bool sim) { edited.emplace_back(row, sim); };
    phonebookHooks().showCapability = [] {};

    phonebook().simPbUsed = appState().simPbTotal;  // SIM full, room in the handset
    procNewRec();
    EXPECT_EQ(newOpened, 1);
    EXPECT_FALSE(appState().editingExisting);

    appState().fromToolbar = true;
    // Clicks and the editor hook count rows from 0, while selectedRow counts from 1: the click on
    // row 30 leaves selectedRow at 31.
    ListView1_ItemClick(1);  // 赵敏, a SIM entry
    procPBEditRec();
    ListView1_ItemClick(2);  // 张伟, a handset record
    procPBEditRec();
    ListView1_ItemClick(30);  // a filler row
    procPBEditRec();
    // The filler row opens nothing and gives no message, so two edits are recorded for three
    // presses. The second value tells SIM entries from handset records.
    EXPECT_EQ(edited, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}}));
    EXPECT_EQ(appState().selectedRow, 31);
    EXPECT_TRUE(appState().editingExisting);
    EXPECT_TRUE(messages->texts.isEmpty());

    procCapacity();
    EXPECT_TRUE(messages->texts.isEmpty());
}

// A write whose answer was lost: New and Edit read the handset first, and once the read has
// settled the write they go on - Edit on the entry it was pressed for, wherever the read put it.
// A read that is not whole goes no further.
TEST_F(PhonebookCommandsTest, NewAndEditGoOnOnceTheLostWriteIsChecked) {
    struct Case {
        const char* what;
        bool edit;
        bool readWhole;
    };
    const Case cases[] = {{"New", false, true}, {"Edit", true, true}, {"New, read cut short", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connectedOnPhonebookPage();
        readThrough(0);
        int newOpened = 0;
        std::vector<QString> edited;
        phonebookHooks().openNewRecordEditor = [&] { ++newOpened; };
        // Notes the name found at the row when the editor opens. A row number alone would not show
        // whether Edit followed the entry to its new place.
        phonebookHooks().openRecordEditor = [&](int row, bool) { edited.push_back(phonebook().list1[static_cast<size_t>(row)].name); };
        // Lost is in neither of the files the test writes. A whole read settles the write and
        // clears this value; a read cut short leaves it.
        unconfirmedWrite() = UnconfirmedWrite{WrittenEntry{true, true, 0, "Lost", {"139"}}, 0, false};
        ListView1_ItemClick(static_cast<int>(names().indexOf("赵敏")));
        appState().fromToolbar = c.edit;
        if (c.edit) procPBEditRec();
        else procNewRec();
        // Put back before the read ends, so the command that goes on later cannot lean on the
        // toolbar flag of the first press.
        appState().fromToolbar = false;
        EXPECT_EQ(newOpened, 0);
        EXPECT_TRUE(edited.empty());
        // The press must have started a read and opened nothing yet. Without a read in flight the
        // completions below would have nothing to complete.
        ASSERT_TRUE(phonebook().readInFlight);
        if (c.readWhole) {
            // The SIM part lists 赵敏 first now.
            write("pb.sim", "250,2\r\n2,+8613512345678,赵敏\r\n 5,13600136000,刘洋\r\n");
            deliver("W_CMD_GET_SIM_PHONEBOOK");
            write("FPB.txt", kFpbFile);
            // readThrough(0) left the file count at 0, so this one completion ends the index and
            // the read together.
            deliver("W_CMD_UPLOAD_FILE");
        } else {
            // Ends the read as a lost link does, with neither the SIM part nor the index
            // delivered. New must not go on from that.
            runningOperations().interrupt(OperationKind::PhonebookRead, EndReason::LinkLost);
        }
        // Going on is posted to the window, so nothing opens until the posted work is run.
        window.runPosted();
        EXPECT_FALSE(unconfirmedWrite().has_value() && c.readWhole);
        EXPECT_EQ(newOpened, !c.edit && c.readWhole ? 1 : 0);
        EXPECT_EQ(edited, c.edit ? std::vector<QString>{"赵敏"} : std::vector<QString>{});
        // The case with the cut read leaves the lost write standing, and it would reach whatever
        // runs after it.
        unconfirmedWrite().reset();
    }
}

TEST_F(PhonebookCommandsTest, DoubleClickPicksARecipientOnlyWithASuitableNumber) {
    connectedOnPhonebookPage();
    readThrough(0);
    QStringList picked;
    phonebookHooks().pickRecipient = [&](const QString& name, const QString& number) { picked << name + "=" + number; };
    std::vector<std::pair<int, bool>> edited;
    phonebookHooks().openRecordEditor = [&](int row, bool sim) { edited.emplace_back(row, sim); };

    // While recipients are being picked, a double click hands over a name and number and must not
    // open the editor. The same row is clicked again below with the flag off to show the other
    // path.
    appState().multiSendPending = true;
    ListView1_DblClick(0);  // Anna Berg: the first item is an e-mail address
    EXPECT_EQ(messages->texts, QStringList{"No suitable phone number in this category"});
    ListView1_DblClick(2);  // 张伟: the mobile number alone
    ListView1_DblClick(1);  // 赵敏 on the SIM: the whole number
    ListView1_DblClick(35); // a filler row
    // The refused e-mail row and the filler row add nothing, so four double clicks give two picks.
    EXPECT_EQ(picked, (QStringList{"张伟=13800138000", "赵敏=+8613512345678"}));
    EXPECT_EQ(appState().dblClickSource, 1);
    EXPECT_TRUE(edited.empty());

    appState().multiSendPending = false;
    ListView1_DblClick(2);
    EXPECT_EQ(edited, (std::vector<std::pair<int, bool>>{{2, false}}));
}

TEST_F(PhonebookCommandsTest, BatchWriteStartsAtTheIndexFetchWithoutReadingFiles) {
    connectedOnPhonebookPage();
    QStringList written;
    // Accepts the row but queues no put, so no result follows and the write stays at its first
    // row.
    setBatchRowWriter([&](const PbListRow& row) {
        written << row.name;
        return true;
    });
    phonebook().list1 = {PbListRow{"Imported", captions().CapMobilePhone + ":555;", captions().CapDefault,
                                   captions().CapHandset, "", ""}};
    // The last row is counted from 1, so 1 covers the single imported row.
    phonebook().batchLastRow = 1;
    appState().batchMode = true;
    appState().importWriteRunning = true;  // as the save-to-handset command leaves it
    phonebook().pbFilesFetched = 0;
    corvane::linkApi().readPbIndexFlash();
    // The completion is matched to the request noted here, so the index request is really queued
    // and then stored as the fetch in progress.
    phonebook().fetch = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
    api.clear();
    // Three files are reported, yet no getFlashPb call may follow: a batch write needs the index
    // and goes straight to its first row.
    api.flashPbFileSum = 3;
    deliver("W_CMD_UPLOAD_FILE");
    EXPECT_EQ(written, QStringList{"Imported"});  // the first row is written
    EXPECT_EQ(appState().selectedRow, 1);
    EXPECT_EQ(api.calls(), QStringList{"getFlashPbFileSum"});
    // The writer refers to a local of this test, so it is taken out before that local is gone.
    setBatchRowWriter({});
}

}  // namespace
