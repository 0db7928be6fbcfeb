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
#include "files/FileNames.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
#include "files/FileTransfers.h"
#include "files/JavaIndex.h"
#include "files/JavaIndexCheck.h"
#include "files/JavaWorkFiles.h"
#include "files/PendingGameAdds.h"
#include "files/PageSeams.h"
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

namespace {

constexpr qint64 kMaxPackageBytes = 1048576;

// A package name the handset cannot take (the same rule as every other handset name) or the
// game list cannot hold (a comma): named to the user; true when refused.
bool refusedJarName(const QString& jarName) {
    if (!isPlainFileName(jarName)) {
        filetext::show(filetext::namesNotSendable({jarName}));
        return true;
    }
    if (jarName.contains(u',')) {
        filetext::show(filetext::commaInGameName(jarName));
        return true;
    }
    return false;
}

bool indexUsable() {
    const JavaPageState& java = filePages().java;
    if (java.indexValid && !java.indexFetchPending) return true;
    filetext::show(java.check.declined && !java.indexFetchPending ? filetext::gameIndexNotRepaired()
                                                                   : filetext::gameIndexUnread());
    return false;
}

void showJavaProgress(const filetext::TextPair& label, double max) {
    ProgressModel& progress = progressWindow();
    progress.setBarVisible(true);
    progress.setBar(1, max, 1);
    progress.setLabel(label.text());
    showProgressWindow();
}

// The existence question and the rename prompt; answers false when the user gave up.
bool settleGameName(QString& line, QString& game, QString& jar) {
    for (;;) {
        game = GetGameFileName(line, false);
        jar = GetGameFileName(line, true);
        const int row = IsTheGameExisting(game, jar);
        if (row == 0) return true;
        fileListView().selectRow(row - 1);
        if (filetext::show(filetext::gameExists(game), MessageButtons::OkCancel) != MessageAnswer::Ok) return false;
        QString name;
        for (;;) {
            const std::optional<QString> typed = namePrompt().askName(filetext::renameGame().text());
            if (!typed || typed->isEmpty()) return false;
            name = *typed;
            const qsizetype jarAt = name.indexOf(QStringLiteral(".jar"));
            if (jarAt > 0) name = name.left(jarAt);
            if (jarAt == 0) {
                filetext::show(filetext::invalidGameName());
                continue;
            }
            if (refusedJarName(name + QStringLiteral(".jar"))) continue;
            break;
        }
        line = QStringList{name, name, name + QStringLiteral(".jar"), GetGameEntryPoint(line)}.join(u',');
    }
}

}  // namespace

void enterJavaPage() {
    AppState& s = appState();
    restorebutton();
    s.newSmsBreak = false;
    if (s.curPage == PageSms && s.smsImported) s.smsImported = false;
    if (!s.driveReady) {
        filetext::show(filetext::diskNotReady());
        return;
    }
    if (!s.linkConnected) {
        filetext::show(filetext::notConnected());
        return;
    }
    if (s.operationBusy) return;
    s.operationBusy = true;
    if (QWidget* control = mainWindowControl(QStringLiteral("ListView2"))) control->hide();
    if (QWidget* control = mainWindowControl(QStringLiteral("ActiveBar21"))) control->hide();
    FileListView& view = fileListView();
    view.clearAll();
    openPageFrame(PageJava);
    view.setColumns({filetext::gameNameColumn().text(), filetext::gameFileColumn().text()}, {0.5, 0.5});
    view.showList();
    s.itemSelected = false;
    showToolButton(9, 1, tr2(QStringLiteral("下载Java文件到手机"), QStringLiteral("Download file to handset")));
    showToolButton(1, 2, tr2(QStringLiteral("删除选定的Java文件"), QStringLiteral("Delete selected file")));

    // The index is listed once it has been checked against the handset's folder (and put back
    // whole if it was not); a check the connect started lists it when it ends.
    filePages().java.indexValid = false;
    if (!javaIndexCheckRunning() && !startJavaIndexCheck()) filetext::show(filetext::gameIndexUnread());
    s.operationBusy = false;
}

DownloadFileInfo GetDownloadFileInfo() {
    DownloadFileInfo info;
    const QString path = openFileDialog().askOpenName(QString(), filetext::javaFilter().text());
    if (path.isEmpty()) return info;
    const QFileInfo jar(path);
    // The package goes to the handset under its own name: one the handset cannot take, or one
    // the game list cannot hold, ends the add with its own message.
    if (refusedJarName(jar.fileName())) return info;
    info.jarName = jar.fileName();
    const QString jadPath = path.chopped(std::min<qsizetype>(3, path.size())) + QStringLiteral("jad");
    QFile jad(jadPath);
    if (!jad.open(QIODevice::ReadOnly)) {
        info.jarName.clear(); // its own message: the add shows no second one
        filetext::show(filetext::jadMissing(QFileInfo(jadPath).fileName()));
        return info;
    }
    // The descriptor is read as UTF-8 (GB18030 when it is not), never through a lossy copy.
    const DescriptorInfo parsed = parseDescriptor(decodeIndexBytes(jad.readAll()), info.jarName);
    info.success = parsed.success;
    info.jadInfo = parsed.jadInfo;
    info.jarFilePath = path;
    return info;
}

int IsTheGameExisting(const QString& gameName, const QString& jarFileName) {
    const std::vector<FileListRow> rows = fileListView().rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == gameName || rows[i].status == jarFileName) return static_cast<int>(i) + 1;
    }
    return 0;
}

QString Add2JaridxFile(const QString& line) {
    const QByteArray bytes = indexWithLine(readWorkingCopy(), line);
    if (!writeWhole(workFile("newjaridx.txt"), bytes) || !writeWhole(workFile("0newjaridx.txt"), bytes)) return {};
    return workFile("0newjaridx.txt");
}

void sendJavaGame() {
    AppState& s = appState();
    if (s.newSmsBreak) return;
    if (refuseWhileTransferRuns()) return;
    if (!indexUsable()) return;
    LinkApi& link = linkApi();
    link.maskCall();
    const DownloadFileInfo info = GetDownloadFileInfo();
    if (!info.success) {
        if (!info.jarName.isEmpty()) filetext::show(filetext::jadCorrupt(info.jarName.chopped(std::min<qsizetype>(4, info.jarName.size()))));
        link.disMaskCall();
        return;
    }
    const qint64 length = QFileInfo(info.jarFilePath).size();
    if (length > s.freeSize || length > kMaxPackageBytes) {
        filetext::show(length > s.freeSize ? filetext::storageFull() : filetext::jarTooBig());
        link.disMaskCall();
        return;
    }
    QString line = info.jadInfo;
    QString game;
    QString jar;
    if (!settleGameName(line, game, jar) || !isPlainGameName(jar)) {
        link.disMaskCall();
        return;
    }
    if (Add2JaridxFile(line).isEmpty()) {
        filetext::show(filetext::gameDownloadFailed());
        link.disMaskCall();
        return;
    }
    // Recorded before the package goes: a put cut short leaves a part of it on the handset,
    // which the next connect's check removes even when this run ends first.
    if (!recordPendingGameAdd(line, info.jarFilePath)) {
        filetext::show(filetext::gameDownloadFailed());
        link.disMaskCall();
        return;
    }
    // The index goes to the handset only once the package is there (see the put step).
    s.freeSize -= length;
    PendingPut put;
    put.kind = PutKind::JavaPackage;
    put.reservedBytes = length;
    put.name = game;
    put.jarName = jar;
    filePages().put = put;
    runningOperations().begin(OperationKind::FilePut, javaOperationEnded,
                              OperationOptions{.maskOffAtEnd = true});
    runningOperations().setDetail(OperationKind::FilePut, [jar] {
        // Cut inside the package put: what it left goes at the next connect. Cut later, the
        // package is whole and the next connect's check says whether the index names it.
        const PendingPut& put = filePages().put;
        const bool packagePut = put.kind == PutKind::JavaPackage ||
                                (put.kind == PutKind::JavaPackageRemoval && !put.restoringAdd);
        return packagePut && gameAddPending(jar) ? filetext::unfinishedPackageLeft(jar).text() : QString();
    });
    link.putFile(handsetPackagePath(jar), info.jarFilePath);
    filePages().put.request = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE);
    s.pendingListRequest = 0;
    showJavaProgress(filetext::downloadingGame(), transferProgressMax(length));
}

void deleteJavaGame() {
    AppState& s = appState();
    if (refuseWhileTransferRuns()) return;
    LinkApi& link = linkApi();
    link.maskCall();
    const int row = selectedFileRow();
    if (row < 0) {
        link.disMaskCall();
        return;
    }
    const std::vector<FileListRow> rows = fileListView().rows();
    if (row >= static_cast<int>(rows.size()) || rows[row].name.isEmpty()) {
        filetext::show(filetext::noEffectiveItem());
        s.itemSelected = false;
        link.disMaskCall();
        return;
    }
    if (!s.linkConnected) {
        filetext::show(filetext::notConnected());
        link.disMaskCall();
        return;
    }
    if (!indexUsable()) {
        link.disMaskCall();
        return;
    }
    if (filetext::show(filetext::deleteQuestion(), MessageButtons::OkCancel) != MessageAnswer::Ok) {
        s.itemSelected = false;
        link.disMaskCall();
        return;
    }
    DelGameByIndex(row + 1);
}

// The new index without the game at position (1-based) replaces the old one on the handset;
// its package goes once the index no longer names it.
void DelGameByIndex(int position) {
    AppState& s = appState();
    LinkApi& link = linkApi();
    const int row = position - 1;
    const std::vector<FileListRow> rows = fileListView().rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        link.disMaskCall();
        return;
    }
    const IndexWithout next = indexWithoutGame(readWorkingCopy(), position);
    const QByteArray& bytes = next.bytes;
    if (!next.found || !isPlainGameName(next.jarName) || !writeWhole(workFile("newjaridx.txt"), bytes) ||
        !writeWhole(workFile("0newjaridx.txt"), bytes)) {
        filetext::show(filetext::noEffectiveItem());
        s.itemSelected = false;
        link.disMaskCall();
        return;
    }
    PendingPut put;
    put.kind = PutKind::JavaIndexDelete;
    put.row = row;
    put.name = rows[row].name;
    put.jarName = next.jarName;
    filePages().put = put;
    runningOperations().begin(OperationKind::FileDelete, javaOperationEnded,
                              OperationOptions{.maskOffAtEnd = true});
    // The new index replaces the old one in one put (a put over a file replaces it), so the
    // handset is never without one; its package goes once the index no longer names it.
    link.putFile(handsetIndexPath(), workFile("0newjaridx.txt"));
    filePages().put.request = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE);
    s.pendingListRequest = 0;
    s.modalOpen = true;
    showJavaProgress(filetext::deletingGame(), 2);
}

}  // namespace corvane
