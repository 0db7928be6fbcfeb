#include "backup/BackupEngine.h"

#include "backup/BackupTexts.h"
#include "connection/RunningOperations.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

const QString kListFile = QStringLiteral("List.temp");
const QString kNameListFile = QStringLiteral("BakFileNameList.tmp");
const QString kFetchCopy = QStringLiteral("msbakfile.tmp");
const QString kRestoreCopy = QStringLiteral("restore.tmp");
const QString kSmsCopy = QStringLiteral("SMS");
const QString kPbCopy = QStringLiteral("PB");

QByteArray readWhole(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

}  // namespace

QString bakProgressLabel(const QString& text, bool backup) {
    const QString name = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    if (backup) return baktext::backuping() + QStringLiteral("： ") + name;
    return baktext::restoring() + QStringLiteral(":  ") + name;
}

BackupEngine::BackupEngine(AppState& state, BackupView& view) : m_state(state), m_view(view) {}

QString BackupEngine::workFile(const QString& name) const { return m_state.appFolder + name; }

QStringList BackupEngine::storedPaths() const { return m_entryPaths; }

// ---- backup: start and pre-pass -------------------------------------------------------------

// Every end of a run goes through endRun, which ends the running operation (and unmasks the
// calls); a lost link, the watchdog or exit end it through abandon.
void BackupEngine::beginRun(OperationKind kind) {
    runningOperations().begin(kind, [this](EndReason reason) {
        if (reason != EndReason::Finished) abandon();
    }, OperationOptions{true, true});
}

void BackupEngine::startBackup(const BakKinds& kinds, const QString& bakupFile) {
    m_kinds = kinds;
    m_bakupFile = bakupFile;
    m_state.bakupFileMode = true;
    beginRun(OperationKind::Backup);
    QFile::remove(bakupFile);
    QFile::remove(workFile(kNameListFile));
    m_view.armWatchdog();
    if (!kinds.sms && !kinds.phonebook) {
        startWalk();
        return;
    }
    m_state.checkSmsAndPbMode = true;
    m_prePass.clear();
    if (kinds.sms) m_prePass.append({m_state.pbSmsRoot + "sms/smstab", kSmsCopy});
    if (kinds.phonebook) m_prePass.append({m_state.pbSmsRoot + "dir/smpbchartab", kPbCopy});
    m_prePassIndex = 0;
    m_result = Result::None;
    QFile::remove(workFile(m_prePass[0].localName));
    linkApi().getFile(m_prePass[0].path, m_prePass[0].localName, m_state.appFolder);
    m_state.modalOpen = true;
    m_view.showPrePassProgress(baktext::collecting(), 1, 2, 1);
}

void BackupEngine::noteResult(bool succeeded) { m_result = succeeded ? Result::Ok : Result::Failed; }

// Only a store that was fetched whole and holds nothing drops its kind: a copy that cannot be
// judged keeps the kind, at worst backing up an empty store.
void BackupEngine::prePassFetched() {
    if (m_prePassIndex >= m_prePass.size()) return;
    const PrePassRow& row = m_prePass[m_prePassIndex];
    const QString copy = workFile(row.localName);
    const bool fetched = m_result != Result::Failed && QFileInfo(copy).isFile();
    m_result = Result::None;
    if (fetched && row.localName == kSmsCopy) {
        if (linkApi().getSmsNumInFlash(copy) == 0) m_kinds.sms = false;
    } else if (fetched) {
        bool ok = false;
        const QByteArray table = readWhole(copy, &ok);
        if (ok && !table.isEmpty() && !pbTableHasEntry(table)) m_kinds.phonebook = false;
    }

    if (m_prePassIndex + 1 < m_prePass.size()) {
        ++m_prePassIndex;
        const PrePassRow& next = m_prePass[m_prePassIndex];
        QFile::remove(workFile(next.localName));
        linkApi().getFile(next.path, next.localName, m_state.appFolder);
        m_view.showPrePassProgress(baktext::collecting(), 1, 2, 1);
        return;
    }
    m_state.checkSmsAndPbMode = false;
    m_view.showPrePassProgress(baktext::collecting(), 1, 2, 2);
    m_view.closePrePassProgress();
    m_state.modalOpen = false;
    startWalk();
}

// ---- the folder walk (backup and restore) ---------------------------------------------------

void BackupEngine::startWalk() {
    QFile::remove(workFile(kNameListFile));
    m_files.clear();
    m_walkFolders = bakKindFolders(m_kinds, m_state.handsetRoot, m_state.pbSmsRoot);
    if (m_walkFolders.isEmpty()) {
        // Only a backup can get here: a restore always has a kind.
        endWithNothingToBackUp();
        return;
    }
    requestList(0);
    m_barMax = 2;
    m_barValue = 1;
    m_view.openBakProgress(baktext::preparing());
    m_view.setBakBar(1, 2, 1);
    m_view.armWatchdog();
}

void BackupEngine::requestList(int index) {
    m_walkIndex = index;
    m_result = Result::None;
    // A failed listing leaves the hand-off file as it was: never read an older one.
    QFile::remove(workFile(kListFile));
    linkApi().getList(m_walkFolders[index]);
}

void BackupEngine::listingReceived() {
    if (m_walkIndex >= m_walkFolders.size()) return;
    const QString folder = m_walkFolders[m_walkIndex];
    bool ok = false;
    const QByteArray listing = readWhole(workFile(kListFile), &ok);
    if (!ok || m_result == Result::Failed) {
        m_result = Result::None;
        if (m_state.restoreFileMode) {
            m_state.restoreFileMode = false;
            endRun();
            m_view.showMessage(baktext::restoreListFailed(folder));
        } else {
            failBackup(baktext::backupFetchFailed(folder));
        }
        return;
    }
    m_result = Result::None;
    const QList<ListedFile> found = parseBackupListing(fromGbk(listing), folder);
    QFile names(workFile(kNameListFile));
    if (names.open(QIODevice::WriteOnly | QIODevice::Append)) {
        for (const ListedFile& f : found) names.write(toGbk(f.path) + "\r\n");
    }
    m_files += found;

    if (m_walkIndex + 1 < m_walkFolders.size()) {
        requestList(m_walkIndex + 1);
        return;
    }
    walkDone();
}

void BackupEngine::walkDone() {
    if (m_state.restoreFileMode) {
        startDeletions();
        return;
    }
    if (m_files.isEmpty()) {
        endWithNothingToBackUp();
        return;
    }
    QList<QByteArray> paths;
    for (const ListedFile& f : m_files) paths.append(toGbk(f.path));
    if (!m_writer.create(m_bakupFile, paths)) {
        failBackup(baktext::backupWriteFailed(m_bakupFile));
        return;
    }
    m_retried = false;
    fetchFile(0);
}

// ---- backup: the transfer -------------------------------------------------------------------

void BackupEngine::fetchFile(int index) {
    m_fileIndex = index;
    m_result = Result::None;
    QFile::remove(workFile(kFetchCopy));
    linkApi().getFile(m_files[index].path, kFetchCopy, m_state.appFolder);
    setBar(getPackNum(m_files[index].size < 0 ? 0 : m_files[index].size, false), m_files[index].path);
}

void BackupEngine::setBar(int maximum, const QString& path) {
    m_barMax = maximum;
    m_barValue = 1;
    m_view.clearBakBar();
    m_view.setBakBar(1, maximum, 1);
    m_view.setBakLabel(bakProgressLabel(path, m_state.bakupFileMode));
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
    if (!m_writer.appendRecordFrom(workFile(kFetchCopy))) {
        failBackup(baktext::backupWriteFailed(m_bakupFile));
        return;
    }
    if (m_fileIndex + 1 < m_files.size()) {
        fetchFile(m_fileIndex + 1);
        return;
    }
    finishBackup();
}

void BackupEngine::finishBackup() {
    if (!m_writer.writeTrailer()) {
        failBackup(baktext::backupWriteFailed(m_bakupFile));
        return;
    }
    m_state.bakupFileMode = false;
    endRun();
    m_view.showMessage(baktext::backupCompleted());
}

void BackupEngine::endWithNothingToBackUp() {
    m_state.bakupFileMode = false;
    endRun();
    m_view.showMessage(baktext::noBackupInfo());
}

// The file keeps what was written, without its closing marker, so it is never restored.
void BackupEngine::failBackup(const QString& message) {
    m_writer.close();
    m_state.bakupFileMode = false;
    m_state.checkSmsAndPbMode = false;
    endRun();
    m_view.showMessage(message);
}

void BackupEngine::countTick() {
    if (m_barMax <= m_barValue) return;
    ++m_barValue;
    m_view.setBakBar(1, m_barMax, m_barValue);
    QString path;
    if (m_state.restoreFileMode && m_recordIndex < m_entryPaths.size()) path = m_entryPaths[m_recordIndex];
    else if (m_fileIndex < m_files.size()) path = m_files[m_fileIndex].path;
    m_view.setBakLabel(bakProgressLabel(path, m_state.bakupFileMode));
}

// ---- restore --------------------------------------------------------------------------------

void BackupEngine::startRestore(const BakKinds& kinds, const QString& bakupFile, const QList<BakupEntry>& entries) {
    m_kinds = kinds;
    m_bakupFile = bakupFile;
    m_entries = entries;
    m_entryPaths.clear();
    for (const BakupEntry& e : entries) m_entryPaths.append(fromGbk(e.path));
    m_failedPuts.clear();
    m_state.restoreFileMode = true;
    beginRun(OperationKind::Restore);
    startWalk();
}

void BackupEngine::startDeletions() {
    m_view.setBakLabel(bakProgressLabel(baktext::deleting(), false));
    for (const ListedFile& f : m_files) linkApi().deleteFile(f.path);
    m_view.startRestoreTimer();
}

void BackupEngine::restoreTimerFired() {
    if (!m_state.restoreFileMode) return;
    putNextRecord(0);
}

// Records that are not restored are passed over in this loop, never by a nested step.
void BackupEngine::putNextRecord(int from) {
    for (int i = from; i < m_entries.size(); ++i) {
        if (!isRestoreItem(m_entryPaths[i], m_walkFolders)) continue;
        m_retried = false;
        if (putRecord(i)) return;
        m_failedPuts.append(m_entryPaths[i]);
    }
    finishRestore();
}

bool BackupEngine::putRecord(int index) {
    m_recordIndex = index;
    QByteArray content;
    if (!readBakupRecord(m_bakupFile, m_entries[index], &content)) return false;
    QFile copy(workFile(kRestoreCopy));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(content) != content.size()) return false;
    copy.close();
    m_countOkSeen = false;
    m_result = Result::None;
    linkApi().putFile(m_entryPaths[index], copy.fileName());
    m_barMax = getPackNum(content.size(), true);
    m_barValue = 1;
    m_view.setBakBar(0, m_barMax, 1);
    m_view.clearBakBar();
    m_view.setBakLabel(bakProgressLabel(m_entryPaths[index], false));
    return true;
}

void BackupEngine::countOk() { m_countOkSeen = true; }

void BackupEngine::recordPut() {
    QFile::remove(workFile(kRestoreCopy));
    if (m_recordIndex >= m_entries.size()) return;
    const bool stored = m_countOkSeen && m_result != Result::Failed;
    if (!stored && !m_retried) {
        m_retried = true;
        if (putRecord(m_recordIndex)) return;
    }
    if (!stored) m_failedPuts.append(m_entryPaths[m_recordIndex]);
    putNextRecord(m_recordIndex + 1);
}

void BackupEngine::finishRestore() {
    m_state.restoreFileMode = false;
    endRun();
    m_view.showMessage(m_failedPuts.isEmpty() ? baktext::restoreCompleted()
                                              : baktext::restorePartlyFailed(m_failedPuts));
}

// ---- ends -----------------------------------------------------------------------------------

void BackupEngine::endRun() {
    runningOperations().finish(OperationKind::Backup);
    runningOperations().finish(OperationKind::Restore);
    m_view.stopRestoreTimer();
    m_view.closePrePassProgress();
    m_view.closeBakProgress();
    m_view.disarmWatchdog();
    m_state.modalOpen = false;
    m_writer.close();
    QFile::remove(workFile(kRestoreCopy));
    m_prePass.clear();
    m_entries.clear();
    m_walkIndex = m_walkFolders.size();
    m_fileIndex = m_files.size();
    m_recordIndex = 0;
}

void BackupEngine::abandon() {
    m_state.bakupFileMode = false;
    m_state.restoreFileMode = false;
    m_state.checkSmsAndPbMode = false;
    endRun();
}

}  // namespace corvane
