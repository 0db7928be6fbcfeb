// SmsCommands.cpp - the SMS page's entries that the main window runs, and the seams of the
// shared phonebook commands and list events that lead to this page.
#include "sms/SmsCommands.h"

#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/MessageBox.h"
#include "shell/ShellCore.h"
#include "shell/ProgramFolders.h"
#include "shell/ShellServices.h"
#include "sms/DeliveredSms.h"
#include "sms/FrmAddSMS.h"
#include "sms/SmsListView.h"
#include "sms/SmsPage.h"
#include "sms/SmsRead.h"
#include "sms/SmsSend.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// The object name does two jobs: initSMSBar finds the button by it, and a click passes it to the
// shell as the tool's name. The bar must already have a layout, since the button is added to it
// unchecked.
void sideBarTool(QWidget* bar, QButtonGroup* group, const char* name, const QString& caption, const char* icon) {
    auto* tool = new QToolButton(bar);
    tool->setObjectName(QString::fromUtf8(name));
    tool->setText(caption);
    tool->setToolTip(tr2(QStringLiteral("快捷按钮"), QStringLiteral("Shortcut button")));
    tool->setIcon(QIcon(smsIconPath(icon)));
    tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tool->setCheckable(true);
    group->addButton(tool);
    bar->layout()->addWidget(tool);
    const QString toolName = QString::fromUtf8(name);
    // The name is captured as a QString copy because the handler runs long after this function has
    // returned.
    QObject::connect(tool, &QToolButton::clicked, bar, [toolName] { shell().ActiveBar21_ToolEvent(toolName); });
}

// The selected inbox message, or null for none or a filler row.
const InboxRow* selectedInboxMessage() {
    const int row = selectedInboxRow();
    const auto& rows = smsPage().inbox;
    // The list control's row number is checked against the stored rows before use, as the two are
    // held separately. The pointer returned points into the inbox vector and is good only until
    // that vector changes.
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)].sender.isEmpty()) return nullptr;
    return &rows[static_cast<size_t>(row)];
}

// Answers 0 when nothing is selected or the row lies outside the outbox; callers take 0 as no
// message and do nothing.
quint64 selectedOutboxId() {
    const int row = selectedOutboxRow();
    const auto& rows = smsPage().outbox;
    if (row < 0 || row >= static_cast<int>(rows.size())) return 0;
    return rows[static_cast<size_t>(row)].id;
}

void openSelectedInboxMessage() {
    const InboxRow* row = selectedInboxMessage();
    if (!row) return;
    // The position is taken before the list is shown again, so that the same row can be selected
    // afterwards.
    const int index = selectedInboxRow();
    InboxRow& stored = smsPage().inbox[static_cast<size_t>(index)];
    if (stored.keptId != 0) deliveredSms().markRead(stored.keptId);
    // Only a row that reads Unread in the language on show is changed and redrawn. This comes
    // before the window opens, so the window receives the row already marked read.
    if (stored.status == captions().CapUnread) {
        stored.status = captions().CapRead;
        showInboxRows(smsPage().inbox);  // the row shows it at once
        selectListRow(QStringLiteral("ListView1"), index);
    }
    frmAddSMS().openInboxMessage(stored);
}

// The double-clicks open a message to reply to or send again: only with a handset to send with.
bool handsetConnectedForSms() {
    if (appState().linkConnected) return true;
    showMessage(QStringLiteral("手机与PC机连接已经中断，请先建立连接并重新发送！"), QStringLiteral("Handset is not connected to PC！"));
    return false;
}

// Edit works without a handset connection, unlike the double-clicks. The false passed for an
// outbox row tells the window that it was opened by Edit, which decides whether Cancel offers to
// save changes.
void editSelectedMessage() {
    if (smsPage().outboxView) {
        if (!Check2List()) return;
        if (const quint64 id = selectedOutboxId()) frmAddSMS().openOutboxMessage(id, false);
        return;
    }
    openSelectedInboxMessage();
}

// Fills the hooks through which the phonebook commands and the send code reach this page. The
// handlers fetch the page state when they run instead of holding references to it.
void installSmsSeams() {
    PhonebookHooks& hooks = phonebookHooks();
    hooks.smsUpload = procUploadSms;
    hooks.smsNewMessage = [] {
        appState().selectedRow = 0;
        frmAddSMS().openNew();
    };
    hooks.smsEditMessage = editSelectedMessage;
    hooks.smsClearFlags = [] {
        smsPage().inbox.clear();
        smsPage().outbox.clear();
        showSmsLists();
    };
    hooks.smsInboxDblClick = [] {
        // The selection is tested first, so a double-click on an empty or filler row does not
        // bring up the connection message.
        if (selectedInboxMessage() && handsetConnectedForSms()) openSelectedInboxMessage();
    };
    hooks.smsOutboxDblClick = [] {
        const quint64 id = selectedOutboxId();
        if (id && handsetConnectedForSms()) frmAddSMS().openOutboxMessage(id, true);
    };
    // The list event holds ModalOpen around its call as for a blocking window; this window
    // shows without blocking, so it shows once that call has returned.
    hooks.pickRecipient = [](const QString& name, const QString& number) {
        // The queued call runs from the event loop after the hook has returned; name and number
        // are captured by value because the caller's strings may be gone by then.
        QMetaObject::invokeMethod(qApp, [name, number] { frmAddSMS().addPickedRecipient(name, number); },
                                  Qt::QueuedConnection);
    };
    hooks.sendSmsToSelected = pmnusendSMS_Click;
    installSmsMessageFileSeams();

    SmsSendEffects& effects = smsSend().effects;
    effects.showOutbox = [] {
        procSMS();
        procOutBox();
    };
    effects.recordOutcomes = recordSendOutcomes;
    effects.hideCompose = [] {
        // The existence test matters because frmAddSMS() creates the window on first use, and
        // hiding should not create one.
        if (frmAddSMSExists()) frmAddSMS().hide();
    };
}

}  // namespace

QString smsIconPath(const char* name) { return resourceFolder() + QString::fromUtf8(name); }

void initSMSBar(QWidget* bar) {
    if (!bar) return;
    // The layout is made only when the bar has none; sideBarTool relies on it being there.
    if (!bar->layout()) new QVBoxLayout(bar);
    auto* title = new QLabel(tr2(QStringLiteral("短信信箱"), QStringLiteral("SMS box")), bar);
    title->setObjectName(QStringLiteral("standardshortcuts"));
    bar->layout()->addWidget(title);
    auto* group = new QButtonGroup(bar);
    group->setExclusive(true);
    sideBarTool(bar, group, "inbox", tr2(QStringLiteral("收件箱"), QStringLiteral("Inbox")), "inbox.ico");
    sideBarTool(bar, group, "outbox", tr2(QStringLiteral("发件箱"), QStringLiteral("Outbox")), "outbox.ico");
    // setChecked does not emit clicked, so Inbox looks chosen at the start without a tool event
    // being run.
    if (auto* inbox = bar->findChild<QToolButton*>(QStringLiteral("inbox"))) inbox->setChecked(true);
}

void initSMSBuffer() {
    // The page state is replaced with a fresh one, so calling this again drops the inbox and
    // outbox rows held there.
    smsPage() = SmsPageState{};
    installSmsSeams();
}

void procSendSMS() {
    AppState& s = appState();
    // Resending needs the SMS page with its outbox on show. Otherwise both selection flags are
    // cleared along with the message, so no earlier selection stays marked.
    if (!smsPage().outboxView || s.curPage != PageSms) {
        showMessage(QStringLiteral("只有在发件箱中的短信才可以选择发送"), QStringLiteral("Only SMS in outbox can select send "));
        s.itemSelected = s.item2Selected = false;
        return;
    }
    if (!Check2List()) return;
    s.item2Selected = false;
    // Whether the compose window appears is left to resendOutboxRow, which shows it when the row
    // lacks a recipient or its text is too long.
    if (const quint64 id = selectedOutboxId()) frmAddSMS().resendOutboxRow(id);
}

void pmnusendSMS_Click() {
    AppState& s = appState();
    if (!s.linkConnected) {
        showMessage(QStringLiteral("手机与PC机连接已经中断，请先建立连接并重新发送！"), QStringLiteral("Handset is not connected to PC！"));
        return;
    }
    // The list control's own selection is used when the control exists; without it, the row kept
    // in the phonebook state is used.
    const int row = mainWindowControl(QStringLiteral("ListView1")) ? selectedListRow(QStringLiteral("ListView1")) : phonebook().selected1;
    const auto& rows = phonebook().list1;
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)].name.isEmpty()) return;
    const PbListRow& contact = rows[static_cast<size_t>(row)];
    const CaptionTable& c = captions();
    // Only the first item of the contact counts. "Fax:555;Mobile:777" gives label Fax and number
    // 555; the label must then equal one of the five number captions in the language on show, so a
    // contact whose first item is of another kind is refused even if a number follows.
    const QString label = contact.info.section(QLatin1Char(':'), 0, 0);
    const QString number = contact.info.section(QLatin1Char(':'), 1).section(QLatin1Char(';'), 0, 0);
    const bool numberLabel = label == c.CapMobilePhone || label == c.CapPhone || label == c.CapOfficeNumber ||
                             label == c.CapFamilyNumber || label == c.CapFaxNumber;
    // A contact without any item, or whose first item holds no number, has nothing to send to.
    if (!contact.info.contains(QLatin1Char(':')) || !numberLabel || number.isEmpty()) {
        showMessage(QStringLiteral("此记录中没有电话号码！"), QStringLiteral("No phone number in this item!"));
        return;
    }
    s.selectedRow = 0;
    // The window opens as for a new message, with this contact as its one recipient; nothing is
    // sent until the user presses Send.
    frmAddSMS().openNew({{contact.name, number}});
}

}  // namespace corvane
