/*
 * Lists the store's contacts in a window, from which the user can add one, delete one or send all
 * the listed ones to the handset. The list widget mirrors the rows held by m_browser in the same
 * order, so an item's position is what names the contact to delete. Loading and deleting run
 * through guarded(), which turns an exception into a message and hides the window. The new-contact
 * form writes through a browser object of its own, so its contact enters the list at the next
 * load.
 */
#include "outlook/FrmOutlook.h"

#include "outlook/OutlookTexts.h"
#include "shell/AppState.h"
#include "shell/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace corvane {

namespace {

void cannotContact() {
    showMessage(QString::fromUtf8(outlooktext::kCannotContact.chinese),
                QString::fromUtf8(outlooktext::kCannotContact.english));
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

FrmEdit3::FrmEdit3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEdit3"));
    auto* form = new QFormLayout(this);
    // The order here must match the field order in OutlookBrowser::addContact: Text1 is the name,
    // Text2 the mobile number, Text3 the e-mail, Text7 the pager. The list's columns run
    // differently (e-mail second), so the two orders are not interchangeable.
    const char* labels[] = {"姓名", "移动电话", "电子邮件", "办公电话", "家庭号码", "传真", "传呼机号码"};
    for (int i = 0; i < 7; ++i) {
        boxes[i] = new QLineEdit(this);
        boxes[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        form->addRow(QString::fromUtf8(labels[i]), boxes[i]);
    }
    QPushButton* ok = button("OKCommand", "确定", this);
    form->addRow(ok);
    connect(ok, &QPushButton::clicked, this, [this] { OKCommand_Click(); });
}

void FrmEdit3::OKCommand_Click() {
    std::array<QString, 7> texts;
    for (int i = 0; i < 7; ++i) texts[i] = boxes[i]->text();
    try {
        OutlookBrowser().addContact(texts);
    } catch (const std::exception&) {
        // The form stays open with the typed text, so the user can try again.
        cannotContact();
        return;
    }
    hide();
}

FrmOutlook::FrmOutlook(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmOutlook"));
    resize(720, 360);
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = button("AddItem", "增加", this);
    QPushButton* del = button("DeleteItem", "删除", this);
    QPushButton* edit = button("editItem", "编辑", this);
    QPushButton* down = button("DownPB", "下传手机", this);
    for (QPushButton* b : {add, del, edit, down}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { AddItem_Click(); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteItem_Click(); });
    connect(edit, &QPushButton::clicked, this, [this] { editItem_Click(); });
    connect(down, &QPushButton::clicked, this, [this] { DownPB_Click(); });
    m_edit3 = new FrmEdit3(this);
}

bool FrmOutlook::guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception&) {
        cannotContact();
        hide();
        return false;
    }
}

void FrmOutlook::fill() {
    m_list->clear();
    const QStringList titles = browserColumnTitles();
    m_list->setColumnCount(titles.size());
    m_list->setHeaderLabels(titles);
    // Seven columns of an eighth and two (fax and pager) of a sixteenth fill the width: at 720
    // that is 7 * 90 + 2 * 45. The floor of 160 keeps columns at least 10 pixels wide.
    const int w = std::max(m_list->width(), 160);
    for (int c = 0; c < titles.size(); ++c) m_list->setColumnWidth(c, (c == 5 || c == 6) ? w / 16 : w / 8);
    QList<QTreeWidgetItem*> items;
    for (const BrowserRow& row : m_browser.rows()) {
        QStringList texts;
        for (const QString& t : row) texts << t;
        items << new QTreeWidgetItem(texts);
    }
    m_list->addTopLevelItems(items);
}

bool FrmOutlook::Form_Load() {
    return guarded([this] {
        m_browser.load();
        fill();
    });
}

void FrmOutlook::AddItem_Click() { m_edit3->show(); }

void FrmOutlook::DeleteItem_Click() {
    QTreeWidgetItem* current = m_list->currentItem();
    if (!current) return;
    // deleteRow counts from 1, so the top item, index 0, is row 1.
    const int row = m_list->indexOfTopLevelItem(current) + 1;
    guarded([&] {
        if (m_browser.deleteRow(row)) {
            // Deleting the item also takes it out of the widget. deleteRow has already dropped its
            // own row, so later positions still match on both sides.
            delete current;
            return;
        }
        // The folder changed under the list: nothing is deleted, and the list shows it as it is.
        showMessage(QString::fromUtf8(outlooktext::kContactChanged.chinese), QString::fromUtf8(outlooktext::kContactChanged.english));
        m_browser.load();
        fill();
    });
}

void FrmOutlook::editItem_Click() {}

void FrmOutlook::DownPB_Click() {
    startBrowserBatchWrite(m_browser.downloadRows());
    hide();
}

// One window is built at the first call and reused; its rows are read again at each call.
void procShowOutlookForm() {
    static FrmOutlook* window = nullptr;
    if (!window) window = new FrmOutlook;
    if (window->Form_Load()) window->show();
}

}  // namespace corvane
