/*
 * Connects the backup engine to the real windows, timers and a worker thread. The engine drives
 * everything through the view, which passes its calls on to the progress windows, the link window
 * and the shared application state, while timer ticks and finished background jobs come back
 * through the event loop. The single engine sits in a static slot but lives no longer than its
 * view, which the main window owns. installBackup must run before backupEngine returns anything
 * but null.
 */
#include "backup/BackupWindow.h"

#include "backup/BackupSteps.h"
#include "backup/FormBakupProcess.h"
#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkSteps.h"
#include "connection/LinkWindow.h"
#include "connection/QtLinkWindow.h"
#include "shell/AppState.h"
#include "shell/ModalToProgram.h"
#include "shell/ShellServices.h"
#include "shell/Text1Box.h"

#include <QCoreApplication>
#include <QWidget>

namespace corvane {

namespace {

constexpr int kRestoreDelayMs = 300;
// Timer1 counts seconds of silence while a backup or restore waits for the library.
constexpr int kWatchdogIntervalMs = 1000;

LinkWindow& linkWindow() { return connection().dispatcher().window(); }

std::unique_ptr<BackupEngine>& engineSlot() {
    static std::unique_ptr<BackupEngine> engine;
    return engine;
}

}  // namespace

// The engine holds a reference to this view, so it is destroyed here, while the timers and the
// pool still exist. The comparison leaves the slot alone when it holds an engine other than this
// view's.
QtBackupView::~QtBackupView() {
    if (engineSlot() && engineSlot().get() == m_engine) engineSlot().reset();
}

QtBackupView::QtBackupView(QWidget* mainWindow) : QObject(mainWindow), m_main(mainWindow) {
    m_pool.setMaxThreadCount(1);
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(1);
    connect(&m_showTimer, &QTimer::timeout, this, &QtBackupView::Timer3ShowBakProgress_Timer);
    m_restoreTimer.setSingleShot(true);
    m_restoreTimer.setInterval(kRestoreDelayMs);
    connect(&m_restoreTimer, &QTimer::timeout, this, &QtBackupView::TimerRestoreMsFile_Timer);
}

void QtBackupView::Timer3ShowBakProgress_Timer() {
    if (!m_form) return;
    appState().modalOpen = true;
    showModalToProgram(m_form);
}

void QtBackupView::TimerRestoreMsFile_Timer() {
    if (m_engine) m_engine->procStartRestore();
}

void QtBackupView::showMessage(const QString& text) { linkWindow().showMessage(text); }

void QtBackupView::showPrePassProgress(const QString& label, int minimum, int maximum, int value) {
    ProgressModel& progress = progressWindow();
    progress.setLabel(label);
    progress.setBarVisible(true);
    progress.setBar(minimum, maximum, value);
    // Later calls only update the label and bar; the window is shown once, with its values already
    // set.
    if (!progress.isOpen()) {
        progress.show();
        showProgressWindow();
    }
}

void QtBackupView::closePrePassProgress() {
    if (progressWindow().isOpen()) progressWindow().close();
}

void QtBackupView::openBakProgress(const QString& label) {
    // Drops a form left from an earlier operation, so that at most one is current.
    closeBakProgress();
    m_form = new FormBakupProcess(m_main);
    m_form->setBar(1, 2, 1);
    m_form->Command1_Click(label);
    // The form is shown from the event loop 1 ms later, so this call returns to the engine first.
    m_showTimer.start();
}

void QtBackupView::setBakBar(int minimum, int maximum, int value) {
    if (m_form) m_form->setBar(minimum, maximum, value);
}

void QtBackupView::setBakLabel(const QString& text) {
    if (m_form) m_form->Command1_Click(text);
}

void QtBackupView::clearBakBar() {
    if (m_form) m_form->ClearProgBar();
}

void QtBackupView::closeBakProgress() {
    m_showTimer.stop();
    if (m_form) {
        m_form->hide();
        m_form->deleteLater();
        // deleteLater leaves the object alive until the event loop runs, and QPointer clears
        // itself only on deletion; without this, setBakBar could still reach the discarded form.
        m_form = nullptr;
    }
}

void QtBackupView::startRestoreTimer() { m_restoreTimer.start(); }
void QtBackupView::stopRestoreTimer() { m_restoreTimer.stop(); }

void QtBackupView::armWatchdog() {
    AppState& s = appState();
    // Both counters restart at zero so that silence from an earlier wait is not counted against
    // this one.
    s.watchdogTicks = 0;
    s.stallTicks = 0;
    timer1Start(kWatchdogIntervalMs);
}

void QtBackupView::disarmWatchdog() { stopTimer1(appState(), linkWindow()); }

// done comes back through the application object's queue and runs only while this view (and
// so its engine) still exists.
void QtBackupView::runInBackground(std::function<void()> job, std::function<void()> done) {
    auto finish = [self = QPointer<QtBackupView>(this), done = std::move(done)] {
        if (self) done();
    };
    // The lambda is mutable because moving finish out of the capture needs it non-const.
    m_pool.start([job = std::move(job), finish = std::move(finish)]() mutable {
        job();
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(finish), Qt::QueuedConnection);
    });
}

BackupEngine* backupEngine() { return engineSlot().get(); }

void installBackup(QWidget* mainWindow, Text1Box*) {
    auto* view = new QtBackupView(mainWindow);
    engineSlot() = std::make_unique<BackupEngine>(appState(), *view);
    BackupEngine* engine = engineSlot().get();
    // Without this the restore timer would do nothing and the view's destructor would not
    // recognise its engine.
    view->setEngine(engine);

    // A lost link, the watchdog or exit end the running backup or restore through its routine
    // (BackupEngine::beginOperation); this hook closes the backup window when the dispatcher asks.
    if (auto* link = mainWindow->findChild<QtLinkWindow*>()) {
        // The engine is looked up at each call, not captured, so the hook does nothing once the
        // engine is gone.
        link->hooks().closeBackupProgress = [] {
            if (BackupEngine* e = backupEngine()) e->abandon();
        };
    }
}

}  // namespace corvane
