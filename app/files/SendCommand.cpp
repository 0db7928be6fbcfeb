#include "files/SendCommand.h"

#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/LinkTexts.h"
#include "connection/PutProgress.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "files/FileListView.h"
#include "files/FileNames.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
#include "files/FileTransfers.h"
#include "files/JavaIndex.h"
#include "files/JavaPage.h"
#include "files/PageSeams.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"

#include <QFileInfo>

namespace corvane {

namespace {

const QStringList& ringtoneExtensions() {
    static const QStringList list{QStringLiteral(".mid"), QStringLiteral(".amr"), QStringLiteral(".mp3"),
                                  QStringLiteral(".aac"), QStringLiteral(".wav")};
    return list;
}

bool hasRingtoneExtension(const QString& name) {
    return ringtoneExtensions().contains(name.right(4)) && name.size() > 4;
}

// The first row that holds no file yet; -1 when every row does.
int firstFreeRow(const std::vector<FileListRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status != captions().CapUsed) return static_cast<int>(i);
    }
    return -1;
}

// The name prompt until the user gives a name the handset can take, with the overwrite
// question for a listed one. False when the user cancelled.
bool askRingtoneName(QString& name, int& overwriteRow) {
    const std::vector<FileListRow> rows = fileListView().rows();
    for (;;) {
        const std::optional<QString> typed = namePrompt().askName(filetext::ringtoneNamePrompt(name).text());
        if (!typed) return false;
        const QString candidate = typed->isEmpty() ? name : typedRingtoneName(*typed, name);
        if (!isPlainFileName(candidate)) {
            filetext::show(filetext::namesNotSendable({candidate}));
            continue;
        }
        name = candidate;
        overwriteRow = -1;
        bool declined = false;
        bool asked = false;
        for (size_t i = 0; i < rows.size() && !declined; ++i) {
            if (rows[i].name != name) continue;
            asked = true;
            if (filetext::show(filetext::overwriteOnHandset(), MessageButtons::OkCancel) != MessageAnswer::Ok)
                declined = true;
            else
                overwriteRow = static_cast<int>(i);
        }
        // The list is not known to be the folder's: any name may be on the handset.
        if (!asked && filePages().listUnknown &&
            filetext::show(filetext::overwriteOnHandset(), MessageButtons::OkCancel) != MessageAnswer::Ok)
            declined = true;
        if (!declined) return true;
    }
}

void writeRingtoneRow(const PendingPut& put) {
    if (appState().curPage != PageRingtones) return;
    std::vector<FileListRow> rows = fileListView().rows();
    if (put.overwrite) {
        if (put.row >= 0 && put.row < static_cast<int>(rows.size())) rows[put.row].size = put.size;
    } else if (put.row >= 0 && put.row < static_cast<int>(rows.size())) {
        rows[put.row] = FileListRow{put.name, captions().CapUsed, put.size};
    } else {
        rows.push_back(FileListRow{put.name, captions().CapUsed, put.size}); // every row held a file
    }
    fileListView().setRows(rows);
}

}  // namespace

int transferProgressMax(qint64 length) { return length <= 2000 ? 2 : static_cast<int>(length / 1000); }

QString defaultRingtoneName(const QString& path) {
    const QString name = QFileInfo(path).fileName().toLower();
    return hasRingtoneExtension(name) ? name : QString();
}

QString typedRingtoneName(const QString& typed, const QString& previous) {
    return ringtoneExtensions().contains(typed.right(4)) ? typed : typed + previous.right(4);
}

namespace {

void sayAtEnd(const filetext::TextPair& pair) {
    if (runningOperations().services().showMessage) runningOperations().services().showMessage(pair.text());
}

// The one end of a ringtone put: its own last step, a lost link, the watchdog, Disconnect or
// exit. Only a put the handset took changes the list; any other gives the free space back.
void ringtonePutEnded(EndReason reason) {
    FilePagesState& f = filePages();
    const PendingPut put = f.put;
    f.put = PendingPut{};
    if (reason == EndReason::Finished && put.stored) {
        appState().freeSize += put.replacedBytes; // the handset dropped the file it replaced
        writeRingtoneRow(put);
        sayAtEnd(filetext::downloadCompleted());
        return;
    }
    // The handset may hold a part of the file in place of the old one: its list is to be read
    // again before the next send, and the room the put took is not given back.
    if (putMayHaveLeftPart(put.request)) {
        filePages().listUnknown = true;
        PendingPut shown = put;
        shown.size.clear(); // what the handset holds of it is not known
        if (reason == EndReason::Finished) writeRingtoneRow(shown);
        if (reason == EndReason::Finished)
            runningOperations().services().showMessage(linktext::handsetFileMayBeIncomplete(put.name));
        return;
    }
    appState().freeSize += put.reservedBytes;
    if (reason == EndReason::Finished) sayAtEnd(filetext::downloadFailed());
}

int rowNamed(const std::vector<FileListRow>& rows, const QString& name) {
    for (size_t i = 0; i < rows.size() && !name.isEmpty(); ++i)
        if (rows[i].name == name) return static_cast<int>(i);
    return -1;
}

qint64 listedBytes(const std::vector<FileListRow>& rows, int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return 0;
    bool ok = false;
    const qint64 bytes = rows[static_cast<size_t>(row)].size.toLongLong(&ok);
    return ok && bytes > 0 ? bytes : 0;
}

}  // namespace

void sendRingtone() {
    AppState& s = appState();
    const std::vector<FileListRow> rows = fileListView().rows();
    if (rows.empty()) {
        s.operationBusy = false;
        return;
    }
    if (refuseWhileTransferRuns()) return;
    const int targetRow = firstFreeRow(rows);
    s.modalOpen = true;
    const QString path = openFileDialog().askOpenName(
        filetext::openFileTitle().text(),
        filetext::supportedFormats().text() + QStringLiteral(" (*.mp3 *.mid *.amr *.aac *.wav)"));
    s.modalOpen = false;
    if (!s.linkConnected) {
        filetext::show(filetext::linkLost());
        return;
    }
    if (s.newSmsBreak || path.isEmpty()) return;
    // The path is opened as given; only the name and the extension test use lower case.
    const QFileInfo file(path);
    if (!file.isFile()) {
        filetext::show(filetext::fileMissing());
        return;
    }
    const qint64 length = file.size();
    QString name = defaultRingtoneName(path);
    // A file sent over one of its name takes that file's room: only the rest must be free.
    if (length > s.freeSize + listedBytes(rows, rowNamed(rows, name))) {
        filetext::show(filetext::storageFull());
        return;
    }
    if (name.isEmpty()) return;
    // A file whose own name the handset cannot take: the prompt asks for another one.
    if (!isPlainFileName(name)) filetext::show(filetext::namesNotSendable({name}));
    s.namePromptOK = 0;
    int overwriteRow = -1;
    if (!askRingtoneName(name, overwriteRow)) return;
    s.namePromptOK = overwriteRow >= 0 ? 1 : 0;
    if (length > s.freeSize + listedBytes(rows, overwriteRow)) {
        filetext::show(filetext::storageFull());
        return;
    }
    if (!s.linkConnected) {
        filetext::show(filetext::linkLost());
        return;
    }
    s.freeSize -= length; // given back if the handset does not take the file
    const bool overwrite = overwriteRow >= 0;
    PendingPut put;
    put.kind = PutKind::Ringtone;
    put.reservedBytes = length;
    put.row = overwrite ? overwriteRow : targetRow;
    put.overwrite = overwrite;
    put.name = name;
    put.size = QString::number(length);
    put.replacedBytes = overwrite ? listedBytes(rows, overwriteRow) : 0;
    filePages().put = put;
    runningOperations().begin(OperationKind::FilePut, ringtonePutEnded, OperationOptions{.maskOffAtEnd = true});
    const QString handsetPath = handsetFilePath(s.handsetRoot, PageRingtones, name);
    runningOperations().setDetail(OperationKind::FilePut, [handsetPath] { return handsetPath; });
    linkApi().maskCall();
    linkApi().putFile(handsetPath, path);
    filePages().put.request = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE);
    ProgressModel& progress = progressWindow();
    progress.setBarVisible(true);
    progress.setBar(1, transferProgressMax(length), 1);
    progress.setLabel(filetext::downloadingFile().text());
    s.modalOpen = true;
    showProgressWindow();
}

void procDownPic() {
    AppState& s = appState();
    switch (s.curPage) {
    case PagePhonebook: runPageSeam(pageSeams().writeImportedPhonebook, "writeImportedPhonebook"); break;
    case PagePictures:
        if (fileListView().rows().empty()) {
            s.operationBusy = false;
            return;
        }
        if (refuseWhileTransferRuns()) return;
        runPageSeam(pageSeams().sendPicture, "sendPicture");
        break;
    case PageRingtones: sendRingtone(); break;
    case PageJava: sendJavaGame(); break;
    default: break;
    }
}

namespace {

bool putRunning(const StepContext& ctx) {
    const AppState& s = ctx.state;
    return filePages().put.kind != PutKind::None && !s.bakupFileMode && !s.restoreFileMode;
}
// A text set while the command's put is in progress.
bool putInService(const StepContext& ctx) { return putRunning(ctx) && filePages().put.request.inService(); }
// The completion text of the command's put.
bool putCompleting(const StepContext& ctx) { return putRunning(ctx) && filePages().put.request.ownsCompletion(); }

// Every tick restarts the progress window's idle count, as the general transfer step does: a
// long put keeps its window to its end. The bar stops at its maximum.
StepEnd putTick(StepContext& ctx) {
    if (!ctx.progress.isOpen()) return StepEnd::Tail; // closed by its idle rule, or none shown
    const ProgressBarValues& bar = ctx.progress.bar();
    if (bar.max > bar.value) ctx.progress.setBarValue(bar.value + 1);
    ctx.progress.repaint();
    return StepEnd::Tail;
}

StepEnd putAccepted(StepContext& ctx) {
    filePages().put.countOk = true;
    if (ctx.progress.isOpen()) {
        ctx.progress.setBarValue(ctx.progress.bar().max);
        ctx.progress.repaint();
    }
    return StepEnd::Tail;
}

// The last notification of every put: it is judged by "W_CountOK" and the result block that
// the library posted before this text.
StepEnd putEnded(StepContext& ctx) {
    PendingPut& put = filePages().put;
    put.stored = put.countOk && put.request.succeeded();
    if (put.kind == PutKind::Ringtone)
        runningOperations().finish(OperationKind::FilePut);
    else
        finishJavaPut(ctx);
    return StepEnd::Tail;
}

}  // namespace

void registerSendSteps(StepRegistry& steps) {
    // Ahead of the general transfer steps: these apply only while a put of this command runs.
    constexpr int kAhead = -1;
    steps.add(notify::Count, Step{"send put tick", putInService, putTick, kAhead});
    steps.add(notify::CountOk, Step{"send put accepted", putInService, putAccepted, kAhead});
    steps.add(notify::DownloadFile, Step{"send put ended", putCompleting, putEnded, kAhead});
    registerJavaSteps(steps);
}

}  // namespace corvane
