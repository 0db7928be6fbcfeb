// FrmAddSMS.h - the window in which the user writes, reads, replies to, forwards, saves and
// sends a message. Created once and hidden between uses; the openers fill it and show it.
// Shown modal to the program without a nested event loop: the dispatcher keeps running.
#pragma once

#include "sms/SmsRows.h"
#include "sms/SmsSendJob.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace corvane {

class FrmAddSMS final : public QDialog {
    Q_OBJECT
public:
    explicit FrmAddSMS(QWidget* parent = nullptr);

    // Openers.
    void openNew(const std::vector<SmsRecipient>& recipients = {});  // New command, contact's Send SMS
    void openInboxMessage(const InboxRow& row);                       // inbox double-click or Edit
    // Outbox double-click (doubleClick) or Edit: either sends to the row's number and records
    // the text sent and the outcome in the row; only the Edit's Cancel offers to save the edits.
    // An empty row opens the window as New does: its Save and Send make a new draft.
    void openOutboxMessage(quint64 rowId, bool doubleClick);
    void addPickedRecipient(const QString& name, const QString& number);
    // Toolbar Send SMS: sends outbox row rowId again without showing the window; false when the
    // row has no recipient to send to (the window is then shown for the user to add one, and
    // its Save and Send keep to that row), or a text too long to send (the window is shown with
    // it, and says so). An empty row opens the window as New does.
    bool resendOutboxRow(quint64 rowId);

    // Buttons (public so that tests press them as a user would).
    void CmdAdd_Click();
    void CmdDel_Click();
    void CmdSend_Click();
    void Save_Click();
    void Cancer_Click();
    void forward_Click();
    void reply_Click();

    // Controls, by their names.
    QTreeWidget* recipientList() const { return m_list; }
    QLineEdit* numberBox() const { return m_number; }
    QPlainTextEdit* textBox() const { return m_text; }
    QLabel* charactersLeftLabel() const { return m_left; }
    QPushButton* button(const QString& name) const;
    std::vector<SmsRecipient> recipients() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitFrom();
    void buildControls();
    void setText(const QString& text, bool editable);
    // The text box and the number box.
    void Text2_Change();
    void Text2_GotFocus();
    void Text1_Change();
    void Text1_GotFocus();
    void appendRecipient(const QString& name, const QString& number);
    void showWindow();
    void hideWindow();
    // Stores the message as an outbox row (new, or the edited one); answers its identity.
    quint64 storeInOutbox();
    void startSend();

    QTreeWidget* m_list;
    QLineEdit* m_number;
    QPlainTextEdit* m_text;
    QLabel* m_left;
    QPushButton *m_add, *m_del, *m_send, *m_save, *m_cancel, *m_forward, *m_reply;
    void appendRecipientOf(const QString& text, const QString& indexFlag);
    void appendOutboxRecipient(const OutboxRow& row);
    bool openedAsNew(const OutboxRow& row);
    // The outbox row that records a send of an opened outbox row: the row itself, holding the
    // text and recipient sent; a new row on the PC when the row is the handset's and changed.
    quint64 rowForResend();
    // The window's text or first recipient is not the row's.
    bool differsFrom(const OutboxRow& row) const;
    // A send whose outcome is unknown is sent again only when the user says so.
    bool resendAllowed() const;
    void updateSendEnabled();

    bool m_editable = true;
    bool m_newMessage = false;       // SmsSendOrigin 3: stored as a new outbox row when sent
    bool m_forwardReply = false;
    bool m_openedFromOutbox = false;
    quint64 m_editRow = 0;           // the outbox row being edited or sent again
    bool m_changing = false;
    QString m_acceptedText;  // the box's text as the length rule last let it stand
    // A double-byte character was typed into the box in focus since it got the focus. The
    // window's own: it never reaches the phonebook editors' limits.
    bool m_hasDbcsChar = false;
};

// The program's one compose window (created on first use, parented to the main window).
FrmAddSMS& frmAddSMS();
bool frmAddSMSExists();

}  // namespace corvane
