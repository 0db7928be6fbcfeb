#include "sms/SmsDelete.h"

#include "phonebook/PhonebookListView.h"

#include "files/DeleteCommand.h"
#include "files/DeleteTexts.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "sms/SmsListView.h"
#include "sms/SmsPage.h"
#include "sms/SmsTexts.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr int kSimStorage = 0;
constexpr int kHandsetStorage = 1;

SmsDeletePlan only(SmsDeleteCheck check) {
    SmsDeletePlan plan;
    plan.check = check;
    return plan;
}

bool isSimWord(const QString& word) { return word == QStringLiteral("SIM卡") || word == QStringLiteral("SIM card"); }

// The plan for a row on the handset whose storage field is "word,index".
SmsDeletePlan handsetPlan(const QString& field, int storage, bool linkConnected) {
    bool number = false;
    const int index = field.section(QLatin1Char(','), 1).trimmed().toInt(&number);
    if (!number || index < 0 || index > 0xFFFF) return only(SmsDeleteCheck::NoEffectiveItem);
    if (!linkConnected) return only(SmsDeleteCheck::NotConnected);
    return {SmsDeleteCheck::Ask, storage, index};
}

// The message the list on screen shows at index: the page's row there, or, should the list have
// been reordered, the first row that shows the same; none when no row does. A delete names the
// message the user sees, never another one at the same place.
template <typename Row, typename Texts>
const Row* shownRow(const std::vector<Row>& rows, const QString& list, int index, Texts texts) {
    if (index < 0) return nullptr;
    if (listRowCount(list) < 0) return index < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(index)] : nullptr;
    if (index < static_cast<int>(rows.size()) && listRowShows(list, index, texts(rows[static_cast<size_t>(index)])))
        return &rows[static_cast<size_t>(index)];
    for (const Row& row : rows)
        if (listRowShows(list, index, texts(row))) return &row;
    return nullptr;
}

const InboxRow* shownInboxRow(int index) {
    return shownRow(smsPage().inbox, QStringLiteral("ListView1"), index,
                    [](const InboxRow& r) { return QStringList{r.sender, r.text}; });
}

const OutboxRow* shownOutboxRow(int index) {
    return shownRow(smsPage().outbox, QStringLiteral("ListView2"), index,
                    [](const OutboxRow& r) { return QStringList{r.recipient, r.text}; });
}

// After a row has gone: the first row selected, as the list shows it.
void selectFirstRow(const QString& list, int& selected, size_t rows) {
    selected = rows > 0 ? 0 : -1;
    selectListRow(list, selected);
}

// The lists are shared with the other pages: the rows show, and the selection moves, only while
// the SMS page is on show; otherwise the page shows its rows when it comes back.
bool smsPageShown() { return appState().curPage == PageSms; }

// The row is found by the message it shows, wherever the list has moved it meanwhile.
void removeInboxRow(const InboxRow& row) {
    SmsPageState& page = smsPage();
    const auto it = std::find(page.inbox.begin(), page.inbox.end(), row);
    if (it != page.inbox.end()) page.inbox.erase(it);
    if (!smsPageShown()) return;
    showInboxRows(page.inbox);
    selectFirstRow(QStringLiteral("ListView1"), page.selectedInbox, page.inbox.size());
    appState().itemSelected = false;
}

void removeOutboxRow(quint64 id, bool draft) {
    SmsPageState& page = smsPage();
    const auto it = std::find_if(page.outbox.begin(), page.outbox.end(), [id](const OutboxRow& r) { return r.id == id; });
    if (it != page.outbox.end()) {
        // A draft kept on the PC also lives in the message buffer; of a message the handset
        // stored, the buffer may hold the outcome of a send.
        const int twin = draft ? page.buffer.GetItemIndexInSMSBuffer(*it) : 0;
        if (!draft) page.buffer.forgetStoredSend(*it);
        page.outbox.erase(it);
        if (twin > 0) page.buffer.removeAt(twin);
    }
    if (!smsPageShown()) return;
    showOutboxRows(page.outbox);
    selectFirstRow(QStringLiteral("ListView2"), page.selectedOutbox, page.outbox.size());
    appState().item2Selected = false;
}

bool askDeleteQuestion() {
    AppState& s = appState();
    s.modalOpen = true;
    const MessageAnswer answer = filetext::show(filetext::deleteQuestion(), MessageButtons::OkCancel);
    s.modalOpen = false;
    return answer == MessageAnswer::Ok;
}

// The handset's answer: only "OK" takes the row out of the list.
void deleteOnHandset(int storage, int index, std::function<void()> removeRow, bool SmsPageState::*changed) {
    runHandsetDelete([storage, index] { return linkApi().delSms(storage, index); },
                     [storage, removeRow = std::move(removeRow), changed](DeleteAnswer answer) {
                         if (answer == DeleteAnswer::Deleted) {
                             noteSmsDeleted(storage);
                             removeRow();
                         }
                         // The page reads the messages again when next shown; after an
                         // unanswered delete the handset's box is not known either.
                         if (answer != DeleteAnswer::NotDeleted) smsPage().*changed = true;
                         reportDeleteAnswer(answer);
                     });
}

// Shared by both boxes: the checks' messages, the question, then the delete.
bool passChecks(const SmsDeletePlan& plan) {
    switch (plan.check) {
    case SmsDeleteCheck::Nothing: return false;
    case SmsDeleteCheck::NoEffectiveItem: filetext::show(filetext::noEffectiveItem()); return false;
    case SmsDeleteCheck::NotConnected: filetext::show(filetext::notConnected()); return false;
    case SmsDeleteCheck::Ask: break;
    }
    if (plan.storage && handsetDeleteWaiting()) {
        filetext::show(filetext::deleteStillWaiting());
        return false;
    }
    return true;
}

void deleteInboxEntry() {
    AppState& s = appState();
    const InboxRow* selected = shownInboxRow(selectedInboxRow());
    const SmsDeletePlan plan = planInboxDelete(selected, s.linkConnected);
    if (plan.check == SmsDeleteCheck::NoEffectiveItem) s.itemSelected = false;
    if (!passChecks(plan)) return;
    const InboxRow row = *selected;
    if (!askDeleteQuestion()) {
        s.itemSelected = false;
        return;
    }
    if (!plan.storage) {
        const auto& inbox = smsPage().inbox;
        const auto it = std::find(inbox.begin(), inbox.end(), row);
        if (it == inbox.end() || !deleteDeliveredInboxRow(static_cast<int>(it - inbox.begin())))
            showMessage(smstext::keptMessageNotDeleted_zh(), smstext::keptMessageNotDeleted_en());
        s.itemSelected = false;
        return;
    }
    deleteOnHandset(*plan.storage, plan.index, [row] { removeInboxRow(row); }, &SmsPageState::inboxChanged);
    s.itemSelected = false;
}

void deleteOutboxEntry() {
    AppState& s = appState();
    const OutboxRow* selected = shownOutboxRow(selectedOutboxRow());
    const SmsDeletePlan plan = planOutboxDelete(selected, s.linkConnected, captions().CapHandset);
    if (!passChecks(plan)) return;
    const quint64 id = selected->id;
    if (!askDeleteQuestion()) {
        s.item2Selected = false;
        return;
    }
    if (!plan.storage) {
        removeOutboxRow(id, true);
        smsPage().outboxChanged = true;
        return;
    }
    deleteOnHandset(*plan.storage, plan.index, [id] { removeOutboxRow(id, false); }, &SmsPageState::outboxChanged);
    s.item2Selected = false;
}

}  // namespace

SmsDeletePlan planInboxDelete(const InboxRow* row, bool linkConnected) {
    if (!row || row->status.isEmpty()) return only(SmsDeleteCheck::Nothing);
    if (row->text.isEmpty()) return only(SmsDeleteCheck::NoEffectiveItem);
    if (row->keptId != 0) return only(SmsDeleteCheck::Ask);  // delivered to the PC, kept only there
    const QString word = row->storage.section(QLatin1Char(','), 0, 0).trimmed();
    return handsetPlan(row->storage, isSimWord(word) ? kSimStorage : kHandsetStorage, linkConnected);
}

SmsDeletePlan planOutboxDelete(const OutboxRow* row, bool linkConnected, const QString& handsetWord) {
    if (!row || row->status.isEmpty()) return only(SmsDeleteCheck::Nothing);
    const QString word = row->storage.section(QLatin1Char(','), 0, 0).trimmed();
    if (isSimWord(word)) return handsetPlan(row->storage, kSimStorage, linkConnected);
    if (word == handsetWord) return handsetPlan(row->storage, kHandsetStorage, linkConnected);
    return only(SmsDeleteCheck::Ask);  // a draft kept only on the PC
}

void noteSmsDeleted(int storage) {
    AppState& s = appState();
    int& used = storage == kSimStorage ? s.simSmsUsed : s.handsetSmsUsed;
    used = std::max(used - 1, 0);
}

void deleteSmsEntry() {
    if (smsPage().outboxView) deleteOutboxEntry();
    else deleteInboxEntry();
}

}  // namespace corvane
