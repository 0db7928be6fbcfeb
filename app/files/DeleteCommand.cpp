#include "files/DeleteCommand.h"

#include "files/FileListView.h"
#include "files/FileNames.h"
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
        showMessage(QStringLiteral("没有选中有效项"), QStringLiteral("No effective item is selected"));
        s.itemSelected = false;
        return;
    }
    if (!s.linkConnected) {
        showMessage(QStringLiteral("手机尚未与PC机相连"), QStringLiteral("Handset is not connected to PC yet"));
        return;
    }
    s.modalOpen = true;
    const MessageAnswer answer = showMessage(QStringLiteral("是否要进行删除操作？"),
                                             QStringLiteral("Whether conduct delete operation or not?"),
                                             MessageButtons::OkCancel);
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
