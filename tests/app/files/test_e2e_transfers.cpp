// End to end with the real program, the real library and the sample handset: a long put keeps
// its window to its end and no second transfer starts meanwhile, a change of the game list cut
// by a lost link leaves the handset's games listed after the next connect, and a deleted file's
// room is taken by the next send.
#include "FilePagesE2e.h"

#include "connection/RunningOperations.h"

#include <filesystem>

namespace {

using filese2e::bytesOf;
using filese2e::filler;
using filese2e::sendAndWait;
using filese2e::writeGame;
using filese2e::writePcFile;

constexpr int kLongPutMs = 180000; // bound for a 200 KB put at 115,200 baud on a loaded machine

bool operationRunning(corvane::OperationKind kind) { return corvane::runningOperations().running(kind); }

const QString kTransferRunning = "A transfer with the handset is still running, please try again when it has ended.";

// A 200 KB ringtone at the line's own speed takes far longer than the progress window's ten
// idle seconds: the window stays until the put has ended, a second Send meanwhile is refused
// and sends nothing, and the one message is the first put's.
TEST(E2eTransfers, LongPutKeepsItsWindowAndRefusesASecondSend) {
    testsupport::HandsetOptions options = e2e::sampleHandset();
    options.baud = 115200;
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    filese2e::ScriptedSendDialogs dialogs;
    const long long freeBefore = program.state().freeSize;

    const QByteArray song = filler(200 * 1024, 'r');
    const QString second = writePcFile("second.wav", filler(3000, 's'));
    dialogs.paths = {writePcFile("long.wav", song), second};
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    ASSERT_TRUE(program.progressShown());

    // The second Send, once the put is well under way.
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*PUT=") >= 50; }, e2e::kEventMs));
    corvane::shell().PictureButtons_Click(9);
    EXPECT_EQ(program.messages.texts, QStringList{kTransferRunning});
    EXPECT_EQ(dialogs.paths, QStringList{second}); // no file was asked for

    bool windowWentEarly = false;
    int windowTicks = 0;
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            const bool running = operationRunning(corvane::OperationKind::FilePut);
            if (running && !program.progressShown()) windowWentEarly = true;
            if (running) windowTicks = corvane::progressWindow().ticks();
            return !running;
        },
        kLongPutMs))
        << program.trace();
    EXPECT_FALSE(windowWentEarly);
    EXPECT_GT(windowTicks, corvane::ProgressModel::kIdleCloseTicks); // it outlived the idle rule
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() == 2; }, e2e::kEventMs));
    EXPECT_EQ(program.messages.texts.value(1), "Download file completed.");
    EXPECT_EQ(bytesOf(handset.rootPath() + "/app3/melody/long.wav"), song);
    EXPECT_FALSE(std::filesystem::exists(handset.rootPath() + "/app3/melody/second.wav"));
    EXPECT_EQ(filese2e::fileNames(program).count("long.wav"), 1);
    EXPECT_EQ(program.state().freeSize, freeBefore - song.size());
}

// The link is lost while a game is added, after its package went in: before the new index's put
// starts, or inside it on a handset that writes a put as its chunks come (the index is then cut
// to nothing); or inside the index put of a delete. The message says what was not done, and
// after the next connect the handset's index names its games again and a package no line names
// is gone.
TEST(E2eTransfers, LostLinkDuringAGameChangeLeavesTheGamesListed) {
    struct Case {
        const char* what;
        bool deleteBlocks;      // delete the game Blocks instead of adding Worm
        const char* hangUpRule; // the command the handset stops answering at, and everything after it
        const char* message;
    };
    const char* notStored = "The link was lost while sending the file to the handset; the file was not stored on the "
                            "handset.";
    const Case cases[] = {
        {"add, between the package and the index", false, "fail-after AT*STARTDL 1 1 <hangup>", notStored},
        {"add, inside the index put", false, "fail-after AT*PUT 9 1 <hangup>", notStored}, // the package: 9 chunks
        {"delete, inside the index put", true, "fail-after AT*PUT 0 1 <hangup>",
         "The link was lost while deleting the file on the handset; the file may not have been deleted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        e2e::Program program(g_e2eFolder, handset);
        ASSERT_TRUE(program.started);
        ASSERT_TRUE(handset.control("variant partial-puts on"));
        program.state().freeSize = -1;
        ASSERT_TRUE(filese2e::connect(program)) << program.trace();
        const std::string root = handset.rootPath();
        const QByteArray index = bytesOf(root + "/app3/java_dl/jaridx.txt");
        corvane::shell().navPictureClick(6);
        ASSERT_TRUE(e2e::waitUntil([&] { return filese2e::rowCount(program) == 2; }, e2e::kEventMs)) << program.trace();
        filese2e::ScriptedSendDialogs dialogs;

        dialogs.paths = {writeGame("worm", "Worm")};
        ASSERT_TRUE(handset.control(c.hangUpRule));
        if (c.deleteBlocks) {
            ASSERT_TRUE(filese2e::selectRow(program, "Blocks"));
        }
        program.messages.texts.clear();
        corvane::shell().PictureButtons_Click(c.deleteBlocks ? 1 : 9);
        const qsizetype said = c.deleteBlocks ? 2 : 1; // a delete asks its question first
        ASSERT_TRUE(e2e::waitUntil(
            [&] { return !program.state().linkConnected && program.messages.texts.size() >= said; }, e2e::kEventMs))
            << program.trace();
        EXPECT_EQ(program.messages.texts.last(), c.message);

        // The cable back in, Connect pressed: the index as last confirmed goes back.
        ASSERT_TRUE(handset.setSilent(false));
        ASSERT_TRUE(handset.control("clear-faults"));
        program.messages.texts.clear();
        ASSERT_TRUE(filese2e::connect(program)) << program.trace();
        ASSERT_TRUE(e2e::waitUntil([&] { return !program.messages.texts.isEmpty(); }, e2e::kEventMs)) << program.trace();
        EXPECT_EQ(program.messages.texts,
                  QStringList{"The unfinished change was undone, the game list in the handset was restored."});
        EXPECT_EQ(bytesOf(root + "/app3/java_dl/jaridx.txt"), index);
        EXPECT_TRUE(e2e::waitUntil([&] { return !std::filesystem::exists(root + "/app3/java_dl/worm.jar"); },
                                   e2e::kEventMs));
        EXPECT_TRUE(std::filesystem::exists(root + "/app3/java_dl/blocks.jar"));

        corvane::shell().navPictureClick(6);
        EXPECT_TRUE(e2e::waitUntil([&] { return filese2e::rowCount(program) == 2; }, e2e::kEventMs)) << program.trace();
        EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("贪吃蛇 Blocks"));
    }
}

// A confirmed delete gives its file's room back: a send that did not fit before fits after it.
TEST(E2eTransfers, DeletedFilesRoomIsTakenByTheNextSend) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(handset.control("freesize 1000"));
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    ASSERT_EQ(program.state().freeSize, 1000);
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    filese2e::ScriptedSendDialogs dialogs;
    const QByteArray bell = filler(5500, 'b'); // morning.mp3 frees 5,004 bytes: 6,004 then
    const QString bellPath = writePcFile("bell.wav", bell);

    dialogs.paths = {bellPath};
    EXPECT_EQ(sendAndWait(program), "Handset's storage space isn't enough!");

    ASSERT_TRUE(filese2e::selectRow(program, "morning.mp3"));
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(1);
    ASSERT_TRUE(e2e::waitUntil([&] { return !operationRunning(corvane::OperationKind::FileDelete); }, e2e::kEventMs));
    EXPECT_EQ(program.messages.texts, QStringList{"Whether conduct delete operation or not?"});
    EXPECT_FALSE(std::filesystem::exists(handset.rootPath() + "/app3/mp3/morning.mp3"));
    EXPECT_EQ(program.state().freeSize, 1000 + 5004);

    dialogs.paths = {bellPath};
    EXPECT_EQ(sendAndWait(program), "Download file completed.") << program.trace();
    EXPECT_EQ(bytesOf(handset.rootPath() + "/app3/melody/bell.wav"), bell);
    EXPECT_EQ(program.state().freeSize, 1000 + 5004 - 5500);
}

}  // namespace

CORVANE_E2E_MAIN()
