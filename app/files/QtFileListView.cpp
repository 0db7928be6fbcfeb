// The file pages' view of the main window's ListView1 (a QTreeWidget).
#include "files/FileListView.h"

#include "shell/AppState.h"
#include "shell/ShellCommands.h"
#include "shell/ShellServices.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>

namespace corvane {

namespace {

// Holds no list of its own: each method looks it up again through widget(), and does nothing or
// returns an empty result when that gives null.
class QtFileListView final : public FileListView {
public:
    void clearAll() override {
        if (QTreeWidget* list = widget()) {
            // clear() drops the rows but keeps the header, so the columns are cut back to one
            // blank one separately.
            list->clear();
            list->setColumnCount(1);
            list->setHeaderLabels({QString()});
        }
    }
    void clearRows() override {
        if (QTreeWidget* list = widget()) list->clear();
    }
    void setColumns(const QStringList& headers, const std::vector<double>& widthShares) override {
        QTreeWidget* list = widget();
        if (!list) return;
        list->setColumnCount(static_cast<int>(headers.size()));
        list->setHeaderLabels(headers);
        const int width = list->width();
        // A share is a fraction of the list's width, cut to whole pixels: 0.25 of 410 gives 102.
        // The shorter of the two lists ends the loop.
        for (size_t i = 0; i < widthShares.size() && i < static_cast<size_t>(headers.size()); ++i)
            list->setColumnWidth(static_cast<int>(i), static_cast<int>(width * widthShares[i]));
    }
    void setSingleSelection() override {
        if (QTreeWidget* list = widget()) list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    void showList() override {
        if (QTreeWidget* list = widget()) list->show();
    }
    void setRows(const std::vector<FileListRow>& rows) override {
        QTreeWidget* list = widget();
        if (!list) return;
        // Painting is off until the new rows are in, so the emptied list is not drawn in between.
        list->setUpdatesEnabled(false);
        list->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(rows.size()));
        for (const FileListRow& row : rows) items << new QTreeWidgetItem(QStringList{row.name, row.status, row.size});
        // The tree takes ownership of the items here; a later clear() deletes them.
        list->addTopLevelItems(items);
        list->setUpdatesEnabled(true);
    }
    std::vector<FileListRow> rows() const override {
        std::vector<FileListRow> out;
        if (QTreeWidget* list = widget()) {
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                out.push_back({item->text(0), item->text(1), item->text(2)});
            }
        }
        return out;
    }
    std::vector<int> selectedRows() const override {
        std::vector<int> out;
        if (QTreeWidget* list = widget()) {
            // Walking by index gives ascending rows, which selectedFileRow() relies on to return
            // the topmost.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->isSelected()) out.push_back(i);
        }
        return out;
    }
    void removeRow(int row) override {
        // A row out of range gives null, which delete ignores. The rows below move up by one, so
        // several are to be removed from the highest index down.
        if (QTreeWidget* list = widget()) delete list->takeTopLevelItem(row);
    }
    void selectRow(int row) override {
        QTreeWidget* list = widget();
        QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
        if (!item) return;
        list->clearSelection();
        list->setCurrentItem(item);
        item->setSelected(true);
        list->scrollToItem(item);
    }

private:
    // A row the user picks marks the list as having a selection (ItemSelected), which the
    // page commands check first.
    QTreeWidget* widget() const {
        auto* list = qobject_cast<QTreeWidget*>(mainWindowControl(QStringLiteral("ListView1")));
        // Connects once per widget; without the test each call would add another handler.
        if (list && list != m_watched) {
            m_watched = list;
            QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [list] {
                // Only sets the flag: an emptied selection leaves it as it was.
                if (!list->selectedItems().isEmpty()) appState().itemSelected = true;
            });
        }
        return list;
    }
    // Turns null when the widget is destroyed, so a new one at the same address is connected too.
    mutable QPointer<QTreeWidget> m_watched;

public:
    void watch() const { widget(); }
};

QtFileListView& mainListView() {
    static QtFileListView view;
    return view;
}

// Not owned: a view set here must outlive its use, and null brings back the main list.
FileListView* g_override = nullptr;

}  // namespace

FileListView& fileListView() {
    return g_override ? *g_override : mainListView();
}

void setFileListView(FileListView* view) { g_override = view; }

// Goes to the main window's list even while an override is set.
void watchListView1() { mainListView().watch(); }

int selectedFileRow() {
    const std::vector<int> selected = fileListView().selectedRows();
    return selected.empty() ? -1 : selected.front();
}

}  // namespace corvane
