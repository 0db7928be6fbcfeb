// E2eProgram.h - the connection subsystem wired to the real library and a small main window,
// for end-to-end tests against the simulated handset. One per test process: the library runs
// one communication thread per process.
#pragma once

#include "DispatchTextBridge.h"
#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/Frmprocess.h"
#include "connection/QtLinkWindow.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QThread>
#include <QWidget>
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
    return base;
}

// Processes events until pred holds or timeoutMs passed; answers pred().
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    const int slices = timeoutMs / 10;
    for (int i = 0; i < slices && !pred(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
    return pred();
}

class Program {
public:
    explicit Program(const std::string& workFolder)
        : bridge([this](const QString& text) {
              texts << text;
              corvane::Text1_Change(text);
          }) {
        corvane::appState() = corvane::AppState{};
        corvane::appState().uiLanguage = 1;
        corvane::appState().appTitle = "corvane";
        status = new QLabel(&main);
        main.setObjectName("mainWindow");
        main.resize(784, 534);
        main.show();
        corvane::LinkWindowHooks hooks;
        hooks.setText1 = [this](const QString& text) { bridge.setText(text); };
        hooks.setStatus = [this](const QString& text) { status->setText(text); };
        hooks.procConnectOnly = [this] { connectOnlyCount++; };
        window = std::make_unique<corvane::QtLinkWindow>(corvane::connection(), &main, hooks);
        corvane::setLinkWindow(window.get());
        corvane::setLinkApi(nullptr);
        corvane::linkApi().sendAppPath(QString::fromStdString(workFolder + "/"));
        started = corvane::linkApi().sendhWnd(bridge.sink());
    }
    ~Program() {
        bridge.close();
        corvane::linkApi().quit();
        corvane::setLinkWindow(nullptr);
    }

    corvane::AppState& state() { return corvane::appState(); }
    corvane::ProgressModel& progress() { return corvane::connection().progress(); }
    bool progressShown() const { return window->progressWindow()->isVisible(); }
    bool messageShown(const QString& text) const { return window->shownMessages().contains(text); }

    // Every text the box changed to, in order (printed when a test fails).
    std::string trace() const { return texts.join(" | ").toStdString(); }

    QStringList texts;
    QWidget main;
    QLabel* status;
    int connectOnlyCount = 0;
    testsupport::DispatchTextBridge bridge;
    std::unique_ptr<corvane::QtLinkWindow> window;
    bool started = false;
};

}  // namespace e2e

// Each end-to-end program makes its private folders and its application object first.
#define CORVANE_E2E_MAIN()                                                   \
    std::string g_e2eFolder;                                                 \
    int main(int argc, char** argv) {                                        \
        g_e2eFolder = e2e::makePrivateFolders();                             \
        QApplication app(argc, argv);                                        \
        ::testing::InitGoogleTest(&argc, argv);                              \
        const int rc = RUN_ALL_TESTS();                                      \
        if (!g_e2eFolder.empty()) QDir(QString::fromStdString(g_e2eFolder)).removeRecursively(); \
        return rc;                                                           \
    }
