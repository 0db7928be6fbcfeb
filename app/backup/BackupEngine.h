// BackupEngine.h - the backup and restore engine, moved on by the dispatcher's texts.
//
// The engine never waits: each step makes one library request and returns; the dispatcher's
// backup steps call the matching entry below when the request's completion text arrives.
// Whether a fetch or a put succeeded is judged by the library's result block (noteResult,
// posted before the completion text), by the fetched copy's length against the listed size,
// and for puts by "W_CountOK".
//
// Backup: pre-pass (store tables of SMS and phonebook) -> folder walk -> header -> one fetch
// and record per file -> trailer. Restore: the whole file is checked first; then the folder
// walk of the chosen kinds -> deletion of their present files -> one put per record of a
// walked folder.
#pragma once

#include "backup/BakupFile.h"
#include "backup/BackupRules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

struct AppState;
enum class OperationKind;

// What the engine shows and starts outside itself. The real one is the main window's backup
// windows and timers; tests record the calls.
class BackupView {
public:
    virtual ~BackupView() = default;
    // An OK message, shown once the current handler has returned.
    virtual void showMessage(const QString& text) = 0;
    // The pre-pass window (Frmprocess): shown or updated; closed.
    virtual void showPrePassProgress(const QString& label, int minimum, int maximum, int value) = 0;
    virtual void closePrePassProgress() = 0;
    // FormBakupProcess: loaded afresh (empty bar, the label), shown from the event loop.
    virtual void openBakProgress(const QString& label) = 0;
    virtual void setBakBar(int minimum, int maximum, int value) = 0;
    virtual void setBakLabel(const QString& text) = 0;   // Command1_Click with the label text
    virtual void clearBakBar() = 0;
    virtual void closeBakProgress() = 0;
    // TimerRestoreMsFile: calls BackupEngine::restoreTimerFired once, 300 ms later.
    virtual void startRestoreTimer() = 0;
    virtual void stopRestoreTimer() = 0;
    // The link watchdog (Timer1) watches the running backup or restore.
    virtual void armWatchdog() = 0;
    virtual void disarmWatchdog() = 0;
};

// The label of FormBakupProcess for text (GetFileName): the part after the last "/", after
// the backup or restore prefix.
QString bakProgressLabel(const QString& text, bool backup);

class BackupEngine {
public:
    BackupEngine(AppState& state, BackupView& view);

    // The backup command after its dialog: the kinds chosen and the backup file's path.
    void startBackup(const BakKinds& kinds, const QString& bakupFile);
    // The restore command once the file passed its checks: the kinds to restore (those the
    // file holds), the file and its checked entries.
    void startRestore(const BakKinds& kinds, const QString& bakupFile, const QList<BakupEntry>& entries);

    // Dispatcher steps.
    void noteResult(bool succeeded);  // result block of the request in progress
    void prePassFetched();            // "W_CMD_UPLOAD_FILE" while the pre-pass runs
    void listingReceived();           // "W_CMD_GET_DIR_LIST" while a backup or restore runs
    void fileFetched();               // "W_CMD_UPLOAD_FILE" while a backup runs
    void recordPut();                 // "W_CMD_DWLOAD_FILE" while a restore runs
    void countTick();                 // "W_Count" while a backup or restore runs
    void countOk();                   // "W_CountOK" while a restore runs
    void restoreTimerFired();         // TimerRestoreMsFile

    // The dispatcher or the watchdog ended the operation (link lost): drop the engine's state
    // and close its windows. The modes are already cleared.
    void abandon();

    // For tests and the window.
    const BakKinds& kinds() const { return m_kinds; }
    const QStringList& walkFolders() const { return m_walkFolders; }
    const QList<ListedFile>& listedFiles() const { return m_files; }
    QStringList storedPaths() const;
    int barMaximum() const { return m_barMax; }
    int barValue() const { return m_barValue; }

private:
    enum class Result { None, Ok, Failed };
    struct PrePassRow {
        QString path;
        QString localName;  // "SMS" or "PB"
    };

    void beginRun(OperationKind kind);
    QString workFile(const QString& name) const;
    void requestList(int index);
    void startWalk();
    void walkDone();
    void fetchFile(int index);
    bool fetchedCopyComplete(const ListedFile& file) const;
    void finishBackup();
    void failBackup(const QString& message);
    void endWithNothingToBackUp();
    void startDeletions();
    void putNextRecord(int from);
    bool putRecord(int index);
    void finishRestore();
    void endRun();
    void setBar(int maximum, const QString& path);

    AppState& m_state;
    BackupView& m_view;
    BakKinds m_kinds;
    QString m_bakupFile;
    BakupFileWriter m_writer;

    QList<PrePassRow> m_prePass;
    int m_prePassIndex = 0;
    QStringList m_walkFolders;   // ListViewMsBakPath
    int m_walkIndex = 0;
    QList<ListedFile> m_files;   // ListViewMsBakFile during walk and backup
    int m_fileIndex = 0;
    bool m_retried = false;
    Result m_result = Result::None;

    QList<BakupEntry> m_entries; // restore: the checked entries of the file
    QStringList m_entryPaths;
    int m_recordIndex = 0;
    bool m_countOkSeen = false;
    QStringList m_failedPuts;

    int m_barMax = 0;
    int m_barValue = 0;
};

}  // namespace corvane
