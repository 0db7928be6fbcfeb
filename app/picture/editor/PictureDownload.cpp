#include "picture/editor/PictureDownload.h"

#include "ravhelm.h"

#include "connection/Connection.h"
#include "connection/Dispatcher.h"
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
#include "files/SendCommand.h"
#include "picture/StdPictureQt.h"
#include "picture/cImage.h"
#include "picture/editor/PictureNaming.h"
#include "picture/editor/PictureTexts.h"
#include "picture/fSaveJPG.h"
#include "picture/mCommon.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/Dialog1.h"
#include "shell/LinkApi.h"
#include "shell/MainWindow.h"
#include "shell/MessageBox.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace corvane {

namespace {

// ---- The list and the prompt of the real window ----

// The pictures page's rows through the file pages' list (ListView1 of the main window).
class ListView1Pictures final : public PictureList {
public:
    int count() const override { return static_cast<int>(fileListView().rows().size()); }
    PictureListRow row(int i) const override {
        const std::vector<FileListRow> rows = fileListView().rows();
        if (i < 1 || i > static_cast<int>(rows.size())) return {};
        const FileListRow& r = rows[static_cast<size_t>(i - 1)];
        return PictureListRow{r.name, r.status, r.size};
    }
    void setRow(int i, const PictureListRow& row) override {
        std::vector<FileListRow> rows = fileListView().rows();
        if (i < 1 || i > static_cast<int>(rows.size())) return;
        rows[static_cast<size_t>(i - 1)] = FileListRow{row.name, row.status, row.size};
        fileListView().setRows(rows);
    }
    int appendRow(const PictureListRow& row) override {
        std::vector<FileListRow> rows = fileListView().rows();
        rows.push_back(FileListRow{row.name, row.status, row.size});
        fileListView().setRows(rows);
        return static_cast<int>(rows.size());
    }
    void removeRow(int i) override {
        if (i >= 1 && i <= count()) fileListView().removeRow(i - 1);
    }
};

PictureList* g_list = nullptr;
PicturePut g_put;

void say(const QString& text) { messageBox().show(appState().appTitle, text, MessageButtons::Ok); }
bool okToOverwrite() {
    return messageBox().show(appState().appTitle, picturetext::overwrite(), MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
}

QString promptLabel(const QString& sourcePath) {
    return picturetext::namePrompt() + QStringLiteral("\r\n") + picturetext::nameHint() + QStringLiteral("\r\n") +
           pictureFileName(sourcePath).toLower();
}

std::vector<PictureRowInfo> rowInfos() {
    std::vector<PictureRowInfo> rows;
    PictureList& list = pictureList();
    for (int i = 1; i <= list.count(); ++i) {
        const PictureListRow r = list.row(i);
        rows.push_back(PictureRowInfo{r.name, r.status == captions().CapUsed});
    }
    return rows;
}

QString nameForRoad(PictureRoad road, const QString& typed, const QString& sourcePath) {
    const QString given = typed.isEmpty() ? pictureFileName(sourcePath).toLower() : typed;
    switch (road) {
    case PictureRoad::Edited: return editedPictureName(given, sourcePath).name;
    case PictureRoad::Full: return fullPictureName(given, sourcePath);
    case PictureRoad::Gif: return gifPictureName(typed, sourcePath.toLower());
    }
    return given;
}

struct Named {
    QString name;
    RowChoice row;
};

// The prompt, the name checks and the overwrite question, until a name is settled or the
// user cancels.
std::optional<Named> askName(PictureRoad road, const QString& sourcePath) {
    for (;;) {
        const std::optional<QString> typed = namePrompt().askName(promptLabel(sourcePath));
        if (!typed) return std::nullopt;
        const QString name = nameForRoad(road, *typed, sourcePath);
        if (!name.isEmpty() && !isPlainFileName(name)) {
            say(filetext::namesNotSendable({name}).text());
            continue;
        }
        if (!isPlainFileName(name) || !handsetPathFits(handsetPicturePath(appState().handsetRoot, name))) {
            say(picturetext::badName());
            continue;
        }
        const RowChoice row = choosePictureRow(rowInfos(), name, road == PictureRoad::Gif);
        // A list not known to be the folder's may lack a name the handset holds.
        if ((row.sameName || filePages().listUnknown) && !okToOverwrite()) continue;
        return Named{name, row};
    }
}

// The file to send: for the edited road temp.bmp itself or its JPEG; for the full road the
// chosen file, or the JPEG of the whole picture when the handset is not sent its format.
std::optional<QString> preparedFile(PictureRoad road, const QString& name, const PictureSendRequest& request) {
    if (road == PictureRoad::Gif) return request.sourcePath;
    if (road == PictureRoad::Full && !fullPictureConverted(request.sourcePath)) return request.sourcePath;
    const QString bmp = request.workFolder + QStringLiteral("temp.bmp");
    if (road == PictureRoad::Edited && editedPictureName(name, request.sourcePath).key == QLatin1String("bmp"))
        return bmp;
    const QString jpg = request.workFolder + QStringLiteral("morv_jpeg.jpg");
    if (!encodeWallpaper(road == PictureRoad::Full ? request.sourcePath : bmp, jpg)) return std::nullopt;
    return jpg;
}

// The one end of a picture put (the routine given to RunningOperations): its own last
// notification, a lost link, the watchdog, Disconnect or exit. The progress window's idle
// close does not end it: the library still answers the put.
void endPut(EndReason reason) {
    if (!g_put.active) return;
    g_put.active = false;
    if (g_put.confirmed) {
        if (reason == EndReason::Finished) connection().dispatcher().window().showMessage(picturetext::completed());
        return;
    }
    // The handset may hold a part of the file in place of the old one: the row keeps the new
    // name (its size is not known), the list is to be read again before the next send, and
    // the room the put took is not given back.
    if (putMayHaveLeftPart(g_put.request)) {
        filePages().listUnknown = true;
        pictureList().setRow(g_put.row, PictureListRow{g_put.name, captions().CapUsed, QString()});
        if (reason == EndReason::Finished)
            connection().dispatcher().window().showMessage(linktext::handsetFileMayBeIncomplete(g_put.name));
        return;
    }
    // The handset did not take the whole file: the list and the free space say so again.
    PictureList& list = pictureList();
    if (g_put.appended && g_put.row == list.count())
        list.removeRow(g_put.row);
    else if (!g_put.appended)
        list.setRow(g_put.row, g_put.before);
    appState().freeSize += g_put.bytes;
    if (reason == EndReason::Finished) connection().dispatcher().window().showMessage(picturetext::sendFailed());
}

bool putActive(const StepContext&) { return g_put.active && g_put.request.inService(); }
bool putCompleting(const StepContext&) { return g_put.active && g_put.request.ownsCompletion(); }

// Every tick restarts the window's idle count, so the window lasts the whole put.
StepEnd putStep(StepContext& ctx) {
    if (!ctx.progress.isOpen()) return StepEnd::Tail; // closed by its idle rule, or none shown
    const ProgressBarValues& bar = ctx.progress.bar();
    if (bar.max > bar.value) ctx.progress.setBarValue(bar.value + 1);
    ctx.progress.repaint();
    return StepEnd::Tail;
}

StepEnd putConfirmed(StepContext& ctx) {
    g_put.confirmed = true;
    if (ctx.progress.isOpen()) {
        ctx.progress.setBarValue(ctx.progress.bar().max);
        ctx.progress.repaint();
    }
    return StepEnd::Tail;
}

StepEnd putEnded(StepContext&) {
    // The last notification of every put: without "W_CountOK" before it, the put failed.
    runningOperations().finish(OperationKind::FilePut);
    return StepEnd::Tail;
}

}  // namespace

PictureList& pictureList() {
    static ListView1Pictures real;
    return g_list ? *g_list : real;
}
void setPictureList(PictureList* list) { g_list = list; }

PictureEditorFlags& pictureEditorFlags() {
    static PictureEditorFlags flags;
    return flags;
}

const PicturePut& picturePut() { return g_put; }

bool encodeWallpaper(const QString& bmpPath, const QString& jpgPath, QString* error) {
    StdPicture picture;
    std::string reason;
    auto image = std::make_shared<cImage>();
    int16_t bits = 0;
    if (!loadStdPicture(bmpPath.toStdString(), picture, &reason) || !image->CopyStdPicture(picture, bits)) {
        if (error) *error = QString::fromStdString(reason.empty() ? "the picture cannot be copied" : reason);
        return false;
    }
    fSaveJPG form;
    form.SaveImage(image, jpgPath.toStdString());
    form.Form_Load();
    if (form.cmdFinish_Click(1) != fSaveJPG::FinishResult::Saved) {
        if (error) *error = QString::fromStdString(form.lastError());
        return false;
    }
    return true;
}

PictureSendResult sendPicture(const PictureSendRequest& request, const std::function<void()>& hideEditor) {
    AppState& s = appState();
    const PictureRoad road = request.road;
    if (road != PictureRoad::Gif) {
        if (!s.linkConnected) return say(picturetext::noLink()), PictureSendResult::Refused;
        if (road == PictureRoad::Edited && !pictureEditorFlags().cropDone)
            return say(picturetext::nothingCut()), PictureSendResult::Refused;
        if (!request.fileSelected) return say(picturetext::noPicture()), PictureSendResult::Refused;
    }
    if (refuseWhileTransferRuns()) return PictureSendResult::Refused;  // one transfer at a time

    const std::optional<Named> named = askName(road, request.sourcePath);
    if (road == PictureRoad::Gif && !s.linkConnected) return say(picturetext::noLink()), PictureSendResult::Refused;
    if (!named) return PictureSendResult::Cancelled;

    const std::optional<QString> file = preparedFile(road, named->name, request);
    const QFileInfo info(file.value_or(QString()));
    if (!file || !info.isFile()) return say(picturetext::prepareFailed()), PictureSendResult::Refused;
    const long long size = info.size();
    if (s.freeSize < size) return say(picturetext::noSpace()), PictureSendResult::Refused;
    if (road != PictureRoad::Full && size > kMaxPictureSendBytes)
        return say(picturetext::tooBig()), PictureSendResult::Refused;
    if (!s.linkConnected) return say(picturetext::noLink()), PictureSendResult::Refused;

    // From here on the put is made: the row and the free space change with it.
    PictureList& list = pictureList();
    const PictureListRow sent{named->name, captions().CapUsed, QString::number(size)};
    g_put = PicturePut{};
    g_put.active = true;
    g_put.bytes = size;
    g_put.name = named->name;
    if (named->row.row > 0) {
        g_put.row = named->row.row;
        g_put.before = list.row(g_put.row);
        list.setRow(g_put.row, sent);
    } else {
        g_put.appended = true;
        g_put.row = list.appendRow(sent);
    }
    s.freeSize -= size;
    runningOperations().begin(OperationKind::FilePut, endPut, OperationOptions{.maskOffAtEnd = true});
    const QString handsetPath = handsetPicturePath(s.handsetRoot, named->name);
    runningOperations().setDetail(OperationKind::FilePut, [handsetPath] { return handsetPath; });
    linkApi().maskCall();
    linkApi().putFile(handsetPath, *file);
    g_put.request = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE);
    if (road != PictureRoad::Gif) s.opPhase = 6;

    ProgressModel& progress = progressWindow();
    progress.close();
    progress.setLabel(picturetext::sending());
    progress.setBarVisible(true);
    progress.setBar(1, transferProgressMax(size), 1);
    if (hideEditor) hideEditor();
    s.modalOpen = true;
    progress.show();
    showProgressWindow();
    return PictureSendResult::Sent;
}

void registerPictureSteps(StepRegistry& steps) {
    // Ahead of any general step for these texts while a picture put is under way.
    steps.add(notify::Count, Step{"picture put progress", putActive, putStep, -1});
    steps.add(notify::CountOk, Step{"picture put confirmed", putActive, putConfirmed, -1});
    steps.add(notify::DownloadFile, Step{"picture put ended", putCompleting, putEnded, -1});
}

}  // namespace corvane
