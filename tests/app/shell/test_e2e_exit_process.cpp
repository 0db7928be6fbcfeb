// End to end, with the program as a process of its own on the offscreen platform (no window
// manager): while a put, a fetch, a restore or a connect runs on a slow handset, or while
// nothing runs, every way of closing the program - its close picture, Alt+F4 held on the main
// window, Alt+F4 held on the progress window - ends the process soon after the user's Yes, and
// leaves no temporary file of a fetch in the user's folder. The quit question names the
// handset file a cut put or restore may leave incomplete. Alt+F4 on the help window closes
// that window only.
//
// The test starts its own executable again as the program (CORVANE_EXIT_CHILD names the
// operation and the way of closing). The child runs the real main window on the real library
// and ends through the program's own run (runUntilExit); it says on its standard output when it
// is ready for the slow line, and what it was asked when it closed.
#include "../backup/BackupE2e.h"
#include "../files/FilePagesE2e.h"

#include "WindowSystemEvents.h"
#include "shell/LinkResultRouter.h"
#include "shell/ModalToProgram.h"
#include "shell/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

std::string g_e2eFolder;

namespace {

// How long the process may take to end after the user's Yes. The exit waits two ticks of the
// main window's timer and at most a bounded time for the link library; a program that stays
// up never ends, and one that waits for a slow transfer takes many seconds.
constexpr int kEndMs = 5000;
constexpr int kChildStepMs = 120000;  // a child's connect and preparation on a loaded machine
constexpr int kSlowBaud = 2400;

const corvane::BakKinds kWallpapers{true, false, false, false};

// ---- the child: the program --------------------------------------------------------------

void say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

QString pcFolder() { return QString::fromStdString(g_e2eFolder) + "/pc"; }
QString bakFile() { return QString::fromStdString(g_e2eFolder) + "/handset.bak"; }

bool fetchCopyOnDisk() {
    for (const QFileInfo& f : QDir(pcFolder()).entryInfoList(QDir::Files | QDir::Hidden))
        if (f.fileName().startsWith(".corvane-fetch-") && f.fileName().contains(".part-") && f.size() > 0) return true;
    return false;
}

bool putUnderWay() {
    return corvane::linkResultRouter().inService(RAVHELM_CMD_DWLOAD_FILE).progressDone() > 0;
}

QWidget* helpWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("MDIForm1")) return top;
    return nullptr;
}

// Makes ready what the operation needs, before the line is slowed down.
bool prepare(e2e::Program& program, const std::string& op, filese2e::ScriptedSendDialogs& send,
             backupe2e::ScriptedBackupDialogs& backup) {
    if (op == "help" || op == "connect") return true;
    if (!filese2e::connect(program)) return false;
    if (op == "put") {
        send.paths = {filese2e::writePcFile("slow.wav", filese2e::filler(1500, 'a'))};
        return filese2e::openPage(program, 2, 82);
    }
    if (op == "fetch") return filese2e::openPage(program, 1, 41) && filese2e::selectRow(program, "sun.jpg");
    if (op == "restore") {
        program.messages.answers.push_back(corvane::MessageAnswer::Ok);
        backup.choices.push_back({kWallpapers, bakFile()});
        corvane::shell().menuItemClick("mnuBakup");
        return backupe2e::shown(program, "Backup completed!", kChildStepMs);
    }
    return true;
}

// Starts the operation and waits until the handset is in the middle of it.
bool startOperation(e2e::Program& program, const std::string& op, backupe2e::ScriptedBackupDialogs& backup) {
    if (op == "put") {
        corvane::shell().PictureButtons_Click(9);
        return e2e::waitUntil(putUnderWay, e2e::kEventMs);
    }
    if (op == "fetch") {
        corvane::shell().PictureButtons_Click(7);
        return e2e::waitUntil(fetchCopyOnDisk, e2e::kEventMs);
    }
    if (op == "restore") {
        program.messages.answers.push_back(corvane::MessageAnswer::Ok);
        backup.choices.push_back({kWallpapers, bakFile()});
        corvane::shell().menuItemClick("mnuRestore");
        return e2e::waitUntil(putUnderWay, kChildStepMs);
    }
    if (op == "connect") {
        program.pressConnect();
        return e2e::waitUntil([&] { return program.progressShown(); }, e2e::kEventMs);
    }
    if (op == "help") {
        program.window->findChild<QAction*>("mnuBook")->trigger();
        // The window system gives the keyboard to the window the program activates.
        return e2e::waitUntil(
            [] {
                QWidget* help = helpWindow();
                return help && help->isVisible() && QGuiApplication::focusWindow() == help->windowHandle();
            },
            e2e::kEventMs);
    }
    return true;
}

// Alt+F4 pressed on window and held, as a user's hand may: the window system repeats the press
// every 30 ms (to the main window once window has gone) until the release, which comes long
// after the process should have ended.
void holdAltF4(QWindow* window, QWidget* mainWindow) {
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, QString(), false, 1);
    auto* repeat = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QPointer<QWindow> first = window;
    QObject::connect(repeat, &QTimer::timeout, [=] {
        QWindow* target = first && first->isVisible() ? first.data() : mainWindow->windowHandle();
        const bool release = clock->elapsed() > 3 * kEndMs;
        qt_handleKeyEvent(target, release ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier,
                          QString(), !release, 1);
        if (release) repeat->stop();
    });
    repeat->start(30);
}

void closeTheWay(e2e::Program& program, const std::string& way) {
    if (way == "picture") testsupport::windowSystemClick(program.window->control("PictureClose"));
    if (way == "alt-f4-main") holdAltF4(program.window->windowHandle(), program.window.get());
    if (way == "alt-f4-progress") holdAltF4(corvane::windowHoldingProgram()->windowHandle(), program.window.get());
    if (way == "alt-f4-focus") {
        // The key goes to the window that has the keyboard, as the window system sends it.
        QWindow* focus = QGuiApplication::focusWindow();
        qt_handleKeyEvent(focus, QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, QString(), false, 1);
        qt_handleKeyEvent(focus, QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier, QString(), false, 1);
    }
}

int runChild(int argc, char** argv, const std::string& testCase) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string op = testCase.substr(0, testCase.find(' '));
    const std::string way = testCase.substr(testCase.find(' ') + 1);
    e2e::Program program(g_e2eFolder);
    if (!program.started) return say("failed start"), 2;
    corvane::appState().freeSize = -1;
    filese2e::ScriptedSendDialogs send;
    filese2e::FixedFolderPicker folder(pcFolder());
    backupe2e::ScriptedBackupDialogs backup;
    corvane::setBackupDialogs(&backup);
    if (!prepare(program, op, send, backup)) return say("failed prepare " + program.messages.texts.join("|")), 2;
    say("ready");
    std::string go;
    std::getline(std::cin, go);
    if (!startOperation(program, op, backup)) return say("failed start of " + QString::fromStdString(op)), 2;
    if (corvane::windowHoldingProgram() && corvane::windowHoldingProgram()->objectName() == QLatin1String("MDIForm1"))
        return say("failed: the help window holds the program"), 2;
    program.messages.texts.clear();
    program.messages.answers = {corvane::MessageAnswer::Ok};  // Yes, quit
    closeTheWay(program, way);
    if (op == "help") {
        // Only the help window went; the program stays, and then its close picture ends it.
        QApplication::processEvents();
        QWidget* help = helpWindow();
        say(QStringLiteral("help %1 main %2 exiting %3")
                .arg(help && help->isVisible() ? "shown" : "closed", program.window->isVisible() ? "shown" : "gone")
                .arg(corvane::appState().exitCountdown));
        closeTheWay(program, "picture");
    }
    say("closed\t" + program.messages.texts.join("|"));
    return corvane::runUntilExit();
}

// ---- the parent: the test ----------------------------------------------------------------

// Reads the child's next line that starts with prefix; empty when none came within timeoutMs.
QString readLine(QProcess& child, const QString& prefix, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            if (line.startsWith(prefix) || line.startsWith("failed")) return line;
        }
        if (child.state() == QProcess::NotRunning) break;
        child.waitForReadyRead(100);
    }
    return {};
}

struct ChildRun {
    QString said;       // the child's "closed" line, or what it said instead
    QString helpLine;   // the help case's report
    bool ended = false; // the process ended within kEndMs of the close
    int exitCode = -1;
    QStringList leftInPcFolder;
    QString stderrText;
};

ChildRun runProgram(const std::string& op, const std::string& way) {
    ChildRun run;
    QTemporaryDir temp;
    QDir().mkpath(temp.path() + "/pc");
    testsupport::HandsetOptions options = e2e::sampleHandset();
    options.getBlockSize = 100;
    testsupport::HandsetProcess handset(options);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CORVANE_EXIT_CHILD", QString::fromStdString(op + " " + way));
    env.insert("CORVANE_EXIT_FOLDER", temp.path());
    env.insert("RAVHELM_PORTS", QString::fromStdString(handset.devicePath()));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.start();
    if (!child.waitForStarted(10000)) return run;
    if (readLine(child, "ready", kChildStepMs) == "ready") {
        if (op != "nothing" && op != "help") handset.setBaud(kSlowBaud);
        child.write("go\n");
        if (op == "help") run.helpLine = readLine(child, "help ", kChildStepMs);
        run.said = readLine(child, "closed", kChildStepMs);
        if (run.said.startsWith("closed")) run.ended = child.waitForFinished(kEndMs);
    }
    if (!run.ended) {
        child.kill();
        child.waitForFinished(10000);
    } else {
        run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }
    run.stderrText = QString::fromUtf8(child.readAllStandardError()).right(2000);
    run.leftInPcFolder = QDir(temp.path() + "/pc").entryList(QDir::Files | QDir::Hidden);
    return run;
}

TEST(E2eExitProcess, EveryWayOfClosingEndsTheProcessSoonAndLeavesNoTemporaryFile) {
    struct Case {
        const char* op;
        const char* way;
        const char* named;  // what the quit question names; empty: no question
    };
    const Case cases[] = {
        {"put", "picture", "/app3/melody/slow.wav"},
        {"put", "alt-f4-main", "/app3/melody/slow.wav"},
        {"put", "alt-f4-progress", "/app3/melody/slow.wav"},
        {"fetch", "picture", ""},
        {"fetch", "alt-f4-main", ""},
        {"fetch", "alt-f4-progress", ""},
        {"restore", "picture", "/app3/picture/"},
        {"restore", "alt-f4-main", "/app3/picture/"},
        {"restore", "alt-f4-progress", "/app3/picture/"},
        // The connect is no operation that ends at the exit: its progress window stays open.
        {"connect", "picture", ""},
        {"connect", "alt-f4-main", ""},
        {"connect", "alt-f4-progress", ""},
        {"nothing", "picture", ""},
        {"nothing", "alt-f4-main", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " / " + c.way);
        const ChildRun run = runProgram(c.op, c.way);
        ASSERT_TRUE(run.said.startsWith("closed")) << run.said.toStdString() << run.stderrText.toStdString();
        EXPECT_TRUE(run.ended) << "still running " << kEndMs << " ms after the close";
        EXPECT_EQ(run.exitCode, 0);
        const QString asked = run.said.section('\t', 1);
        if (*c.named) {
            EXPECT_TRUE(asked.contains("Quit anyway?") && asked.contains(c.named)) << asked.toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
        }
        for (const QString& name : run.leftInPcFolder)
            EXPECT_FALSE(name.startsWith(".corvane-fetch-")) << name.toStdString();
    }
}

TEST(E2eExitProcess, AltF4OnTheHelpWindowClosesItAlone) {
    const ChildRun run = runProgram("help", "alt-f4-focus");
    EXPECT_EQ(run.helpLine, "help closed main shown exiting 0") << run.stderrText.toStdString();
    ASSERT_TRUE(run.said.startsWith("closed")) << run.said.toStdString();
    EXPECT_TRUE(run.ended);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* childCase = std::getenv("CORVANE_EXIT_CHILD")) {
        g_e2eFolder = std::getenv("CORVANE_EXIT_FOLDER");
        QDir().mkpath(QString::fromStdString(g_e2eFolder) + "/work");
        setenv("XDG_CONFIG_HOME", (g_e2eFolder + "/config").c_str(), 1);
        setenv("CORVANE_WORK_DIR", (g_e2eFolder + "/work").c_str(), 1);
        setenv("XDG_DATA_HOME", (g_e2eFolder + "/data").c_str(), 1);
        return runChild(argc, argv, childCase);
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
