#include "sms/SmsSteps.h"

#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "sms/SmsSend.h"

namespace corvane {

QString phoneListUpdatedText() { return tr2(QStringLiteral("电话记录更新完成"), QStringLiteral("Phone list update completed")); }
QString downloadCompletedText() { return tr2(QStringLiteral("下传文件完成"), QStringLiteral("Download file completed.")); }

namespace {

constexpr int kSendAnswered = 10;  // OpPhase: a send answer has arrived

// The texts that follow a send's result block: the block has already judged the recipient
// (SmsSend), so they only note that an answer came.
bool sendRunning(const StepContext&) { return smsSend().running(); }

Step sendStep(const QString& name) {
    return Step{name, sendRunning, [](StepContext& ctx) {
                    ctx.state.opPhase = kSendAnswered;
                    return StepEnd::Tail;
                }};
}

// A backup or a restore shows its transfers on its own window, which its engine moves on.
bool onFrmprocess(const StepContext& ctx) {
    const AppState& s = ctx.state;
    return !((s.bakupFileMode || s.restoreFileMode) && !s.checkSmsAndPbMode);
}

// Every tick restarts the window's idle count, so a long transfer keeps its window; the bar
// stops at its maximum.
StepEnd countTick(StepContext& ctx) {
    if (!ctx.progress.isOpen()) return StepEnd::Tail;
    const ProgressBarValues& bar = ctx.progress.bar();
    if (bar.max > bar.value) ctx.progress.setBarValue(bar.value + 1);
    ctx.progress.repaint();
    return StepEnd::Tail;
}

StepEnd putCompleted(StepContext& ctx) {
    AppState& s = ctx.state;
    if (ctx.progress.isOpen()) {
        ctx.progress.setBarValue(ctx.progress.bar().max);
        ctx.progress.close();
    }
    s.modalOpen = false;
    const bool quiet = s.batchMode || s.curPage == PageJava || s.bakupFileMode || s.restoreFileMode ||
                       s.outlookWriteActive;
    if (!quiet) {
        if (s.pbUpdateNotice) {
            s.pbUpdateNotice = false;
            ctx.window.showMessage(phoneListUpdatedText());
        } else {
            ctx.window.showMessage(downloadCompletedText());
        }
        linkApi().disMaskCall();
    }
    return StepEnd::Tail;
}

}  // namespace

void registerSmsSendSteps(StepRegistry& steps) {
    steps.add(notify::SendSms, sendStep(QStringLiteral("SMS accepted")));
    steps.add(notify::SmsFailed, sendStep(QStringLiteral("SMS not answered")));
    steps.add(notify::SendSmsFail, sendStep(QStringLiteral("SMS refused by the handset")));
}

void registerTransferProgressSteps(StepRegistry& steps) {
    steps.add(notify::Count, Step{QStringLiteral("transfer progress"), onFrmprocess, countTick});
    steps.add(notify::CountOk, Step{QStringLiteral("put completed"), onFrmprocess, putCompleted});
}

}  // namespace corvane
