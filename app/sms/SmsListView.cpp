/*
 * Lays out and fills the main window's two message lists. The column builders clear a list and set
 * its titles and widths; the show functions turn rows into lines of text and hand them to
 * showListRows. Only position ties a text to its title, so both sides must keep the same column
 * order.
 */
#include "sms/SmsListView.h"

#include "phonebook/PhonebookListView.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/ShellServices.h"

#include <QTreeWidget>

namespace corvane {

namespace {

QTreeWidget* list(const QString& name) { return qobject_cast<QTreeWidget*>(mainWindowControl(name)); }

// Widths are fractions of ListView1's width, as both lists are laid out from it.
void setColumns(QTreeWidget* l, const QStringList& titles, const std::vector<int>& divisors) {
    const QTreeWidget* first = list(QStringLiteral("ListView1"));
    const int width = first ? first->width() : l->width();
    l->setSortingEnabled(false);
    l->clear();
    l->setColumnCount(static_cast<int>(titles.size()));
    l->setHeaderLabels(titles);
    // A divisor of 0 gives a column no width, which keeps Index out of sight; a width of 700 with
    // divisor 7 gives 100.
    for (int i = 0; i < static_cast<int>(divisors.size()); ++i)
        l->setColumnWidth(i, divisors[static_cast<size_t>(i)] > 0 ? width / divisors[static_cast<size_t>(i)] : 0);
}

}  // namespace

void buildInboxColumns() {
    if (QTreeWidget* l = list(QStringLiteral("ListView1"))) {
        const CaptionTable& c = captions();
        // The shares add up to the whole width: 1/7 + 1/2 + 1/14 + 1/7 + 1/7 = 1. A new visible
        // column needs the others cut down.
        setColumns(l, {c.CapSender, c.CapInfo, c.CapStatus, c.CapReceivingTime, c.CapStorageLocation, QStringLiteral("Index")},
                   {7, 2, 14, 7, 7, 0});
    }
}

void buildOutboxColumns() {
    if (QTreeWidget* l = list(QStringLiteral("ListView2"))) {
        const CaptionTable& c = captions();
        setColumns(l, {c.CapRecipient, c.CapInfo, c.CapStatus, c.CapStorageLocation, QStringLiteral("Index")},
                   {6, 2, 6, 6, 0});
    }
}

void showInboxRows(const std::vector<InboxRow>& rows) {
    QList<QStringList> texts;
    for (const InboxRow& r : rows) texts.push_back({r.sender, r.text, r.status, r.time, r.storage, r.index});
    showListRows(QStringLiteral("ListView1"), texts);
}

void showOutboxRows(const std::vector<OutboxRow>& rows) {
    QList<QStringList> texts;
    for (const OutboxRow& r : rows) texts.push_back({r.recipient, r.text, r.status, r.storage, r.index});
    showListRows(QStringLiteral("ListView2"), texts);
}

}  // namespace corvane
