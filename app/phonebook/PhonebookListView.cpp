/*
 * Finds the main window's lists by name on each call and treats them as tree widgets with
 * top-level rows only, so no widget pointer is kept between calls. Rows are replaced as a whole
 * from plain texts, and row numbers are 0-based positions. Where the widget is missing, the calls
 * that change it do nothing, while the queries give -1 or, for the text comparison, true.
 */
#include "phonebook/PhonebookListView.h"

#include "shell/CaptionTable.h"
#include "shell/ShellServices.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace corvane {

namespace {

// Null when the control is missing or is not a tree widget, so the result has to be tested before
// use.
QTreeWidget* list(const QString& name) { return qobject_cast<QTreeWidget*>(mainWindowControl(name)); }

constexpr int kIndexColumn = 4;
constexpr int kDefaultColumn = 5;

}  // namespace

void clearListColumnsAndRows(const QString& name) {
    if (QTreeWidget* l = list(name)) {
        l->clear();
        // Clearing a tree widget removes its rows but keeps the columns, so the count is set to 1,
        // the header's one remaining label being blank.
        l->setColumnCount(1);
        l->setHeaderLabels({QString()});
    }
}

void clearListRows(const QString& name) {
    if (QTreeWidget* l = list(name)) l->clear();
}

void buildPhonebookColumns() {
    QTreeWidget* l = list(QStringLiteral("ListView1"));
    if (!l) return;
    const CaptionTable& c = captions();
    l->setColumnCount(6);
    l->setHeaderLabels({c.CapContact, c.CapInfo, c.CapGroup, c.CapStorageLocation,
                        QStringLiteral("Index"), c.CapDefault});
    // A header otherwise enforces a minimum section width, which would keep the hidden columns
    // from reaching 0. Stretching is turned off for the same reason, as Default is the last
    // column.
    l->header()->setMinimumSectionSize(0);
    l->header()->setStretchLastSection(false);
    const int width = l->width();
    // A list 600 wide gets 100, 300, 100 and 100, which uses the full width and leaves nothing for
    // the two hidden columns.
    l->setColumnWidth(0, width / 6);
    l->setColumnWidth(1, width / 2);
    l->setColumnWidth(2, width / 6);
    l->setColumnWidth(3, width / 6);
    closeHiddenColumns();
    // Without sorting by the widget, row numbers stay in step with the order of the rows handed
    // in.
    l->setSortingEnabled(false);
    l->show();
}

void closeHiddenColumns() {
    QTreeWidget* l = list(QStringLiteral("ListView1"));
    // With five columns or fewer the phonebook layout is not on the list, and there is no Default
    // column to close.
    if (!l || l->columnCount() <= kDefaultColumn) return;
    for (int column : {kIndexColumn, kDefaultColumn})
        if (l->columnWidth(column) > 0) l->setColumnWidth(column, 0);
}

void showListRows(const QString& name, const QList<QStringList>& rows) {
    QTreeWidget* l = list(name);
    if (!l) return;
    l->setUpdatesEnabled(false);
    l->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& texts : rows) items.push_back(new QTreeWidgetItem(texts));
    // The tree takes ownership of the items here, and the next clear deletes them.
    l->addTopLevelItems(items);
    l->setUpdatesEnabled(true);
}

void showPhonebookRows(const std::vector<PbListRow>& rows) {
    QList<QStringList> texts;
    texts.reserve(static_cast<qsizetype>(rows.size()));
    // The order of the texts must match the column order in buildPhonebookColumns.
    for (const PbListRow& r : rows) texts.push_back({r.name, r.info, r.group, r.storage, r.index, r.defaultWord});
    showListRows(QStringLiteral("ListView1"), texts);
}

int listRowCount(const QString& name) {
    QTreeWidget* l = list(name);
    return l ? l->topLevelItemCount() : -1;
}

void setControlVisible(const QString& name, bool visible) {
    if (QWidget* w = mainWindowControl(name)) w->setVisible(visible);
}

bool listRowShows(const QString& name, int row, const QStringList& texts) {
    QTreeWidget* l = list(name);
    if (!l) return true;
    QTreeWidgetItem* item = row >= 0 ? l->topLevelItem(row) : nullptr;
    if (!item) return false;
    // Only as many columns as there are texts are compared, so name and info alone can identify a
    // row.
    for (int c = 0; c < texts.size(); ++c)
        if (item->text(c) != texts[c]) return false;
    return true;
}

void selectListRow(const QString& name, int row) {
    QTreeWidget* l = list(name);
    if (!l) return;
    l->clearSelection();
    if (QTreeWidgetItem* item = row >= 0 ? l->topLevelItem(row) : nullptr) {
        l->setCurrentItem(item);
        item->setSelected(true);
    }
}

int selectedListRow(const QString& name) {
    QTreeWidget* l = list(name);
    if (!l) return -1;
    QTreeWidgetItem* item = l->currentItem();
    // The current item can remain current after its selection is cleared, so being current is not
    // enough to count as selected.
    if (!item || !item->isSelected()) return -1;
    return l->indexOfTopLevelItem(item);
}

}  // namespace corvane
