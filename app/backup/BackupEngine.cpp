#include "backup/BackupEngine.h"

#include "ravhelm.h"

#include "backup/BackupTexts.h"
#include "files/FileNames.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <utility>

namespace corvane {

namespace {

const QString kListFile = QStringLiteral("List.temp");
const QString kNameListFile = QStringLiteral("BakFileNameList.tmp");
const QString kFetchCopy = QStringLiteral("msbakfile.tmp");
const QString kRestoreCopy = QStringLiteral("restore.tmp");
const QString kSmsCopy = QStringLiteral("SMS");
const QString kPbCopy = QStringLiteral("PB");
// "+CME ERROR: 2" to a remove: the file is not there, which is what the remove was for.
constexpr int kNoSuchFile = 2;

QByteArray readWhole(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// The name of the folder directly below parent on the way to folder.
QString childToward(const QString& parent, const QString& folder) {
    const QString rest = folder.mid(parent.endsWith(QLatin1Char('/')) ? parent.size() : parent.size() + 1);
    return rest.section(QLatin1Char('/'), 0, 0);
}

}  // namespace

QString GetFileName(const QString& text, bool backup) {
    const QString name = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    if (backup) return baktext::backuping() + QStringLiteral("： ") + name;
    return baktext::restoring() + QStringLiteral(":  ") + name;
}

bool IsElementInFlashSMS(const QString& smsCopy) { return linkApi().getSmsNumInFlash(smsCopy) != 0; }

bool IsElementInFlashPB(const QString& pbCopy) {
    bool ok = false;
    const QByteArray table = readWhole(pbCopy, &ok);
    return !ok || table.isEmpty() || pbTableHasEntry(table);
}

BackupEngine::BackupEngine(AppState& state, BackupView& view) : m_state(state), m_view(view) {}

BackupEngine::~BackupEngine() {
    dropJob();
    for (const QueuedRequest& request : m_awaiting) request.forget();
}

QString BackupEngine::workFile(const QString& name) const { return m_state.appFolder + name; }

void BackupEngine::awaitResult(int commandId) {
    m_request = lastQueuedRequest(commandId);
    m_request.onEnd([this](const QueuedRequest& request) {
        if (const std::optional<LinkResultBlock> block = request.block()) noteResult(block->status == 1, block->error);
    });
    std::erase_if(m_awaiting, [](const QueuedRequest& request) { return request.ended(); });
    m_awaiting.push_back(m_request);
}

// ---- the one end ----------------------------------------------------------------------------

void BackupEngine::beginOperation(OperationKind kind) {
    m_running = kind;
    m_endMessage.clear();
    OperationOptions options;
    options.maskOffAtEnd = true;
    options.closesProgress = kind == OperationKind::Backup;  // the pre-pass shows Frmprocess
    runningOperations().begin(kind, [this](EndReason reason) { operationEnded(reason); }, options);
    runningOperations().setDetail(kind, [this] { return cutShortDetail(); });
}

// Every end of a backup or restore that the engine itself reaches goes through here, with the
// message that says how it ended.
void BackupEngine::endOperation(const QString& message) {
    m_endMessage = message;
    if (m_running && runningOperations().running(*m_running)) {
        runningOperations().finish(*m_running);
    } else {
        operationEnded(EndReason::Finished);
        linkApi().disMaskCall();
    }
}

// Runs once per operation, whatever ended it: no mode, window, timer or work file outlives it,
// and a backup file that was not finished never takes the target's name.
void BackupEngine::operationEnded(EndReason reason) {
    m_running.reset();
    // A late block of a request of this run is no one's now.
    for (const QueuedRequest& request : m_awaiting) request.forget();
    m_awaiting.clear();
    m_state.bakupFileMode = false;
    m_state.restoreFileMode = false;
    m_state.checkSmsAndPbMode = false;
    m_view.stopRestoreTimer();
    m_view.closePrePassProgress();
    m_view.closeBakProgress();
    m_view.disarmWatchdog();
    m_state.modalOpen = false;
    dropJob();
    m_writer.reset();
    QFile::remove(workFile(kRestoreCopy));
    m_prePass.clear();
    m_content = {};
    m_probe.clear();
    m_stage = Stage::Idle;
    m_walkIndex = m_walkFolders.size();
    m_fileIndex = m_files.size();
    m_recordIndex = 0;
    m_putOutstanding = false;
    const QString message = std::exchange(m_endMessage, QString());
    if (reason == EndReason::Finished && !message.isEmpty()) m_view.showMessage(message);
}

// What a restore cut short has done; a backup cut short has written nothing.
QString BackupEngine::cutShortDetail() const {
    if (m_running != OperationKind::Restore) return {};
    if (m_stage == Stage::Deleting) {
        return baktext::restoreCutWhileDeleting(removedFiles(),
                                                m_toDelete.mid(m_deletionsAnswered) + m_notDeleted + m_leftUnsent);
    }
    if (m_stage != Stage::Writing) return baktext::restoreCutBeforeWriting();
    QStringList begun = m_failedPuts;
    if (m_putOutstanding) begun << m_entryPaths[m_recordIndex];
    QStringList notBegun;
    for (int i = m_recordIndex + (m_putOutstanding ? 1 : 0); i < m_entryPaths.size(); ++i) {
        if (recordUse(i) == StoredPathUse::Write) notBegun << m_entryPaths[i];
    }
    const int total = int(m_written.size() + begun.size() + notBegun.size());
    return baktext::restoreCutWhileWriting(int(m_written.size()), total, begun, notBegun);
}

void BackupEngine::abandon() {
    if (m_running) {
        runningOperations().interrupt(*m_running, EndReason::LinkLost);
        if (!m_running) return;
    }
    operationEnded(EndReason::LinkLost);
}

// ---- backup: start and pre-pass -------------------------------------------------------------

// An older file of the chosen name stays as it is until the new backup is whole.
void BackupEngine::startBackup(const BakKinds& kinds, const QString& bakupFile) {
    m_kinds = kinds;
    m_bakupFile = bakupFile;
    m_state.bakupFileMode = true;
    beginOperation(OperationKind::Backup);
    QFile::remove(workFile(kNameListFile));
    m_leftOut.clear();
    m_view.armWatchdog();
    if (!kinds.sms && !kinds.phonebook) {
        procListBakPaths();
        return;
    }
    procCheckFlashPBSMS();
}

void BackupEngine::procCheckFlashPBSMS() {
    const BakKinds& kinds = m_kinds;
    m_state.checkSmsAndPbMode = true;
    m_prePass.clear();
    if (kinds.sms) m_prePass.append({m_state.pbSmsRoot + "sms/smstab", kSmsCopy});
    if (kinds.phonebook) m_prePass.append({m_state.pbSmsRoot + "dir/smpbchartab", kPbCopy});
    m_prePassIndex = 0;
    m_result = Result::None;
    QFile::remove(workFile(m_prePass[0].localName));
    linkApi().getFile(m_prePass[0].path, m_prePass[0].localName, m_state.appFolder);
    awaitResult(RAVHELM_CMD_UPLOAD_FILE);
    m_state.modalOpen = true;
    m_view.showPrePassProgress(baktext::collecting(), 1, 2, 1);
}

void BackupEngine::noteResult(bool succeeded, int error) {
    m_result = succeeded ? Result::Ok : Result::Failed;
    m_resultError = error;
    // A remove ends with its result block alone.
    if (m_stage == Stage::Deleting) deletionAnswered(succeeded || error == kNoSuchFile);
}

// Only a store that was fetched whole and holds nothing drops its kind: a copy that cannot be
// judged keeps the kind, at worst backing up an empty store.
void BackupEngine::prePassFetched() {
    if (m_prePassIndex >= m_prePass.size()) return;
    const PrePassRow& row = m_prePass[m_prePassIndex];
    const QString copy = workFile(row.localName);
    const bool fetched = m_result != Result::Failed && QFileInfo(copy).isFile();
    m_result = Result::None;
    if (fetched && row.localName == kSmsCopy) {
        if (!IsElementInFlashSMS(copy)) m_kinds.sms = false;
    } else if (fetched) {
        if (!IsElementInFlashPB(copy)) m_kinds.phonebook = false;
    }

    if (m_prePassIndex + 1 < m_prePass.size()) {
        ++m_prePassIndex;
        const PrePassRow& next = m_prePass[m_prePassIndex];
        QFile::remove(workFile(next.localName));
        linkApi().getFile(next.path, next.localName, m_state.appFolder);
        awaitResult(RAVHELM_CMD_UPLOAD_FILE);
        m_view.showPrePassProgress(baktext::collecting(), 1, 2, 1);
        return;
    }
    m_state.checkSmsAndPbMode = false;
    m_view.showPrePassProgress(baktext::collecting(), 1, 2, 2);
    m_view.closePrePassProgress();
    m_state.modalOpen = false;
    procListBakPaths();
}

// ---- the folder walk (backup and restore) ---------------------------------------------------

void BackupEngine::procListBakPaths() {
    QFile::remove(workFile(kNameListFile));
    m_files.clear();
    m_probe.clear();
    m_stage = Stage::Walk;
    m_walkFolders = bakKindFolders(m_kinds, m_state.handsetRoot, m_state.pbSmsRoot);
    if (m_walkFolders.isEmpty()) {
        // Only a backup can get here: a restore always has a kind.
        endOperation(baktext::noBackupInfo());
        return;
    }
    m_walkIndex = 0;
    listFolder(m_walkFolders[0]);
    m_barMax = 2;
    m_barValue = 1;
    m_view.openBakProgress(baktext::preparing());
    m_view.setBakBar(1, 2, 1);
    m_view.armWatchdog();
}

void BackupEngine::listFolder(const QString& folder) {
    m_result = Result::None;
    // A failed listing leaves the hand-off file as it was: never read an older one.
    QFile::remove(workFile(kListFile));
    linkApi().getList(folder);
    awaitResult(RAVHELM_CMD_GET_DIR_LIST);
}

void BackupEngine::listingReceived() {
    if (m_stage != Stage::Walk || m_walkIndex >= m_walkFolders.size()) return;
    bool ok = false;
    const QByteArray bytes = readWhole(workFile(kListFile), &ok);
    const bool listed = ok && m_result != Result::Failed;
    m_result = Result::None;
    const QString listing = listed ? fromGbk(bytes) : QString();
    if (!m_probe.isEmpty()) {
        probeAnswered(listing, listed);
        return;
    }
    const QString folder = m_walkFolders[m_walkIndex];
    if (!listed) {
        // Handsets answer a folder that does not exist as they answer a failed listing: the
        // folder above tells which it was.
        m_probe = parentFolder(folder);
        if (m_probe.isEmpty()) walkFailed(folder);
        else listFolder(m_probe);
        return;
    }
    if (procAddBakFiles(listing, folder)) walkNext();
}

// A folder that is not there is an empty folder; one that is there but cannot be listed ends
// the walk.
void BackupEngine::probeAnswered(const QString& listing, bool listed) {
    const QString folder = m_walkFolders[m_walkIndex];
    if (!listed) {
        m_probe = parentFolder(m_probe);
        if (m_probe.isEmpty()) walkFailed(folder);
        else listFolder(m_probe);
        return;
    }
    const bool present = listedFolders(listing).contains(childToward(m_probe, folder));
    m_probe.clear();
    if (present) walkFailed(folder);
    else walkNext();
}

// Takes the files of one listing. A backup leaves out, and names at its end, the files whose
// names may not go into a command (a character outside GBK comes from the link as "?"), or
// that the listing puts in another folder.
bool BackupEngine::procAddBakFiles(const QString& listing, const QString& folder) {
    QList<ListedFile> found = parseBackupListing(listing, folder);
    if (m_state.bakupFileMode) {
        found.removeIf([this, &folder](const ListedFile& f) {
            const bool carried = f.folder == folder && isPlainFileName(f.name);
            if (!carried) m_leftOut << f.path;
            return !carried;
        });
    }
    QFile names(workFile(kNameListFile));
    if (names.open(QIODevice::WriteOnly | QIODevice::Append)) {
        for (const ListedFile& f : found) names.write(toGbk(f.path) + "\r\n");
    }
    m_files += found;
    return true;
}

void BackupEngine::walkNext() {
    if (m_walkIndex + 1 < m_walkFolders.size()) {
        ++m_walkIndex;
        listFolder(m_walkFolders[m_walkIndex]);
        return;
    }
    walkDone();
}

void BackupEngine::walkFailed(const QString& folder) {
    if (m_state.restoreFileMode) endOperation(baktext::restoreListFailed(folder));
    else failBackup(baktext::backupFetchFailed(folder));
}

void BackupEngine::walkDone() {
    if (m_state.restoreFileMode) {
        m_stage = Stage::Writing;
        m_view.startRestoreTimer();
        return;
    }
    if (m_files.isEmpty()) {
        endOperation(withLeftOut(baktext::noBackupInfo()));
        return;
    }
    procWriteBakHeader();
}

// ---- backup: the file and the transfer ------------------------------------------------------

void BackupEngine::procWriteBakHeader() {
    QList<QByteArray> paths;
    for (const ListedFile& f : m_files) paths.append(toGbk(f.path));
    m_writer = std::make_shared<BakupFileWriter>();
    if (!m_writer->create(m_bakupFile, paths)) {
        failBackup(baktext::backupWriteFailed(m_bakupFile));
        return;
    }
    m_retried = false;
    fetchFile(0);
}

void BackupEngine::fetchFile(int index) {
    m_fileIndex = index;
    m_result = Result::None;
    QFile::remove(workFile(kFetchCopy));
    linkApi().getFile(m_files[index].path, kFetchCopy, m_state.appFolder);
    awaitResult(RAVHELM_CMD_UPLOAD_FILE);
    setBar(GetPackNum(m_files[index].size < 0 ? 0 : m_files[index].size, false), m_files[index].path);
}

void BackupEngine::setBar(int maximum, const QString& path) {
    m_barMax = maximum;
    m_barValue = 1;
    m_view.clearBakBar();
    m_view.setBakBar(1, maximum, 1);
    m_view.setBakLabel(GetFileName(path, m_state.bakupFileMode));
}

bool BackupEngine::fetchedCopyComplete(const ListedFile& file) const {
    const QFileInfo copy(workFile(kFetchCopy));
    if (m_result == Result::Failed || !copy.isFile()) return false;
    return file.size < 0 || copy.size() == file.size;
}

void BackupEngine::fileFetched() {
    if (m_fileIndex >= m_files.size()) return;
    const ListedFile& file = m_files[m_fileIndex];
    if (!fetchedCopyComplete(file)) {
        if (!m_retried) {
            m_retried = true;
            fetchFile(m_fileIndex);
            return;
        }
        failBackup(baktext::backupFetchFailed(file.path));
        return;
    }
    m_retried = false;
    procAppendBakRecord();
}

// The fetched copy goes into the backup file off this thread, a block at a time; the next fetch
// follows once it is there.
void BackupEngine::procAppendBakRecord() {
    auto append = std::make_shared<RecordAppend>(RecordAppend::Cancelled);
    startJob([writer = m_writer, copy = workFile(kFetchCopy), append](const BakupCancel* cancel) {
                 *append = writer->appendRecordFrom(copy, cancel);
             },
             [this, append] { recordAppended(*append); });
}

void BackupEngine::recordAppended(RecordAppend append) {
    switch (append) {
    case RecordAppend::Appended:
        break;
    case RecordAppend::SourceFailed:
    case RecordAppend::WriteFailed:
        failBackup(baktext::backupWriteFailed(m_bakupFile));
        return;
    case RecordAppend::Cancelled:
        return;
    }
    if (m_fileIndex + 1 < m_files.size()) {
        fetchFile(m_fileIndex + 1);
        return;
    }
    procWriteBakTrailer();
}

// The closing marker and the digest; only then does the file take the chosen name.
void BackupEngine::procWriteBakTrailer() {
    const bool written = m_writer->writeTrailer();
    m_writer.reset();
    if (!written) {
        failBackup(baktext::backupWriteFailed(m_bakupFile));
        return;
    }
    endOperation(withLeftOut(baktext::backupCompleted()));
}

QString BackupEngine::withLeftOut(const QString& message) const {
    if (m_leftOut.isEmpty()) return message;
    return message + QStringLiteral("\r\n") + baktext::backupLeftOut(m_leftOut);
}

// Nothing of the new backup is kept; an older file of that name is left as it was.
void BackupEngine::failBackup(const QString& message) {
    dropJob();
    m_writer.reset();
    endOperation(message);
}

void BackupEngine::countTick() {
    if (m_barMax <= m_barValue) return;
    ++m_barValue;
    m_view.setBakBar(1, m_barMax, m_barValue);
    QString path;
    if (m_state.restoreFileMode && m_recordIndex < m_entryPaths.size()) path = m_entryPaths[m_recordIndex];
    else if (m_fileIndex < m_files.size()) path = m_files[m_fileIndex].path;
    m_view.setBakLabel(GetFileName(path, m_state.bakupFileMode));
}

// ---- work off the user-interface thread -----------------------------------------------------

void BackupEngine::startJob(std::function<void(const BakupCancel*)> job, std::function<void()> done) {
    dropJob();
    auto cancel = std::make_shared<BakupCancel>(false);
    m_jobCancel = cancel;
    const unsigned serial = m_jobSerial;
    m_view.runInBackground([job = std::move(job), cancel] { job(cancel.get()); },
                           [this, serial, done = std::move(done)] {
                               if (serial != m_jobSerial) return;
                               m_jobCancel.reset();
                               done();
                           });
}

void BackupEngine::dropJob() {
    if (m_jobCancel) m_jobCancel->store(true);
    m_jobCancel.reset();
    ++m_jobSerial;
}

// ---- restore --------------------------------------------------------------------------------

void BackupEngine::checkRestoreFile(const QString& path, CheckDone done) {
    struct Outcome {
        BakupCheck check = BakupCheck::Unreadable;
        BakupContent content;
    };
    auto outcome = std::make_shared<Outcome>();
    m_view.openBakProgress(baktext::checking());
    startJob([path, outcome](const BakupCancel* cancel) {
                 outcome->check = readBakupFile(path, &outcome->content, cancel);
             },
             [this, outcome, done = std::move(done)] {
                 m_view.closeBakProgress();
                 m_state.modalOpen = false;
                 done(outcome->check, outcome->content);
             });
}

void BackupEngine::procRestoreKinds(const BakKinds& kinds, const BakupContent& content) {
    m_kinds = kinds;
    m_content = content;
    m_entryPaths.clear();
    m_entryExact.clear();
    for (const BakupEntry& e : content.entries) {
        bool exact = false;
        m_entryPaths.append(bakPathText(e.path, &exact));
        m_entryExact.append(exact);
    }
    m_written.clear();
    m_failedPuts.clear();
    m_passedOver.clear();
    m_notThisHandset.clear();
    m_toDelete.clear();
    m_notDeleted.clear();
    m_leftUnsent.clear();
    m_deletionsAnswered = 0;
    m_recordIndex = 0;
    m_putOutstanding = false;
    m_state.restoreFileMode = true;
    beginOperation(OperationKind::Restore);
    procListBakPaths();
}

void BackupEngine::procStartRestore() {
    if (!m_state.restoreFileMode || m_stage != Stage::Writing) return;
    putNextRecord(0);
}

StoredPathUse BackupEngine::recordUse(int index) const {
    const QStringList handsetFolders =
        bakKindFolders(BakKinds{true, true, true, true}, m_state.handsetRoot, m_state.pbSmsRoot);
    return storedPathUse(m_entryPaths[index], m_entryExact[index], handsetFolders, m_walkFolders);
}

// Records that are not restored are passed over in this loop, never by a nested step.
void BackupEngine::putNextRecord(int from) {
    for (int i = from; i < m_content.entries.size(); ++i) {
        m_recordIndex = i;
        switch (recordUse(i)) {
        case StoredPathUse::Write:
            m_retried = false;
            procRestoreItem(i);
            return;
        case StoredPathUse::OtherKind:
            break;
        case StoredPathUse::NotSendable:
            m_passedOver << m_entryPaths[i];
            break;
        case StoredPathUse::NotThisHandset:
            m_notThisHandset << m_entryPaths[i];
            break;
        }
    }
    m_recordIndex = m_content.entries.size();
    if (m_failedPuts.isEmpty()) startDeletions();
    else finishRestore();
}

// The record goes into "restore.tmp" off this thread; its put follows once it is there.
void BackupEngine::procRestoreItem(int index) {
    m_recordIndex = index;
    auto copy = std::make_shared<RecordCopy>(RecordCopy::Cancelled);
    startJob([content = m_content, entry = m_content.entries[index], target = workFile(kRestoreCopy),
              copy](const BakupCancel* cancel) { *copy = copyBakupRecord(content, entry, target, cancel); },
             [this, index, copy] { recordCopied(index, *copy); });
}

void BackupEngine::recordCopied(int index, RecordCopy copy) {
    switch (copy) {
    case RecordCopy::Copied:
        putRecord(index);
        return;
    case RecordCopy::TargetFailed:
        m_failedPuts.append(m_entryPaths[index]);
        putNextRecord(index + 1);
        return;
    case RecordCopy::SourceChanged:
        // What is left of the file can no longer be trusted: nothing more is written or removed.
        endOperation(baktext::restoreSourceChanged(m_content.source ? m_content.source->path() : QString()) +
                     QStringLiteral("\r\n") + cutShortDetail());
        return;
    case RecordCopy::Cancelled:
        return;
    }
}

void BackupEngine::putRecord(int index) {
    m_countOkSeen = false;
    m_result = Result::None;
    m_putOutstanding = true;
    linkApi().putFile(m_entryPaths[index], workFile(kRestoreCopy));
    awaitResult(RAVHELM_CMD_DWLOAD_FILE);
    m_barMax = GetPackNum(m_content.entries[index].size, true);
    m_barValue = 1;
    m_view.setBakBar(0, m_barMax, 1);
    m_view.clearBakBar();
    m_view.setBakLabel(GetFileName(m_entryPaths[index], false));
}

void BackupEngine::countOk() { m_countOkSeen = true; }

void BackupEngine::recordPut() {
    // Only the end of a put the restore made: "restore.tmp" may be being written for the next.
    if (m_stage != Stage::Writing || !m_putOutstanding || m_recordIndex >= m_content.entries.size()) return;
    QFile::remove(workFile(kRestoreCopy));
    m_putOutstanding = false;
    const bool stored = m_countOkSeen && m_result != Result::Failed;
    if (!stored && !m_retried) {
        m_retried = true;
        procRestoreItem(m_recordIndex);
        return;
    }
    (stored ? m_written : m_failedPuts).append(m_entryPaths[m_recordIndex]);
    putNextRecord(m_recordIndex + 1);
}

// Every record is on the handset: now the files of the restored folders that the backup does
// not hold go. Names are compared ignoring case, as a handset whose file system ignores case
// sees them: "sun.jpg" listed before the restore is the "Sun.jpg" just put.
void BackupEngine::startDeletions() {
    QSet<QString> stored;
    for (const QString& path : m_entryPaths) stored.insert(path.toCaseFolded());
    m_toDelete.clear();
    m_notDeleted.clear();
    m_leftUnsent.clear();
    for (const ListedFile& f : m_files) {
        if (stored.contains(f.path.toCaseFolded())) continue;
        // A name that may not go into a command is never sent: the file stays, and is named.
        (isRemovableListedFile(f, m_walkFolders) ? m_toDelete : m_leftUnsent) << f.path;
    }
    m_deletionsAnswered = 0;
    if (m_toDelete.isEmpty()) {
        finishRestore();
        return;
    }
    m_stage = Stage::Deleting;
    m_view.setBakLabel(GetFileName(baktext::deleting(), false));
    for (const QString& path : m_toDelete) {
        linkApi().deleteFile(path);
        awaitResult(RAVHELM_CMD_REMOVE);
    }
}

void BackupEngine::deletionAnswered(bool deleted) {
    if (m_deletionsAnswered >= m_toDelete.size()) return;
    if (!deleted) m_notDeleted << m_toDelete[m_deletionsAnswered];
    if (++m_deletionsAnswered == m_toDelete.size()) finishRestore();
}

// The files the deletion step removed so far.
QStringList BackupEngine::removedFiles() const {
    QStringList removed;
    for (int i = 0; i < m_deletionsAnswered && i < m_toDelete.size(); ++i) {
        if (!m_notDeleted.contains(m_toDelete[i])) removed << m_toDelete[i];
    }
    return removed;
}

void BackupEngine::finishRestore() {
    QString message;
    if (!m_failedPuts.isEmpty()) message = baktext::restoreNotAllWritten(m_failedPuts);
    else if (!m_notDeleted.isEmpty()) message = baktext::restoreNotAllDeleted(m_notDeleted);
    else message = baktext::restoreCompleted();
    if (!removedFiles().isEmpty()) message += QStringLiteral("\r\n") + baktext::restoreRemoved(removedFiles());
    if (!m_leftUnsent.isEmpty()) message += QStringLiteral("\r\n") + baktext::restoreLeftUnsent(m_leftUnsent);
    if (!m_passedOver.isEmpty()) message += QStringLiteral("\r\n") + baktext::restorePassedOver(m_passedOver);
    if (!m_notThisHandset.isEmpty()) message += QStringLiteral("\r\n") + baktext::restoreNotThisHandset(m_notThisHandset);
    endOperation(message);
}

}  // namespace corvane
