#include "files/DeleteCommand.h"

#include "files/FileListView.h"
#include "files/FileNames.h"
#include "files/FileTexts.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"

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

}  // namespace corvane
