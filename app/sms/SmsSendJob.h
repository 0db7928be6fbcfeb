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

enum class SendOutcome {
    Accepted,    // the handset took the message ("OK" to the send)
    Refused,     // the library queued nothing (a number or text it cannot send)
    Failed,      // the library's result block said the send failed (set-up, error answer, silence)
    Unanswered,  // no result came within the send's own bound: the handset may have sent it
    Unknown,     // handed over and cut short or left unanswered: the handset may have sent it
};

// One recipient and whether the message reached it (unknown: the handset may have sent it).
struct RecipientOutcome {
    SmsRecipient recipient;
    bool sent = false;
    bool unknown = false;
};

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
    // Drops the recipients not yet sent (the send was cut short); they count as not sent.
    void cancelRemaining();

    bool finished() const { return current() < 0; }
    bool cancelled() const { return m_cancelled; }
    // True when the last recorded outcome was a failure.
    bool lastFailed() const { return !m_outcomes.empty() && m_outcomes.back() != SendOutcome::Accepted; }
    bool allAccepted() const;
    // The recipients that did not get the message (failed or never sent), in order.
    std::vector<SmsRecipient> failedRecipients() const;
    // The recipients whose message the handset may or may not have sent, in order.
    std::vector<SmsRecipient> unknownRecipients() const;
    QStringList failedNumbers() const;
    // Every recipient with whether it got the message, in order.
    std::vector<RecipientOutcome> recipientOutcomes() const;
    const std::vector<SendOutcome>& outcomes() const { return m_outcomes; }

private:
    bool sentTo(size_t i) const { return i < m_outcomes.size() && m_outcomes[i] == SendOutcome::Accepted; }
    bool unknownAt(size_t i) const {
        return i < m_outcomes.size() && (m_outcomes[i] == SendOutcome::Unknown || m_outcomes[i] == SendOutcome::Unanswered);
    }

    std::vector<SmsRecipient> m_recipients;
    QString m_text;
    quint64 m_outboxRowId = 0;
    std::vector<SendOutcome> m_outcomes;
    int m_current = 0;
    bool m_cancelled = false;
};

}  // namespace corvane
