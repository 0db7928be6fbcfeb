#include "sms/SmsSend.h"

#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "sms/SmsTexts.h"

#include <QCoreApplication>

namespace corvane {

SmsSend& smsSend() {
    static SmsSend send;
    return send;
}

QString SmsSend::succeededText() { return tr2(QStringLiteral("短信发送成功"), QStringLiteral("Send SMS successfully")); }

QString SmsSend::namesOf(const std::vector<SmsRecipient>& recipients) {
    QStringList names;
    for (const SmsRecipient& r : recipients)
        names << (r.name.isEmpty() ? r.number : QStringLiteral("%1 (%2)").arg(r.name, r.number));
    return names.join(QStringLiteral(", "));
}

QString SmsSend::failedText(const std::vector<SmsRecipient>& failed) {
    return tr2(QStringLiteral("短信发送失败"), QStringLiteral("Send SMS failed")) + QStringLiteral(": ") + namesOf(failed);
}

QString SmsSend::endText(const SmsSendJob& job) {
    if (job.allAccepted()) return succeededText();
    QStringList parts;
    if (!job.failedRecipients().empty()) parts << failedText(job.failedRecipients());
    const std::vector<SmsRecipient> unknown = job.unknownRecipients();
    if (!unknown.empty())
        parts << tr2(smstext::sendUnknown_zh(), smstext::sendUnknown_en()) + QStringLiteral(": ") + namesOf(unknown);
    return parts.join(QLatin1Char('\n'));
}

namespace {
QString lastFailedPrefix() {
    return tr2(QStringLiteral("上一条发送失败，正在发送..."), QStringLiteral("Send last one failed, sending now..."));
}
}  // namespace

void SmsSend::start(SmsSendJob job, bool newMessage, LinkWindow& window, ProgressModel& progress) {
    if (m_job) return;  // one send at a time: its modal window keeps the user from a second
    m_job = std::move(job);
    m_newMessage = newMessage;
    m_stopped = false;
    m_window = &window;
    m_progress = &progress;
    if (m_watched != &progress) {
        m_watched = &progress;
        // Only the end of a send closes its window; should anything else close it, the send
        // ends there too: the recipient on its way unknown, the rest not sent.
        progress.addClosedObserver([this, &progress] {
            if (!m_job || m_finishing || m_progress != &progress) return;
            cutShort();
            finishSend();
        });
    }
    OperationOptions options;
    options.maskOffAtEnd = true;
    runningOperations().begin(OperationKind::SmsSend, [this](EndReason reason) { conclude(reason); }, options);

    const int n = m_job->recipientCount();
    progress.setLabel(captions().CapSendingSMS + (n > 0 ? m_job->recipient(0).number : QString()));
    progress.setBarVisible(true);
    if (n <= 1)
        progress.setBar(1, kSingleBarMax, kSingleBarStart);
    else
        progress.setBar(1, n + 1, 2);
    progress.repaint();
    progress.show();
    window.showProgressWindow();
    // The tick needs the program's event loop (tests without one tick by hand).
    if (!m_timer && QCoreApplication::instance()) {
        m_timer = std::make_shared<QTimer>();
        m_timer->setInterval(kTickMs);
        QObject::connect(m_timer.get(), &QTimer::timeout, [] { smsSend().tick(); });
    }
    if (m_timer) m_timer->start();
    linkApi().maskCall();
    sendOn();
}

// The result of the send just queued: its own block, whatever other requests (the mask calls
// around it, a delete) answer meanwhile.
void SmsSend::awaitAnswer() {
    m_listening = true;
    m_answer = lastQueuedRequest(RAVHELM_CMD_SEND_SMS);
    m_answer.onEnd([this](const QueuedRequest& send) {
        m_listening = false;
        if (!m_job || send.cut()) return;  // a lost link ends the send through its end routine
        recipientAnswered(send.block());
    });
}

void SmsSend::recipientAnswered(const std::optional<LinkResultBlock>& block) {
    m_sendInFlight = false;
    const bool accepted = block && block->status == 1;
    // Handed over without an answer (or ended with none at all): the handset may have sent it.
    const bool unknown = !block || (!accepted && block->error == kSmsUnansweredError);
    m_job->record(accepted ? SendOutcome::Accepted : unknown ? SendOutcome::Unknown : SendOutcome::Failed);
    sendOn();
}

// Sends to the current recipient; a number the library refuses fails at once and the next
// one is tried, so the send never waits for an answer that cannot come.
void SmsSend::sendOn() {
    while (m_job && !m_job->finished()) {
        const int i = m_job->current();
        if (i > 0) showRecipient(i);
        if (linkApi().sendSms(m_job->text(), m_job->recipient(i).number) == 0) {
            m_sendInFlight = true;
            m_waitedMs = 0;
            awaitAnswer();
            return;
        }
        m_job->record(SendOutcome::Refused);
    }
    finishSend();
}

void SmsSend::showRecipient(int i) {
    ProgressModel& progress = *m_progress;
    const QString& number = m_job->recipient(i).number;
    progress.setLabel((m_job->lastFailed() ? lastFailedPrefix() : captions().CapSendingSMS) + number);
    progress.setBarValue(std::min(progress.bar().value + 1, progress.bar().max));
    progress.repaint();
}

void SmsSend::tick() {
    if (!m_job || !m_progress) return;
    ProgressModel& progress = *m_progress;
    if (m_job->recipientCount() == 1 && progress.bar().value < progress.bar().max)
        progress.setBarValue(progress.bar().value + 1);
    progress.repaint();  // the window stays up for as long as the send runs
    if (!m_listening) return;
    m_waitedMs += kTickMs;
    if (m_waitedMs >= kAnswerBoundMs) boundPassed();
}

// No result within the bound: the library is still busy with this request or lost it. The
// send ends here; a later block belongs to no one.
void SmsSend::boundPassed() {
    m_answer.forget();
    m_listening = false;
    if (m_sendInFlight) m_job->record(SendOutcome::Unanswered);
    m_sendInFlight = false;
    m_job->cancelRemaining();
    finishSend();
}

// Cut short: the recipient whose send is on its way may have got it; the rest did not.
void SmsSend::cutShort() {
    if (m_sendInFlight) m_job->record(SendOutcome::Unknown);
    m_sendInFlight = false;
    m_job->cancelRemaining();
}

void SmsSend::stop(ProgressModel&) {
    if (!m_job) return;
    m_stopped = true;
    cutShort();
    finishSend();
}

// The send's own last step: ended through the one end of every operation.
void SmsSend::finishSend() {
    runningOperations().finish(OperationKind::SmsSend);
    if (!m_job) return;
    // Not registered (the registry was reset under the send): the same end, by hand.
    conclude(EndReason::Finished);
    linkApi().disMaskCall();
}

void SmsSend::conclude(EndReason reason) {
    if (!m_job) return;
    cutShort();
    SmsSendJob job = std::move(*m_job);
    m_job.reset();
    if (m_timer) m_timer->stop();
    m_answer.forget();
    m_listening = false;
    m_finishing = true;
    if (m_progress && m_progress->isOpen()) {
        m_progress->setBarValue(m_progress->bar().max);
        m_progress->close();
    }
    m_finishing = false;
    appState().modalOpen = false;
    // An interruption is told by the registry, which names what was cut short.
    const bool tell = reason == EndReason::Finished && !m_stopped;
    if (tell && m_window)
        m_window->showMessage(endText(job));
    if (m_newMessage && tell && effects.showOutbox) effects.showOutbox();
    if (reason != EndReason::Exit && effects.recordOutcomes) effects.recordOutcomes(job.outboxRowId(), job.recipientOutcomes());
    if (effects.hideCompose) effects.hideCompose();
}

}  // namespace corvane
