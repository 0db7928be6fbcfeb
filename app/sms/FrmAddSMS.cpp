/*
 * Runs the window in which messages are written, viewed, forwarded, replied to and sent. One
 * window is built on first use and then only shown and hidden, so each opener calls InitFrom first
 * and afterwards sets the text, recipients, buttons and flags for its case. m_editRow names the
 * outbox row being worked on, 0 for none, while m_newMessage and m_forwardReply make startSend
 * store the message before it is sent. Send runs from CmdSend_Click through its checks and
 * resendAllowed to startSend, which hides the window and hands a job to smsSend(). Save and Cancel
 * store through the same storeInOutbox.
 */
#include "sms/FrmAddSMS.h"

#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/NotificationDispatcher.h"
#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"
#include "shell/ShellServices.h"
#include "shell/TitleBar.h"
#include "sms/ComposeRules.h"
#include "sms/SmsListView.h"
#include "sms/SmsPage.h"
#include "sms/SmsSend.h"
#include "sms/SmsTexts.h"
#include "phonebook/RecordCodes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {

// A QPointer turns null when the window is destroyed, for instance together with its parent, so
// frmAddSMS() then builds a new one instead of returning a dead one.
QPointer<FrmAddSMS>& instance() {
    static QPointer<FrmAddSMS> window;
    return window;
}

void message(const QString& text) { messageBox().show(appState().appTitle, text, MessageButtons::Ok); }

QString newCaption() { return tr2(QStringLiteral("新建短消息"), QStringLiteral("New SMS")); }
QString editCaption() { return tr2(QStringLiteral("编辑短消息"), QStringLiteral("Edit SMS")); }

// The recipient of a list row: a contact's name with the number the phonebook gives for it, or
// the row's text as the number.
SmsRecipient recipientOf(const QString& text, const QString& indexFlag) {
    // The flag "1" marks the text as a contact's name; with any other flag the text itself is the
    // number and the name stays empty.
    if (indexFlag == QLatin1String("1")) return {text, SeekPCode(text)};
    return {QString(), text};
}

}  // namespace

FrmAddSMS& frmAddSMS() {
    if (!instance()) {
        QWidget* list = mainWindowControl(QStringLiteral("ListView1"));
        instance() = new FrmAddSMS(list ? list->window() : nullptr);
    }
    return *instance();
}

// Asks without creating the window, which frmAddSMS() would do.
bool frmAddSMSExists() { return !instance().isNull(); }

FrmAddSMS::FrmAddSMS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAddSMS"));
    buildControls();
    ShowTitleBar(this, TitleBarStyle::NoMaximise);
    m_send->setEnabled(false);
}

void FrmAddSMS::buildControls() {
    const bool english = appState().uiLanguage == 1;
    setWindowTitle(newCaption());
    auto* layout = new QVBoxLayout(this);
    auto* listLabel = new QLabel(english ? QStringLiteral("Sender list:") : QStringLiteral("收件人列表"), this);
    listLabel->setObjectName(QStringLiteral("Label5"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({english ? captions().CapPersonName : QStringLiteral("姓名"),
                             english ? QStringLiteral("Phone number") : QStringLiteral("电话号码")});
    auto* numberLabel = new QLabel(english ? QStringLiteral("Phone number input:") : QStringLiteral("电话号码输入"), this);
    numberLabel->setObjectName(QStringLiteral("Label4"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text1"));
    // Typing and pasting stop at 20 characters here, so the length test in addRecipientRefusal is
    // a second check for this box.
    m_number->setMaxLength(compose::kMaxNumberLength);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text2"));
    m_left = new QLabel(QStringLiteral("70"), this);
    m_left->setObjectName(QStringLiteral("Label1"));
    auto* counter = new QHBoxLayout;
    counter->addWidget(new QLabel(english ? QStringLiteral("You can still write") : QStringLiteral("您还可写"), this));
    counter->addWidget(m_left);
    counter->addWidget(new QLabel(english ? QStringLiteral("characters") : QStringLiteral("字"), this));
    counter->addStretch();
    auto makeButton = [this](const char* name, const char* chinese, const char* english) {
        auto* b = new QPushButton(tr2(QString::fromUtf8(chinese), QString::fromUtf8(english)), this);
        b->setObjectName(QString::fromUtf8(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the number box
        // could then press one of them.
        b->setAutoDefault(false);
        b->setMinimumWidth(b->sizeHint().width());  // the row never squeezes a caption
        return b;
    };
    m_add = makeButton("CmdAdd", "增加收件人", "Add recipient");
    m_del = makeButton("CmdDel", "删除收件人", "Delete");
    m_send = makeButton("CmdSend", "开始发送", "Start sending");
    m_save = makeButton("Save", "保存", "Save");
    m_cancel = makeButton("Cancer", "取消", "Cancel");
    m_forward = makeButton("forward", "转发", "Forward");
    m_reply = makeButton("reply", "回复", "Reply");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_del, m_send, m_save, m_forward, m_reply, m_cancel}) buttons->addWidget(b);
    layout->addWidget(listLabel);
    layout->addWidget(m_list);
    layout->addWidget(numberLabel);
    layout->addWidget(m_number);
    layout->addWidget(m_text);
    layout->addLayout(counter);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(m_del, &QPushButton::clicked, this, [this] { CmdDel_Click(); });
    connect(m_send, &QPushButton::clicked, this, [this] { CmdSend_Click(); });
    connect(m_save, &QPushButton::clicked, this, [this] { Save_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancer_Click(); });
    connect(m_forward, &QPushButton::clicked, this, [this] { forward_Click(); });
    connect(m_reply, &QPushButton::clicked, this, [this] { reply_Click(); });
    // textChanged also fires when code fills the box, which is why setText and Text2_Change
    // prepare their state before calling setPlainText. textEdited, used for the number box, fires
    // for the user's edits only, so clear() raises no warning.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { Text2_Change(); });
    connect(m_number, &QLineEdit::textEdited, this, [this] { Text1_Change(); });
    m_number->installEventFilter(this);
    m_text->installEventFilter(this);
}

// The number box takes phone keys only; any other typed character is dropped with a message.
bool FrmAddSMS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_number) Text1_GotFocus();
        if (watched == m_text) Text2_GotFocus();
    }
    if (watched == m_number && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Backspace, arrows and shortcuts have no printable text and pass through. Pasted text
        // does not come as single key presses, so its characters are checked later by
        // addRecipientRefusal.
        if (typed.size() == 1 && typed[0].isPrint() && !IsPhoneKey(typed[0].unicode())) {
            message(compose::badNumber());
            // Returning true consumes the key, so the box never receives it. Focus events above
            // are only noted and still go on to the box.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QPushButton* FrmAddSMS::button(const QString& name) const { return findChild<QPushButton*>(name); }

std::vector<SmsRecipient> FrmAddSMS::recipients() const {
    std::vector<SmsRecipient> list;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        list.push_back({m_list->topLevelItem(i)->text(0), m_list->topLevelItem(i)->text(1)});
    return list;
}

// Puts the window back to an empty message that belongs to no row. It must run before an opener
// sets recipients, m_editRow or the flags, since it clears them. The other buttons, Send among
// them, keep the state of the previous message, so each opener has to set those it depends on.
void FrmAddSMS::InitFrom() {
    m_list->clear();
    m_number->clear();
    setText(QString(), true);
    m_cancel->setEnabled(true);
    m_forwardReply = false;
    m_openedFromOutbox = false;
    m_newMessage = false;
    m_editRow = 0;
}

// Every filler of the box puts the whole text in; the counter says how it stands.
void FrmAddSMS::setText(const QString& text, bool editable) {
    m_editable = editable;
    m_text->setReadOnly(!editable);
    // Must be set before setPlainText, which calls Text2_Change. For a stored text of 90
    // characters that method then compares 90 with 90 and lets it stand; against an empty earlier
    // text it would undo the filling, as 90 is over 70 and longer than 0.
    m_acceptedText = text;
    m_text->setPlainText(text);
    m_left->setText(QString::number(compose::charactersLeft(text)));
}

// Typing stops at 70 characters; a longer text put in by an opener may only get shorter.
void FrmAddSMS::Text2_Change() {
    // The setPlainText call below fires textChanged again; without this guard the method would
    // re-enter itself while undoing a change.
    if (m_changing) return;
    const QString text = m_text->toPlainText();
    if (!m_hasDbcsChar && hasDoubleByte(text)) m_hasDbcsChar = true;
    // A text shown for reading only is taken as it is; the limit applies to editable text.
    const QString accepted = m_editable ? compose::acceptedText(m_acceptedText, text) : text;
    if (accepted != text) {
        m_changing = true;
        m_text->setPlainText(accepted);
        // setPlainText leaves the cursor at the start, and the next typed character would land in
        // front of the text.
        m_text->moveCursor(QTextCursor::End);
        m_changing = false;
    }
    m_acceptedText = accepted;
    m_left->setText(QString::number(compose::charactersLeft(accepted)));
    // This only turns Send on. After the text has been emptied the button may still be on, and
    // CmdSend_Click answers with emptyContent().
    if (!accepted.isEmpty() && m_list->topLevelItemCount() > 0 && m_editable) m_send->setEnabled(true);
}

// Send is on when there is a text to send and someone to send it to.
void FrmAddSMS::updateSendEnabled() {
    // Unlike Text2_Change this also turns Send off, which the openers of outbox rows need because
    // InitFrom leaves the button as it was.
    m_send->setEnabled(m_editable && !m_text->toPlainText().isEmpty() && m_list->topLevelItemCount() > 0);
}

// A list row's party as a recipient; none when the phonebook no longer gives the contact a
// number (a recipient without a number could never be sent to).
void FrmAddSMS::appendRecipientOf(const QString& text, const QString& indexFlag) {
    if (text.isEmpty()) return;
    const SmsRecipient r = recipientOf(text, indexFlag);
    if (!r.number.isEmpty()) appendRecipient(r.name, r.number);
}

// An outbox row's recipient: the number the row holds (a rebuilt row shows a contact by name
// only), else the one the phonebook gives for the name.
void FrmAddSMS::appendOutboxRecipient(const OutboxRow& row) {
    if (row.number.isEmpty()) {
        appendRecipientOf(row.recipient, row.index);
        return;
    }
    if (row.recipient.isEmpty()) return;
    // When the row shows the number itself as its recipient, the name column stays empty instead
    // of repeating the number.
    appendRecipient(row.recipient != row.number ? row.recipient : QString(), row.number);
}

void FrmAddSMS::Text2_GotFocus() { m_hasDbcsChar = false; }

void FrmAddSMS::Text1_GotFocus() { m_hasDbcsChar = false; }

void FrmAddSMS::Text1_Change() {
    const QString number = m_number->text();
    // Only the last character is looked at, and the flag stays set until one of the two boxes gets
    // the focus again.
    if (!number.isEmpty() && isDoubleByte(number.back())) m_hasDbcsChar = true;
    // The text is not changed here, so the same warning comes again with each edit until the
    // number keeps the rules.
    const QString warning = compose::numberWarning(number);
    if (!warning.isEmpty()) message(warning);
}

void FrmAddSMS::appendRecipient(const QString& name, const QString& number) {
    m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{name, number}));
}

// show() returns at once, so modalOpen tells the rest of the program that the window is up.
// Showing and hiding go through this pair to keep the flag in step; the contents survive hiding,
// which picking contacts relies on.
void FrmAddSMS::showWindow() {
    appState().modalOpen = true;
    setWindowModality(Qt::ApplicationModal);
    show();
}

void FrmAddSMS::hideWindow() {
    hide();
    appState().modalOpen = false;
}

void FrmAddSMS::closeEvent(QCloseEvent* event) {
    // Closed from outside (the new-SMS question closes every window): hidden, not destroyed.
    event->ignore();
    // The recipients collected so far are no longer waiting for a send once the window is closed.
    appState().multiSendPending = false;
    hideWindow();
}

void FrmAddSMS::openNew(const std::vector<SmsRecipient>& recipients) {
    InitFrom();
    setWindowTitle(newCaption());
    m_forward->setEnabled(false);
    m_reply->setEnabled(false);
    for (QPushButton* b : {m_save, m_add, m_del}) b->setEnabled(true);
    m_number->setReadOnly(false);
    m_send->setEnabled(false);
    // Makes startSend store the message as an outbox row before sending, since m_editRow is 0 and
    // there is no row to mark yet.
    m_newMessage = true;
    for (const SmsRecipient& r : recipients) appendRecipient(r.name, r.number);
    showWindow();
}

void FrmAddSMS::openInboxMessage(const InboxRow& row) {
    InitFrom();
    setWindowTitle(editCaption());
    // A reply goes to the number the message came from, whatever the phonebook holds for the name.
    appendRecipient(row.index == QLatin1String("1") ? row.sender : QString(), row.number.isEmpty() ? row.sender : row.number);
    // With editable false, Text2_Change does not turn Send on although a recipient is already in
    // the list. Forward and Reply make the text editable later.
    setText(row.text, false);
    for (QPushButton* b : {m_send, m_save, m_add, m_del}) b->setEnabled(false);
    m_number->setReadOnly(true);
    m_reply->setEnabled(true);
    m_forward->setEnabled(true);
    showWindow();
}

// An empty outbox row holds no message: whatever the user writes there is a new one.
bool FrmAddSMS::openedAsNew(const OutboxRow& row) {
    // Status, text and recipient must all be empty; a row with any of them is opened as the
    // message it holds.
    if (!row.status.isEmpty() || !row.text.isEmpty() || !row.recipient.isEmpty()) return false;
    openNew();
    return true;
}

// Does nothing when the row no longer exists.
void FrmAddSMS::openOutboxMessage(quint64 rowId, bool doubleClick) {
    const OutboxRow* row = outboxRowById(rowId);
    if (!row || openedAsNew(*row)) return;
    InitFrom();
    setWindowTitle(editCaption());
    appendOutboxRecipient(*row);
    setText(row->text, true);
    for (QPushButton* b : {m_save, m_add, m_del, m_forward}) b->setEnabled(true);
    m_reply->setEnabled(false);
    m_number->setReadOnly(false);
    // Needed after the recipient and text are in: a row whose contact has no number leaves the
    // list empty, and Send must then be off.
    updateSendEnabled();
    // After a double-click Cancel closes without asking to save; otherwise it asks when there is
    // text.
    m_openedFromOutbox = doubleClick;
    // Set after InitFrom, which resets it to 0. From here on Save, Send and the question in
    // resendAllowed refer to this row.
    m_editRow = rowId;
    showWindow();
}

// Adds a contact to the message that is waiting in the hidden window and brings the window back.
// If the contact has no number, or 12 recipients are already listed, only a message appears and
// the window is not shown.
void FrmAddSMS::addPickedRecipient(const QString& name, const QString& number) {
    if (number.isEmpty()) {
        message(tr2(QStringLiteral("此记录中没有电话号码！"), QStringLiteral("No phone number in this item!")));
        return;
    }
    if (m_list->topLevelItemCount() >= compose::kMaxRecipients) {
        message(compose::tooManyRecipients());
        return;
    }
    appendRecipient(name, number);
    if (!m_text->toPlainText().isEmpty()) m_send->setEnabled(true);
    showWindow();
}

// Sends an outbox row without showing the window, unless the user has to complete it first. False
// means no send was tried: the row is gone or empty, has no recipient, or is too long. True says
// that CmdSend_Click ran, and its own checks may still have refused.
bool FrmAddSMS::resendOutboxRow(quint64 rowId) {
    const OutboxRow* row = outboxRowById(rowId);
    if (!row || openedAsNew(*row)) return false;
    InitFrom();
    appendOutboxRecipient(*row);
    setText(row->text, true);
    m_editRow = rowId;
    if (m_list->topLevelItemCount() == 0) {
        // A draft without anyone to send to: the user adds recipients; Save and Send keep to
        // this row rather than adding a second draft beside it.
        m_reply->setEnabled(false);
        for (QPushButton* b : {m_save, m_add, m_del}) b->setEnabled(true);
        m_number->setReadOnly(false);
        // Together with m_editRow this makes startSend go through storeInOutbox with the existing
        // row's id, so the added recipient is stored in that draft.
        m_newMessage = true;
        updateSendEnabled();
        showWindow();
        return false;
    }
    // The row already holds this message, so Cancel closes without the save question.
    m_openedFromOutbox = true;
    if (compose::tooLongToSend(row->text)) {
        // Sent as it stands it would not be the message stored: the user shortens it first.
        for (QPushButton* b : {m_save, m_add, m_del, m_forward}) b->setEnabled(true);
        m_reply->setEnabled(false);
        m_number->setReadOnly(false);
        updateSendEnabled();
        showWindow();
        message(compose::textTooLong(static_cast<int>(row->text.size())));
        return false;
    }
    CmdSend_Click();
    // InitFrom turns Cancel on again for the next message.
    m_cancel->setEnabled(false);
    return true;
}

void FrmAddSMS::CmdAdd_Click() {
    AppState& s = appState();
    const QString number = m_number->text();
    const QString refusal = compose::addRecipientRefusal(m_list->topLevelItemCount(), number, s.pbLoaded);
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    // A typed number is added without a name, even if the phonebook knows it. An empty box gets
    // this far only with a loaded phonebook, since addRecipientRefusal has refused the other case.
    if (!number.isEmpty()) {
        appendRecipient(QString(), number);
        m_number->clear();
    } else {
        // Pick contacts on the phonebook page: each double-click there adds one and shows this
        // window again.
        setControlVisible(QStringLiteral("ListView2"), false);
        ProcPhoneBook();
        hideWindow();
        // Cancer_Click reads this flag to return to the message page.
        smsPage().pickRecipientsMode = true;
    }
    m_send->setEnabled(true);
    // Closing the window, Save, Cancel and startSend each clear this again.
    s.multiSendPending = true;
}

void FrmAddSMS::CmdDel_Click() {
    QTreeWidgetItem* item = m_list->currentItem();
    // The current item of a tree can be unselected, so both are checked; otherwise a row that is
    // not highlighted could be deleted.
    if (!item || !item->isSelected()) {
        message(tr2(QStringLiteral("没有选中任何一项"), QStringLiteral("No one is selected.")));
        return;
    }
    // Deleting the item also takes it out of the list. Send is not updated here, but CmdSend_Click
    // refuses an empty list.
    delete item;
    appState().itemSelected = false;
}

// Repeats the conditions for sending instead of relying on the button, which can be on without a
// text or a recipient. Each refusal returns before startSend, so the window, its contents and the
// outbox stay as they were.
void FrmAddSMS::CmdSend_Click() {
    if (m_text->toPlainText().isEmpty()) {
        message(compose::emptyContent());
        return;
    }
    if (m_list->topLevelItemCount() == 0) {
        message(compose::noRecipient());
        return;
    }
    if (compose::tooLongToSend(m_text->toPlainText())) {
        message(compose::textTooLong(static_cast<int>(m_text->toPlainText().size())));
        return;
    }
    const QString unsendable = firstUnholdableChar(m_text->toPlainText());
    if (!unsendable.isEmpty()) {
        showMessage(smstext::cannotSendChar_zh(unsendable), smstext::cannotSendChar_en(unsendable));
        return;
    }
    // Asked last, so the user is not questioned about a message that one of the checks above would
    // refuse anyway.
    if (!resendAllowed()) return;
    startSend();
}

bool FrmAddSMS::resendAllowed() const {
    // A forward or reply is a new message, so the status of an earlier row does not matter. A row
    // that has since gone also needs no question.
    const OutboxRow* row = m_forwardReply ? nullptr : outboxRowById(m_editRow);
    if (!row || row->status != outcomeUnknownStatus()) return true;
    return messageBox().show(appState().appTitle, tr2(smstext::resendUnknown_zh(), smstext::resendUnknown_en()),
                             MessageButtons::OkCancel) == MessageAnswer::Ok;
}

bool FrmAddSMS::differsFrom(const OutboxRow& row) const {
    const std::vector<SmsRecipient> list = recipients();
    if (m_text->toPlainText() != row.text) return true;
    // Without recipients the message matches only a row that has none either; this also keeps
    // list.front() below from being called on an empty list.
    if (list.empty()) return !row.recipient.isEmpty();
    // Only the first recipient is compared, the same one storeInOutbox hands to storeDraft.
    return list.front().number != row.number || (row.number.isEmpty() && list.front().name != row.recipient);
}

// Picks the row the end of the send will mark: the opened row if nothing was changed, else the one
// storeInOutbox returns, which may be a new one. 0 means the row has gone, and the message is sent
// without one.
quint64 FrmAddSMS::rowForResend() {
    const OutboxRow* row = outboxRowById(m_editRow);
    if (!row) return 0;
    if (!differsFrom(*row)) return m_editRow;
    return storeInOutbox();
}

void FrmAddSMS::startSend() {
    AppState& s = appState();
    hideWindow();
    quint64 rowId = 0;
    // Storing comes before the start because the job needs the row's id. For a forward m_editRow
    // is 0, so the source row is not touched.
    if (m_forwardReply || m_newMessage) rowId = storeInOutbox();  // stored unsent; the end of the send marks it
    else if (m_editRow != 0) rowId = rowForResend();  // every opener of an outbox row
    s.multiSendPending = false;  // the job owns its recipients from here on
    // Hiding the window and storing the draft leave the recipient list and the text box filled, so
    // both can still be read here.
    const std::vector<SmsRecipient> list = recipients();
    smsSend().start(SmsSendJob(list, m_text->toPlainText(), rowId), m_newMessage && !m_openedFromOutbox,
                    connection().dispatcher().window(), progressWindow());
    m_send->setEnabled(false);
}

quint64 FrmAddSMS::storeInOutbox() {
    // The program cannot change a message the handset stores: an edit of one is a new draft on
    // the PC, and the handset's copy stays in the outbox as the handset holds it.
    const OutboxRow* edited = outboxRowById(m_editRow);
    // An id of 0 asks storeDraft for a new row. An unchanged handset message keeps its id, so no
    // second copy is made of it.
    if (edited && isHandsetStoredRow(*edited, captions().CapPC) && differsFrom(*edited)) m_editRow = 0;
    procSMS();
    procOutBox();
    const std::vector<SmsRecipient> list = recipients();
    // A draft may have no recipient, passed as null. The returned id is kept, so storing the same
    // message again goes to the same row.
    m_editRow = storeDraft(m_editRow, list.empty() ? nullptr : &list.front(), m_text->toPlainText());
    return m_editRow;
}

// Only the text is required; a message without recipients is kept as a draft and can be completed
// later.
void FrmAddSMS::Save_Click() {
    if (m_text->toPlainText().isEmpty()) {
        message(compose::cannotSaveEmpty());
        return;
    }
    storeInOutbox();
    appState().multiSendPending = false;
    hideWindow();
    m_openedFromOutbox = false;
}

void FrmAddSMS::Cancer_Click() {
    AppState& s = appState();
    // Asks only when something could be lost. An inbox message being read has Save turned off and
    // so closes without a question, as does a row opened by double-click.
    if (m_save->isEnabled() && !m_text->toPlainText().isEmpty() && !m_openedFromOutbox) {
        if (messageBox().show(s.appTitle, compose::saveQuestion(), MessageButtons::OkCancel) == MessageAnswer::Ok)
            storeInOutbox();  // the same row as Save stores
    }
    m_save->setEnabled(true);
    s.multiSendPending = false;
    // With a double-click source set, only that mark is cleared and the selection flags stay;
    // otherwise both selection flags are reset.
    if (s.dblClickSource != 0) s.dblClickSource = 0;
    else s.itemSelected = s.item2Selected = false;
    // The phonebook page may still be in front from picking recipients, so the message page is
    // brought back.
    if (smsPage().pickRecipientsMode) procSMS();
    hideWindow();
    m_openedFromOutbox = false;
}

void FrmAddSMS::forward_Click() {
    m_number->clear();
    m_list->clear();
    m_forwardReply = true;
    m_editRow = 0;  // a forwarded message is a new one: the row it came from stays
    // Fills the box with its own text to make it editable. A text of 90 characters stays whole and
    // has to be shortened before Send takes it.
    setText(m_text->toPlainText(), true);
    // Send is on although the list was just emptied; until a recipient is added, CmdSend_Click
    // answers with noRecipient().
    for (QPushButton* b : {m_save, m_send, m_add, m_del}) b->setEnabled(true);
    m_number->setReadOnly(false);
}

void FrmAddSMS::reply_Click() {
    if (m_list->topLevelItemCount() == 0) {
        message(compose::noRecipientReply());
        return;
    }
    m_forwardReply = true;
    // The sender stays in the list as the recipient and only the text is emptied. Send goes on at
    // once, and CmdSend_Click refuses while nothing has been written.
    setText(QString(), true);
    for (QPushButton* b : {m_save, m_send, m_add, m_del}) b->setEnabled(true);
    m_number->setReadOnly(false);
}

}  // namespace corvane
