#include "files/DeleteCommand.h"

#include "connection/LinkResults.h"
#include "connection/RunningOperations.h"
#include "files/FileListView.h"
#include "files/DeleteTexts.h"
#include "files/FileNames.h"
#include "files/FileTexts.h"
#include "files/FileTransfers.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"

#include "ravhelm.h"

#include <QCoreApplication>
#include <algorithm>
#include <QTimer>

namespace corvane {

namespace {

// The delete in flight: its row (taken off the list when the request was queued) and whether
// the handset confirmed it.
struct PendingDelete {
    int serial = 0;
    int page = 0;
    int row = -1;
    FileListRow removed;
    bool done = false;
    bool answered = false; // false: no answer within the bound, the handset's state is unknown
};
PendingDelete g_delete;

qint64 listedBytes(const FileListRow& row) {
    bool ok = false;
    const qint64 bytes = row.size.toLongLong(&ok);
    return ok && bytes > 0 ? bytes : 0;
}

// The one end of a file delete. A confirmed delete gives the file's room back to FreeSize, so
// a send of that size is taken at once; a refused one brings its row back and says so. Cut
// short, the handset's state is not known: the next connect reads the free size anew.
void deleteEnded(EndReason reason) {
    const PendingDelete d = g_delete;
    g_delete = PendingDelete{};
    g_delete.serial = d.serial;
    if (reason != EndReason::Finished) return;
    if (d.done) {
        appState().freeSize += listedBytes(d.removed);
        return;
    }
    if (appState().curPage == d.page) {
        std::vector<FileListRow> rows = fileListView().rows();
        const int at = std::clamp(d.row, 0, static_cast<int>(rows.size()));
        rows.insert(rows.begin() + at, d.removed);
        fileListView().setRows(rows);
    }
    if (runningOperations().services().showMessage)
        runningOperations().services().showMessage(
            (d.answered ? filetext::fileDeleteFailed() : filetext::deleteUnanswered()).text());
}

}  // namespace

void deleteSelectedFile() {
    AppState& s = appState();
    if (CheckSelected() == 0) return;
    FileListView& view = fileListView();
    const std::vector<FileListRow> rows = view.rows();
    const int row = selectedFileRow();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].name.isEmpty()) {
        filetext::show(filetext::noEffectiveItem());
        s.itemSelected = false;
        return;
    }
    if (!isPlainFileName(rows[row].name)) {
        filetext::show(filetext::namesNotSendable({rows[row].name}));
        s.itemSelected = false;
        return;
    }
    if (!s.linkConnected) {
        filetext::show(filetext::notConnected());
        return;
    }
    if (refuseWhileTransferRuns()) return;
    s.modalOpen = true;
    const MessageAnswer answer = filetext::show(filetext::deleteQuestion(), MessageButtons::OkCancel);
    s.modalOpen = false;
    if (answer != MessageAnswer::Ok) {
        s.itemSelected = false;
        return;
    }
    const int serial = g_delete.serial + 1;
    g_delete = PendingDelete{serial, s.curPage, row, rows[row], false, false};
    runningOperations().begin(OperationKind::FileDelete, deleteEnded, OperationOptions{.closesProgress = false});
    linkApi().deleteFile(handsetFilePath(s.handsetRoot, s.curPage, rows[row].name));
    // Judged once, by the handset's answer to this removal or by the bound, whichever comes
    // first; "W_DEFAULT_PROCESS" comes as soon as the command is written.
    const auto judge = [serial](std::optional<LinkResultBlock> result) {
        if (g_delete.serial != serial || !runningOperations().running(OperationKind::FileDelete)) return;
        const DeleteAnswer answer = deleteAnswerOf(result);
        g_delete.done = answer == DeleteAnswer::Deleted;
        g_delete.answered = answer != DeleteAnswer::Unanswered;
        runningOperations().finish(OperationKind::FileDelete);
    };
    lastQueuedRequest(RAVHELM_CMD_REMOVE).onEnd([judge](const QueuedRequest& removal) {
        if (!removal.cut()) judge(removal.block());
    });
    QTimer::singleShot(kDeleteAnswerBoundMs, QCoreApplication::instance(), [judge] { judge(std::nullopt); });
    view.removeRow(row);
    s.itemSelected = false;
}

namespace {

// The delete that waits for its answer: the removal request it queued.
struct WaitingDelete {
    unsigned id = 0;
    QueuedRequest removal;
    std::function<void(DeleteAnswer)> done;
};
std::optional<WaitingDelete> g_waiting;
unsigned g_lastDeleteId = 0;

// The one end of a waiting delete: its answer, or none within the bound.
void finishDelete(unsigned id, const std::optional<LinkResultBlock>& block) {
    if (!g_waiting || g_waiting->id != id) return;
    g_waiting->removal.forget();
    std::function<void(DeleteAnswer)> done = std::move(g_waiting->done);
    g_waiting.reset();
    const DeleteAnswer answer = deleteAnswerOf(block);
    // A block arrives while the library's thread waits for the program: the rest (the list, a
    // message box) runs from the event loop once that handler has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
}

}  // namespace

DeleteAnswer deleteAnswerOf(const std::optional<LinkResultBlock>& block) {
    constexpr int kNoAnswerWithinTimeout = 53;  // the library's error number
    if (!block || (block->status == 0 && block->error == kNoAnswerWithinTimeout)) return DeleteAnswer::Unanswered;
    return block->status == 1 ? DeleteAnswer::Deleted : DeleteAnswer::NotDeleted;
}

bool handsetDeleteWaiting() { return g_waiting.has_value(); }

void runHandsetDelete(const std::function<bool()>& queue, std::function<void(DeleteAnswer)> done) {
    if (!queue()) {
        done(DeleteAnswer::NotDeleted);
        return;
    }
    const unsigned id = ++g_lastDeleteId;
    g_waiting = WaitingDelete{id, lastQueuedRequest(RAVHELM_CMD_SYPH), std::move(done)};
    // A lost link ends the wait as unanswered: the handset may have deleted the entry.
    g_waiting->removal.onEnd([id](const QueuedRequest& removal) { finishDelete(id, removal.block()); });
    QTimer::singleShot(kDeleteAnswerBoundMs, QCoreApplication::instance(), [id] { finishDelete(id, std::nullopt); });
}

void reportDeleteAnswer(DeleteAnswer answer) {
    if (answer == DeleteAnswer::NotDeleted) filetext::show(filetext::deleteRefused());
    if (answer == DeleteAnswer::Unanswered) filetext::show(filetext::deleteUnanswered());
}

}  // namespace corvane
