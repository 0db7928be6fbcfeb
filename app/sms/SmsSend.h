// SmsSend.h - the send that runs: started by the compose window (or the toolbar's resend), each
// recipient judged by the library's result block for its send, ended here whatever happened.
//
// The library posts exactly one final result block for each send it runs ("OK" to the send: 1;
// a refused set-up command, an error answer or silence: 0), also where no text follows it. The
// send waits for the block of its own request (by command id and order, see LinkResultRouter),
// with a bound of its own, before it sends to the next recipient, so it never waits for an
// answer that cannot come and never takes one recipient's answer for another's. Its 200 ms
// tick moves the bar and keeps the progress window from its idle close: the window closes when
// the send ends, and only then.
//
// Every end - all recipients answered, the bound passed, the user stopped it to read a new
// message, a lost link, the watchdog, Disconnect or exit - goes through the one end routine
// registered with runningOperations() (OperationKind::SmsSend): it closes the progress window,
// clears ModalOpen, sends the mask-off, records each recipient's outcome in the outbox and
// says which recipients did not get the message.
#pragma once

#include "connection/RunningOperations.h"
#include "shell/LinkResultRouter.h"
#include "sms/SmsSendJob.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class LinkWindow;
class ProgressModel;

// What the end of a send does on the SMS page; the page sets these, tests record them.
struct SmsSendEffects {
    std::function<void()> showOutbox;  // procSMS, then procOutBox
    // The outcome of every recipient; the first is the send's own outbox row (0: none).
    std::function<void(quint64 rowId, const std::vector<RecipientOutcome>& outcomes)> recordOutcomes;
    std::function<void()> hideCompose;
};

class SmsSend {
public:
    static constexpr int kSingleBarMax = 50;
    static constexpr int kSingleBarStart = 30;
    static constexpr int kTickMs = 200;
    // Longest wait for one result block. The library's own waits for one send (five set-up
    // commands and the send, 6 s each at most) end well inside it.
    static constexpr int kAnswerBoundMs = 60000;

    SmsSendEffects effects;

    bool running() const { return m_job.has_value(); }
    const SmsSendJob* job() const { return m_job ? &*m_job : nullptr; }

    // Prepares and shows the progress window, opens the mask-call bracket and sends to the
    // first recipient. newMessage: the outbox view is shown at
    // the end (the message was stored as a new outbox row).
    void start(SmsSendJob job, bool newMessage, LinkWindow& window, ProgressModel& progress);
    // The user chose to read a new message: the send ends without a message, the recipients
    // not yet answered counting as not sent.
    void stop(ProgressModel& progress);
    // One tick of the send's timer: moves a single recipient's bar, repaints, counts the bound.
    void tick();

    static QString succeededText();
    // "Send SMS failed: " and the recipients, each by contact name and number where the name
    // is known, else by number.
    static QString failedText(const std::vector<SmsRecipient>& failed);
    // The end message: success, or the recipients that did not get it and those whose outcome
    // is not known, each group on a line of its own.
    static QString endText(const SmsSendJob& job);

private:
    void awaitAnswer();
    void recipientAnswered(const std::optional<LinkResultBlock>& block);
    void sendOn();
    void showRecipient(int i);
    void boundPassed();
    void finishSend();
    void cutShort();
    static QString namesOf(const std::vector<SmsRecipient>& recipients);
    void conclude(EndReason reason);

    std::optional<SmsSendJob> m_job;
    bool m_newMessage = false;
    bool m_stopped = false;       // ended by stop(): no message, no outbox view
    bool m_finishing = false;
    bool m_listening = false;     // the send's request has not ended yet
    QueuedRequest m_answer;       // the send of the recipient on its way
    bool m_sendInFlight = false;  // a recipient's send is on its way
    int m_waitedMs = 0;
    LinkWindow* m_window = nullptr;
    ProgressModel* m_progress = nullptr;
    ProgressModel* m_watched = nullptr;  // the progress window whose close this send watches
    std::shared_ptr<QTimer> m_timer;
};

// The program's one send.
SmsSend& smsSend();

}  // namespace corvane
