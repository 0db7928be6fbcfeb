#include "files/DeleteCommand.h"

#include "files/FileListView.h"
#include "files/DeleteTexts.h"
#include "files/FileNames.h"
#include "files/FileTexts.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"

#include <QCoreApplication>

namespace corvane {

void deleteSelectedFile() {
    AppState& s = appState();
    if (CheckSelected() == 0) return;
    FileListView& view = fileListView();
    const std::vector<FileListRow> rows = view.rows();
    const int row = selectedFileRow();
    if (row < 0 || row >= static_cast<int>(rows.size()) || !isPlainFileName(rows[row].name)) {
        filetext::show(filetext::noEffectiveItem());
        s.itemSelected = false;
        return;
    }
    if (!s.linkConnected) {
        filetext::show(filetext::notConnected());
        return;
    }
    s.modalOpen = true;
    const MessageAnswer answer = filetext::show(filetext::deleteQuestion(), MessageButtons::OkCancel);
    s.modalOpen = false;
    if (answer != MessageAnswer::Ok) {
        s.itemSelected = false;
        return;
    }
    linkApi().deleteFile(handsetFilePath(s.handsetRoot, s.curPage, rows[row].name));
    view.removeRow(row);
    s.itemSelected = false;
}

namespace {
bool g_deleteWaiting = false;
}  // namespace

DeleteAnswer deleteAnswerOf(const std::optional<LinkResultBlock>& block) {
    constexpr int kNoAnswerWithinTimeout = 53;  // the library's error number
    if (!block || (block->status == 0 && block->error == kNoAnswerWithinTimeout)) return DeleteAnswer::Unanswered;
    return block->status == 1 ? DeleteAnswer::Deleted : DeleteAnswer::NotDeleted;
}

bool handsetDeleteWaiting() { return g_deleteWaiting; }

void runHandsetDelete(const std::function<bool()>& queue, std::function<void(DeleteAnswer)> done) {
    clearLinkResult();
    if (!queue()) {
        done(DeleteAnswer::NotDeleted);
        return;
    }
    g_deleteWaiting = true;
    awaitLinkResult(kDeleteAnswerBoundMs, [done = std::move(done)](std::optional<LinkResultBlock> block) {
        g_deleteWaiting = false;
        // The block arrives while the library's thread waits for the program: the rest (the
        // list, a message box) runs from the event loop once that handler has returned.
        const DeleteAnswer answer = deleteAnswerOf(block);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
    });
}

void reportDeleteAnswer(DeleteAnswer answer) {
    if (answer == DeleteAnswer::NotDeleted) filetext::show(filetext::deleteRefused());
    if (answer == DeleteAnswer::Unanswered) filetext::show(filetext::deleteUnanswered());
}

}  // namespace corvane
