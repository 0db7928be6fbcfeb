// The import command on the phonebook and SMS pages, the save-to-handset checks and the
// import write's steps, on a recording library and window with a scripted message box.
#include "DispatchFakes.h"
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"

#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "files/ExportCommand.h"
#include "files/FileCommands.h"
#include "files/PageSeams.h"
#include "phonebook/BatchWrite.h"
#include "phonebook/ImportCommand.h"
#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include <ostream>


using namespace corvane;

namespace {

class ScriptedOpenDialog final : public OpenFileDialog {
public:
    std::deque<QString> names;
    QStringList filters;
    // Hands out the scripted names in order, one per call. With none left it returns a null
    // string, which to the caller looks like a cancelled dialog. The filter is noted first, so a
    // cancelled call is recorded too.
    QString askOpenName(const QString&, const QString& filter) override {
        filters << filter;
        if (names.empty()) return {};
        QString name = names.front();
        names.pop_front();
        return name;
    }
};

class ScriptedSaveDialog final : public SaveFileDialog {
public:
    QString name;
    QString askSaveName(const QString&) override { return name; }
};

// The header has 12 captions but a record has 14 fields: the group code stands at index 12 and the
// storage code at index 13, where 0 means SIM and 1 means handset. The export test compares this
// text exactly, so a change here must match what the export writes.
const char* kCsvHeaderEn = "Name,Mobile phone,business phone,home phone,business fax,pager,e-mail address,note,"
                           "street address,Postal code,group,storage location\r\n";

class ImportBatchWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        // The old box has to go before the new one is made. Assigning over it would construct the
        // new one first and then run the old destructor, which would put Qt's box back over the
        // new one.
        messages.reset();  // its destructor puts Qt's box back
        messages = std::make_unique<testsupport::ScriptedMessageBox>();
        // Language 1 gives the English captions that the tests compare with, so it is set before
        // the captions are built.
        appState().uiLanguage = 1;
        InitCaptions();
        appState().appFolder = folder.path() + "/";
        appState().handsetPbTotal = 1000;
        appState().simPbTotal = 250;
        setLinkApi(&api);
        setLinkWindow(&window);
        dialog.names.clear();
        dialog.filters.clear();
        setOpenFileDialog(&dialog);
        setSaveFileDialog(&saveDialog);
        connection().progress().close();
        // The message hooks capture locals of a test by reference, so every set-up starts with
        // empty ones.
        messageFileSeams() = MessageFileSeams{};
        setBatchRowWriter(nullptr);
    }
    // The global seams hold pointers to members of this fixture and must be cleared before it
    // goes. After a table test this runs once more from gtest, which does no harm because it just
    // sets the same nulls again.
    void TearDown() override {
        setBatchRowWriter(nullptr);
        setOpenFileDialog(nullptr);
        setSaveFileDialog(nullptr);
        setLinkWindow(nullptr);
        setLinkApi(nullptr);
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.path() + "/" + name;
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value. The file is closed when this function returns, so the bytes are on
        // disk before a command opens the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writeCsv(const QString& name, const char* records) {
        return write(name, toGbk(QString::fromUtf8(kCsvHeaderEn) + QString::fromUtf8(records)));
    }
    // The success block is posted for the upload text alone. For any other text the caller posts
    // the block that fits, as putEnded does.
    void deliver(const QString& text) {
        // The library posts a get's result block before its completion text.
        if (text == "W_CMD_UPLOAD_FILE") linkResultRouter().deliver(RAVHELM_CMD_UPLOAD_FILE, LinkResultBlock{1, 0});
        window.text1 = text;
        connection().onText(text);
    }
    // The put of the current row ended; accepted tells the result block the library posted.
    void putEnded(bool accepted) {
        // The block goes in before the text because the write decides on it: after an accepted put
        // it asks for the take-in, after a refused one it skips the row and goes on to the next.
        linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{accepted ? 1 : 0, accepted ? 0 : 52});
        deliver("W_CMD_DWLOAD_FILE");
    }
    void onPhonebookPage(bool connected) {
        appState().linkConnected = connected;
        appState().linkSessionActive = connected;
        ProcPhoneBook();
        // Opening the page may itself call the library, so the record is emptied here and a test
        // sees what its own steps caused.
        api.clear();
    }
    // Imports as a press on the toolbar does. The flag is up just for the call, so later commands
    // in the same test do not run as toolbar presses.
    void importCsv(const QString& path) {
        dialog.names.push_back(path);
        appState().fromToolbar = true;
        procImport();
        appState().fromToolbar = false;
    }
    // As after a read from the handset: room for what the tests write.
    void measuredRoom(int simUsed, int simTotal, int handsetUsed, int handsetTotal) {
        // Stands for a read done before the import. A save without this flag is refused with the
        // message about the correct order. The room left in a store is its total less its used
        // count: 248 of 250 leaves two.
        appState().pbListFilled = true;
        PhonebookState& pb = phonebook();
        pb.simPbUsedAtRead = simUsed;
        pb.simPbTotalAtRead = simTotal;
        pb.handsetPbUsedAtRead = handsetUsed;
        pb.handsetPbTotalAtRead = handsetTotal;
    }
    QStringList names() const {
        QStringList out;
        for (const PbListRow& r : phonebook().list1) out << r.name;
        return out;
    }

    // Lives as long as the fixture, not as long as one SetUp, so files written before a case loop
    // are still there in each case.
    QTemporaryDir folder;
    testsupport::RecordingLinkApi api;
    testsupport::RecordingLinkWindow window;
    ScriptedOpenDialog dialog;
    ScriptedSaveDialog saveDialog;
    std::unique_ptr<testsupport::ScriptedMessageBox> messages;
};

const QString kNotFound = "Can't find the file!";
const QString kRefused = "Failed to read file. Only support csv files exported from this lintora.";

TEST_F(ImportBatchWriteTest, PhonebookImportChecksTheFileThenFillsTheList) {
    // The quoted comma must stay inside one name, and the one-field line at the end must be passed
    // over without a message. Compare the damaged file below, where a short line between two full
    // records makes the import refuse the whole file.
    const char* records = "Anna Berg,>+4670123456,,,,,anna@example.org,,,,,, 2,1\r\n"
                          "\"Li, Lei\",>13800138000,,,,,,,,,,,,0\r\n"
                          "short\r\n";
    struct Case {
        const char* what;
        QString chosen;  // empty: the dialog was cancelled
        QStringList messages;
        QStringList names;  // empty: the rows read before stay
        bool batch;
    };
    const QString good = writeCsv("book.csv", records);
    const QString upper = writeCsv("BOOK2.CSV", records);
    // The same bytes as the good file, so the refusal can come from the name alone.
    const QString txt = writeCsv("book.txt", records);
    // The Chinese header is read while the UI is English: a file exported under one language has
    // to import under the other.
    const QString chinese = write("zh.csv", toGbk(QString::fromUtf8(
        "姓名,移动电话,业务电话,住宅电话,业务传真,寻呼机,电子邮件地址,附注,街道地址,邮编,组别,存储位置\r\nA,>1,,,,,,,,,,,,0\r\n")));
    const QString damaged = writeCsv("damaged.csv", "Anna Berg,>1,,,,,,,,,,,,0\r\nBroken line,>2,,\r\nLast One,>3,,,,,,,,,,,,0\r\n");
    // This record has enough fields but an x where the storage code belongs. It is the file's sole
    // record, so nothing is left to import and the old list has to stay.
    const QString junk = writeCsv("junk.csv", "junk,x,x,x,x,x,x,x,x,x,x,x,x,x,x\r\n");
    const QString unclosed = writeCsv("open.csv", "Anna Berg,>1,,,,,,,,,,,,0\r\n\"Open,>2,,,,,,,,,,,,0\r\n");
    const std::vector<Case> cases = {
        {"cancelled", QString(), {}, {}, false},
        {"no such file", folder.path() + "/none.csv", {kNotFound}, {}, false},
        {"not a csv name", txt, {kRefused}, {}, false},
        {"a damaged line: nothing of the file is taken", damaged,
         {"Failed to read file: line 3 has fewer than 14 fields. The list is unchanged."}, {}, false},
        {"a quote that never closes", unclosed,
         {"Failed to read file: line 3 has a quote that is never closed. The list is unchanged."}, {}, false},
        {"no record can go to the handset", junk,
         {"No record of the file can be imported; the list is unchanged.\nline 2, junk: the storage code is neither 0 "
          "nor 1"},
         {},
         false},
        {"header of the other language", chinese, {}, {"A"}, true},
        {"upper-case extension", upper, {}, {"Anna Berg", "Li, Lei"}, true},
        {"an exported file", good, {}, {"Anna Berg", "Li, Lei"}, true},
    };
    // One SIM row as an earlier read would have left it. Finding it again after the import shows
    // that a refused file touched nothing.
    const std::vector<PbListRow> read = {PbListRow{"Read One", "Phone:1", "", "SIM card", "1", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        onPhonebookPage(true);
        appState().pbLoaded = true;
        phonebook().list1 = read;
        importCsv(c.chosen);
        EXPECT_EQ(dialog.filters, QStringList{"CSVfile (*.csv)"});
        EXPECT_EQ(messages->texts, c.messages);
        // Only a good import replaces the list; anything else leaves it and its flags.
        EXPECT_EQ(names(), c.names.isEmpty() ? QStringList{"Read One"} : c.names);
        // The two flags move together: a good import makes the list an imported one and no longer
        // a loaded one, while a refused or cancelled import changes neither.
        EXPECT_EQ(appState().pbLoaded, !c.batch);
        EXPECT_EQ(appState().batchMode, c.batch);
        EXPECT_FALSE(appState().modalOpen);
        if (c.batch) {
            // The last row is counted from 1, so it equals the number of imported records. An
            // imported list gets no filler rows, which is why back() below is the last record of
            // the file, a SIM entry in each of the three good files.
            EXPECT_EQ(phonebook().batchLastRow, c.names.size());
            EXPECT_EQ(phonebook().tempPath, c.chosen);
            EXPECT_TRUE(phonebook().list1.back().isSim());
        }
        if (c.batch && c.names.size() == 2) {
            // Anna Berg's group field is " 2", which becomes the word Friend, and her storage code
            // 1 makes the row a handset record.
            EXPECT_EQ(phonebook().list1[0].group, "Friend");
            EXPECT_TRUE(phonebook().list1[0].isHandset());
        }
        EXPECT_TRUE(api.calls().isEmpty());  // nothing goes to the handset
        TearDown();
    }
}

TEST_F(ImportBatchWriteTest, MessageImportFillsBothBoxesOrSaysWhatIsMissing) {
    std::vector<MessageFileRow> inbox, outbox;
    int inboxShown = 0;
    messageFileSeams().showImportedInbox = [&](const std::vector<MessageFileRow>& rows) { inbox = rows, ++inboxShown; };
    messageFileSeams().showImportedOutbox = [&](const std::vector<MessageFileRow>& rows) { outbox = rows; };
    appState().curPage = PageSms;
    // The second inbox row is empty in every field and still has to count as a row, hence the size
    // of 2 below.
    const QString in = write("box.in", inboxFileBytes({{"Anna", "hello", "Read", "t1"}, {}}));

    dialog.names.push_back(in);
    procImport();  // no .out beside it
    EXPECT_EQ(dialog.filters, QStringList{"in files (*.in)"});
    EXPECT_EQ(messages->texts, QStringList{kNotFound});
    // The inbox is filled although the .out file is missing, but the import is not marked as done
    // until both files have been read.
    EXPECT_EQ(inbox.size(), 2u);
    EXPECT_FALSE(appState().smsImported);

    messages->texts.clear();
    write("box.out", outboxFileBytes({{"Bo", "hi", "Sent", ""}}));
    dialog.names.push_back(in);
    procImport();
    EXPECT_TRUE(messages->texts.isEmpty());
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].party, "Bo");
    EXPECT_TRUE(appState().smsImported);

    // Cleared by hand, since the good import above set it and the failing one below must be seen
    // not to set it.
    appState().smsImported = false;
    write("cut.in", "a\r\nb\r\n");
    dialog.names.push_back(folder.path() + "/cut.in");
    procImport();
    EXPECT_EQ(messages->texts.size(), 1);
    EXPECT_FALSE(appState().smsImported);
}

TEST_F(ImportBatchWriteTest, ExportWritesTheListAndAFailedExportLeavesNoFile) {
    // No handset is connected: importing a file and exporting the list work without one.
    onPhonebookPage(false);
    importCsv(writeCsv("in.csv", "\"Li, Lei\",>13800138000,,,,,,\"a, b\",,,,, 3,1\r\nB,>2,,,,,,,,,,,,0\r\n"));
    ASSERT_TRUE(appState().batchMode);
    // A name without an extension gets .csv added, so the file is looked for as out.csv.
    saveDialog.name = folder.path() + "/out";
    procUpPic();
    QFile out(folder.path() + "/out.csv");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // A full round trip: the quotes around values with a comma, the blank before the group code
    // and the order of the rows all come back as they were imported.
    EXPECT_EQ(fromGbk(out.readAll()), (QString::fromUtf8(kCsvHeaderEn) +
                                   "\"Li, Lei\",>13800138000,,,,,,\"a, b\",,,,, 3,1\r\nB,>2,,,,,,,,,,,,0\r\n"));
    EXPECT_TRUE(messages->texts.isEmpty());

    // The folder in this path does not exist, so the file cannot be created. One message is
    // expected and nothing may be left under that name.
    saveDialog.name = folder.path() + "/missing/out.csv";
    procUpPic();
    EXPECT_EQ(messages->texts.size(), 1);
    EXPECT_FALSE(QFile::exists(saveDialog.name));
}

TEST_F(ImportBatchWriteTest, SaveToHandsetChecksBeforeItStarts) {
    const QString csv = writeCsv("b.csv", "Sim One,>1,,,,,,,,,,,,0\r\nSim Two,>2,,,,,,,,,,,,0\r\nHand,>3,,,,,,,,,,, 1,1\r\n");
    const QString disconnected = "PC and handset disconnected";
    const QString order = "Correct operation of importing phone book as: 1) read phonebook in handset first, 2) empty "
                          "list, 3) read file in PC";
    const QString simFull = "Items to download to SIM card exceed capacity, all the items will be unloaded to handset";
    const QString handsetFull = "Items to download to handset exceed capacity.";
    struct Case {
        const char* what;
        bool connected, imported, readBefore;
        int simUsed, simTotal, handsetUsed, handsetTotal;
        QStringList messages;
        bool started;
        int handsetRows;  // after the check
    };
    // The file has two SIM rows and one handset row. With 248 of 250 and 999 of 1000 used, two and
    // one places are free, an exact fit. With 249 of 250 the two SIM rows do not fit, so both move
    // to the handset, where 997 of 1000 leaves just the three places needed. With 1000 of 1000 the
    // handset row has no place and nothing starts.
    const std::vector<Case> cases = {
        {"not connected", false, true, true, 0, 250, 0, 1000, {disconnected}, false, 1},
        {"nothing imported: quiet", true, false, true, 0, 250, 0, 1000, {}, false, 0},
        {"phonebook not read before", true, true, false, 0, 250, 0, 1000, {order}, false, 1},
        {"room for all", true, true, true, 248, 250, 999, 1000, {}, true, 1},
        {"SIM rows over the card go to the handset", true, true, true, 249, 250, 997, 1000, {simFull}, true, 3},
        {"handset full", true, true, true, 0, 250, 1000, 1000, {handsetFull}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        onPhonebookPage(c.connected);
        if (c.imported) importCsv(csv);
        appState().linkConnected = c.connected;
        measuredRoom(c.simUsed, c.simTotal, c.handsetUsed, c.handsetTotal);
        // Comes after measuredRoom, which sets the same flag to true and would hide the case that
        // was not read before.
        appState().pbListFilled = c.readBefore;
        api.clear();
        procDownPic();
        EXPECT_EQ(messages->texts, c.messages);
        EXPECT_EQ(appState().importWriteRunning, c.started);
        EXPECT_EQ(phonebook().pbWriting, c.started);
        EXPECT_EQ(appState().operationBusy, c.started);
        // Starting the write asks for the index and nothing more. The first row waits until that
        // request has completed.
        EXPECT_EQ(api.calls(), c.started ? QStringList({"maskCall", "readPbIndexFlash"}) : QStringList());
        if (c.started) {  // a second press while the write runs starts nothing
            api.clear();
            procDownPic();
            EXPECT_TRUE(api.calls().isEmpty());
        }
        int handsetRows = 0;
        for (const PbListRow& r : phonebook().list1) handsetRows += r.isHandset() ? 1 : 0;
        EXPECT_EQ(handsetRows, c.handsetRows);
        if (c.handsetRows == 3) {
            // A SIM row has no group of its own, so a row moved to the handset gets the default
            // one.
            EXPECT_EQ(phonebook().list1[0].group, "Default");
        }
        TearDown();
    }
}

// The write goes row by row; rows the editor refuses, puts the handset did not take and
// take-ins it refused are skipped and named in the end message, and the write goes on at once.
// A take-in that got no answer is named apart: the handset may hold that row.
TEST_F(ImportBatchWriteTest, WriteSkipsWhatCannotBeWrittenAndNamesIt) {
    onPhonebookPage(true);
    // The second record has storage code 7 and is dropped at import, so seven lines give six rows.
    // Row numbers from here on count those six.
    importCsv(writeCsv("w.csv", "Row One,>1,,,,,,,,,,,,0\r\nNo Storage,>2,,,,,,,,,,, 1,7\r\n"
                                "Refused,>3,,,,,,,,,,,,0\r\nRow Four,>4,,,,,,,,,,, 2,1\r\nRow Five,>5,,,,,,,,,,,,0\r\n"
                                "Row Six,>6,,,,,,,,,,,,0\r\nRow Seven,>7,,,,,,,,,,,,0\r\n"));
    EXPECT_EQ(messages->texts, QStringList{"1 record(s) were not imported:\nline 3, No Storage: the storage code is "
                                           "neither 0 nor 1"});
    ASSERT_EQ(phonebook().batchLastRow, 6);
    measuredRoom(0, 250, 0, 1000);
    QStringList written;
    // Takes the place of the record editors. False means the editor refused the row. With true, a
    // put must really be queued in the router, so that the results delivered later have a request
    // to belong to.
    setBatchRowWriter([&](const PbListRow& row) {
        if (row.name == "Refused") return false;
        written << row.name;
        // The library took the row's put, as the record editors' write queues it.
        linkResultRouter().beginCall();
        linkResultRouter().registerQueued(RAVHELM_CMD_DWLOAD_FILE);
        noteRecordPutQueued();
        return true;
    });
    procDownPic();
    api.clear();
    window.actions.clear();
    deliver("W_CMD_UPLOAD_FILE");  // the index is in
    EXPECT_EQ(written, QStringList{"Row One"});
    putEnded(true);
    EXPECT_EQ(written, QStringList{"Row One"});  // the next row waits for the take-in's answer
    // One answer moves the write two rows on: Refused is turned down by the writer and counted as
    // skipped, and Row Four is written in the same step.
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    EXPECT_EQ(written, (QStringList{"Row One", "Row Four"}));
    // Counted from 1 over the imported rows: Row One, Refused, Row Four.
    EXPECT_EQ(appState().selectedRow, 3);
    EXPECT_EQ(batchSkippedRows(), 1);
    putEnded(false);  // the handset did not take row four's file: no take-in
    EXPECT_EQ(written, (QStringList{"Row One", "Row Four", "Row Five"}));
    putEnded(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{0, 4});  // the handset refused to take row five in
    putEnded(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{0, 53});  // row six's take-in went out and got no answer
    putEnded(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    EXPECT_EQ(written, (QStringList{"Row One", "Row Four", "Row Five", "Row Six", "Row Seven"}));
    // Four take-ins for six rows: Refused was never put and Row Four's put failed, so neither gets
    // one. Row Five and Row Six do, though theirs did not succeed.
    EXPECT_EQ(api.calls(), (QStringList{"getFlashPbFileSum", "syph(0)", "syph(0)", "syph(0)", "syph(0)", "disMaskCall"}));
    EXPECT_TRUE(window.actions.contains("procPBdelall"));
    EXPECT_FALSE(window.timer1Running);
    EXPECT_FALSE(appState().importWriteRunning);
    EXPECT_FALSE(appState().batchMode);
    EXPECT_FALSE(phonebook().pbWriting);
    EXPECT_FALSE(appState().operationBusy);
    messages->texts.clear();
    // The end message is posted to the window, not shown inside the result handler, so it appears
    // when the posted work runs.
    window.runPosted();
    EXPECT_EQ(messages->texts, QStringList{"Import phonebook completed, 3 record(s) could not be written to the "
                                           "handset: Refused, Row Four, Row Five, 1 record(s) got no answer from the "
                                           "handset, so whether they were saved is not known (see the phonebook as "
                                           "read again): Row Six"});
    EXPECT_FALSE(appState().modalOpen);
    EXPECT_TRUE(window.actions.contains("procPhoneBook"));
}

// Rows the handset held at the last read, in the words of either language, are passed over
// and counted; a row that differs in anything is written.
TEST_F(ImportBatchWriteTest, RowsTheHandsetAlreadyHoldsAreNotWrittenAgain) {
    // The held rows use the library's Chinese words while the imported ones are built under the
    // English UI, so the comparison must go by meaning and not by text.
    const std::vector<PbListRow> held = {
        PbListRow{QString::fromUtf8("张伟"), QString::fromUtf8("移动电话:13800138000;记事:a; b;"), QString::fromUtf8("朋友"),
                  QString::fromUtf8("手机"), "1", QString::fromUtf8("移动电话")},
        PbListRow{"Service", "Phone:10086", "", "SIM card", " 3", ""},
        PbListRow{"Pager", QString::fromUtf8("传呼机号码:12345p678;"), QString::fromUtf8("同事"), QString::fromUtf8("手机"), "2", ""},
        PbListRow{"Seven", QString::fromUtf8("移动电话:7;"), "7", QString::fromUtf8("手机"), "4", ""},
    };
    struct Case {
        const char* what;
        const char* line;
        bool held;
    };
    // Each false case differs from a held row in one respect: the group, the note, an added
    // number, the store or the name. Group 7 has no word and is compared as it is, so 7 matches
    // the held "7" while 0, the default group, does not.
    const std::vector<Case> cases = {
        {"the same handset record", "张伟,>13800138000,,,,,,\"a; b\",,,,, 2,1", true},
        {"the same SIM entry", "Service,>10086,,,,,,,,,,,,0", true},
        {"a pause letter in either case", "Pager,,,,,>12345P678,,,,,,, 3,1", true},
        {"another group", "张伟,>13800138000,,,,,,\"a; b\",,,,, 3,1", false},
        {"the same group byte none of the six", "Seven,>7,,,,,,,,,,, 7,1", true},
        {"the default group for that byte", "Seven,>7,,,,,,,,,,, 0,1", false},
        {"another note", "张伟,>13800138000,,,,,,a,,,,, 2,1", false},
        {"one item more", "张伟,>13800138000,>1,,,,,\"a; b\",,,,, 2,1", false},
        {"the SIM entry as a handset record", "Service,>10086,,,,,,,,,,, 0,1", false},
        {"another name", "Service 2,>10086,,,,,,,,,,,,0", false},
    };
    QString records;
    for (const Case& c : cases) records += QString::fromUtf8(c.line) + "\r\n";
    onPhonebookPage(true);
    importCsv(write("h.csv", toGbk(QString::fromUtf8(kCsvHeaderEn) + records)));
    // Every line must have become a row, or index i would compare a row with another case's
    // expectation.
    ASSERT_EQ(phonebook().list1.size(), cases.size());
    const std::vector<bool> got = rowsAlreadyHeld(phonebook().list1, held);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].held) << cases[i].what;
}

// No row writer is set here, so the rows pass through the real record editors and the library
// calls they make are compared.
TEST_F(ImportBatchWriteTest, RowsGoThroughTheRecordEditorsAsNewEntries) {
    onPhonebookPage(true);
    importCsv(writeCsv("e.csv", "Sim A,>111,,,,,,,,,,,,0\r\nSim B,>999,,,,,,,,,,,,0\r\n"
                                "Hand B,>222,,,,,b@x,,,,,, 3,1\r\n"
                                        "Hand C,>333,,,,,,,,,,, 7,1\r\n"));
    measuredRoom(0, 250, 0, 1000);
    // Position 1 is taken, so Sim A has to go to position 2 and Sim B to 3. The second result also
    // shows that a position given out during the write counts as used for the next row.
    phonebook().simSlotUsed[1] = true;  // the user's entry at position 1 stays
    phonebook().simPbUsed = 1;
    appState().selectedRow = 0;
    procDownPic();
    api.clear();
    deliver("W_CMD_UPLOAD_FILE");
    EXPECT_EQ(api.calls(), (QStringList{"getFlashPbFileSum", "addPbItem(Sim A,111,2)"}));
    EXPECT_TRUE(messages->texts.isEmpty());
    api.clear();
    putEnded(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "addPbItem(Sim B,999,3)"}));
    api.clear();
    putEnded(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    const QStringList calls = api.calls();
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls[0], "syph(0)");
    // Group code 3 turns into Colleague. A handset record can take several calls, so the e-mail
    // address is looked for in the joined list and not in a fixed one.
    EXPECT_TRUE(calls[1].startsWith("addFlashPb(Hand B,Colleague,33,"));
    EXPECT_TRUE(calls.join("|").contains("b@x"));
    EXPECT_TRUE(messages->texts.isEmpty());
    api.clear();
    putEnded(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    // A group byte none of the six goes as it came: the default head, then the byte.
    const QStringList kept = api.calls();
    ASSERT_GE(kept.size(), 3);
    EXPECT_EQ(kept[0], "syph(0)");
    EXPECT_TRUE(kept[1].startsWith("addFlashPb(Hand C,7,30,")) << kept[1].toStdString();
    EXPECT_TRUE(kept[2].startsWith("addFlashPb(,7,12,")) << kept[2].toStdString();
    api.clear();
    putEnded(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "disMaskCall"}));
    window.runPosted();
    // No row was skipped, so the end message has no list of names.
    EXPECT_EQ(messages->texts, QStringList{"Import phonebook completed"});
}

}  // namespace
