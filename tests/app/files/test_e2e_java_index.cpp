// End to end with the real program, the real library and the sample handset: a game index line
// another program stored in the PC's code page is listed by its name and keeps its bytes on the
// handset through the connect's check and a delete of another game; the connect's check, cut
// by a lost link or the watchdog while a file page lists its folder, ends with it, so that the
// next connect lists the games and Send finds nothing running.
#include "FilePagesE2e.h"

#include "connection/Connection.h"
#include "connection/RunningOperations.h"
#include "connection/Watchdog.h"
#include "files/FileTexts.h"

#include <QStringEncoder>

#include <filesystem>
#include <fstream>

namespace {

using filese2e::bytesOf;

std::string javaFolder(const testsupport::HandsetProcess& handset) { return handset.rootPath() + "/app3/java_dl/"; }

const QByteArray kSnakeLine = QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,com.corvane.games.Snake").toUtf8();
const QByteArray kBlocksLine = "Blocks,Blocks,blocks.jar,com.corvane.games.Blocks";

QByteArray pongInGbk() {
    QStringEncoder gb("GB18030");
    return gb.encode(QStringLiteral("乒乓球,乒乓球,Pong.jar,PongMIDlet"));
}

TEST(E2eJavaIndex, LineInThePcCodePageKeepsItsBytesThroughADelete) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    const std::string folder = javaFolder(handset);
    const QByteArray index = kSnakeLine + "\r\n" + pongInGbk() + "\r\n" + kBlocksLine;
    std::ofstream(folder + "jaridx.txt", std::ios::binary | std::ios::trunc) << index.toStdString();
    std::ofstream(folder + "Pong.jar", std::ios::binary) << "pong package";
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    // Nothing to repair, and the copy the check keeps is the index byte for byte.
    EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join(" / ").toStdString();
    EXPECT_EQ(bytesOf(folder + "jaridx.bak"), index);

    corvane::shell().navPictureClick(6);
    ASSERT_TRUE(e2e::waitUntil([&] { return !corvane::javaIndexCheckRunning() && filese2e::rowCount(program) == 3; },
                               e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(filese2e::fileNames(program), (QStringList{QStringLiteral("贪吃蛇"), QStringLiteral("乒乓球"), "Blocks"}));

    ASSERT_TRUE(filese2e::selectRow(program, "Blocks"));
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(1);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains("Delete successfully!"); }, e2e::kEventMs))
        << program.trace() << " / " << program.messages.texts.join(" / ").toStdString();
    const QByteArray after = kSnakeLine + "\r\n" + pongInGbk();
    EXPECT_EQ(bytesOf(folder + "jaridx.txt"), after);
    EXPECT_TRUE(e2e::waitUntil([&] { return bytesOf(folder + "jaridx.bak") == after; }, e2e::kEventMs));
    EXPECT_EQ(filese2e::fileNames(program), (QStringList{QStringLiteral("贪吃蛇"), QStringLiteral("乒乓球")}));
}

// A file page opened while the connect's check waits for the handset, then the link is lost or
// the watchdog gives the handset up: the check ends with it, and after the next connect the
// Java page lists its games and Send asks for a package instead of saying a transfer runs.
TEST(E2eJavaIndex, CheckCutShortWithAFilePageOpenEndsAndTheNextConnectStartsClean) {
    enum class Cut { LinkLost, Watchdog };
    for (const Cut cut : {Cut::LinkLost, Cut::Watchdog}) {
        SCOPED_TRACE(cut == Cut::LinkLost ? "lost link" : "watchdog");
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        e2e::Program program(g_e2eFolder, handset);
        ASSERT_TRUE(program.started);
        program.state().freeSize = -1;
        // The check's listing of java_dl is held by the handset.
        ASSERT_TRUE(handset.control("delay AT*LIST 1 3000"));
        program.pressConnect();
        ASSERT_TRUE(e2e::waitUntil([&] { return corvane::javaIndexCheckRunning(); }, e2e::kScanMs)) << program.trace();
        ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown(); }, e2e::kEventMs)) << program.trace();
        corvane::shell().navPictureClick(1); // the pictures page lists its folder behind the check
        ASSERT_EQ(program.state().curPage, corvane::PagePictures);
        ASSERT_TRUE(corvane::javaIndexCheckRunning());

        if (cut == Cut::LinkLost) {
            ASSERT_TRUE(handset.setSilent(true));
            ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().linkConnected; }, 3 * e2e::kEventMs))
                << program.trace();
            ASSERT_TRUE(handset.setSilent(false));
        } else {
            // The handset has been silent for the watchdog's whole bound: its next tick gives up.
            program.state().watchdogTicks = corvane::WatchdogLimits::kDefault;
            corvane::connection().timer1Tick();
            ASSERT_FALSE(program.state().linkConnected);
        }
        EXPECT_FALSE(corvane::javaIndexCheckRunning());
        EXPECT_FALSE(corvane::runningOperations().running(corvane::OperationKind::GameIndexCheck));

        ASSERT_TRUE(handset.control("clear-faults"));
        ASSERT_TRUE(filese2e::connect(program)) << program.trace();
        corvane::shell().navPictureClick(6);
        ASSERT_TRUE(e2e::waitUntil([&] { return !corvane::javaIndexCheckRunning() && filese2e::rowCount(program) == 2; },
                                   e2e::kEventMs))
            << program.trace();
        EXPECT_EQ(filese2e::fileNames(program), (QStringList{QStringLiteral("贪吃蛇"), "Blocks"}));

        filese2e::ScriptedSendDialogs dialogs; // no package chosen
        program.messages.texts.clear();
        corvane::shell().PictureButtons_Click(9);
        EXPECT_FALSE(program.messages.texts.contains(corvane::filetext::transferRunning().text()))
            << program.messages.texts.join(" / ").toStdString();
        EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join(" / ").toStdString();
    }
}

}  // namespace

CORVANE_E2E_MAIN()
