#include "files/JavaPage.h"

#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/PutProgress.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "files/FileListView.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
#include "files/FileTransfers.h"
#include "files/JavaIndex.h"
#include "files/JavaIndexCheck.h"
#include "files/JavaWorkFiles.h"
#include "files/PendingGameAdds.h"
#include "files/SendCommand.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"
#include "shell/ShellServices.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

namespace corvane {

QString workFile(const char* name) { return appState().appFolder + QString::fromLatin1(name); }
QString handsetIndexPath() { return appState().handsetRoot + QStringLiteral("java_dl/jaridx.txt"); }

bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

QByteArray readWorkingCopy() {
    QFile file(workFile("0jaridx.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The handset has taken the new index: it becomes the working copy.
void commitNewIndex() {
    QFile::remove(workFile("0jaridx.txt"));
    QFile::rename(workFile("newjaridx.txt"), workFile("0jaridx.txt"));
}

void listIndex(const QString& text) {
    std::vector<FileListRow> rows;
    for (const QString& line : indexLines(text)) rows.push_back({GetGameFileName(line, false), GetGameFileName(line, true), {}});
    fileListView().setRows(rows);
    fileListView().showList();
}

namespace {

OperationKind operationOf(const PendingPut& put) {
    const bool deleting = put.kind == PutKind::JavaIndexDelete || (put.kind == PutKind::JavaIndexRestore && !put.restoringAdd) ||
                          (put.kind == PutKind::JavaIndexCopy && put.deleteOperation);
    return deleting ? OperationKind::FileDelete : OperationKind::FilePut;
}

QString packagePath(const QString& jarName) { return appState().handsetRoot + QStringLiteral("java_dl/") + jarName; }

// The operation's own last step: the message its end routine shows, then its one end.
void endJava(const filetext::TextPair& message) {
    PendingPut& put = filePages().put;
    put.endChinese = message.chinese;
    put.endEnglish = message.english;
    runningOperations().finish(operationOf(put));
}

}  // namespace

void javaOperationEnded(EndReason reason) {
    FilePagesState& f = filePages();
    const PendingPut put = f.put;
    f.put = PendingPut{};
    if (reason == EndReason::Finished) {
        if (!put.endEnglish.isEmpty() && runningOperations().services().showMessage)
            runningOperations().services().showMessage(tr2(put.endChinese, put.endEnglish));
        return;
    }
    // Cut short (lost link, watchdog, Disconnect, exit): what the handset holds is not known.
    // The next connect checks the index against the folder and puts it back whole.
    if (put.kind == PutKind::JavaPackage || put.kind == PutKind::JavaIndexAdd ||
        (put.kind == PutKind::JavaIndexRestore && put.restoringAdd))
        appState().freeSize += put.reservedBytes;
    f.java.indexValid = false;
}

namespace {

// A confirmed change: the index's copy follows it, and the change ends with message once
// the copy's put has ended (the copy is only a help for a later repair).
void putCopyThenEnd(const filetext::TextPair& message) {
    PendingPut& put = filePages().put;
    put.deleteOperation = put.kind == PutKind::JavaIndexDelete;
    put.kind = PutKind::JavaIndexCopy;
    put.countOk = false;
    put.endChinese = message.chinese;
    put.endEnglish = message.english;
    linkApi().putFile(handsetIndexCopyPath(), workFile("0jaridx.txt"));
    filePages().put.request = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE);
}

// An add that did not finish: its package (or the part of it the handset holds) goes, and the
// add ends once the handset has answered. A package the handset keeps stays recorded, so the
// next connect's check removes what is left of a cut put; its room is not given back.
// whole: the handset took the whole package (only its index failed).
void removePackageThenEnd(bool whole) {
    PendingPut& put = filePages().put;
    static unsigned lastRemoval = 0;
    const unsigned removal = ++lastRemoval;
    put.kind = PutKind::JavaPackageRemoval;
    put.removal = removal;
    const QString jar = put.jarName;
    removeUnfinishedPackage(jar, [removal, jar, whole](bool removed) {
        PendingPut& waiting = filePages().put;
        if (waiting.kind != PutKind::JavaPackageRemoval || waiting.removal != removal) return;
        if (removed) appState().freeSize += waiting.reservedBytes;
        endJava(removed ? filetext::gameDownloadFailed()
                        : filetext::withLine(filetext::gameDownloadFailed(), whole ? filetext::wholePackageLeft(jar)
                                                                                   : filetext::unfinishedPackageLeft(jar)));
    });
}

}  // namespace

void finishJavaPut(StepContext& ctx) {
    FilePagesState& f = filePages();
    const PendingPut put = f.put;
    AppState& s = ctx.state;
    // The handset refused the new index: the working copy (the index as last confirmed) goes
    // back at once, since a refused put may have left a part of the new one.
    auto restoreIndex = [&](bool afterAdd) {
        f.put.kind = PutKind::JavaIndexRestore;
        f.put.countOk = false;
        f.put.restoringAdd = afterAdd;
        linkApi().putFile(handsetIndexPath(), workFile("0jaridx.txt"));
        filePages().put.request = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE);
    };
    switch (put.kind) {
    case PutKind::JavaPackage:
        if (!put.stored) {
            // Refused before it began: nothing of it is on the handset.
            if (!putMayHaveLeftPart(put.request)) {
                dropPendingGameAdd(put.jarName);
                s.freeSize += put.reservedBytes;
                endJava(filetext::gameDownloadFailed());
                return;
            }
            removePackageThenEnd(false);
            return;
        }
        // The package is on the handset: now its index. The put replaces the old index as a
        // whole, so the handset is never without one.
        f.put.kind = PutKind::JavaIndexAdd;
        f.put.countOk = false;
        linkApi().putFile(handsetIndexPath(), workFile("0newjaridx.txt"));
        filePages().put.request = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE);
        return;
    case PutKind::JavaIndexAdd:
        if (!put.stored) {
            restoreIndex(true);
            return;
        }
        commitNewIndex();
        dropPendingGameAdd(put.jarName);
        if (s.curPage == PageJava) {
            std::vector<FileListRow> rows = fileListView().rows();
            rows.push_back({put.name, put.jarName, {}});
            fileListView().setRows(rows);
        }
        putCopyThenEnd(filetext::gameDownloaded());
        return;
    case PutKind::JavaIndexDelete:
        if (!put.stored) {
            restoreIndex(false);
            return;
        }
        commitNewIndex();
        // The package goes now that no line names it; the free size is asked again after it.
        linkApi().deleteFile(packagePath(put.jarName));
        linkApi().getFreeSize();
        if (s.curPage == PageJava && put.row >= 0 && put.row < static_cast<int>(fileListView().rows().size()))
            fileListView().removeRow(put.row);
        s.itemSelected = false;
        putCopyThenEnd(filetext::gameDeleted());
        return;
    case PutKind::JavaIndexRestore:
        if (!put.stored) {
            f.java.indexValid = false;
            // The package stays recorded: the next check removes it unless the index the
            // handset holds names it with its whole line.
            endJava(put.restoringAdd ? filetext::withLine(filetext::gameIndexWriteFailed(),
                                                          filetext::wholePackageLeft(put.jarName))
                                     : filetext::gameIndexWriteFailed());
            return;
        }
        if (put.restoringAdd) {
            removePackageThenEnd(true);
            return;
        }
        endJava(filetext::gameDeleteFailed());
        return;
    case PutKind::JavaIndexCopy:
        runningOperations().finish(operationOf(put));
        return;
    default: return;
    }
}

void registerJavaSteps(StepRegistry& steps) { registerJavaIndexCheckSteps(steps); }

}  // namespace corvane
