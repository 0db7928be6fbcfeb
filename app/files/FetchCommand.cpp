#include "files/FetchCommand.h"

#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "files/FileListView.h"
#include "files/FileNames.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
#include "files/FileTransfers.h"
#include "shell/AppState.h"
#include "shell/ExitCleanup.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"
#include "shell/ShellDialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace corvane {

namespace {

// A name of our own beside the target that no handset listing gave us. The library writes its
// copy under it followed by ".part-" and six characters; the name is listed for the exit and
// the next start until the fetch has settled.
QString freshTempName(const QString& folder) {
    static int counter = 0;
    for (;;) {
        const QString name = QStringLiteral(".corvane-fetch-%1-%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(++counter);
        const QString path = pcFilePath(folder, name);
        if (QFileInfo::exists(path)) continue;
        noteOutsideTemp(appState().appFolder, path);
        return name;
    }
}

bool refuseRow(const std::vector<FileListRow>& rows, int row) {
    return row < 0 || row >= static_cast<int>(rows.size()) || !isPlainFileName(rows[row].name);
}

// The names of the chosen rows that are files whose names may not be sent to the handset.
QStringList unsendableNames(const std::vector<FileListRow>& rows, const std::vector<int>& chosen) {
    QStringList names;
    for (int row : chosen) {
        if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].name.isEmpty()) continue;
        if (!isPlainFileName(rows[row].name)) names << rows[row].name;
    }
    return names;
}

void queueFetch(int page, const FileListRow& row, bool firstPhoto) {
    AppState& s = appState();
    FilePagesState& f = filePages();
    f.fetch = PendingFetch{s.chosenFolder, row.name, freshTempName(s.chosenFolder), row.size, {}};
    f.fetchActive = true;
    linkApi().maskCall();
    linkApi().getFile(handsetFilePath(s.handsetRoot, page, row.name), f.fetch.tempName, s.chosenFolder);
    f.fetch.request = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
    ProgressModel& progress = progressWindow();
    progress.setBarVisible(true);
    progress.setBar(1, fetchProgressMax(row.size, firstPhoto), 1);
}

bool overwriteRefused(int page, const QString& localPath) {
    if (!QFileInfo::exists(localPath)) return false;
    AppState& s = appState();
    const bool holdsModal = page != PageRingtones;
    if (holdsModal) s.modalOpen = true;
    const MessageAnswer answer = filetext::show(filetext::overwriteQuestion(), MessageButtons::OkCancel);
    if (holdsModal) s.modalOpen = false;
    return answer != MessageAnswer::Ok;
}

// The next selected photo row after the one just fetched, skipping rows that are no file.
int nextSelectedPhoto(int afterRow) {
    const std::vector<FileListRow> rows = fileListView().rows();
    for (int row : fileListView().selectedRows()) {
        if (row > afterRow && !refuseRow(rows, row)) return row;
    }
    return -1;
}

// The one end of a fetch command: its last answer, a lost link, the watchdog, Disconnect or
// exit. Cut short, its temporary file goes and the old PC file stays; the running-operations
// message says so.
void fetchEnded(EndReason reason) {
    FilePagesState& f = filePages();
    if (!f.fetchActive) return;
    if (reason != EndReason::Finished) {
        abandonFetch();
        return;
    }
    const bool failed = f.fetchFailed;
    f.fetchActive = false;
    f.fetchFailed = false;
    OperationServices& services = runningOperations().services();
    if (services.showMessage) services.showMessage((failed ? filetext::uploadFailed() : filetext::uploadCompleted()).text());
    if (!failed) {
        const QString folder = appState().chosenFolder;
        connection().dispatcher().window().post([folder] { linkApi().openFolder(folder); });
    }
}

void endFetchCommand(StepContext& ctx) {
    ctx.progress.setBarValue(ctx.progress.bar().max);
    ctx.progress.repaint();
    runningOperations().finish(OperationKind::FileFetch);
}

}  // namespace

void fetchSelectedFiles() {
    AppState& s = appState();
    const int page = s.curPage;
    if (CheckSelected() == 0) return;
    const std::vector<FileListRow> rows = fileListView().rows();
    int row = selectedFileRow();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].name.isEmpty()) {
        filetext::show(filetext::noEffectiveItem());
        s.itemSelected = false;
        return;
    }
    // Files whose names may not be sent are named and passed over; the photos page goes on with
    // the other photos selected.
    const QStringList refused =
        unsendableNames(rows, page == PagePhotos ? fileListView().selectedRows() : std::vector<int>{row});
    if (!refused.isEmpty()) filetext::show(filetext::namesNotSendable(refused));
    if (refuseRow(rows, row)) row = page == PagePhotos ? nextSelectedPhoto(row) : -1;
    if (row < 0) {
        s.itemSelected = false;
        return;
    }
    if (refuseWhileTransferRuns()) return;
    if (page == PagePhotos) filePages().uploadRow = row + 1;

    s.modalOpen = true;
    Selectpath();
    s.modalOpen = false;
    if (s.folderPickCancelled == 1) return;
    if (s.newSmsBreak) return;
    if (overwriteRefused(page, pcFilePath(s.chosenFolder, rows[row].name))) return;

    filePages().fetchFailed = false;
    // The window's idle close does not end the fetch: the library still answers it, and its
    // answer (or a lost link) ends it with its message.
    runningOperations().begin(OperationKind::FileFetch, fetchEnded);
    queueFetch(page, rows[row], page == PagePhotos);
    s.modalOpen = true;
    showProgressWindow();
}

void abandonFetch() {
    FilePagesState& f = filePages();
    f.uploadRow = 0;
    if (!f.fetchActive) return;
    f.fetchActive = false;
    f.fetchFailed = false;
    removeOutsideTemp(pcFilePath(f.fetch.folder, f.fetch.tempName));
}

bool settleFetch() {
    const PendingFetch fetch = filePages().fetch;
    const std::optional<LinkResultBlock> result = fetch.request.block();
    const QString tempPath = pcFilePath(fetch.folder, fetch.tempName);
    const QString finalPath = pcFilePath(fetch.folder, fetch.finalName);

    bool whole = result && result->status == 1;
    bool sizeKnown = false;
    const qint64 listed = fetch.listedSize.toLongLong(&sizeKnown);
    if (whole && sizeKnown) whole = QFileInfo(tempPath).size() == listed;
    // rename() replaces the old file in one step: the name never points at a partial file.
    if (whole) whole = std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(finalPath).constData()) == 0;
    if (whole) forgetOutsideTemp(appState().appFolder, tempPath);
    else removeOutsideTemp(tempPath);
    return whole;
}

bool fetchStepApplies(const StepContext& ctx) {
    const AppState& s = ctx.state;
    const bool filePage = s.curPage == PagePictures || s.curPage == PagePhotos || s.curPage == PageRingtones;
    return filePage && filePages().fetchActive && filePages().fetch.request.ownsCompletion() && !s.bakupFileMode &&
           !s.checkSmsAndPbMode;
}

StepEnd fetchFinished(StepContext& ctx) {
    FilePagesState& f = filePages();
    if (!settleFetch()) f.fetchFailed = true;
    if (ctx.state.curPage == PagePhotos && f.uploadRow != 0) {
        const int next = nextSelectedPhoto(f.uploadRow - 1);
        if (next >= 0) {
            f.uploadRow = next + 1;
            queueFetch(PagePhotos, fileListView().rows()[static_cast<size_t>(next)], false);
            return StepEnd::Tail;
        }
    }
    endFetchCommand(ctx);
    return StepEnd::Tail;
}

}  // namespace corvane
