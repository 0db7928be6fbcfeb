// SmsDelete.h - Delete (toolbar button 1, the Delete key) on the SMS page: the selected message
// of the box on show removed from the SIM card or the handset memory, and its row from the list
// once the handset has answered the delete with "OK"; a draft kept only on the PC goes from the
// list and the message buffer without a handset call. A refused or unanswered delete keeps the
// row and says so.
#pragma once

#include "sms/SmsRows.h"

#include <QString>
#include <optional>

namespace corvane {

enum class SmsDeleteCheck {
    Nothing,          // no row, or a filler row: nothing happens
    NoEffectiveItem,  // an inbox row without text, or a storage field without a number
    NotConnected,     // the message is on the handset, which is not connected
    Ask,              // ask the question, then delete
};

struct SmsDeletePlan {
    SmsDeleteCheck check = SmsDeleteCheck::Nothing;
    // After the question: the handset call (storage 0 SIM card, 1 handset); none for a draft
    // or a delivered message kept only on the PC.
    std::optional<int> storage;
    int index = 0;
};

// Plans from the row's storage field, "storage word,index": the SIM card's word ("SIM卡" or
// "SIM card") is storage 0. In the inbox every other word is the handset (1); in the outbox
// only handsetWord (CapHandset) is, and any other field marks a draft kept on the PC.
SmsDeletePlan planInboxDelete(const InboxRow* row, bool linkConnected);
SmsDeletePlan planOutboxDelete(const OutboxRow* row, bool linkConnected, const QString& handsetWord);

// The handset deleted a message of storage: its counter goes down, never below 0.
void noteSmsDeleted(int storage);

// procDelItem on the SMS page: the inbox when it shows, else the outbox.
void deleteSmsEntry();

}  // namespace corvane
