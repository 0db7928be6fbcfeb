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

void finishJavaPut(StepContext& ctx) {
    FilePagesState& f = filePages();
    const PendingPut put = f.put;
    AppState& s = ctx.state;
    auto end = [&](const filetext::TextPair& message) {
        f.put = PendingPut{};
        ctx.progress.setBarValue(ctx.progress.bar().max);
        ctx.progress.close();
        s.modalOpen = false;
        ctx.window.showMessage(message.text());
        finishFilePut();  // the calls are unmasked there
    };
    // The handset refused the new index after its old one was removed: the working copy (the
    // index as last confirmed) goes back, so that the handset never stays without one.
    auto restoreIndex = [&](bool afterAdd) {
        f.put.kind = PutKind::JavaIndexRestore;
        f.put.countOk = false;
        f.put.restoringAdd = afterAdd;
        clearLinkResult();
        linkApi().putFile(handsetIndexPath(), workFile("0jaridx.txt"));
    };
    switch (put.kind) {
    case PutKind::JavaPackage:
        if (!put.countOk) {
            s.freeSize += put.reservedBytes;
            end(filetext::gameDownloadFailed());
            return;
        }
        // The package is on the handset: now its index, replaced as the handset expects it.
        f.put.kind = PutKind::JavaIndexAdd;
        f.put.countOk = false;
        clearLinkResult();
        linkApi().deleteFile(handsetIndexPath());
        linkApi().putFile(handsetIndexPath(), workFile("0newjaridx.txt"));
        return;
    case PutKind::JavaIndexAdd:
        if (!put.countOk) {
            restoreIndex(true);
            return;
        }
        commitNewIndex();
        if (s.curPage == PageJava) {
            std::vector<FileListRow> rows = fileListView().rows();
            rows.push_back({put.name, put.jarName, {}});
            fileListView().setRows(rows);
        }
        end(filetext::gameDownloaded());
        return;
    case PutKind::JavaIndexDelete:
        if (!put.countOk) {
            restoreIndex(false);
            return;
        }
        commitNewIndex();
        linkApi().deleteFile(s.handsetRoot + QStringLiteral("java_dl/") + put.jarName);
        if (s.curPage == PageJava && put.row >= 0 && put.row < static_cast<int>(fileListView().rows().size()))
            fileListView().removeRow(put.row);
        s.itemSelected = false;
        end(filetext::gameDeleted());
        return;
    case PutKind::JavaIndexRestore:
        if (!put.countOk) {
            f.java.indexValid = false;
            end(filetext::gameIndexWriteFailed());
            return;
        }
        if (put.restoringAdd) {
            linkApi().deleteFile(s.handsetRoot + QStringLiteral("java_dl/") + put.jarName);
            s.freeSize += put.reservedBytes;
        }
        end(put.restoringAdd ? filetext::gameDownloadFailed() : filetext::gameDeleteFailed());
        return;
    default: return;
    }
}

void registerJavaSteps(StepRegistry& steps) {
    steps.add(notify::UploadFile, Step{"java index fetched", indexFetchDue, indexFetched});
}

}  // namespace corvane
