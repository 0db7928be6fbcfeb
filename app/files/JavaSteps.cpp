#include "files/JavaPage.h"

#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "files/FileListView.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
#include "files/FileTransfers.h"
#include "files/JavaIndex.h"
#include "files/JavaWorkFiles.h"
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

QString readWorkingCopy() {
    QFile file(workFile("0jaridx.txt"));
    return file.open(QIODevice::ReadOnly) ? decodeIndexBytes(file.readAll()) : QString();
}

// The handset has taken the new index: it becomes the working copy. A whole index is on the
// handset now, so a repair still pending has nothing left to do but remove a package that no
// line names.
void commitNewIndex() {
    QFile::remove(workFile("0jaridx.txt"));
    QFile::rename(workFile("newjaridx.txt"), workFile("0jaridx.txt"));
    IndexRepair& repair = filePages().java.repair;
    if (!repair.pending) return;
    const QString orphan = repair.orphanPackage;
    repair = IndexRepair{};
    if (orphan.isEmpty()) return;
    const QString jar = orphan.section(u'/', -1);
    for (const QString& line : indexLines(readWorkingCopy()))
        if (GetGameFileName(line, true) == jar) return;
    linkApi().deleteFile(orphan);
}

void listIndex(const QString& text) {
    std::vector<FileListRow> rows;
    for (const QString& line : indexLines(text)) rows.push_back({GetGameFileName(line, false), GetGameFileName(line, true), {}});
    fileListView().setRows(rows);
    fileListView().showList();
}

namespace {

bool indexFetchDue(const StepContext& ctx) {
    const AppState& s = ctx.state;
    return filePages().java.indexFetchPending && !s.bakupFileMode && !s.checkSmsAndPbMode;
}

StepEnd indexFetched(StepContext& ctx) {
    JavaPageState& java = filePages().java;
    java.indexFetchPending = false;
    runningOperations().finish(OperationKind::Listing);
    const std::optional<LinkResultBlock> result = lastLinkResult();
    clearLinkResult();
    if (ctx.state.curPage != PageJava) return StepEnd::Tail;
    QFile fetched(workFile("jaridx.txt"));
    const bool ok = result && result->status == 1 && fetched.open(QIODevice::ReadOnly);
    const QString text = ok ? decodeIndexBytes(fetched.readAll()) : QString();
    fetched.close();
    // The working copy keeps every character: UTF-8 as fetched, no code-page round trip.
    java.indexValid = ok && writeWhole(workFile("0jaridx.txt"), encodeIndexText(text));
    listIndex(java.indexValid ? text : QString());
    ctx.state.itemSelected = true;
    if (!java.indexValid) ctx.window.showMessage(filetext::gameIndexUnread().text());
    linkApi().disMaskCall();
    return StepEnd::Tail;
}

}  // namespace

namespace {

OperationKind operationOf(const PendingPut& put) {
    const bool deleting = put.kind == PutKind::JavaIndexDelete || (put.kind == PutKind::JavaIndexRestore && !put.restoringAdd);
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

// The next connect must put the index as last confirmed back (and remove a package that no
// confirmed line names), because the handset may hold a part of the index put cut short.
void noteRepair(const QString& orphanPackage) {
    IndexRepair& repair = filePages().java.repair;
    if (!repair.pending) {
        QFile copy(workFile("0jaridx.txt"));
        repair.index = copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }
    repair.pending = true;
    if (!orphanPackage.isEmpty()) repair.orphanPackage = orphanPackage;
}

bool repairDue(const StepContext& ctx) {
    const AppState& s = ctx.state;
    return filePages().java.repair.pending && !s.bakupFileMode && !s.restoreFileMode && !s.checkSmsAndPbMode;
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
    switch (put.kind) {
    case PutKind::JavaPackage:
    case PutKind::JavaIndexAdd:
        appState().freeSize += put.reservedBytes;
        noteRepair(packagePath(put.jarName));
        break;
    case PutKind::JavaIndexDelete: noteRepair(QString()); break;
    case PutKind::JavaIndexRestore:
        if (put.restoringAdd) appState().freeSize += put.reservedBytes;
        noteRepair(put.restoringAdd ? packagePath(put.jarName) : QString());
        break;
    case PutKind::JavaIndexRepair: break; // still pending: the next connect tries again
    default: break;
    }
}

bool queueIndexRepair() {
    AppState& s = appState();
    IndexRepair& repair = filePages().java.repair;
    if (!repair.pending || !s.linkConnected || fileTransferRunning()) return false;
    if (!writeWhole(workFile("jaridxrepair.txt"), repair.index)) return false;
    PendingPut put;
    put.kind = PutKind::JavaIndexRepair;
    filePages().put = put;
    runningOperations().begin(OperationKind::FilePut, javaOperationEnded, OperationOptions{.closesProgress = false});
    clearLinkResult();
    linkApi().putFile(handsetIndexPath(), workFile("jaridxrepair.txt"));
    return true;
}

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
        clearLinkResult();
        linkApi().putFile(handsetIndexPath(), workFile("0jaridx.txt"));
    };
    switch (put.kind) {
    case PutKind::JavaPackage:
        if (!put.stored) {
            s.freeSize += put.reservedBytes;
            endJava(filetext::gameDownloadFailed());
            return;
        }
        // The package is on the handset: now its index. The put replaces the old index as a
        // whole, so the handset is never without one.
        f.put.kind = PutKind::JavaIndexAdd;
        f.put.countOk = false;
        clearLinkResult();
        linkApi().putFile(handsetIndexPath(), workFile("0newjaridx.txt"));
        return;
    case PutKind::JavaIndexAdd:
        if (!put.stored) {
            restoreIndex(true);
            return;
        }
        commitNewIndex();
        if (s.curPage == PageJava) {
            std::vector<FileListRow> rows = fileListView().rows();
            rows.push_back({put.name, put.jarName, {}});
            fileListView().setRows(rows);
        }
        endJava(filetext::gameDownloaded());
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
        endJava(filetext::gameDeleted());
        return;
    case PutKind::JavaIndexRestore:
        if (!put.stored) {
            f.java.indexValid = false;
            noteRepair(put.restoringAdd ? packagePath(put.jarName) : QString());
            if (put.restoringAdd) s.freeSize += put.reservedBytes;
            endJava(filetext::gameIndexWriteFailed());
            return;
        }
        if (put.restoringAdd) {
            linkApi().deleteFile(packagePath(put.jarName));
            s.freeSize += put.reservedBytes;
        }
        endJava(put.restoringAdd ? filetext::gameDownloadFailed() : filetext::gameDeleteFailed());
        return;
    case PutKind::JavaIndexRepair:
        if (!put.stored) {
            endJava(filetext::gameIndexWriteFailed());
            return;
        }
        if (!f.java.repair.orphanPackage.isEmpty()) linkApi().deleteFile(f.java.repair.orphanPackage);
        f.java.repair = IndexRepair{};
        QFile::remove(workFile("jaridxrepair.txt"));
        linkApi().getFreeSize();
        endJava(filetext::gameIndexRepaired());
        return;
    default: return;
    }
}

void registerJavaSteps(StepRegistry& steps) {
    steps.add(notify::UploadFile, Step{"java index fetched", indexFetchDue, indexFetched});
    // The connect asks the free size once its window has closed: the first moment after a
    // connect at which the link is up and nothing else runs.
    steps.addPrefix(notify::FreeSize, Step{"java index repair at connect", repairDue, [](StepContext&) {
                                              queueIndexRepair();
                                              return StepEnd::Tail;
                                          }});
}

}  // namespace corvane
