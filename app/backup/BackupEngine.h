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
// walk of the chosen kinds -> one put per record of a walked folder (a put replaces the handset
// file) -> once every put succeeded, deletion of the files the backup does not hold, which the
// end message names. Reading and writing the backup file (its check, the copy of each record
// into "restore.tmp", and in a backup the append of each fetched file) runs off the
// user-interface thread, a block at a time: the program stays responsive and holds no more of
// a file than a block. A backup of another handset model restores what lies in this handset's
// folders and passes over, and names, the rest. A stored or listed name that may not
// go into a command is never sent: it is passed over or left on the handset and named. A cut-off
// backup leaves any older backup file as it was; a cut-off restore leaves every handset file in
// place. A walked folder that is not on the handset (its parent does not list it) is an empty
// folder.
#pragma once

#include "backup/BakupFile.h"
#include "backup/BackupRules.h"
#include "connection/RunningOperations.h"
#include "shell/LinkResultRouter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    // TimerRestoreMsFile: calls BackupEngine::procStartRestore once, 300 ms later.
    virtual void startRestoreTimer() = 0;
    virtual void stopRestoreTimer() = 0;
    // The link watchdog (Timer1) watches the running backup or restore.
    virtual void armWatchdog() = 0;
    virtual void disarmWatchdog() = 0;
    // Runs job off the user-interface thread, one job at a time in the order given, then done on
    // this thread.
    virtual void runInBackground(std::function<void()> job, std::function<void()> done) = 0;
};

// The label of FormBakupProcess for text: the part after the last "/", after
// the backup or restore prefix.
QString GetFileName(const QString& text, bool backup);

// The pre-pass copies: "SMS" holds a used message slot; "PB" holds a record (a byte other
// than 0xFF). A copy that cannot be judged answers true: its kind stays chosen.
bool IsElementInFlashSMS(const QString& smsCopy);
bool IsElementInFlashPB(const QString& pbCopy);

class BackupEngine {
public:
    BackupEngine(AppState& state, BackupView& view);
    ~BackupEngine();
    BackupEngine(const BackupEngine&) = delete;
    BackupEngine& operator=(const BackupEngine&) = delete;

    // The restore command's check of the chosen file (readBakupFile), off the user-interface
    // thread behind FormBakupProcess; done gets the outcome once the window has closed. A lost
    // link or the program closing meanwhile drops the check (done never runs).
    using CheckDone = std::function<void(BakupCheck, const BakupContent&)>;
    void checkRestoreFile(const QString& path, CheckDone done);

    // The backup command after its dialog: the kinds chosen and the backup file's path.
    void startBackup(const BakKinds& kinds, const QString& bakupFile);
    // The restore command once the file passed its checks: the kinds to restore (those the
    // file holds) and the file's checked content.
    void procRestoreKinds(const BakKinds& kinds, const BakupContent& content);

    // Dispatcher steps.
    void noteResult(bool succeeded, int error = 0);  // result block of the engine's request
    // The completion text being handled is the engine's own request's; a text set while a
    // request is in progress ("W_Count", "W_CountOK") is its own.
    bool ownsCompletion() const { return m_request.ownsCompletion(); }
    bool requestInService() const { return m_request.inService(); }
    void prePassFetched();            // "W_CMD_UPLOAD_FILE" while the pre-pass runs
    void listingReceived();           // "W_CMD_GET_DIR_LIST" while a backup or restore runs
    void fileFetched();               // "W_CMD_UPLOAD_FILE" while a backup runs
    void recordPut();                 // "W_CMD_DWLOAD_FILE" while a restore runs
    void countTick();                 // "W_Count" while a backup or restore runs
    void countOk();                   // "W_CountOK" while a restore runs
    void procStartRestore();         // TimerRestoreMsFile

    // The link was lost while the modes were still on: ends the running backup or restore as
    // cut short.
    void abandon();

    // For tests and the window.
    const BakKinds& kinds() const { return m_kinds; }
    const QStringList& walkFolders() const { return m_walkFolders; }
    const QList<ListedFile>& listedFiles() const { return m_files; }
    QStringList storedPaths() const { return m_entryPaths; }
    int barMaximum() const { return m_barMax; }
    int barValue() const { return m_barValue; }

private:
    enum class Result { None, Ok, Failed };
    enum class Stage { Idle, Walk, Writing, Deleting };
    struct PrePassRow {
        QString path;
        QString localName;  // "SMS" or "PB"
    };

    QString workFile(const QString& name) const;
    // The request the last linkApi() call queued is the engine's: its block is noted when it
    // comes.
    void awaitResult(int commandId);
    // The one end of a backup or restore.
    void beginOperation(OperationKind kind);
    void endOperation(const QString& message);
    void operationEnded(EndReason reason);
    QString cutShortDetail() const;

    // The pre-pass: fetches the message and phonebook store tables one after the other.
    void procCheckFlashPBSMS();
    void listFolder(const QString& folder);
    void procListBakPaths();
    void walkNext();
    void walkFailed(const QString& folder);
    void probeAnswered(const QString& listing, bool listed);
    bool procAddBakFiles(const QString& listing, const QString& folder);
    void walkDone();

    void procWriteBakHeader();
    void fetchFile(int index);
    bool fetchedCopyComplete(const ListedFile& file) const;
    void procAppendBakRecord();
    void recordAppended(RecordAppend append);
    void procWriteBakTrailer();
    void failBackup(const QString& message);
    QString withLeftOut(const QString& message) const;
    void setBar(int maximum, const QString& path);

    // Work off the user-interface thread: one at a time; ending the operation or starting the
    // next job drops the one running (its done is not taken).
    void startJob(std::function<void(const BakupCancel*)> job, std::function<void()> done);
    void dropJob();

    StoredPathUse recordUse(int index) const;
    void putNextRecord(int from);
    void procRestoreItem(int index);
    void recordCopied(int index, RecordCopy copy);
    void putRecord(int index);
    void startDeletions();
    void deletionAnswered(bool deleted);
    void finishRestore();
    QStringList removedFiles() const;

    AppState& m_state;
    BackupView& m_view;
    std::optional<OperationKind> m_running;
    QString m_endMessage;
    BakKinds m_kinds;
    QString m_bakupFile;
    // Shared with the job that appends a record: a backup that ends meanwhile lets its writer go,
    // and the job's end then removes the unfinished file.
    std::shared_ptr<BakupFileWriter> m_writer;

    QList<PrePassRow> m_prePass;
    int m_prePassIndex = 0;
    QStringList m_walkFolders;   // ListViewMsBakPath
    int m_walkIndex = 0;
    QString m_probe;             // a folder listed to learn whether the walked one exists
    QList<ListedFile> m_files;   // ListViewMsBakFile during walk and backup
    int m_fileIndex = 0;
    bool m_retried = false;
    QStringList m_leftOut;       // backup: files whose names cannot be stored
    Result m_result = Result::None;
    int m_resultError = 0;
    QueuedRequest m_request;               // the transfer or listing in flight
    std::vector<QueuedRequest> m_awaiting; // every request whose block the engine waits for

    Stage m_stage = Stage::Idle;
    BakupContent m_content;      // restore: the checked file
    QStringList m_entryPaths;
    QList<bool> m_entryExact;    // the stored bytes read back as the path
    int m_recordIndex = 0;
    bool m_countOkSeen = false;
    bool m_putOutstanding = false;  // the put of the current record has begun and not ended
    QStringList m_written;
    QStringList m_failedPuts;
    QStringList m_passedOver;
    QStringList m_notThisHandset; // records in folders this handset does not have
    QStringList m_toDelete;
    int m_deletionsAnswered = 0;
    QStringList m_notDeleted;
    QStringList m_leftUnsent;     // listed files not in the backup whose names may not be sent

    std::shared_ptr<BakupCancel> m_jobCancel;
    unsigned m_jobSerial = 0;

    int m_barMax = 0;
    int m_barValue = 0;
};

}  // namespace corvane
