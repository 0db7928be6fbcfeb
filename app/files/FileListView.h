// FileListView.h - what the file pages need of the shared page list ListView1.
//
// The rows of the list are the record store of the page on show. The program's list is the
// main window's ListView1; tests put a plain stand-in in its place. Row numbers count from 0.
#pragma once

#include "files/FileListRow.h"

#include <QStringList>

#include <vector>

namespace corvane {

class FileListView {
public:
    virtual ~FileListView() = default;
    // Removes every column header and every row.
    virtual void clearAll() = 0;
    virtual void clearRows() = 0;
    // Column headers with their widths as fractions of the list's width.
    virtual void setColumns(const QStringList& headers, const std::vector<double>& widthShares) = 0;
    // One row at a time (MultiSelect off); it stays so for the pages shown after.
    virtual void setSingleSelection() = 0;
    virtual void showList() = 0;
    // Replaces every row, in one pass.
    virtual void setRows(const std::vector<FileListRow>& rows) = 0;
    virtual std::vector<FileListRow> rows() const = 0;
    // Selected rows in row order.
    virtual std::vector<int> selectedRows() const = 0;
    virtual void removeRow(int row) = 0;
    // Makes row the only selected row and scrolls it into view.
    virtual void selectRow(int row) { (void)row; }
};

// The list in use: the main window's ListView1 unless a test has put a stand-in in its place.
FileListView& fileListView();
void setFileListView(FileListView* view); // nullptr puts the main window's back

// Binds the main window's ListView1 once it exists: a picked row sets ItemSelected, the Delete
// key runs procDelItem.
void watchListView1();

// The row that the single-row commands act on: the first selected row, or -1.
int selectedFileRow();

}  // namespace corvane
