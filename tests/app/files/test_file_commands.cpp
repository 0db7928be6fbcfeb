// The file pages' procedures and the dispatcher's steps that finish them, without a display:
// entering a page, the listings, fetches with their temporary names, deletes, the export
// branches and the other pages' seams.
#include "FileCommandsFixture.h"

#include "connection/RunningOperations.h"

#include "files/ExportCommand.h"
#include "files/FileCommands.h"
#include "files/FilePages.h"
#include "phonebook/ExchangeFiles.h"
#include "shell/ShellCommands.h"
#include "shell/ShellCore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace corvane;
using filetest::FileCommandsTest;

namespace {

// The list keeps b.jpg and a.jpg; the line "1,sub,0" gives no row. The third value is the file's
// size, and later tests count on it: a fetch of a.jpg is complete at 12345 bytes, one of b.jpg at
// 2276.
const QByteArray kPictures = "*LIST: /app3/picture\r\n0,b.jpg,2276\r\n0,a.jpg,12345\r\n1,sub,0\r\nOK\r\n";

// --- Entering a page -----------------------------------------------------------------------

TEST_F(FileCommandsTest, PageRefusedWhileNotConnectedAndIgnoredWhileBusy) {
    state().linkConnected = false;
    state().curPage = PageSms;
    state().smsImported = true;
    procWallPaper();
    EXPECT_EQ(messages.texts, QStringList{"Handset is not connected to PC yet"});
    EXPECT_EQ(state().curPage, PageSms); // the page shown before stays
    EXPECT_FALSE(state().smsImported);   // cleared also when the page does not open
    EXPECT_FALSE(progressWindow().isOpen());

    state().linkConnected = true;
    state().operationBusy = true;
    messages.texts.clear();
    procPhoto();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(state().curPage, PageSms);
}

// Opening a page only files a request and shows the progress window; the library is called later,
// from proc_EXEC. The busy flag stays set until the listing has been taken in, so that another
// page cannot be opened in between.
TEST_F(FileCommandsTest, PageWaitsForItsListThenPlacesItsButtons) {
    procPhoto();
    EXPECT_EQ(state().curPage, PagePhotos);
    EXPECT_TRUE(state().operationBusy);
    // 3 stands for the photos folder; proc_EXEC gets 1 for pictures and 2 for ringtones in the
    // tests below.
    EXPECT_EQ(state().pendingListRequest, 3);
    EXPECT_EQ(state().opPhase, 2);
    EXPECT_TRUE(state().modalOpen);
    EXPECT_TRUE(list.single);
    EXPECT_EQ(list.headers, (QStringList{"Name", "Status", "Size(Bytes)"}));
    EXPECT_EQ(progressWindow().label(), "Reading photo list, please wait...");

    // The window's tick hands the request over; its listing fills the list and closes it.
    proc_EXEC(state().pendingListRequest);
    EXPECT_EQ(api().callsNamed("getList"), QStringList{"getList(/app3/photo)"});
    writeListing("*LIST: /app3/photo\r\n0,p.jpg,10\r\nOK\r\n");
    notify("W_CMD_GET_DIR_LIST");
    EXPECT_FALSE(progressWindow().isOpen());
    EXPECT_FALSE(state().modalOpen);
    EXPECT_FALSE(state().operationBusy);
    EXPECT_EQ(shell().toolbar.visibleCount(), 3); // Connect, delete, upload
    // A listing is padded with blank rows up to 41: one photo here and 40 fillers. The two
    // ringtone listings together therefore make 82 rows.
    EXPECT_EQ(list.items.size(), 41u);
}

// The idle close ends the page's claim on the window, not its interest in the listing. When the
// listing comes late, the rows are still filled in because the page is still shown, but the window
// now open belongs to another operation and must stay.
TEST_F(FileCommandsTest, ListingAfterThePagesWindowClosedLeavesOtherWindowsOpen) {
    procWallPaper();
    proc_EXEC(state().pendingListRequest);
    progressWindow().close(); // the idle close: no answer within ten seconds
    EXPECT_FALSE(state().operationBusy);
    progressWindow().show();  // another operation's window
    writeListing(kPictures);
    notify("W_CMD_GET_DIR_LIST");
    EXPECT_TRUE(progressWindow().isOpen());
    EXPECT_EQ(list.names().join(' '), QString("b.jpg a.jpg"));
}

// --- Listings ------------------------------------------------------------------------------

TEST_F(FileCommandsTest, RingtonesListBothFoldersWithTheirFillers) {
    state().curPage = PageRingtones;
    progressWindow().show();
    proc_EXEC(2);
    writeListing("*LIST: /app3/melody\r\n0,b.mid,1\r\n0,d.mid,2\r\n0,a.mid,3\r\nOK\r\n");
    notify("W_CMD_GET_DIR_LIST");
    EXPECT_EQ(api().callsNamed("getList"), (QStringList{"getList(/app3/melody)", "getList(/app3/mp3)"}));
    EXPECT_FALSE(progressWindow().isOpen());
    writeListing("*LIST: /app3/mp3\r\n0,c.mp3,4\r\n0,e.mp3,5\r\nOK\r\n");
    notify("W_CMD_GET_DIR_LIST");
    // The rows of both folders are merged and ordered by name downwards, so c.mp3 falls between
    // d.mid and b.mid.
    EXPECT_EQ(list.names().join(' '), QString("e.mp3 d.mid c.mp3 b.mid a.mid"));
    EXPECT_EQ(list.items.size(), 82u);
    EXPECT_FALSE(QFile::exists(work.path() + "/List.temp"));
}

// A listing counts for the page that asked for it. When that page has been left, the rows are
// dropped and the hand-off file is removed, so that the photos page does not take the mp3 rows for
// its own.
TEST_F(FileCommandsTest, ListingOfAPageLeftMeanwhileIsDropped) {
    state().curPage = PageRingtones;
    proc_EXEC(2);
    writeListing("*LIST: /app3/melody\r\n0,a.mid,3\r\nOK\r\n");
    notify("W_CMD_GET_DIR_LIST");
    // The user opens the photos page before the mp3 listing arrives.
    state().curPage = PagePhotos;
    list.setRows({});
    progressWindow().show();
    writeListing("*LIST: /app3/mp3\r\n0,c.mp3,4\r\nOK\r\n");
    notify("W_CMD_GET_DIR_LIST");
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(progressWindow().isOpen()); // the photos page still waits for its own listing
    EXPECT_FALSE(QFile::exists(work.path() + "/List.temp"));

    // A listing that no file page asked for is not theirs: list and hand-off file stay.
    state().curPage = PagePhonebook;
    writeListing(kPictures);
    notify("W_CMD_GET_DIR_LIST");
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(QFile::exists(work.path() + "/List.temp"));
}

// The two passes are a List.temp that was not written and an old one left beside a failed result.
// Either way the page must show 41 blank rows and close its window; old rows would name files that
// this request did not find.
TEST_F(FileCommandsTest, MissingOrFailedListingShowsAnEmptyFolder) {
    for (bool stale : {false, true}) {
        list.setRows({});
        state().curPage = PagePictures;
        progressWindow().show();
        proc_EXEC(1);
        if (stale) {
            // The library could not list the folder; an older List.temp must not be taken for it.
            writeListing(kPictures);
            // The failed block must arrive before the completion text, because that text is what
            // makes the program take up the listing.
            linkResultRouter().deliver(RAVHELM_CMD_GET_DIR_LIST, LinkResultBlock{0, 52});
        }
        notify("W_CMD_GET_DIR_LIST");
        EXPECT_EQ(list.items.size(), 41u) << stale;
        EXPECT_TRUE(list.names().isEmpty()) << stale;
        EXPECT_FALSE(progressWindow().isOpen()) << stale;
    }
}

// --- Fetch ---------------------------------------------------------------------------------

class FetchTest : public FileCommandsTest {
protected:
    // The rows come in through a listing request, so b.jpg and a.jpg carry their sizes and fillers
    // follow. The calls are cleared afterwards, so that requestedName and the call checks see the
    // test's own requests.
    void SetUp() override {
        FileCommandsTest::SetUp();
        state().curPage = PagePictures;
        proc_EXEC(1);
        writeListing(kPictures);
        notify("W_CMD_GET_DIR_LIST");
        api().clear();
    }
    // The temporary name the library was asked to write.
    QString requestedName() {
        const QStringList calls = linkApi.api().callsNamed("getFile");
        return calls.isEmpty() ? QString() : calls.back().section(',', 1, 1);
    }
    // The library's side of a fetch: bytes written under the requested name, a result block,
    // then the completion text.
    void libraryAnswers(const QByteArray& bytes, int status) {
        writeFile(pcFolder.path() + "/" + requestedName(), bytes);
        linkResultRouter().deliver(RAVHELM_CMD_UPLOAD_FILE, LinkResultBlock{status, status == 1 ? 0 : 52});
        notify("W_CMD_UPLOAD_FILE");
        notify("");
        window.runPosted();
    }
};

// The message for a selected file whose name may not go into a handset command.
QString notSendable(const QString& name) {
    return "These handset file names cannot be sent to the handset in a command; nothing was done with them:\r\n" +
           name;
}

// A blank row gets the general message; a name with a path step, a line break or a semicolon gets
// one that shows the name, as such characters could change the meaning of the command. Both drop
// the selection.
TEST_F(FetchTest, RowsThatAreNoFileAreRefused) {
    list.items.push_back({"../evil.jpg", "Used", "1"});
    list.items.push_back({QString("a\nb"), "Used", "1"});
    list.items.push_back({"a;b.jpg", "Used", "1"});
    for (const QString& name : {QString(), QString("../evil.jpg"), QString("a\nb"), QString("a;b.jpg")}) {
        messages.texts.clear();
        list.click(name);
        procUpPic();
        EXPECT_EQ(messages.texts, QStringList{name.isEmpty() ? "No effective item is selected" : notSendable(name)})
            << name.toStdString();
        EXPECT_FALSE(state().itemSelected);
    }
    EXPECT_TRUE(api().callsNamed("getFile").isEmpty());

    state().itemSelected = false;
    messages.texts.clear();
    procUpPic();
    EXPECT_EQ(messages.texts, QStringList{"No one is selected."});
}

// An empty answer from the picker is a cancel. It keeps the selection, as the second call goes on
// to the overwrite question without a new click. Cancelling that question must leave the old file
// as it was and release modalOpen.
TEST_F(FetchTest, CancelledPickerOrOverwriteStopsWithoutARequest) {
    list.click("a.jpg");
    picker.answer.clear();
    procUpPic();
    EXPECT_EQ(state().folderPickCancelled, 1);

    picker.answer = pcFolder.path();
    writeFile(pcFolder.path() + "/a.jpg", "old");
    messages.answers = {MessageAnswer::Cancel};
    procUpPic();
    EXPECT_EQ(messages.texts, QStringList{"Whether overwrite files with the same name or not? "});
    EXPECT_FALSE(state().modalOpen);
    EXPECT_TRUE(api().callsNamed("getFile").isEmpty());
    EXPECT_EQ(readFile(pcFolder.path() + "/a.jpg"), "old");
}

TEST_F(FetchTest, SuccessRenamesOverTheOldFileAndOpensTheFolder) {
    writeFile(pcFolder.path() + "/a.jpg", "old");
    list.click("a.jpg");
    procUpPic();
    ASSERT_EQ(api().callsNamed("getFile").size(), 1);
    EXPECT_TRUE(api().callsNamed("getFile")[0].startsWith("getFile(/app3/picture/a.jpg,.corvane-fetch-"));
    EXPECT_NE(requestedName(), "a.jpg");
    EXPECT_EQ(readFile(pcFolder.path() + "/a.jpg"), "old"); // kept until the fetch succeeded
    EXPECT_EQ(progressWindow().bar().max, 2);               // 12345 bytes
    EXPECT_TRUE(progressWindow().isOpen());

    libraryAnswers(QByteArray(12345, 'x'), 1);
    EXPECT_EQ(readFile(pcFolder.path() + "/a.jpg"), QByteArray(12345, 'x'));
    EXPECT_EQ(pcFiles(), QStringList{"a.jpg"});
    EXPECT_TRUE(window.actions.contains("message:Upload file completed."));
    EXPECT_EQ(api().callsNamed("openFolder"), QStringList{"openFolder(" + pcFolder.path() + ")"});
    EXPECT_FALSE(progressWindow().isOpen());
    EXPECT_FALSE(state().modalOpen);
}

// A good status alone is not enough, nor are enough bytes: b.jpg needs status 1 and its 2276
// bytes. Full length with status 0, and 0 or 1000 bytes with status 1, have to keep the old file,
// remove the temporary one and leave the folder unopened.
TEST_F(FetchTest, FailureOrShortFileKeepsTheOldFile) {
    struct Case { const char* what; int status; int bytes; };
    for (Case c : {Case{"failed result", 0, 2276}, Case{"done but short (no such file)", 1, 0},
                   Case{"done but short", 1, 1000}}) {
        writeFile(pcFolder.path() + "/b.jpg", "old");
        window.actions.clear();
        api().clear();
        list.click("b.jpg");
        procUpPic();
        libraryAnswers(QByteArray(c.bytes, 'y'), c.status);
        EXPECT_EQ(readFile(pcFolder.path() + "/b.jpg"), "old") << c.what;
        EXPECT_EQ(pcFiles(), QStringList{"b.jpg"}) << c.what;
        EXPECT_TRUE(window.actions.contains("message:Upload file failed, the file on the PC was left unchanged."))
            << c.what;
        EXPECT_TRUE(api().callsNamed("openFolder").isEmpty()) << c.what;
        EXPECT_FALSE(progressWindow().isOpen()) << c.what;
    }
}

// The progress window stays up past its idle close while the library still runs a fetch: the
// fetch's answer ends it with its message. A lost link ends it at once, says so, and leaves no temporary file;
// a late answer then changes nothing.
TEST_F(FetchTest, EveryEndOfAFetchSaysHowItEnded) {
    list.click("a.jpg");
    procUpPic();
    for (int tick = 0; tick < 10; ++tick) connection().progressTick();
    EXPECT_TRUE(progressWindow().isOpen());
    libraryAnswers(QByteArray(12345, 'x'), 1);
    EXPECT_FALSE(progressWindow().isOpen());
    EXPECT_EQ(window.actions.filter("message:"), QStringList{"message:Upload file completed."});
    EXPECT_EQ(readFile(pcFolder.path() + "/a.jpg"), QByteArray(12345, 'x'));

    struct Case { const char* what; EndReason reason; const char* message; };
    for (Case c : {Case{"lost link", EndReason::LinkLost,
                        "The link was lost while copying the file from the handset; the file on the PC was left unchanged."},
                   Case{"watchdog", EndReason::Watchdog,
                        "The handset stopped answering while copying the file from the handset; the file on the PC was "
                        "left unchanged."}}) {
        window.actions.clear();
        writeFile(pcFolder.path() + "/a.jpg", "old");
        list.click("a.jpg");
        procUpPic();
        // A partial file is put under the temporary name, so that the check of the folder shows
        // whether the interruption removes it.
        writeFile(pcFolder.path() + "/" + requestedName(), "part");
        runningOperations().interruptAll(c.reason);
        EXPECT_EQ(pcFiles(), QStringList{"a.jpg"}) << c.what;
        EXPECT_EQ(readFile(pcFolder.path() + "/a.jpg"), "old") << c.what;
        EXPECT_FALSE(progressWindow().isOpen()) << c.what;
        notify("W_CMD_UPLOAD_FILE"); // a late answer changes nothing
        EXPECT_EQ(window.actions.filter("message:"), QStringList{QString("message:") + c.message}) << c.what;
    }
}

// The extension is compared with its case: ring.mp3 is fetched from /app3/mp3 and ring.MP3 from
// /app3/melody. A case-blind comparison would send both to /app3/mp3.
TEST_F(FetchTest, RingtoneFolderByExtensionAndNoQuestionHold) {
    state().curPage = PageRingtones;
    list.setRows({{"ring.mp3", "Used", "10"}, {"ring.MP3", "Used", "10"}});
    for (const QString& name : {QString("ring.mp3"), QString("ring.MP3")}) {
        list.click(name);
        procUpPic();
        libraryAnswers(QByteArray(10, 'r'), 1);
    }
    const QStringList calls = api().callsNamed("getFile");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith("getFile(/app3/mp3/ring.mp3,"));
    EXPECT_TRUE(calls[1].startsWith("getFile(/app3/melody/ring.MP3,"));
}

// One photo is fetched at a time, in row order, and the answer to one starts the next. The blank
// second row is passed over, which leaves three requests for four selected rows.
TEST_F(FetchTest, PhotosFetchEverySelectedRowInOrderWithOneMessage) {
    state().curPage = PagePhotos;
    list.setRows({{"p3.jpg", "Used", "4000"}, {}, {"p2.jpg", "Used", "12000"}, {"p1.jpg", "Used", "7"}});
    list.selected = {0, 1, 2, 3};
    state().itemSelected = true;
    procUpPic();
    // The bar's range does not grow with the size: 4000 bytes give 3, while 12000 here and 12345
    // above give 2.
    EXPECT_EQ(progressWindow().bar().max, 3); // the first photo, 4000 bytes
    libraryAnswers("4000 bytes would be here", 0);  // the first fails: the chain goes on
    EXPECT_EQ(progressWindow().bar().max, 2);        // the next one, 12000 bytes
    EXPECT_TRUE(window.actions.filter("message:").isEmpty());
    libraryAnswers(QByteArray(12000, 'q'), 1);
    libraryAnswers(QByteArray(7, 'z'), 1);
    const QStringList calls = api().callsNamed("getFile");
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(calls[1].startsWith("getFile(/app3/photo/p2.jpg,"));
    EXPECT_TRUE(calls[2].startsWith("getFile(/app3/photo/p1.jpg,"));
    // The message is held back until the last photo is done. One failed photo makes it a failure,
    // though p2.jpg and p1.jpg arrived and stay on the PC.
    EXPECT_EQ(window.actions.filter("message:"),
              QStringList{"message:Upload file failed, the file on the PC was left unchanged."});
    EXPECT_EQ(pcFiles(), (QStringList{"p1.jpg", "p2.jpg"}));
    EXPECT_FALSE(progressWindow().isOpen());
}

// --- Delete --------------------------------------------------------------------------------

TEST_F(FetchTest, DeleteAsksThenRemovesOnHandsetAndInList) {
    list.click("a.jpg");
    messages.answers = {MessageAnswer::Cancel};
    procDelItem();
    EXPECT_EQ(list.names().size(), 2);
    EXPECT_TRUE(api().callsNamed("deleteFile").isEmpty());
    EXPECT_FALSE(state().itemSelected);

    state().freeSize = 1000;
    list.click("a.jpg");
    procDelItem();
    EXPECT_EQ(messages.texts.back(), "Whether conduct delete operation or not?");
    EXPECT_EQ(api().callsNamed("deleteFile"), QStringList{"deleteFile(/app3/picture/a.jpg)"});
    EXPECT_EQ(list.names(), QStringList{"b.jpg"});
    EXPECT_EQ(list.items.size(), 40u);
    notify("W_DEFAULT_PROCESS"); // written, not yet answered: nothing judged
    EXPECT_EQ(state().freeSize, 1000);
    // The handset's "OK": the file's room is free again.
    linkResultRouter().deliver(RAVHELM_CMD_REMOVE, LinkResultBlock{1, 0});
    // The size column of the deleted row is added: 1000 + 12345 = 13345 bytes.
    EXPECT_EQ(state().freeSize, 1000 + 12345);
    EXPECT_FALSE(runningOperations().anyRunning());
}

// A delete the handset refuses (or that cannot be written) brings its row back and says so;
// the free size stays.
TEST_F(FetchTest, RefusedDeleteBringsTheRowBack) {
    state().freeSize = 1000;
    list.click("b.jpg");
    procDelItem();
    EXPECT_EQ(list.names(), QStringList{"a.jpg"});
    linkResultRouter().deliver(RAVHELM_CMD_REMOVE, LinkResultBlock{0, 2});
    EXPECT_EQ(list.names(), (QStringList{"b.jpg", "a.jpg"}));
    EXPECT_EQ(window.actions.filter("message:"), QStringList{"message:Delete failed, the file is still on the handset."});
    EXPECT_EQ(state().freeSize, 1000);
    EXPECT_FALSE(runningOperations().anyRunning());
}

// The link is checked before the question. Names that could step out of the folder, ".." and one
// with a backslash, are refused as in the fetch, and no deleteFile goes out for them.
TEST_F(FetchTest, DeleteRefusedWithoutHandsetAndForRowsThatAreNoFile) {
    state().linkConnected = false;
    list.click("a.jpg");
    procDelItem();
    EXPECT_EQ(messages.texts, QStringList{"Handset is not connected to PC yet"});
    EXPECT_EQ(list.names().size(), 2);

    state().linkConnected = true;
    list.items.push_back({"..", "Used", "1"});
    list.items.push_back({"x\\y.gif", "Used", "1"});
    for (const QString& name : {QString(), QString(".."), QString("x\\y.gif")}) {
        messages.texts.clear();
        list.click(name);
        procDelItem();
        EXPECT_EQ(messages.texts, QStringList{name.isEmpty() ? "No effective item is selected" : notSendable(name)});
    }
    EXPECT_TRUE(api().callsNamed("deleteFile").isEmpty());

    state().curPage = PageRingtones;
    list.setRows({{"Ring.MP3", "Used", "1"}});
    list.click("Ring.MP3");
    procDelItem();
    EXPECT_EQ(api().callsNamed("deleteFile"), QStringList{"deleteFile(/app3/melody/Ring.MP3)"});
}

// --- The other pages -----------------------------------------------------------------------

// The phonebook and SMS pages' deletes: test_entry_delete.cpp; the Java page's: test_send_command.cpp.
TEST_F(FileCommandsTest, DeleteWithoutAPageOnlyChecksTheSelection) {
    state().curPage = 0;
    procDelItem();
    EXPECT_EQ(messages.texts, QStringList{"No one is selected."});
    EXPECT_TRUE(api().calls().isEmpty());
}

TEST(ExportPaths, NamesOfTheExportFiles) {
    struct Case { QString chosen, csv; };
    // ".csv" is added unless the chosen name already holds it in small letters, even before
    // another ending: "a.csv.txt" stays, "book.CSV" becomes "book.CSV.csv".
    for (Case c : {Case{"book", "book.csv"}, Case{"book.CSV", "book.CSV.csv"}, Case{"a.csv.txt", "a.csv.txt"}})
        EXPECT_EQ(phonebookExportPath(c.chosen), c.csv) << c.chosen.toStdString();
    struct MsgCase { QString chosen, in, out, base; };
    // A final ".in" is cut off to get the base, so "msgs.in" and "msgs" name the same pair.
    // "x.out" is kept as the base: the outbox takes it as it is, and the inbox becomes "x.out.in".
    for (MsgCase c : {MsgCase{"msgs", "msgs.in", "msgs.out", "msgs"}, MsgCase{"msgs.in", "msgs.in", "msgs.out", "msgs"},
                      MsgCase{"x.out", "x.out.in", "x.out", "x.out"}}) {
        const MessageExportPaths p = messageExportPaths(c.chosen);
        EXPECT_EQ(p.inbox, c.in);
        EXPECT_EQ(p.outbox, c.out);
        EXPECT_EQ(p.base, c.base);
    }
}

TEST_F(FileCommandsTest, PhonebookExportChecksTheListAndNamesTheFile) {
    QStringList written;
    // The seam records the path in place of writing. Of the first three calls one gets that far:
    // the first stops because the list is not read, the third because the dialog is cancelled.
    pageSeams().writePhonebookCsv = [&](const QString& path) { written << path; return true; };
    state().curPage = PagePhonebook;
    procUpPic();
    EXPECT_EQ(messages.texts, QStringList{"List content is empty, can't export."});
    state().pbLoaded = true;
    saveDialog.answer = "/tmp/book";
    procUpPic();
    saveDialog.answer.clear(); // cancelled
    procUpPic();
    EXPECT_EQ(written, QStringList{"/tmp/book.csv"});
    EXPECT_EQ(saveDialog.filters.value(0), "CSVfile (*.csv)");

    pageSeams().writePhonebookCsv = [](const QString&) { return false; };
    saveDialog.answer = "/tmp/book";
    messages.texts.clear();
    procUpPic();
    EXPECT_EQ(messages.texts, QStringList{"Export failed."});
}

TEST_F(FileCommandsTest, MessageExportBuildsTheOutboxFirstAndNamesBothFiles) {
    QStringList log;
    // The outbox count starts at 0 and is read through a reference, so the export sees the 2 rows
    // that procOutBox makes. Without that step in between, an outbox not yet built would count as
    // empty.
    int outboxRows = 0;
    PageSeams& seams = pageSeams();
    seams.inboxRowCount = [] { return 3; };
    seams.outboxRowCount = [&] { return outboxRows; };
    seams.writeInboxFile = [&](const QString& p) { log << "in:" + p; return true; };
    seams.writeOutboxFile = [&](const QString& p) { log << "out:" + p; return true; };
    commands().procOutBox = [&] { log << "procOutBox"; outboxRows = 2; };
    state().curPage = PageSms;
    saveDialog.answer = "/tmp/msgs.in";
    procUpPic();
    EXPECT_EQ(log, (QStringList{"in:/tmp/msgs.in", "procOutBox", "out:/tmp/msgs.out"}));
    EXPECT_EQ(messages.texts, QStringList{"SMS have been exported to:/tmp/msgs.in(out) successfully."});

    seams.inboxRowCount = [] { return 0; };
    outboxRows = 0;
    messages.texts.clear();
    procUpPic();
    EXPECT_EQ(messages.texts, QStringList{"SMS box is empty"});
}

// The pair of message files is written whole or not at all: when the outbox file fails, the
// inbox file just written goes, and an older one is put back as it was.
TEST_F(FileCommandsTest, MessageExportWritesBothFilesOrNeither) {
    QTemporaryDir dir;
    PageSeams& seams = pageSeams();
    seams.inboxRowCount = [] { return 1; };
    seams.outboxRowCount = [] { return 1; };
    seams.writeInboxFile = [](const QString& p) { return writeWholeFile(p, "new inbox"); };
    seams.writeOutboxFile = [](const QString&) { return false; };
    state().curPage = PageSms;
    const QString fresh = dir.path() + "/fresh.in", older = dir.path() + "/older.in";
    ASSERT_TRUE(writeWholeFile(older, "older inbox"));
    for (const QString& name : {fresh, older}) {
        saveDialog.answer = name;
        messages.texts.clear();
        procUpPic();
        EXPECT_EQ(messages.texts, QStringList{"Export failed."});
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
    QFile kept(older);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "older inbox");

    seams.writeOutboxFile = [](const QString& p) { return writeWholeFile(p, "new outbox"); };
    saveDialog.answer = fresh;
    procUpPic();
    EXPECT_TRUE(QFileInfo::exists(fresh));
}

}  // namespace
