#include "connection/LinkSteps.h"

#include "connection/LinkTexts.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "shell/AppState.h"

namespace corvane {

namespace {

void closeProgress(StepContext& ctx) {
    ctx.progress.close();
    ctx.state.modalOpen = false;
}

// The library sets no empty text after a scan result; the box is emptied here so that the
// same result from the next scan is a change again and reaches the dispatcher.
void emptyBoxAfterScanResult(StepContext& ctx) { ctx.window.setText1(QString()); }

StepEnd scanError(StepContext& ctx) {
    emptyBoxAfterScanResult(ctx);
    closeProgress(ctx);
    ctx.window.showMessage(ctx.state.simReadPending ? linktext::handsetBusy() : linktext::cannotConnect());
    return StepEnd::NoTail;
}

StepEnd handsetFound(StepContext& ctx) {
    // The progress window of the connect stays until the first heartbeat closes it.
    stopTimer1(ctx.state, ctx.window);
    ctx.state.stallTicks = 0;
    return StepEnd::Tail;
}

StepEnd handsetNotFound(StepContext& ctx) {
    emptyBoxAfterScanResult(ctx);
    closeProgress(ctx);
    ctx.window.showMessage(linktext::notFound());
    ctx.state.linkConnected = false;
    stopTimer1(ctx.state, ctx.window);
    ctx.state.stallTicks = 0;
    ctx.state.linkSessionActive = false;
    return StepEnd::Tail;
}

StepEnd chainAnnounced(StepContext& ctx) {
    ctx.state.cmdQueueStep = 1;
    return StepEnd::Tail;
}

StepEnd newSmsAnnounced(StepContext& ctx) {
    ctx.state.newSmsCaptureStep = 1;
    return StepEnd::Tail;
}

bool sessionActive(const StepContext& ctx) { return ctx.state.linkSessionActive; }

}  // namespace

void registerLinkSteps(StepRegistry& steps) {
    steps.add(notify::Error, Step{"scan error", nullptr, scanError});
    steps.add(notify::ResearchMobile, Step{"scan next port", nullptr, [](StepContext&) { return StepEnd::Tail; }});
    steps.add(notify::FoundMobile, Step{"handset found", nullptr, handsetFound});
    steps.add(notify::NoFoundMobile, Step{"handset not found", sessionActive, handsetNotFound});
    steps.add(notify::MoreCmds, Step{"command chain announced", nullptr, chainAnnounced});
    steps.add(notify::NewSms, Step{"new SMS announced", nullptr, newSmsAnnounced});
}

void stopTimer1(AppState& state, LinkWindow& window) {
    if (state.exitCountdown == 0) window.stopTimer1();
}

void connectedBranch(StepContext& ctx) {
    AppState& s = ctx.state;
    ctx.window.setText1(QString());
    int pageToReopen = 0;
    if (!s.linkConnected) {
        // First heartbeat of a connection: the connect (or a reconnect after a loss) is done.
        closeProgress(ctx);
        ctx.window.procPBdelall();
        // The page on show lost its toolbar with the link: it is built afresh, as a click on
        // its picture would, unless a page or a listing already waits for this heartbeat.
        if (s.pendingPage == 0 && s.pendingListRequest == 0) pageToReopen = s.curPage;
        s.curPage = 0;
    }
    s.watchdogTicks = 0;
    s.linkConnected = true;
    s.connectPending = false;
    // A heartbeat means the library holds the port open; without the session flag a later
    // "W_DISCONNECT" would be ignored and the program would go on showing a closed port as
    // connected. While the program exits the session stays ended.
    if (s.exitCountdown == 0) s.linkSessionActive = true;
    if (s.driveReady) ctx.window.setStatus(linktext::connected());

    // Page commands may wait for the library, which waits for this handler: start them from
    // the event loop once it has returned.
    LinkWindow& window = ctx.window;
    if (s.pendingPage == 1 || s.pendingPage == 2) {
        const int page = s.pendingPage;
        s.pendingPage = 0;
        s.curPage = 0;
        window.post([&window, page] { page == 1 ? window.procPhoneBook() : window.procSMS(); });
    }
    // Unless the user has opened a page meanwhile: the page on show is then that one.
    if (pageToReopen != 0) {
        window.post([&window, &s, pageToReopen] {
            if (s.curPage == 0) window.openPage(pageToReopen);
        });
    }
    if (s.pendingListRequest > 0) {
        const int request = s.pendingListRequest;
        s.pendingListRequest = 0;
        window.post([&window, request] { window.procExec(request); });
    }
}

void disconnectedBranch(StepContext& ctx) {
    AppState& s = ctx.state;
    ctx.window.setText1(QString());
    ctx.window.setStatus(linktext::disconnected());
    s.linkSessionActive = false;
    s.linkConnected = false;
    // Every running operation ends first, through its own end: a progress window closed
    // before that would be taken for one that closed by itself.
    runningOperations().interruptAll(EndReason::LinkLost);
    closeProgress(ctx);
    ctx.window.procConnectOnly();
    // A file page's rows are its folder as last listed; with the link gone (a put cut short may
    // have changed the folder) none of them is known any more, on any file page.
    const bool filePage = s.curPage == PagePictures || s.curPage == PagePhotos || s.curPage == PageRingtones ||
                          s.curPage == PageJava;
    if (filePage) ctx.window.clearPageList();
    ctx.window.hideNoticeLabel();
    ctx.window.hideOtherWindows();
}

void linkLost(StepContext& ctx) {
    AppState& s = ctx.state;
    ctx.window.setStatus(linktext::disconnected());
    ctx.window.hideMainProgressBar();
    s.linkSessionActive = false;
    s.linkConnected = false;
    // Each running operation clears its own flags (a page's list read, the import write, the
    // contact sync, a backup...) and says what it left undone.
    const bool windowWasOpen = ctx.progress.isOpen();
    runningOperations().interruptAll(EndReason::Watchdog);
    closeProgress(ctx);
    if (!windowWasOpen) stopTimer1(s, ctx.window);
    s.stallTicks = 0;
    ctx.window.procConnectOnly();
    ctx.window.hideNoticeLabel();
    ctx.window.hideMainProgressBar();
}

}  // namespace corvane
