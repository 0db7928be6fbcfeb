/*
 * Turns the Qt signals and events of the two main lists into selection state and page commands.
 * installListViewEvents does the wiring: item signals are converted to row numbers and passed to
 * the ListView1_ and ListView2_ functions, while keys and mouse events come through one shared
 * event filter. Two row numbers are kept side by side: selected1 counts from 0, selectedRow from 1
 * with 0 for none. The same widgets serve the phonebook and the SMS page, so handlers test curPage
 * before acting on page data.
 */
#include "phonebook/ListViewEvents.h"

#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookLookups.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/MessageBox.h"
#include "shell/ShellCommands.h"
#include "shell/ShellCore.h"
#include "shell/ShellServices.h"

#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

namespace corvane {

namespace {

// Not a Qt key value: the event filter translates Qt::Key_Delete into this code for
// ListView1_KeyDown.
constexpr int kDeleteKey = 46;

// The label of a contact's first item must name a number an SMS can go to.
bool acceptsSms(const QString& label) {
    const CaptionTable& c = captions();
    return label == c.CapMobilePhone || label == c.CapPhone || label == c.CapOfficeNumber ||
           label == c.CapFamilyNumber || label == c.CapFaxNumber;
}

// Row must already be in range; ListView1_DblClick checks it. A row without a name ends here with
// no state changed. If the first label is unsuitable, selectedRow keeps the clicked row (row 4
// gives 5); on success the selection is cleared before the hook runs.
void pickRecipient(int row) {
    AppState& s = appState();
    const PbListRow& r = phonebook().list1[static_cast<size_t>(row)];
    if (r.name.isEmpty()) return;
    s.selectedRow = row + 1;
    if (!acceptsSms(firstItemLabel(r.info))) {
        showMessage(QStringLiteral("该条目中没有合适的电话号码"), QStringLiteral("No suitable phone number in this category"));
        return;
    }
    const QString number = firstItemValue(r.info);
    s.itemSelected = false;
    s.selectedRow = 0;
    if (phonebookHooks().pickRecipient) {
        s.modalOpen = true;
        phonebookHooks().pickRecipient(r.name, number);
        s.modalOpen = false;
    }
}

// Calling an empty std::function throws, and a page may not have registered its hook, so optional
// calls go through here.
void run(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

void ListView1_Click() { HideBorder(); }

void ListView1_ItemClick(int row, bool multiSelect) {
    appState().itemSelected = true;
    phonebook().selected1 = row;
    // With multiple selection, selectedRow keeps its earlier value and only selected1 follows the
    // click.
    if (!multiSelect) appState().selectedRow = row + 1;
}

void ListView2_ItemClick(int row) {
    appState().item2Selected = true;
    appState().selectedRow = row + 1;
}

void ListView2_ColumnClick() { appState().item2Selected = true; }

void ListView1_ColumnClick() {}

void ListView1_MouseMove() {
    shell().Timer2_Timer();
    if (appState().curPage == PagePhonebook) closeHiddenColumns();
}

void ListView1_KeyDown(int keyCode) {
    if (keyCode == kDeleteKey) run(commands().procDelItem);
}

bool ListView1_MouseUp(Qt::MouseButton button) {
    return button == Qt::RightButton && appState().curPage == PagePhonebook;
}

QString pmnusendSmsCaption() { return tr2(QStringLiteral("发送短信"), QStringLiteral("Send SMS")); }

void ListView1_DblClick(int row) {
    AppState& s = appState();
    s.openedFromOutbox = false;
    const bool phonebookRows = s.curPage == PagePhonebook;
    const int widgetRows = listRowCount(QStringLiteral("ListView1"));
    // The phonebook page counts its own rows. Other pages count the widget's, and fall back on
    // list1 when listRowCount answers a negative number.
    const size_t count = phonebookRows || widgetRows < 0 ? phonebook().list1.size() : static_cast<size_t>(widgetRows);
    if (count == 0) return;
    s.dblClickSource = 1;
    // After a CSV import pbLoaded is false, so a double-click on imported rows opens no editor.
    if (phonebookRows && s.pbLoaded) {
        if (row < 0 || row >= static_cast<int>(count)) return;
        if (s.multiSendPending) {
            pickRecipient(row);
            return;
        }
        // Set before procPBEditRec, which falls back on selected1 when there is no ListView1
        // control, and uses it to find the entry again after an unconfirmed write.
        phonebook().selected1 = row;
        s.editingExisting = true;
        procPBEditRec();
    } else if (s.curPage == PageSms) {
        run(phonebookHooks().smsInboxDblClick);
    }
}

void ListView2_DblClick(int row) {
    AppState& s = appState();
    Q_UNUSED(row);
    if (listRowCount(QStringLiteral("ListView2")) == 0) return;
    s.dblClickSource = 2;
    if (s.curPage == PageSms) run(phonebookHooks().smsOutboxDblClick);
}

namespace {

class ListEventFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Key presses reach the tree widget itself, mouse events its viewport. This cast therefore
        // picks out the keys, and the parent lookup below finds the list a viewport belongs to.
        // False is returned throughout, so the widget still handles the event.
        if (event->type() == QEvent::KeyPress && qobject_cast<QTreeWidget*>(watched)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Delete) ListView1_KeyDown(kDeleteKey);
            return false;
        }
        auto* list = qobject_cast<QTreeWidget*>(watched->parent());
        if (!list) return false;
        switch (event->type()) {
        case QEvent::MouseMove:
            // Mouse handling depends on the object name; a list named otherwise gets neither the
            // hover work nor the pop-up.
            if (list->objectName() == QStringLiteral("ListView1")) ListView1_MouseMove();
            break;
        case QEvent::MouseButtonRelease:
            if (list->objectName() == QStringLiteral("ListView1") &&
                ListView1_MouseUp(static_cast<QMouseEvent*>(event)->button()))
                showPopup(list);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void showPopup(QTreeWidget* list) {
        QMenu menu(list);
        menu.setObjectName(QStringLiteral("PBedit"));
        QAction* send = menu.addAction(pmnusendSmsCaption());
        send->setObjectName(QStringLiteral("pmnusendSMS"));
        QObject::connect(send, &QAction::triggered, list, [] {
            if (phonebookHooks().sendSmsToSelected) phonebookHooks().sendSmsToSelected();
            else run(commands().pmnusendSMS_Click);
        });
        // exec blocks until the menu closes, so the menu on the stack outlives its action's
        // signal.
        menu.exec(QCursor::pos());
    }
};

}  // namespace

// Call once per pair of lists: a second call would add another filter and a second set of
// connections, and one Delete press would run the command twice. The filter belongs to list1 and
// is destroyed with it.
void installListViewEvents(QTreeWidget* list1, QTreeWidget* list2) {
    if (!list1 || !list2) return;
    auto* filter = new ListEventFilter(list1);
    // Without tracking, moves are reported only while a button is held down.
    list1->viewport()->setMouseTracking(true);
    list1->viewport()->installEventFilter(filter);
    QObject::connect(list1, &QTreeWidget::itemClicked, list1, [list1](QTreeWidgetItem* item) {
        ListView1_Click();
        ListView1_ItemClick(list1->indexOfTopLevelItem(item),
                            list1->selectionMode() == QAbstractItemView::MultiSelection ||
                                list1->selectionMode() == QAbstractItemView::ExtendedSelection);
    });
    // A row reached with the arrow keys (or Home, End, Page Up and Down) is selected as a click
    // selects it, so Edit and Delete act on it.
    QObject::connect(list1, &QTreeWidget::itemSelectionChanged, list1, [list1] {
        QTreeWidgetItem* item = list1->currentItem();
        // Clearing or deselecting also raises this signal; those cases leave the recorded
        // selection alone.
        if (!item || !item->isSelected()) return;
        ListView1_ItemClick(list1->indexOfTopLevelItem(item),
                            list1->selectionMode() == QAbstractItemView::MultiSelection ||
                                list1->selectionMode() == QAbstractItemView::ExtendedSelection);
    });
    QObject::connect(list2, &QTreeWidget::itemSelectionChanged, list2, [list2] {
        QTreeWidgetItem* item = list2->currentItem();
        if (item && item->isSelected()) ListView2_ItemClick(list2->indexOfTopLevelItem(item));
    });
    QObject::connect(list1, &QTreeWidget::itemDoubleClicked, list1,
                     [list1](QTreeWidgetItem* item) { ListView1_DblClick(list1->indexOfTopLevelItem(item)); });
    // Needed beside itemSelectionChanged, which stays silent when the clicked row is already
    // selected.
    QObject::connect(list2, &QTreeWidget::itemClicked, list2,
                     [list2](QTreeWidgetItem* item) { ListView2_ItemClick(list2->indexOfTopLevelItem(item)); });
    QObject::connect(list2, &QTreeWidget::itemDoubleClicked, list2,
                     [list2](QTreeWidgetItem* item) { ListView2_DblClick(list2->indexOfTopLevelItem(item)); });
    QObject::connect(list1->header(), &QHeaderView::sectionClicked, list1, [](int) { ListView1_ColumnClick(); });
    QObject::connect(list2->header(), &QHeaderView::sectionClicked, list2, [](int) { ListView2_ColumnClick(); });
    list1->installEventFilter(filter);
    // The outbox lies over ListView1 on the SMS page: its Delete key deletes as well.
    list2->installEventFilter(filter);
}

}  // namespace corvane
