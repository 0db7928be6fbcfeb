// SmsSend.h - the send that runs: started by the compose window (or the toolbar's resend),
// moved on by the dispatcher's answers to each recipient, ended here whatever the answers were.
//
// Every end (all accepted, some failed, stopped by the user) closes the progress window, closes
// the mask-call bracket and clears the job, and marks the job's own outbox row: Sent only when
// every recipient got the message.
#pragma once

#include "sms/SmsSendJob.h"

#include <functional>
#include <optional>

namespace corvane {

class LinkWindow;
class ProgressModel;

// What the end of a send does on the SMS page; the page sets these, tests record them.
struct SmsSendEffects {
    std::function<void()> showOutbox;                 // procSMS, then procOutBox
    std::function<void(quint64 rowId, bool sent)> markOutboxRow;
    std::function<void()> hideCompose;
};

class SmsSend {
public:
    static constexpr int kSingleBarMax = 50;
    static constexpr int kSingleBarStart = 30;

    SmsSendEffects effects;

    bool running() const { return m_job.has_value(); }
    const SmsSendJob* job() const { return m_job ? &*m_job : nullptr; }

    // Prepares and shows the progress window, opens the mask-call bracket and sends to the
    // first recipient (and on past any the library refuses). newMessage: the outbox view is
    // shown at the end (the message was stored as a new outbox row).
    void start(SmsSendJob job, bool newMessage, LinkWindow& window, ProgressModel& progress);
    // The answer for the recipient being sent ("W_CMD_SEND_SMS", "W_SENDSMS_FAIL", "W_SMSFAILED").
    void answer(SendOutcome outcome, LinkWindow& window, ProgressModel& progress);
    // The user chose to stop (read a new message): the remaining recipients are dropped and the
    // send ends without a message; a later answer for the recipient in flight finds no send.
    void stop(ProgressModel& progress);
    // The compose window's 200 ms timer while one recipient is sent: moves the bar on.
    void singleRecipientTick(ProgressModel& progress);

    static QString succeededText();
    static QString failedText(const QStringList& numbers);

private:
    void sendOnFrom(LinkWindow& window, ProgressModel& progress, bool fromDispatcher);
    void finish(LinkWindow* window, ProgressModel& progress, bool quiet);

    std::optional<SmsSendJob> m_job;
    bool m_newMessage = false;
    bool m_finishing = false;
    LinkWindow* m_window = nullptr;
    ProgressModel* m_watched = nullptr;  // the progress window whose close this send watches
};

// The program's one send.
SmsSend& smsSend();

}  // namespace corvane
