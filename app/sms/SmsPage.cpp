/*
 * Keeps the SMS page's inbox and outbox rows in one shared state and redraws the lists from it.
 * Opening the page lays out the toolbar and shows the inbox; the two views refill their rows from
 * the read's files or the message buffer only when the read state and the change flags call for
 * it. Sends, drafts and imports change the rows first and show them afterwards. Outbox rows are
 * followed by id, because sorting moves them, and drafts and send outcomes also go to the message
 * buffer so that they outlast a rebuild of the outbox.
 */
#include "sms/SmsPage.h"

#include "connection/Dispatcher.h"
#include "connection/ProgressModel.h"
#include "phonebook/ImportCommand.h"
#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/MessageBox.h"
#include "shell/ShellServices.h"
#include "sms/DeliveredSms.h"
#include "sms/MessageFileRows.h"
#include "sms/SmsListView.h"
#include "sms/SmsReader.h"
#include "sms/SmsSendJob.h"
#include "sms/SmsTexts.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace corvane {

SmsPageState& smsPage() {
    static SmsPageState state;
    return state;
}

namespace {

struct ToolSlot {
    int button;
    const char* chinese;
    const char* english;
};

// Array order is slot order, counted from 1: button 8 lands in slot 1, button 1 in slot 9.
// layOutToolbar also picks entries 3 and 6 by position, so those indexes must follow when the
// table is reordered.
constexpr ToolSlot kToolSlots[] = {
    {8, "从手机读取短消息", "Read SMS from handset"}, {7, "导出短消息到一个文件", "Export SMS to a file"},
    {5, "手机短消息容量查询", "Handset's SMS capacity"}, {4, "从文件导入短消息", "Import SMS from file"},
    {3, "编辑选定的短消息", "Edit selected SMS"},      {2, "编辑新短消息", "Edit new SMS"},
    {0, "清空短消息列表", "Empty SMS list"},           {6, "发送短消息", "Send SMS"},
    {1, "删除选定的短消息", "Delete selected SMS"},
};

QString tip(const ToolSlot& slot) { return tr2(QString::fromUtf8(slot.chinese), QString::fromUtf8(slot.english)); }

void layOutToolbar(bool connected) {
    if (!connected) {
        appState().pendingPage = 2;  // the next heartbeat opens the page again, with every button
        showToolButton(4, 1, tip(kToolSlots[3]));
        showToolButton(0, 2, tip(kToolSlots[6]));
        return;
    }
    int slot = 1;
    for (const ToolSlot& s : kToolSlots) showToolButton(s.button, slot++, tip(s));
}

void showSmsPicture() {
    if (QWidget* w = mainWindowControl(QStringLiteral("PictureSMS"))) {
        const QPixmap picture(appState().appFolder + QStringLiteral("sms.bmp"));
        if (!picture.isNull()) w->setProperty("pixmap", picture);
    }
}

void setSideBarTool(bool outbox) {
    // Set even when the side bar is missing, because deleteSmsEntry chooses the box to delete from
    // by this flag.
    smsPage().outboxView = outbox;
    setControlVisible(QStringLiteral("ActiveBar21"), true);
    if (QWidget* bar = mainWindowControl(QStringLiteral("ActiveBar21"))) {
        if (auto* tool = bar->findChild<QAbstractButton*>(outbox ? QStringLiteral("outbox") : QStringLiteral("inbox")))
            tool->setChecked(true);
    }
}

// Newest first; filler rows (no receive time) last.
bool inboxBefore(const InboxRow& a, const InboxRow& b) {
    if (a.time.isEmpty() != b.time.isEmpty()) return !a.time.isEmpty();
    // Comparing as text is enough: with the year first and two digits to each part, "24/11/02
    // 09:00" sorts after "24/03/15 18:30" just as it does by date.
    return QString::compare(a.time, b.time, Qt::CaseInsensitive) > 0;
}

// By recipient, descending; empty recipients last.
bool outboxBefore(const OutboxRow& a, const OutboxRow& b) {
    if (a.recipient.isEmpty() != b.recipient.isEmpty()) return !a.recipient.isEmpty();
    return QString::compare(a.recipient, b.recipient, Qt::CaseInsensitive) > 0;
}

// A message the handset delivered to the PC, as an inbox row stored on the PC.
InboxRow inboxRowOf(const DeliveredMessage& m) {
    const QString name = SeekName(m.number);
    InboxRow row;
    row.sender = name.isEmpty() ? m.number : name;
    row.index = name.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    row.number = m.number;
    row.text = m.text;
    row.status = m.read ? captions().CapRead : captions().CapUnread;
    // Fourteen characters end at the minutes: "24/03/09 10:15:42" becomes "24/03/09 10:15".
    row.time = m.time.left(14);  // "yy/MM/dd hh:mm", as the handset's own rows show it
    row.storage = captions().CapPC;
    // A keptId other than 0 makes planInboxDelete skip the handset and lets
    // deleteDeliveredInboxRow accept the row.
    row.keptId = m.id;
    return row;
}

// Adds blank rows up to kSmsListRows; a longer inbox is left as it is. Their empty time makes
// inboxBefore put them last, and their empty status makes a delete ignore them.
void padInbox() {
    auto& rows = smsPage().inbox;
    while (rows.size() < static_cast<size_t>(kSmsListRows)) rows.push_back(InboxRow{});
}

}  // namespace

void sortInbox() { std::stable_sort(smsPage().inbox.begin(), smsPage().inbox.end(), inboxBefore); }

// Fillers go through appendOutboxRow so that each has an id, which storeDraft keeps when a draft
// takes a filler's place. Pointers into the outbox don't hold across this call: adding may
// reallocate the rows and sorting moves them.
void padAndSortOutbox() {
    auto& rows = smsPage().outbox;
    while (rows.size() < static_cast<size_t>(kSmsListRows)) appendOutboxRow(OutboxRow{});
    std::stable_sort(rows.begin(), rows.end(), outboxBefore);
}

void showSmsLists() {
    showInboxRows(smsPage().inbox);
    showOutboxRows(smsPage().outbox);
}

// Takes a position in the inbox, not an id. Returns false and changes nothing in the list when the
// position is out of range, the row isn't a delivered message, or the store doesn't remove it.
bool deleteDeliveredInboxRow(int row) {
    auto& rows = smsPage().inbox;
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)].keptId == 0) return false;
    if (!deliveredSms().remove({rows[static_cast<size_t>(row)].keptId})) return false;
    rows.erase(rows.begin() + row);
    // The blank goes to the end, where fillers belong, so no new sort is needed.
    padInbox();
    showInboxRows(rows);
    return true;
}

// Gives the row a fresh id, replacing the one it came with. Only the stored copy gets it; a caller
// that needs the id must take the return value.
quint64 appendOutboxRow(OutboxRow row) {
    row.id = smsPage().nextId++;
    smsPage().outbox.push_back(row);
    return row.id;
}

// Id 0 stands for no row and finds nothing. The pointer holds only until the outbox is next added
// to, sorted or cleared.
OutboxRow* outboxRowById(quint64 id) {
    for (OutboxRow& row : smsPage().outbox)
        if (row.id == id && id != 0) return &row;
    return nullptr;
}

QString outcomeUnknownStatus() { return tr2(smstext::outcomeUnknown_zh(), smstext::outcomeUnknown_en()); }

void markOutboxRow(quint64 id, bool sent) { markOutboxRow(id, sent ? captions().CapSent : captions().CapUnsent); }

// Records a send's outcome in up to three places: the row, its twin in the message buffer, and the
// buffer's record for a message the handset stores. An id that is no longer in the outbox is
// ignored.
void markOutboxRow(quint64 id, const QString& status) {
    OutboxRow* row = outboxRowById(id);
    if (!row) return;
    const CaptionTable& c = captions();
    const int twin = smsPage().buffer.GetItemIndexInSMSBuffer(*row);  // before the row changes
    const QString was = row->status;
    // Only a status that is itself a send outcome gives way to the new one; any other stays on the
    // row, while the buffer's twin below takes the new status in either case.
    if (was == c.CapUnsent || was == c.CapSent || was == outcomeUnknownStatus()) row->status = status;
    if (twin > 0) {
        OutboxRow copy = *row;
        copy.status = status;
        smsPage().buffer.CopyRowToSmsBuffer(twin, copy);
    }
    // The handset's copy keeps its own mark; the outbox shows this outcome after every rebuild.
    if (isHandsetStoredRow(*row, c.CapPC)) smsPage().buffer.recordStoredSend(*row);
    showOutboxRows(smsPage().outbox);
}

namespace {

// A row shows a contact by name, and says so, or the number.
void setRecipient(OutboxRow& row, const SmsRecipient& recipient) {
    const bool named = !recipient.name.isEmpty();
    row.recipient = named ? recipient.name : recipient.number;
    row.index = named ? QStringLiteral("1") : QStringLiteral("0");
    row.number = recipient.number;
}

}  // namespace

// The first outcome marks the row that was sent; each further recipient gets a row of its own.
// With outcomes sent, unsent and unknown, the existing row becomes sent and two rows are added,
// one unsent and one unknown.
void recordSendOutcomes(quint64 rowId, const std::vector<RecipientOutcome>& outcomes) {
    SmsPageState& page = smsPage();
    const OutboxRow* row = outboxRowById(rowId);
    if (!row || outcomes.empty()) return;
    // Copied because appendOutboxRow in the loop may reallocate the outbox and leave row dangling.
    const QString text = row->text;
    const CaptionTable& c = captions();
    const auto statusOf = [&c](const RecipientOutcome& o) {
        return o.sent ? c.CapSent : o.unknown ? outcomeUnknownStatus() : c.CapUnsent;
    };
    markOutboxRow(rowId, statusOf(outcomes.front()));
    for (size_t i = 1; i < outcomes.size(); ++i) {
        OutboxRow extra;
        setRecipient(extra, outcomes[i].recipient);
        extra.text = text;
        extra.status = statusOf(outcomes[i]);
        extra.storage = c.CapPC;
        appendOutboxRow(extra);
        page.buffer.append(extra);  // kept through the outbox's rebuilds, like the first
    }
    if (outcomes.size() > 1) {
        // Keeps procOutBox from rebuilding the outbox from the buffer just because it isn't filled
        // yet.
        page.outboxDraftSaved = true;
        padAndSortOutbox();
        showOutboxRows(page.outbox);
    }
}

// Saves a message into the outbox and the buffer. An editRow that matches a row updates it; 0 or
// an id that is gone makes a new unsent row. A null first keeps an edited row's recipient and
// leaves a new row without one. Returns the row's id, which stays good after the sort, unlike its
// position.
quint64 storeDraft(quint64 editRow, const SmsRecipient* first, const QString& text) {
    SmsPageState& page = smsPage();
    const CaptionTable& c = captions();
    quint64 id = editRow;
    if (OutboxRow* row = outboxRowById(editRow)) {
        const int twin = page.buffer.GetItemIndexInSMSBuffer(*row);  // before the row changes
        if (first) setRecipient(*row, *first);
        row->text = text;
        page.buffer.CopyRowToSmsBuffer(twin, *row);
    } else {
        OutboxRow fresh;
        if (first) setRecipient(fresh, *first);
        fresh.text = text;
        fresh.status = c.CapUnsent;
        fresh.storage = c.CapPC;
        // Without a recipient the first empty row takes the draft.
        auto filler = std::find_if(page.outbox.begin(), page.outbox.end(), [](const OutboxRow& r) { return r.status.isEmpty(); });
        if (!first && filler != page.outbox.end()) {
            // Assigning fresh overwrites the filler's id, so it is saved here and put back
            // afterwards; otherwise the returned id would not find the draft.
            id = filler->id;
            *filler = fresh;
            filler->id = id;
        } else {
            id = appendOutboxRow(fresh);
        }
        page.buffer.append(fresh);
    }
    page.outboxDraftSaved = true;
    padAndSortOutbox();
    showOutboxRows(page.outbox);
    // The position is looked up only now, after padding and sorting, since either may have moved
    // the draft.
    for (size_t i = 0; i < page.outbox.size(); ++i)
        if (page.outbox[i].id == id) selectListRow(QStringLiteral("ListView2"), static_cast<int>(i));
    return id;
}

// Without the list control, the selection kept in the page state stands in for the one on screen.
int selectedInboxRow() {
    if (!mainWindowControl(QStringLiteral("ListView1"))) return smsPage().selectedInbox;
    return selectedListRow(QStringLiteral("ListView1"));
}

int selectedOutboxRow() {
    if (!mainWindowControl(QStringLiteral("ListView2"))) return smsPage().selectedOutbox;
    return selectedListRow(QStringLiteral("ListView2"));
}

void procSMS() {
    AppState& s = appState();
    restorebutton();
    s.newSmsBreak = false;
    if (s.curPage == PageSms || s.operationBusy) return;
    // Blocks a second opening while this one runs; both ways out below must clear it, or the page
    // could not be opened again.
    s.operationBusy = true;
    openPageFrame(PageSms);
    showSmsPicture();
    layOutToolbar(s.linkConnected);
    s.curPage = PageSms;
    smsPage().inbox.clear();
    setControlVisible(QStringLiteral("ActiveBar21"), true);
    procInBox();
    SmsPageState& page = smsPage();
    if (page.inboxChanged || page.outboxChanged) {
        showMessage(QStringLiteral("短信列表已有内容被删除，将重新读入短信列表"),
                    QStringLiteral("SMS content is deleted, it will read SMS list again."));
        s.operationBusy = false;
        // While these flags are set, procInBox and procOutBox return before filling their lists,
        // so they are cleared before the new read starts.
        page.inboxChanged = page.outboxChanged = false;
        s.smsLoaded = false;
        procUpload();
        return;
    }
    s.operationBusy = false;
}

void procInBox() {
    AppState& s = appState();
    SmsPageState& page = smsPage();
    setSideBarTool(false);
    setControlVisible(QStringLiteral("ListView2"), false);
    s.openedFromOutbox = false;
    // Makes the next procOutBox fill its list anew instead of keeping the rows of the last visit.
    s.outboxFilled = false;
    setControlVisible(QStringLiteral("ListView1"), true);
    s.itemSelected = false;
    // A message deleted since the read is still in the read's files: the list as it is shows
    // the box, as the outbox's does after a delete.
    if (s.smsImported || smsPage().inboxChanged) return;
    // From here the read flags decide. State 9 without an issued read leaves the list untouched,
    // state 9 with one reads the files again, and an issued read in another state shows the rows
    // already held, unless recipients are being picked, which empties them.
    if (s.smsReadState == 9 && !s.smsReadIssued) return;
    if (!s.smsReadIssued || page.pickRecipientsMode) {
        buildInboxColumns();
        page.inbox.clear();
    }
    if (s.smsReadIssued && s.smsReadState == 9) {
        buildInboxColumns();
        // ReadSMSFromFile appends to the inbox, so without this the messages would show twice.
        page.inbox.clear();
        ReadSMSFromFile(0);
    }
    showInboxRows(page.inbox);
}

void procOutBox() {
    AppState& s = appState();
    SmsPageState& page = smsPage();
    setSideBarTool(true);
    s.item2Selected = false;
    setControlVisible(QStringLiteral("ListView1"), false);
    setControlVisible(QStringLiteral("ListView2"), true);
    if (s.smsImported || page.outboxChanged) return;
    // Starts the outbox from the buffer's rows alone; they get new ids, so ids held from before no
    // longer find a row.
    auto rebuild = [&] {
        buildOutboxColumns();
        page.outbox.clear();
        for (OutboxRow& row : page.buffer.CopySmsBufferToOutbox()) appendOutboxRow(row);
    };
    if (!s.outboxFilled && !page.outboxDraftSaved) rebuild();
    // Rebuilds even after a saved draft: the draft comes back from the buffer, and the files' rows
    // are then appended to a list that doesn't hold them yet.
    if (s.smsReadState == 9 && !s.outboxFilled) {
        rebuild();
        ReadSMSFromFile(1);
        setControlVisible(QStringLiteral("ListView1"), false);
        setControlVisible(QStringLiteral("ListView2"), true);
    }
    std::stable_sort(page.outbox.begin(), page.outbox.end(), outboxBefore);
    showOutboxRows(page.outbox);
    // Later calls keep the rows as they are until procInBox resets this.
    s.outboxFilled = true;
}

void ReadSMSFromFile(int box) { ReadSMSFromFile(box, progressWindow()); }

// Appends one box's messages from the files to the page's rows, then shows both lists. Box 1 is
// the outbox, any other value asks for the inbox. It doesn't clear old rows, so the caller must do
// that first.
void ReadSMSFromFile(int box, ProgressModel& progress) {
    AppState& s = appState();
    SmsPageState& page = smsPage();
    s.simReadPending = false;
    const SmsReader reader(currentSmsWords(), [](const QString& number) { return SeekName(number); });
    const SmsReadResult result = reader.read(s.appFolder, box == 1 ? SmsBox::Outbox : SmsBox::Inbox);
    s.simSmsTotal = result.simSmsTotal;
    s.simSmsUsed = result.simSmsUsed;
    s.handsetSmsUsed = result.handsetSmsUsed;
    // A message the files name but that no row can show leaves the read's lists incomplete.
    if (!result.skippedLines.isEmpty()) page.readHole = true;
    page.inbox.insert(page.inbox.end(), result.inbox.begin(), result.inbox.end());
    // Delivered messages join only when the inbox is read; adding them on an outbox read too would
    // double them.
    if (box == 0)
        for (const DeliveredMessage& m : deliveredSms().messages()) page.inbox.push_back(inboxRowOf(m));
    // Puts back the outcomes that markOutboxRow recorded for messages stored on the handset.
    for (const OutboxRow& row : result.outbox) appendOutboxRow(page.buffer.withStoredSend(row, captions().CapUnsent));

    progress.close();
    s.modalOpen = false;
    // Must be taken before padInbox, whose blank rows would make an empty inbox look filled and
    // get its first filler selected.
    const bool inboxHadRows = !page.inbox.empty();
    padInbox();
    sortInbox();
    std::stable_sort(page.outbox.begin(), page.outbox.end(), outboxBefore);
    showSmsLists();
    if (inboxHadRows) selectListRow(QStringLiteral("ListView1"), 0);
    if (!page.outbox.empty()) selectListRow(QStringLiteral("ListView2"), 0);
}

// The message files of the import and export (.in and .out): the lists' rows as they show,
// fillers included, and imported rows shown in their place.
namespace {

// The lookups of the phonebook, by the names the Parts give them.
ContactLookups phonebookLookups() {
    return ContactLookups{[](const QString& n) { return SeekName(n); }, [](const QString& n) { return SeekPCode(n); }};
}

template <typename Row>
std::vector<MessageFileRow> fileRowsOf(const std::vector<Row>& rows) {
    const ContactLookups lookups = phonebookLookups();
    std::vector<MessageFileRow> out;
    out.reserve(rows.size());
    for (const Row& row : rows) out.push_back(messageFileRowOf(row, lookups));
    return out;
}

// An imported row stands for a message the PC holds: no handset slot.
void showImportedInbox(const std::vector<MessageFileRow>& rows) {
    SmsPageState& page = smsPage();
    page.inbox.clear();
    const ContactLookups lookups = phonebookLookups();
    for (const MessageFileRow& r : rows) page.inbox.push_back(importedInboxRow(r, lookups, captions()));
    // Columns come before rows, because setColumns clears the list.
    buildInboxColumns();
    showInboxRows(page.inbox);
    setSideBarTool(false);
    setControlVisible(QStringLiteral("ListView2"), false);
    setControlVisible(QStringLiteral("ListView1"), true);
}

void showImportedOutbox(const std::vector<MessageFileRow>& rows) {
    SmsPageState& page = smsPage();
    page.outbox.clear();
    const ContactLookups lookups = phonebookLookups();
    // Each imported row gets an id here, so that marking and deleting can find it. The rows don't
    // enter the message buffer, so a rebuild from it would lose them.
    for (const MessageFileRow& r : rows) appendOutboxRow(importedOutboxRow(r, lookups, captions()));
    buildOutboxColumns();
    showOutboxRows(page.outbox);
    // The inbox stays in front.
    setControlVisible(QStringLiteral("ListView2"), false);
    setControlVisible(QStringLiteral("ListView1"), true);
}

}  // namespace

// The functions read the page's rows when they are called, not now, so installing them once is
// enough for later exports to get the current lists.
void installSmsMessageFileSeams() {
    MessageFileSeams& files = messageFileSeams();
    files.inboxRows = [] { return fileRowsOf(smsPage().inbox); };
    files.outboxRows = [] { return fileRowsOf(smsPage().outbox); };
    files.showImportedInbox = showImportedInbox;
    files.showImportedOutbox = showImportedOutbox;
}

}  // namespace corvane
