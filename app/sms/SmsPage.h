// SmsPage.h - the SMS page's lists, views and message buffer, without widgets.
//
// The inbox (ListView1 while the page shows) and the outbox (ListView2) are these rows; the
// list widgets only show them, in the same order. Outbox rows carry an identity that stays
// while the list is sorted and edited, so a send marks the row it stored, whatever is selected.
#pragma once

#include "sms/SmsBuffer.h"
#include "sms/SmsRows.h"

#include <vector>

namespace corvane {

class ProgressModel;

struct SmsPageState {
    std::vector<InboxRow> inbox;
    std::vector<OutboxRow> outbox;
    SmsBuffer buffer;                 // ListViewEditSMS
    bool outboxView = false;          // the side bar's "outbox" tool is checked
    bool outboxDraftSaved = false;    // a draft was saved in this run
    bool pickRecipientsMode = false;  // the compose window sent the user to pick contacts
    bool inboxChanged = false;        // a message was deleted on the handset
    bool outboxChanged = false;
    int lastSmsIndex = 0;             // the last slot the handset read asked for
    bool readHole = false;            // a part of that read failed: its lists are incomplete
    int selectedInbox = -1;           // selected rows (0-based) when no list widget exists
    int selectedOutbox = -1;
    quint64 nextId = 1;
};

SmsPageState& smsPage();

inline constexpr int kSmsListRows = 41;  // the inbox and a saved outbox are filled up to this

// Main window procedures of the page.
void procSMS();
void procInBox();
void procOutBox();
// Appends the messages of sms.sim and sms.temp (0 inbox, 1 outbox), closes the read's
// progress window, fills up and sorts the lists.
void ReadSMSFromFile(int box);
// The same, closing the given progress window (the dispatcher's steps pass their own).
void ReadSMSFromFile(int box, ProgressModel& readProgress);

// Deletes inbox row (0-based) when it is a message delivered to the PC: from the store and
// the list, no handset call. False (nothing done) for any other row. The inbox's Delete uses it
// for rows stored on the PC.
bool deleteDeliveredInboxRow(int row);

// Outbox rows by identity.
quint64 appendOutboxRow(OutboxRow row);
OutboxRow* outboxRowById(quint64 id);
// Gives the row (when it reads Sent, Unsent or unknown) and its buffer twin the send's outcome:
// CapSent, CapUnsent or outcomeUnknownStatus().
void markOutboxRow(quint64 id, bool sent);
void markOutboxRow(quint64 id, const QString& status);
// The status of a row whose message the handset may or may not have sent.
QString outcomeUnknownStatus();
// The end of a send: the send's own row gets the first recipient's outcome, and every further
// recipient a row of its own (a draft on the PC, Sent or Unsent), so no row shows a message as
// sent that was not, or as unsent that was.
struct RecipientOutcome;
void recordSendOutcomes(quint64 rowId, const std::vector<RecipientOutcome>& outcomes);
// Stores a message as an unsent draft kept on the PC (and in the buffer), or, for editRow, as
// that row's new text and recipient; first is the first recipient (null for none, only the
// first is stored). Fills up, sorts and shows the outbox with the row selected; answers its id.
struct SmsRecipient;
quint64 storeDraft(quint64 editRow, const SmsRecipient* first, const QString& text);
// The selected rows (0-based), -1 for none.
int selectedInboxRow();
int selectedOutboxRow();

// Fills the outbox up to 41 rows with empty rows and sorts it by recipient, newest inbox first.
void padAndSortOutbox();
void sortInbox();
// Shows the rows in the list widgets (nothing without a main window).
void showSmsLists();

// Gives the import and export of message files (.in, .out) the page's lists.
void installSmsMessageFileSeams();

}  // namespace corvane
