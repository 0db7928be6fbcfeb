// SmsSendJob.h - one send of a message to its recipients, one after the other.
//
// The job owns what the send needs until it ends: the recipients, the text and the identity of
// the outbox row it marks. Each recipient ends in exactly one outcome; the library's refusal of
// a number (nothing queued, no notification follows) counts as a failure at once, so the send
// always goes on with the next recipient and always ends.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace corvane {

struct SmsRecipient {
    QString name;    // contact name, empty for a typed number
    QString number;
};

enum class SendOutcome { Accepted, Refused, ErrorAnswer, TimedOut };

class SmsSendJob {
public:
    SmsSendJob(std::vector<SmsRecipient> recipients, QString text, quint64 outboxRowId)
        : m_recipients(std::move(recipients)), m_text(std::move(text)), m_outboxRowId(outboxRowId) {}

    const QString& text() const { return m_text; }
    quint64 outboxRowId() const { return m_outboxRowId; }
    int recipientCount() const { return static_cast<int>(m_recipients.size()); }

    // The recipient now being sent (0-based), or -1 when every recipient has its outcome.
    int current() const { return m_current < recipientCount() ? m_current : -1; }
    const SmsRecipient& recipient(int i) const { return m_recipients[static_cast<size_t>(i)]; }

    // Records the outcome of the current recipient and moves on to the next one.
    void record(SendOutcome outcome);
    // Drops the recipients not yet sent (the user stopped the send); they count as not sent.
    void cancelRemaining();

    bool finished() const { return current() < 0; }
    bool cancelled() const { return m_cancelled; }
    // True when the last recorded outcome was a failure.
    bool lastFailed() const { return !m_outcomes.empty() && m_outcomes.back() != SendOutcome::Accepted; }
    bool allAccepted() const;
    // Numbers of the recipients that did not get the message (failed or never sent), in order.
    QStringList failedNumbers() const;
    const std::vector<SendOutcome>& outcomes() const { return m_outcomes; }

private:
    std::vector<SmsRecipient> m_recipients;
    QString m_text;
    quint64 m_outboxRowId = 0;
    std::vector<SendOutcome> m_outcomes;
    int m_current = 0;
    bool m_cancelled = false;
};

}  // namespace corvane
