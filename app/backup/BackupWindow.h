// BackupWindow.h - the backup engine of the running program: its windows and timers on the main
// window, its dispatcher steps and the library's result blocks.
#pragma once

#include "backup/BackupEngine.h"

#include "backup/FormBakupProcess.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>

class QWidget;

namespace corvane {

class FormBakupProcess;
class LinkWindow;
class Text1Box;

// BackupView over the real windows: messages and the pre-pass window through the connection's
// LinkWindow, FormBakupProcess modal to the program (never a nested event loop), Timer1 as the
// watchdog, TimerRestoreMsFile as a one-shot 300 ms timer, and one worker thread of its own for
// the reads of the backup file.
class QtBackupView final : public QObject, public BackupView {
    Q_OBJECT
public:
    explicit QtBackupView(QWidget* mainWindow);
    ~QtBackupView() override;
    void setEngine(BackupEngine* engine) { m_engine = engine; }
    FormBakupProcess* progressForm() const { return m_form; }

    void showMessage(const QString& text) override;
    void showPrePassProgress(const QString& label, int minimum, int maximum, int value) override;
    void closePrePassProgress() override;
    void openBakProgress(const QString& label) override;
    void setBakBar(int minimum, int maximum, int value) override;
    void setBakLabel(const QString& text) override;
    void clearBakBar() override;
    void closeBakProgress() override;
    void startRestoreTimer() override;
    void stopRestoreTimer() override;
    void armWatchdog() override;
    void disarmWatchdog() override;
    void runInBackground(std::function<void()> job, std::function<void()> done) override;

    // The two one-shot timers: the backup progress window opens; the restore's puts start.
    void Timer3ShowBakProgress_Timer();
    void TimerRestoreMsFile_Timer();

private:
    QPointer<QWidget> m_main;
    QPointer<FormBakupProcess> m_form;
    QTimer m_showTimer;     // Timer3ShowBakProgress
    QTimer m_restoreTimer;  // TimerRestoreMsFile
    BackupEngine* m_engine = nullptr;
    // One thread, so that jobs run in order. Destroyed with the view, it waits for a job still
    // running, which the engine (reset in the view's destructor before) has told to stop.
    QThreadPool m_pool;
};

// The program's engine; exists once installBackup has run.
BackupEngine* backupEngine();

// Creates the engine over mainWindow's windows, registers its dispatcher steps, and hooks it to
// the link-lost handling (its requests take their own result blocks). Call once, after the
// connection has its window (installLinkWindow).
void installBackup(QWidget* mainWindow, Text1Box* text1);

}  // namespace corvane
