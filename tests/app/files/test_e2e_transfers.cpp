// End to end with the real program, the real library and the sample handset: a long put keeps
// its window to its end and no second transfer starts meanwhile, a change of the game list cut
// by a lost link leaves the handset's games listed after the next connect, and a deleted file's
// room is taken by the next send.
#include "FilePagesE2e.h"

#include "connection/RunningOperations.h"

#include <filesystem>
#include <fstream>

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

// A handset that writes a put as it arrives loses the link inside the put of the game index (at
// its first chunk, at a middle one, or inside an add's index put). The program is started anew
// and connected: asked first, the index is rebuilt from the copy the handset holds, every game
// is listed with its name as before, and the handset's index is whole again; the package of the
// add whose index never got there is removed and not listed.
TEST(E2eTransfers, GameIndexCutByALostLinkIsWholeAfterARestart) {
    struct Case {
        const char* what;
        bool add;               // add Worm; else delete Blocks
        const char* hangUpRule; // the command the handset stops answering at, and everything after it
    };
    const QString games[] = {QStringLiteral("贪吃蛇"), "Blocks", QStringLiteral("俄罗斯方块"), "Tank Battle", "Racer",
                             QStringLiteral("五子棋")};
    const Case cases[] = {
        {"delete, at the index's first chunk", false, "fail-after AT*PUT 0 1 <hangup>"},
        {"delete, at a middle chunk of the index", false, "fail-after AT*PUT 1 1 <hangup>"},
        {"add, inside the index put", true, "fail-after AT*PUT 10 1 <hangup>"}, // the package: 9 chunks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        const std::string root = handset.rootPath();
        std::filesystem::remove_all(root + "/app3/java_dl");
        std::filesystem::create_directories(root + "/app3/java_dl");
        QStringList lines;
        for (int g = 0; g < 6; ++g) {
            const QString jar = QString("game%1.jar").arg(g);
            lines << games[g] + "," + games[g] + "," + jar + ",com.example.game" + QString::number(g) + ".Main";
            std::ofstream(root + "/app3/java_dl/" + jar.toStdString()) << "jar " << g;
        }
        const QByteArray index = lines.join("\r\n").toUtf8();
        std::ofstream(root + "/app3/java_dl/jaridx.txt", std::ios::binary) << index.toStdString();
        ASSERT_GE(index.size(), 3 * 108); // several chunks
        QStringList expected;
        for (const QString& game : games) expected << game;
        {
            e2e::Program program(g_e2eFolder, handset);
            ASSERT_TRUE(program.started);
            ASSERT_TRUE(handset.control("variant partial-puts on"));
            program.state().freeSize = -1;
            ASSERT_TRUE(filese2e::connect(program)) << program.trace();
            corvane::shell().navPictureClick(6);
            ASSERT_TRUE(e2e::waitUntil([&] { return filese2e::rowCount(program) == 6; }, e2e::kEventMs)) << program.trace();
            EXPECT_EQ(bytesOf(root + "/app3/java_dl/jaridx.bak"), index); // the copy the first connect made
            filese2e::ScriptedSendDialogs dialogs;
            dialogs.paths = {writeGame("worm", "Worm")};
            ASSERT_TRUE(handset.control(c.hangUpRule));
            if (!c.add) {
                ASSERT_TRUE(filese2e::selectRow(program, "Blocks"));
            }
            program.messages.texts.clear();
            corvane::shell().PictureButtons_Click(c.add ? 9 : 1);
            ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().linkConnected; }, e2e::kEventMs)) << program.trace();
            EXPECT_NE(bytesOf(root + "/app3/java_dl/jaridx.txt"), index); // cut on the handset
            if (c.add) {
                EXPECT_EQ(bytesOf(root + "/app3/java_dl/worm.jar"), filler(900, 'J'));
            }
        }
        // The program started anew; the cable back in, Connect pressed.
        ASSERT_TRUE(handset.setSilent(false));
        ASSERT_TRUE(handset.control("clear-faults"));
        e2e::Program program(g_e2eFolder, handset);
        ASSERT_TRUE(program.started);
        ASSERT_TRUE(filese2e::connect(program)) << program.trace();
        ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() == 2; }, e2e::kEventMs)) << program.trace();
        EXPECT_TRUE(program.messages.texts.value(0).startsWith(
            "The Java game list in the handset is incomplete. Repair it from its intact lines and the copy the program "
            "keeps, and write it back to the handset?"))
            << program.messages.texts.join(" / ").toStdString();
        EXPECT_TRUE(program.messages.texts.value(1).startsWith(
            "The Java game list in the handset was incomplete and has been repaired from the files the handset holds "
            "and the copy the program keeps."))
            << program.messages.texts.join(" / ").toStdString();
        // The add's package came whole: it is kept, not listed, and named.
        EXPECT_EQ(program.messages.texts.value(1).endsWith(
                      "Packages on the handset that no game list names, not listed: worm.jar"),
                  c.add);
        EXPECT_EQ(bytesOf(root + "/app3/java_dl/jaridx.txt"), index);
        EXPECT_EQ(bytesOf(root + "/app3/java_dl/jaridx.bak"), index);
        EXPECT_EQ(std::filesystem::exists(root + "/app3/java_dl/worm.jar"), c.add);
        corvane::shell().navPictureClick(6);
        EXPECT_TRUE(e2e::waitUntil([&] { return filese2e::rowCount(program) == expected.size(); }, e2e::kEventMs))
            << program.trace();
        EXPECT_EQ(filese2e::fileNames(program), expected);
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
