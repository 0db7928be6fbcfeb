#include "sms/SmsSend.h"

#include "connection/LinkWindow.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

namespace corvane {

SmsSend& smsSend() {
    static SmsSend send;
    return send;
}

QString SmsSend::succeededText() { return tr2(QStringLiteral("短信发送成功"), QStringLiteral("Send SMS successfully")); }

QString SmsSend::failedText(const QStringList& numbers) {
    return tr2(QStringLiteral("短信发送失败"), QStringLiteral("Send SMS failed")) + QStringLiteral(": ") +
           numbers.join(QStringLiteral(", "));
}

namespace {
QString lastFailedPrefix() {
    return tr2(QStringLiteral("上一条发送失败，正在发送..."), QStringLiteral("Send last one failed, sending now..."));
}
}  // namespace

void SmsSend::start(SmsSendJob job, bool newMessage, LinkWindow& window, ProgressModel& progress) {
    m_job = std::move(job);
    m_newMessage = newMessage;
    m_window = &window;
    if (m_watched != &progress) {
        m_watched = &progress;
        // The window closed under a running send (its idle close, a lost link): no answer is
        // coming, so the recipients not yet answered count as not sent and the send ends.
        progress.addClosedObserver([this, &progress] {
            if (!m_job || m_finishing) return;
            m_job->cancelRemaining();
            finish(m_window, progress, false);
        });
    }
    // Cut short (a lost link, the watchdog, exit): the recipients not yet answered count as not
    // sent and the send ends without its own message; the registry names what was cut.
    runningOperations().begin(OperationKind::SmsSend, [this, &progress](EndReason reason) {
        if (reason == EndReason::Finished || !m_job) return;
        m_job->cancelRemaining();
        finish(nullptr, progress, true);
    });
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
    linkApi().maskCall();
    sendOnFrom(window, progress, false);
}

// Sends to the current recipient; a number the library refuses fails at once and the next
// one is tried, so the send never waits for an answer that cannot come.
void SmsSend::sendOnFrom(LinkWindow& window, ProgressModel& progress, bool fromDispatcher) {
    while (m_job && !m_job->finished()) {
        const int i = m_job->current();
        const QString& number = m_job->recipient(i).number;
        if (i > 0) {
            progress.setLabel((m_job->lastFailed() ? lastFailedPrefix() : captions().CapSendingSMS) + number);
            progress.setBarValue(std::min(progress.bar().value + 1, progress.bar().max));
            progress.repaint();
        }
        // The box is emptied first, so that the same answer for this recipient is a change again.
        if (fromDispatcher) window.setText1(QString());
        if (linkApi().sendSms(m_job->text(), number) == 0) return;
        m_job->record(SendOutcome::Refused);
    }
    finish(&window, progress, false);
}

void SmsSend::answer(SendOutcome outcome, LinkWindow& window, ProgressModel& progress) {
    if (!m_job) return;
    m_job->record(outcome);
    sendOnFrom(window, progress, true);
}

void SmsSend::stop(ProgressModel& progress) {
    if (!m_job) return;
    m_job->cancelRemaining();
    finish(nullptr, progress, true);
}

void SmsSend::singleRecipientTick(ProgressModel& progress) {
    if (!m_job || m_job->recipientCount() != 1 || !progress.isOpen()) return;
    if (progress.bar().value < progress.bar().max) progress.setBarValue(progress.bar().value + 1);
    progress.repaint();
}

void SmsSend::finish(LinkWindow* window, ProgressModel& progress, bool quiet) {
    SmsSendJob job = std::move(*m_job);
    m_job.reset();
    m_finishing = true;
    AppState& state = appState();
    linkApi().disMaskCall();
    if (progress.isOpen()) {
        progress.setBarValue(progress.bar().max);
        progress.close();
    }
    m_finishing = false;
    state.modalOpen = false;
    runningOperations().finish(OperationKind::SmsSend);
    const bool sent = job.allAccepted();
    if (window && !quiet) window->showMessage(sent ? succeededText() : failedText(job.failedNumbers()));
    if (m_newMessage && !quiet && effects.showOutbox) effects.showOutbox();
    if (job.outboxRowId() != 0 && effects.markOutboxRow) effects.markOutboxRow(job.outboxRowId(), sent);
    if (effects.hideCompose) effects.hideCompose();
}

}  // namespace corvane
