#include "connection/NotificationDispatcher.h"

#include "connection/FreeSizeParser.h"
#include "connection/LinkSteps.h"
#include "connection/LinkTexts.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/LinkResultRouter.h"

#include <exception>

namespace corvane {

NotificationDispatcher::NotificationDispatcher(AppState& state, LinkWindow& window, ProgressModel& progress)
    : m_state(state), m_window(&window), m_progress(progress) {}

StepContext NotificationDispatcher::context(const QString& text) {
    return StepContext{text, m_state, *m_window, m_progress, *this};
}

void NotificationDispatcher::onText(const QString& text) {
    // Before anything else, and outside the trap: every text shows that the library is alive.
    m_state.watchdogTicks = 0;
    ++m_depth;
    try {
        handle(text);
    } catch (const StepFailure&) {
    } catch (const std::exception&) {
    }
    --m_depth;
}

void NotificationDispatcher::handle(const QString& text) {
    if (captureNewSms(text)) return;
    // A completion text ends its request before any step looks at the request's outcome.
    linkResultRouter().noteText(text);
    m_steps.observeText(text);
    if (!notify::isHeartbeatNoise(text)) m_state.stallTicks = 0;

    StepContext ctx = context(text);
    if (text.startsWith(notify::ConnectOk)) {
        connectedBranch(ctx);
        return;
    }
    if (text.startsWith(notify::Disconnect) && m_state.linkSessionActive) {
        disconnectedBranch(ctx);
        return;
    }
    if (text.startsWith(notify::SlotPrefix)) {
        for (const Step* step : m_steps.prefixSteps(text, ctx)) {
            if (step->run(ctx) == StepEnd::NoTail) return;
        }
    }
    for (const QString& notification : notify::equalityOrder()) {
        if (text != notification) continue;
        if (const Step* step = m_steps.route(notification, ctx)) {
            if (step->run(ctx) == StepEnd::NoTail) return;
        }
        break;
    }
    tail(text);
}

// The three texts after "W_IS_A_NEW_SMS" are the sender's number, the time stamp and the message
// text. They come from whoever sent the message, so they are data only: stored, never taken
// for a notification whatever they say.
bool NotificationDispatcher::captureNewSms(const QString& text) {
    const int step = m_state.newSmsCaptureStep;
    if (step < 1 || step > 3) return false;
    if (step == 1) m_state.newSmsNumber = text;
    if (step == 2) m_state.newSmsTime = text;
    if (step == 3) m_state.newSmsBody = text;
    m_state.newSmsCaptureStep = step + 1;
    if (m_state.newSmsCaptureStep == 4) {
        // The handset keeps no copy of a message it delivered to the PC: the SMS page keeps it.
        m_steps.keepNewSms(m_state.newSmsNumber, m_state.newSmsTime, m_state.newSmsBody);
        m_state.newSmsPending = true;
        if (!m_state.modalOpen && !m_questionQueued) {
            m_questionQueued = true;
            m_window->post([this] {
                m_questionQueued = false;
                askNewSmsQuestionIfDue();
            });
        }
    }
    return true;
}

void NotificationDispatcher::askNewSmsQuestionIfDue() {
    if (!m_state.newSmsPending || m_state.modalOpen || m_questionOpen) return;
    m_state.modalOpen = true;
    m_questionOpen = true;
    m_window->askOkCancel(linktext::newSmsQuestion(), [this](bool ok) {
        m_questionOpen = false;
        m_state.modalOpen = false;
        m_state.forgetSmsRead();
        if (ok) {
            m_state.newSmsBreak = true;
            // Whatever runs ends through its own end (a send drops its other recipients).
            runningOperations().interruptAll(EndReason::Stopped);
            m_progress.close();
            m_window->unloadOtherWindows();
        }
        // The library goes on while the question is up: a further message whose lines are
        // still coming keeps its capture, so those lines stay data; it asks again once complete.
        const bool captureRunning = m_state.newSmsCaptureStep >= 1 && m_state.newSmsCaptureStep <= 3;
        if (!captureRunning) m_state.newSmsCaptureStep = 0;
        m_state.newSmsPending = false;
        if (ok) m_window->startReadNewSms();
    });
}

void NotificationDispatcher::tail(const QString& text) {
    if (text.startsWith(notify::FreeSize) && !m_state.diskMode) {
        if (auto size = parseFreeSize(text)) m_state.freeSize = *size;
    }
    if (m_state.cmdQueueStep == 2) {
        linkApi().execNextCmd();
        m_state.cmdQueueStep = 3;
    }
    if (m_state.cmdQueueStep == 1) m_state.cmdQueueStep = 2;
}

}  // namespace corvane
