#include "sms/SmsSendJob.h"

namespace corvane {

void SmsSendJob::record(SendOutcome outcome) {
    if (finished()) return;
    m_outcomes.push_back(outcome);
    ++m_current;
}

void SmsSendJob::cancelRemaining() {
    m_cancelled = !finished() || m_cancelled;
    m_current = recipientCount();
}

bool SmsSendJob::allAccepted() const {
    if (m_outcomes.size() != m_recipients.size()) return false;
    for (SendOutcome o : m_outcomes)
        if (o != SendOutcome::Accepted) return false;
    return true;
}

QStringList SmsSendJob::failedNumbers() const {
    QStringList numbers;
    for (size_t i = 0; i < m_recipients.size(); ++i)
        if (i >= m_outcomes.size() || m_outcomes[i] != SendOutcome::Accepted) numbers << m_recipients[i].number;
    return numbers;
}

}  // namespace corvane
