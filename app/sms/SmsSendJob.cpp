/*
 * Outcomes are appended in recipient order, so the same index pairs a recipient with its outcome,
 * and the lists are rebuilt from both vectors on each call.
 */
#include "sms/SmsSendJob.h"

namespace corvane {

void SmsSendJob::record(SendOutcome outcome) {
    // An outcome arriving after cancelRemaining() is dropped, so one for the current recipient
    // must be recorded before cancelling.
    if (finished()) return;
    m_outcomes.push_back(outcome);
    ++m_current;
}

void SmsSendJob::cancelRemaining() {
    // Evaluated before m_current moves, because the move makes finished() true; a completed job
    // stays uncancelled.
    m_cancelled = !finished() || m_cancelled;
    m_current = recipientCount();
}

bool SmsSendJob::allAccepted() const {
    for (size_t i = 0; i < m_recipients.size(); ++i)
        if (!sentTo(i)) return false;
    return true;
}

std::vector<SmsRecipient> SmsSendJob::failedRecipients() const {
    std::vector<SmsRecipient> failed;
    // Three recipients with outcomes {Accepted, Unknown} yield only the third, which has none.
    for (size_t i = 0; i < m_recipients.size(); ++i)
        if (!sentTo(i) && !unknownAt(i)) failed.push_back(m_recipients[i]);
    return failed;
}

std::vector<SmsRecipient> SmsSendJob::unknownRecipients() const {
    std::vector<SmsRecipient> unknown;
    for (size_t i = 0; i < m_recipients.size(); ++i)
        if (unknownAt(i)) unknown.push_back(m_recipients[i]);
    return unknown;
}

QStringList SmsSendJob::failedNumbers() const {
    QStringList numbers;
    for (const SmsRecipient& r : failedRecipients()) numbers << r.number;
    return numbers;
}

std::vector<RecipientOutcome> SmsSendJob::recipientOutcomes() const {
    std::vector<RecipientOutcome> list;
    for (size_t i = 0; i < m_recipients.size(); ++i) list.push_back({m_recipients[i], sentTo(i), unknownAt(i)});
    return list;
}

}  // namespace corvane
