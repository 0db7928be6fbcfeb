// The Send command's names and limits without a handset: the Java rename prompt, the package
// size limits, the ringtone name prompt, and the bookkeeping of puts that the handset refuses
// (the free size given back, the working copy of the game index untouched).
#include "FileCommandsFixture.h"

#include "connection/Notifications.h"
#include "connection/RunningOperations.h"
#include "files/FileCommands.h"
#include "files/FilePagesState.h"
#include "files/JavaPage.h"
#include "files/PageSeams.h"
#include "files/PendingGameAdds.h"
#include "files/SendCommand.h"

#include <QCoreApplication>

using namespace corvane;
using filetest::FileCommandsTest;

namespace {

class ScriptedSend : public OpenFileDialog, public NamePrompt {
public:
    QString path;
    QStringList typed; // one answer per prompt; runs out as a cancel
    QStringList labels;
    QString askOpenName(const QString&, const QString&) override { return path; }
    std::optional<QString> askName(const QString& label) override {
        labels << label;
        if (typed.isEmpty()) return std::nullopt;
        return typed.takeFirst();
    }
};

class SendCommandTest : public FileCommandsTest {
protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        setOpenFileDialog(&send);
        setNamePrompt(&send);
        state().freeSize = 5'000'000;
    }
    void TearDown() override {
        setNamePrompt(nullptr);
        setOpenFileDialog(nullptr);
        FileCommandsTest::TearDown();
    }
    // The Java page with its index read: the working copy and one row per game.
    void javaPageWith(const QByteArray& index) {
        state().curPage = PageJava;
        writeFile(work.path() + "/0jaridx.txt", index);
        list.items.clear();
        for (const QString& line : QString::fromUtf8(index).split("\r\n", Qt::SkipEmptyParts))
            list.items.push_back({line.section(',', 0, 0), line.section(',', 2, 2), {}});
        filePages().java.indexValid = true;
    }
    QString writeGame(const QString& base, const QByteArray& jad, int jarBytes) {
        writeFile(pcFolder.path() + "/" + base + ".jad", jad);
        writeFile(pcFolder.path() + "/" + base + ".jar", QByteArray(jarBytes, 'j'));
        return pcFolder.path() + "/" + base + ".jar";
    }

    ScriptedSend send;
};

const QByteArray kSnakeIndex = "Snake,Snake,snake.jar,com.x.Snake\r\nBlocks,Blocks,blocks.jar,com.x.Blocks";
const QByteArray kSnakeJad = "MIDlet-1: Snake, , com.x.Snake\r\nMIDlet-Name: Snake\r\n";

TEST_F(SendCommandTest, ExistingGameIsRenamedUntilTheNameIsPlain) {
    javaPageWith(kSnakeIndex);
    send.path = writeGame("snake", kSnakeJad, 700);
    send.typed = {".jar", "a,b", "../x", "Blocks", "game.jar"};
    procDownPic();
    // Snake exists; ".jar" alone, a comma (the game list's separator) and a name the handset
    // cannot take are refused, each with its own message; Blocks exists too.
    EXPECT_EQ(messages.texts, (QStringList{"Snake already exists in handset, continue？",
                                           "Invalid file name, please rename the file！",
                                           "The Java game list separates its fields with commas; a game or package "
                                           "name cannot hold one: a,b.jar",
                                           "These handset file names cannot be sent to the handset in a command; "
                                           "nothing was done with them:\r\n../x.jar",
                                           "Blocks already exists in handset, continue？"}));
    EXPECT_EQ(api().callsNamed("putFile"), QStringList{"putFile(/app3/java_dl/game.jar," + send.path + ")"});
    // The new index is the working copy plus the line; the working copy itself is untouched.
    EXPECT_EQ(readFile(work.path() + "/0newjaridx.txt"), kSnakeIndex + "\r\ngame,game,game.jar,com.x.Snake");
    EXPECT_EQ(readFile(work.path() + "/0jaridx.txt"), kSnakeIndex);
    EXPECT_EQ(state().freeSize, 5'000'000 - 700);

    // The handset refuses the package: no index request, the free size back, the list as it was.
    notify(notify::Count);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{0, 56});
    notify(notify::DownloadFile);
    EXPECT_TRUE(window.actions.contains("message:Download failed, the game list in the handset was not changed."));
    EXPECT_TRUE(api().callsNamed("deleteFile").isEmpty());
    EXPECT_EQ(state().freeSize, 5'000'000);
    EXPECT_EQ(list.items.size(), 2u);
    EXPECT_EQ(readFile(work.path() + "/0jaridx.txt"), kSnakeIndex);
}

TEST_F(SendCommandTest, PackageSizeLimitsAndBrokenDescriptors) {
    javaPageWith(kSnakeIndex);
    const QByteArray wormJad = "MIDlet-Name: Worm\r\nMIDlet-1: Worm, , w.Main\r\n";
    send.path = writeGame("worm", wormJad, 1048577);
    procDownPic();
    EXPECT_EQ(messages.texts.takeFirst(), "File is too big, it is not allowed to dowload on handset!");
    send.path = writeGame("worm", wormJad, 1048576);
    procDownPic();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(api().callsNamed("putFile").size(), 1);
    runningOperations().reset(); // that put is left unanswered
    resetFilePagesState();
    filePages().java.indexValid = true;

    send.path = writeGame("comma", "MIDlet-Name: A,B\r\nMIDlet-1: A, , a.Main\r\n", 10);
    procDownPic();
    EXPECT_EQ(messages.texts.takeFirst(), "Not find comma.jad or file corrupted！");
    // A package whose own name the handset cannot take is named as such, its descriptor there.
    send.path = writeGame("bad;name", wormJad, 10);
    procDownPic();
    EXPECT_EQ(messages.texts.takeFirst(), "These handset file names cannot be sent to the handset in a command; "
                                          "nothing was done with them:\r\nbad;name.jar");
    send.path = pcFolder.path() + "/nojad.jar";
    writeFile(send.path, "x");
    procDownPic();
    EXPECT_EQ(messages.texts.takeFirst(), "Not find nojad.jad!");
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(api().callsNamed("putFile").size(), 1);
}

TEST_F(SendCommandTest, RingtoneNamePromptAndRefusedPut) {
    state().curPage = PageRingtones;
    list.items = {{"a.mid", captions().CapUsed, "10"}, {}, {}};
    send.path = pcFolder.path() + "/Bell.WAV";
    writeFile(send.path, QByteArray(3000, 'w'));

    // A typed name that is no plain component is refused; a cancel then costs no free space.
    send.typed = {"x/y"};
    procDownPic();
    EXPECT_EQ(messages.texts, QStringList{"These handset file names cannot be sent to the handset in a command; nothing "
                                          "was done with them:\r\nx/y.wav"});
    EXPECT_TRUE(send.labels.value(0).endsWith("bell.wav"));
    EXPECT_EQ(state().freeSize, 5'000'000);
    EXPECT_TRUE(api().callsNamed("putFile").isEmpty());

    send.typed = {"tone"};
    messages.texts.clear();
    procDownPic();
    EXPECT_EQ(api().callsNamed("putFile"), QStringList{"putFile(/app3/melody/tone.wav," + send.path + ")"});
    EXPECT_EQ(state().freeSize, 5'000'000 - 3000);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{0, 56});  // refused before it began
    notify(notify::DownloadFile); // no "W_CountOK"
    EXPECT_TRUE(window.actions.contains("message:Download file failed, the handset did not take the file."));
    EXPECT_EQ(state().freeSize, 5'000'000);
    EXPECT_TRUE(list.items[1].isFiller());

    // "W_CountOK" alone does not make a put: the result block must say done as well. The
    // handset took every chunk, so it may hold the file, whole or not.
    send.typed = {"tone"};
    messages.texts.clear();
    window.actions.clear();
    procDownPic();
    notify(notify::CountOk);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{0, 52});
    notify(notify::DownloadFile);
    EXPECT_TRUE(window.actions.contains(
        "message:The transfer did not finish, the file tone.wav on the handset may be incomplete."));
    EXPECT_EQ(list.items[1], (FileListRow{"tone.wav", captions().CapUsed, ""}));
    EXPECT_EQ(state().freeSize, 5'000'000 - 3000);
    EXPECT_TRUE(filePages().listUnknown);
    // The folder read again: the list is the handset's once more.
    state().freeSize = 5'000'000;
    filePages().listUnknown = false;

    send.typed = {"tone"};
    procDownPic();
    notify(notify::CountOk);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
    notify(notify::DownloadFile);
    EXPECT_TRUE(window.actions.contains("message:Download file completed."));
    EXPECT_EQ(list.items[1], (FileListRow{"tone.wav", captions().CapUsed, "3000"}));
    EXPECT_EQ(state().freeSize, 5'000'000 - 3000);

    // Sent again over itself: the handset drops the old file, so only the difference counts.
    send.path = pcFolder.path() + "/tone.wav";
    writeFile(send.path, QByteArray(1000, 'w'));
    send.typed = {"tone"};
    procDownPic();
    notify(notify::CountOk);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
    notify(notify::DownloadFile);
    EXPECT_EQ(list.items[1], (FileListRow{"tone.wav", captions().CapUsed, "1000"}));
    EXPECT_EQ(state().freeSize, 5'000'000 - 1000);

    // With 500 bytes free a 1,200-byte file fits only over the 1,000 bytes it replaces.
    state().freeSize = 500;
    writeFile(send.path, QByteArray(1200, 'w'));
    messages.texts.clear();
    send.typed = {"other"};
    procDownPic();
    EXPECT_EQ(messages.texts, QStringList{"Handset's storage space isn't enough!"});
    send.typed = {"tone"};
    procDownPic();
    EXPECT_EQ(state().freeSize, 500 - 1200);
    notify(notify::CountOk);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
    notify(notify::DownloadFile);
    EXPECT_EQ(state().freeSize, 300);
}

// While a put, a fetch or a delete runs, no command starts a second transfer: the library
// answers in order, and the second one's steps would take the first one's answers.
TEST_F(SendCommandTest, NoSecondTransferWhileOneRuns) {
    struct Command { const char* what; int page; std::function<void()> run; };
    const std::vector<Command> commands{
        {"ringtone send", PageRingtones, procDownPic}, {"picture send", PagePictures, procDownPic},
        {"game add", PageJava, procDownPic},           {"game delete", PageJava, procDelItem},
        {"file delete", PageRingtones, procDelItem},   {"fetch", PageRingtones, procUpPic}};
    int editorRuns = 0;
    pageSeams().sendPicture = [&] { ++editorRuns; };
    for (OperationKind running : {OperationKind::FilePut, OperationKind::FileFetch, OperationKind::FileDelete}) {
        runningOperations().begin(running, nullptr, OperationOptions{.closesProgress = false});
        for (const Command& c : commands) {
            javaPageWith(kSnakeIndex);
            state().curPage = c.page;
            const bool java = c.page == PageJava;
            list.items = {java ? FileListRow{"Snake", "snake.jar", {}} : FileListRow{"a.mid", captions().CapUsed, "10"}, {}};
            list.click(java ? "Snake" : "a.mid");
            messages.texts.clear();
            api().clear();
            c.run();
            EXPECT_EQ(messages.texts,
                      QStringList{"A transfer with the handset is still running, please try again when it has ended."})
                << c.what;
            EXPECT_TRUE(api().calls().isEmpty()) << c.what;
            EXPECT_EQ(list.items.size(), 2u) << c.what;
        }
        runningOperations().finish(running);
    }
    EXPECT_EQ(editorRuns, 0);
}

// A game add cut short is remembered across runs: the free-size answer after the next connect
// lists java_dl and fetches the index and its copy; the package the add left is removed and
// never indexed, and the damaged index is rebuilt from its intact lines only once the user has
// agreed, put back copy first, and told (a line cut inside a character named by its position).
TEST_F(SendCommandTest, CutShortAddIsRemovedAndTheIndexRepairedAtTheNextConnect) {
    const QString freeSize = "WT_FREE_SIZE*FREESIZE: 4000000\r\nOK";
    javaPageWith(kSnakeIndex);
    send.path = writeGame("worm", "MIDlet-Name: Worm\r\nMIDlet-1: Worm, , w.Main\r\n", 10);
    procDownPic();
    EXPECT_EQ(pendingGameAdds(), QStringList{"Worm,Worm,worm.jar,w.Main"});
    runningOperations().interruptAll(EndReason::LinkLost);
    EXPECT_EQ(state().freeSize, 5'000'000);
    EXPECT_TRUE(window.actions.last().endsWith(
        "\nThe package worm.jar may be left incomplete on the handset; it is removed at the next connect."));
    EXPECT_EQ(pendingGameAdds(), QStringList{"Worm,Worm,worm.jar,w.Main"}); // kept for the next run
    api().clear();
    window.actions.clear();

    notify(freeSize);
    EXPECT_EQ(api().callsNamed("getList"), QStringList{"getList(/app3/java_dl)"});
    // The handset holds 4 of the 10 bytes the add sent.
    writeFile(work.path() + "/List.temp", "*LIST:\r\n0,snake.jar,700\r\n0,blocks.jar,500\r\n0,worm.jar,4\r\n0,jaridx.txt,40\r\nOK\r\n");
    notify(notify::GetDirList);
    writeFile(work.path() + "/jaridx.txt", kSnakeIndex + "\r\n\xE4\xBF");
    linkResultRouter().deliver(RAVHELM_CMD_UPLOAD_FILE, LinkResultBlock{1, 0});
    notify(notify::UploadFile);
    writeFile(work.path() + "/jaridxcopy.txt", kSnakeIndex);
    linkResultRouter().deliver(RAVHELM_CMD_UPLOAD_FILE, LinkResultBlock{1, 0});
    notify(notify::UploadFile);
    // The shorter package is fetched and compared with what the add sent.
    EXPECT_TRUE(api().callsNamed("getFile").last().startsWith("getFile(/app3/java_dl/worm.jar,jarleft0.bin,"))
        << api().callsNamed("getFile").join('\n').toStdString();
    writeFile(work.path() + "/jarleft0.bin", "jjjj");
    linkResultRouter().deliver(RAVHELM_CMD_UPLOAD_FILE, LinkResultBlock{1, 0});
    notify(notify::UploadFile);
    // Asked before anything is removed or the index written.
    EXPECT_TRUE(api().callsNamed("deleteFile").isEmpty());
    ASSERT_EQ(window.questions.size(), 1u) << window.actions.join('\n').toStdString();
    EXPECT_TRUE(window.actions.contains("ask:The Java game list in the handset is incomplete. Repair it from its intact "
                                        "lines and the copy the program keeps, and write it back to the handset?\r\n"
                                        "Lines dropped: line 3\r\nAnd remove the packages whose download did not "
                                        "finish: worm.jar"))
        << window.actions.join('\n').toStdString();
    EXPECT_TRUE(api().callsNamed("putFile").isEmpty());
    window.answer(true);
    // The package goes first; the handset says it is gone.
    EXPECT_EQ(api().callsNamed("deleteFile"), QStringList{"deleteFile(/app3/java_dl/worm.jar)"});
    EXPECT_TRUE(api().callsNamed("putFile").isEmpty());
    linkResultRouter().deliver(RAVHELM_CMD_REMOVE, LinkResultBlock{1, 0, "OK"});
    QCoreApplication::processEvents();
    EXPECT_TRUE(pendingGameAdds().isEmpty());
    const QString put = "putFile(/app3/java_dl/%1," + work.path() + "/jaridxrepair.txt)";
    // Both puts queued together, the copy first.
    EXPECT_EQ(api().callsNamed("putFile"), (QStringList{put.arg("jaridx.bak"), put.arg("jaridx.txt")}));
    EXPECT_EQ(readFile(work.path() + "/jaridxrepair.txt"), kSnakeIndex);
    for (int answer = 0; answer < 2; ++answer) {
        linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
        notify(notify::DownloadFile);
    }
    EXPECT_TRUE(window.actions.contains("message:The Java game list in the handset was incomplete and has been "
                                        "repaired from the files the handset holds.\r\nDamaged lines dropped: line 3"
                                        "\r\nPackages whose download did not finish were removed from the handset: "
                                        "worm.jar"))
        << window.actions.join('\n').toStdString();
    EXPECT_EQ(list.names(), (QStringList{"Snake", "Blocks"}));
    EXPECT_TRUE(filePages().java.indexValid);

    // Checked once a connect: a later free-size answer asks nothing.
    api().clear();
    notify(freeSize);
    EXPECT_TRUE(api().calls().isEmpty());
}

TEST_F(SendCommandTest, PicturesHandOverToTheEditorOnceTheListIsRead) {
    int editorRuns = 0;
    pageSeams().sendPicture = [&] { ++editorRuns; };
    state().curPage = PagePictures;
    state().operationBusy = true;
    procDownPic(); // the list has not been read
    EXPECT_EQ(editorRuns, 0);
    EXPECT_FALSE(state().operationBusy);
    list.items = {{"a.jpg", captions().CapUsed, "10"}};
    procDownPic();
    EXPECT_EQ(editorRuns, 1);
}

TEST_F(SendCommandTest, JavaDeleteCommitsOnlyWhatTheHandsetTook) {
    javaPageWith(kSnakeIndex + "\r\nBroken,Broken");
    const QString indexPut = "putFile(/app3/java_dl/jaridx.txt,";

    // A line that names no jar: refused, the folder itself is never deleted.
    list.click("Broken");
    procDelItem();
    EXPECT_EQ(messages.texts.takeLast(), "No effective item is selected");
    EXPECT_TRUE(api().callsNamed("deleteFile").isEmpty());

    // The new index replaces the old one in one put, nothing is deleted first. Refused: the
    // old one is put back at once, and the row and the package stay.
    list.click("Blocks");
    procDelItem();
    EXPECT_TRUE(api().callsNamed("deleteFile").isEmpty());
    ASSERT_EQ(api().callsNamed("putFile"), QStringList{indexPut + work.path() + "/0newjaridx.txt)"});
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{0, 52});
    notify(notify::DownloadFile);
    EXPECT_EQ(api().callsNamed("putFile").last(), indexPut + work.path() + "/0jaridx.txt)");
    notify(notify::CountOk);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
    notify(notify::DownloadFile);
    EXPECT_TRUE(window.actions.contains("message:Delete failed, the game list in the handset was not changed."));
    EXPECT_EQ(list.names(), (QStringList{"Snake", "Blocks", "Broken"}));
    EXPECT_TRUE(api().callsNamed("deleteFile").isEmpty());
    EXPECT_FALSE(runningOperations().anyRunning());

    // Taken: the working copy follows, then the package goes and the row with it, and the
    // free size is asked again.
    list.click("Blocks");
    procDelItem();
    for (int put = 0; put < 2; ++put) { // the index, then its copy
        notify(notify::CountOk);
        linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
        notify(notify::DownloadFile);
    }
    EXPECT_EQ(api().callsNamed("putFile").last(),
              "putFile(/app3/java_dl/jaridx.bak," + work.path() + "/0jaridx.txt)");
    EXPECT_TRUE(window.actions.contains("message:Delete successfully!"));
    EXPECT_EQ(api().callsNamed("deleteFile").last(), "deleteFile(/app3/java_dl/blocks.jar)");
    EXPECT_EQ(api().callsNamed("getFreeSize").size(), 1);
    EXPECT_EQ(list.names(), (QStringList{"Snake", "Broken"}));
    EXPECT_EQ(readFile(work.path() + "/0jaridx.txt"), "Snake,Snake,snake.jar,com.x.Snake\r\nBroken,Broken");
}

}  // namespace
