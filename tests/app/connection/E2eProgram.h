// E2eProgram.h - the real program (mainWindow and its start-up) on the real library, for
// end-to-end tests against the simulated handset. One per test process: the library runs one
// communication thread per process.
#pragma once

#include "HandsetProcess.h"
#include "ShellTestSupport.h"
#include "TestPaths.h"
#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/Frmprocess.h"
#include "connection/QtLinkWindow.h"
#include "files/JavaIndexCheck.h"
#include "files/PageSeams.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MainWindow.h"
#include "shell/ShellCommands.h"
#include "shell/ShellCore.h"
#include "shell/Text1Box.h"
#include "shell/ToolbarLogic.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace e2e {

// A private folder for the process; the library's port record and work files go there.
inline std::string makePrivateFolders() {
    char pattern[] = "/tmp/corvane-dispatch-e2e-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root) return {};
    const std::string base(root);
    QDir().mkpath(QString::fromStdString(base + "/config"));
    QDir().mkpath(QString::fromStdString(base + "/work"));
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("CORVANE_WORK_DIR", (base + "/work").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);  // what the program keeps for the user
    return base;
}

// Runs the event loop until pred holds or timeoutMs of wall-clock time passed; answers pred().
// Events are handled as they come (the library's thread waits for each text to be handled),
// and pred is checked at least every 10 ms.
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
    return pred();
}

// Generous bounds for waits on the library and the simulated handset: the suite runs in
// parallel on loaded machines, and a bound is only reached when something is wrong.
inline constexpr int kScanMs = 30000;   // a port scan, found or not
inline constexpr int kEventMs = 20000;  // anything else the program waits for

class Program {
public:
    explicit Program(const std::string& folder) { start(folder); }
    // The program with the library's port list pointed at the simulated handset.
    Program(const std::string& folder, const testsupport::HandsetProcess& handset) {
        setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
        start(folder);
    }
    ~Program() {
        if (window && window->text1()) window->text1()->stopAccepting();
        corvane::linkApi().quit();
        window.reset();
        corvane::shell().resetForTest();
    }

    void pressConnect() { corvane::shell().PictureButtons_Click(corvane::kConnectButton); }

    corvane::AppState& state() { return corvane::appState(); }
    const QString& status() const { return corvane::shell().statusText; }
    corvane::Frmprocess* progressWindow() const {
        return window->findChild<corvane::Frmprocess*>(QStringLiteral("Frmprocess"));
    }
    bool progressShown() const { return progressWindow() && progressWindow()->isVisible(); }
    bool timer1Running() const { return corvane::shell().timer1Running; }
    int visibleToolButtons() const { return corvane::shell().toolbar.visibleCount(); }

    // Every text the box changed to, in order (printed when a test fails).
    std::string trace() const { return texts.join(" | ").toStdString(); }

    testsupport::ScriptedMessageBox messages;
    QStringList texts;
    std::unique_ptr<corvane::mainWindow> window;
    bool started = false;

private:
    void start(const std::string& folder) {
        testsupport::resetProgramState();
        corvane::setMessageBox(&messages); // the reset put Qt's box back
        corvane::setLinkApi(nullptr);
        corvane::StartupOptions options;
        options.workFolder = QString::fromStdString(folder + "/work");
        options.lockPath = QString::fromStdString(folder + "/corvane.lock");
        window = std::make_unique<corvane::mainWindow>(options);
        started = window->Form_Load();
        if (!started) return;
        corvane::appState().uiLanguage = 1;
        // Record the texts as they reach the dispatcher.
        window->text1()->setChangeHandler([this](const QString& text) {
            texts << text;
            corvane::Text1_Change(text);
        });
        // The splash goes and the main window shows.
        started = waitUntil([this] { return window->isVisible(); }, kEventMs);
    }
};

// The simulated handset's settings for a copy of the sample handset.
inline testsupport::HandsetOptions sampleHandset() {
    testsupport::HandsetOptions options;
    options.root = testsupport::sampleHandsetDir();
    return options;
}

// Connect pressed: answers whether the link came up, the progress window went and the game
// index check that follows every connect has ended (its requests would come between a test's).
inline bool connect(Program& program) {
    program.pressConnect();
    return waitUntil([&] { return program.state().linkConnected; }, kScanMs) &&
           waitUntil([&] { return !program.progressShown(); }, kEventMs) &&
           waitUntil([] { return corvane::javaIndexCheckDone(); }, kEventMs);
}

// Waits until the library has set a notification starting with prefix (e.g. "W_DISCONNECT").
inline bool waitForText(Program& program, const QString& prefix, int timeoutMs) {
    return waitUntil(
        [&] {
            return std::any_of(program.texts.begin(), program.texts.end(),
                               [&](const QString& t) { return t.startsWith(prefix); });
        },
        timeoutMs);
}

// Contact, then Read from handset: answers whether the phonebook page shows and its read ended.
inline bool readPhonebook(Program& program) {
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    if (program.state().curPage != corvane::PagePhonebook) return false;
    corvane::shell().PictureButtons_Click(8);
    return waitUntil([&] { return program.state().pbLoaded && !program.progressShown(); }, kEventMs);
}

// SMS, then Read from handset: answers whether the read ended and its progress window closed.
inline bool readSms(Program& program) {
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    corvane::shell().PictureButtons_Click(8);
    return waitUntil([&] { return program.state().smsReadState == 9 && !program.progressShown(); }, kEventMs);
}

// The page's list view of that name (ListView1 is the list of every page).
inline QTreeWidget* listView(Program& program, const char* name = "ListView1") {
    return qobject_cast<QTreeWidget*>(program.window->control(QString::fromLatin1(name)));
}

// A click on a row of a list view with the mouse, as a user selects it. Answers false when the
// list is not shown or has no such row.
inline bool clickRow(Program& program, const char* listName, int row) {
    QTreeWidget* list = listView(program, listName);
    if (!list || !list->isVisible() || row < 0 || row >= list->topLevelItemCount()) return false;
    const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QApplication::sendEvent(list->viewport(), &release);
    return true;
}

// The Delete key pressed in a list view.
inline void pressDeleteKey(Program& program, const char* listName) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(listView(program, listName), &key);
}

// The texts of a column of a list view, top to bottom.
inline QStringList columnTexts(QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
    return texts;
}

// How many commands the handset received that start with prefix.
inline size_t countCommands(const testsupport::HandsetProcess& handset, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& c : handset.receivedCommands()) n += c.rfind(prefix, 0) == 0;
    return n;
}
// The open and save dialogs of the import and export, answering one file name; installed for
// its lifetime.
class OneFileDialog final : public corvane::OpenFileDialog, public corvane::SaveFileDialog {
public:
    OneFileDialog() {
        corvane::setOpenFileDialog(this);
        corvane::setSaveFileDialog(this);
    }
    ~OneFileDialog() override {
        corvane::setOpenFileDialog(nullptr);
        corvane::setSaveFileDialog(nullptr);
    }
    OneFileDialog(const OneFileDialog&) = delete;
    OneFileDialog& operator=(const OneFileDialog&) = delete;
    QString name;
    QString askOpenName(const QString&, const QString&) override { return name; }
    QString askSaveName(const QString&) override { return name; }
};

}  // namespace e2e

// Each end-to-end program makes its private folders and its application object first.
#define CORVANE_E2E_MAIN()                                                                           \
    std::string g_e2eFolder;                                                                         \
    int main(int argc, char** argv) {                                                                \
        g_e2eFolder = e2e::makePrivateFolders();                                                     \
        QApplication app(argc, argv);                                                                \
        QApplication::setQuitOnLastWindowClosed(false);                                              \
        ::testing::InitGoogleTest(&argc, argv);                                                      \
        const int rc = RUN_ALL_TESTS();                                                              \
        if (!g_e2eFolder.empty()) QDir(QString::fromStdString(g_e2eFolder)).removeRecursively();     \
        return rc;                                                                                   \
    }
