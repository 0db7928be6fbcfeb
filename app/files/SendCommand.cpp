#include "files/SendCommand.h"

#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "files/FileListView.h"
#include "files/FileNames.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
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
        if (!isPlainGameName(candidate)) {
            filetext::show(filetext::invalidRingtoneName());
            continue;
        }
        name = candidate;
        overwriteRow = -1;
        bool declined = false;
        for (size_t i = 0; i < rows.size() && !declined; ++i) {
            if (rows[i].name != name) continue;
            if (filetext::show(filetext::overwriteOnHandset(), MessageButtons::OkCancel) != MessageAnswer::Ok)
                declined = true;
            else
                overwriteRow = static_cast<int>(i);
        }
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

void beginFilePut() {
    runningOperations().begin(OperationKind::FilePut, [](EndReason reason) {
        PendingPut& put = filePages().put;
        // Cut short before "W_CountOK": the handset has not taken the file.
        if (reason != EndReason::Finished && put.kind != PutKind::None && !put.countOk)
            appState().freeSize += put.reservedBytes;
        put = PendingPut{};
    }, OperationOptions{true, true});
}

void finishFilePut() { runningOperations().finish(OperationKind::FilePut); }

int transferProgressMax(qint64 length) { return length <= 2000 ? 2 : static_cast<int>(length / 1000); }

QString defaultRingtoneName(const QString& path) {
    const QString name = QFileInfo(path).fileName().toLower();
    return hasRingtoneExtension(name) ? name : QString();
}

QString typedRingtoneName(const QString& typed, const QString& previous) {
    return ringtoneExtensions().contains(typed.right(4)) ? typed : typed + previous.right(4);
}

void sendRingtone() {
    AppState& s = appState();
    const std::vector<FileListRow> rows = fileListView().rows();
    if (rows.empty()) {
        s.operationBusy = false;
        return;
    }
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
    if (length > s.freeSize) {
        filetext::show(filetext::storageFull());
        return;
    }
    QString name = defaultRingtoneName(path);
    if (name.isEmpty() || !isPlainGameName(name)) return;
    s.namePromptOK = 0;
    int overwriteRow = -1;
    if (!askRingtoneName(name, overwriteRow)) return;
    s.namePromptOK = overwriteRow >= 0 ? 1 : 0;
    if (!s.linkConnected) {
        filetext::show(filetext::linkLost());
        return;
    }
    s.freeSize -= length; // given back if the handset does not take the file
    const bool overwrite = overwriteRow >= 0;
    filePages().put = PendingPut{PutKind::Ringtone, false, length, overwrite ? overwriteRow : targetRow, overwrite,
                                 name, {}, QString::number(length)};
    clearLinkResult();
    linkApi().maskCall();
    beginFilePut();
    linkApi().putFile(handsetFilePath(s.handsetRoot, PageRingtones, name), path);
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

StepEnd putTick(StepContext& ctx) {
    const ProgressBarValues& bar = ctx.progress.bar();
    if (bar.max > bar.value) ctx.progress.setBarValue(bar.value + 1);
    return StepEnd::Tail;
}

StepEnd putAccepted(StepContext& ctx) {
    PendingPut& put = filePages().put;
    put.countOk = true;
    if (put.kind == PutKind::Ringtone) {
        ctx.progress.setBarValue(ctx.progress.bar().max);
        ctx.progress.close();
        ctx.state.modalOpen = false;
    }
    return StepEnd::Tail;
}

StepEnd putEnded(StepContext& ctx) {
    FilePagesState& f = filePages();
    const PendingPut put = f.put;
    if (put.kind != PutKind::Ringtone) {
        finishJavaPut(ctx);
        return StepEnd::Tail;
    }
    f.put = PendingPut{};
    clearLinkResult();
    if (put.countOk) {
        writeRingtoneRow(put);
        ctx.window.showMessage(filetext::downloadCompleted().text());
    } else {
        ctx.state.freeSize += put.reservedBytes;
        ctx.progress.close();
        ctx.state.modalOpen = false;
        ctx.window.showMessage(filetext::downloadFailed().text());
    }
    finishFilePut();  // the calls are unmasked there
    return StepEnd::Tail;
}

}  // namespace

void registerSendSteps(StepRegistry& steps) {
    // Ahead of the general transfer steps: these apply only while a put of this command runs.
    constexpr int kAhead = -1;
    steps.add(notify::Count, Step{"send put tick", putRunning, putTick, kAhead});
    steps.add(notify::CountOk, Step{"send put accepted", putRunning, putAccepted, kAhead});
    steps.add(notify::DownloadFile, Step{"send put ended", putRunning, putEnded, kAhead});
    registerJavaSteps(steps);
}

}  // namespace corvane
