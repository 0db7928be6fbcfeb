#include "sms/SmsRead.h"

#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/LinkSteps.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/NotificationDispatcher.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "sms/SmsListView.h"
#include "sms/SmsPage.h"
#include "sms/SmsTexts.h"

#include <QFile>

#include <utility>

namespace corvane {

namespace {

constexpr int kReadTimer1Ms = 200;
constexpr int kSlotTableAsked = 7, kSlotsFetched = 8, kReadDone = 9;
constexpr int kNoneLeft = 1000, kNoneUsed = 10000;
constexpr int kSlotCount = 1000, kSlotsPerBlock = 20;  // the handset's message slots, 20 a block file
// After the backup and restore steps, which take the same notifications in their own modes.
constexpr int kReadStepOrder = 30;

QString readingHandsetText() {
    return tr2(QStringLiteral("正在读取手机中短信，请稍候..."), QStringLiteral("Reading SMS in handset, please wait..."));
}

// The part of the read in progress (the SIM card's list, the slot table, a slot's block): the
// request whose completion text comes next.
QueuedRequest& readPart() {
    static QueuedRequest part;
    return part;
}

// A part that the library reports as failed, or that a lost link cut, leaves a hole in the lists.
void noteResult() {
    const QueuedRequest part = std::exchange(readPart(), QueuedRequest{});
    if (part.failed()) smsPage().readHole = true;
}

QString notReadInFullText() { return tr2(smstext::notReadInFull_zh(), smstext::notReadInFull_en()); }

StepEnd simMessagesRead(StepContext& ctx) {
    if (runningOperations().running(OperationKind::SmsRead)) noteResult();
    ctx.progress.setLabel(readingHandsetText());
    ctx.progress.repaint();
    ctx.state.watchdogTicks = 1;
    linkApi().maskCall();
    linkApi().flashSmsInDFile();
    readPart() = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
    ctx.state.opPhase = kSlotTableAsked;
    return StepEnd::Tail;
}

bool smsUploadApplies(const StepContext& ctx) {
    const AppState& s = ctx.state;
    return s.curPage == PageSms && !s.checkSmsAndPbMode && !s.bakupFileMode;
}

// The read's last step. A read with a hole shows what it read and says so; it counts as not
// done, so the next Read reads from the handset again.
void endRead(StepContext& ctx, bool writeTemp) {
    ctx.state.opPhase = kReadDone;
    ctx.state.smsReadState = 9;
    stopTimer1(ctx.state, ctx.window);
    if (writeTemp) linkApi().writeFlashSms();
    ReadSMSFromFile(0, ctx.progress);
    if (smsPage().readHole) {
        ctx.state.smsLoaded = false;
        ctx.window.showMessage(notReadInFullText());
    }
    runningOperations().finish(OperationKind::SmsRead);  // the calls are unmasked there
}

// The one end of the read. Cut short, it leaves no list that looks whole: both boxes are
// emptied and the page reads again at its next Read.
void endSmsRead(EndReason reason) {
    AppState& s = appState();
    s.simReadPending = false;
    if (reason == EndReason::Finished) return;
    s.forgetSmsRead();
    s.opPhase = 0;
    SmsPageState& page = smsPage();
    page.inbox.clear();
    page.outbox.clear();
    if (s.curPage == PageSms) showSmsLists();
}

StepEnd slotFileArrived(StepContext& ctx) {
    AppState& s = ctx.state;
    if (s.opPhase == kSlotTableAsked) {
        noteResult();
        s.opPhase = kSlotsFetched;
        const int slot = linkApi().getFlashSms(0);
        readPart() = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
        // No used slot, or a slot table the library cannot use: nothing was queued, so the read
        // ends now with the SIM card's messages rather than waiting for the watchdog. Of the
        // handset's messages, an unusable table leaves none known.
        if (slot == kNoneUsed || slot >= kNoneLeft) {
            if (slot != kNoneUsed) smsPage().readHole = true;
            endRead(ctx, false);
            return StepEnd::NoTail;
        }
        smsPage().lastSmsIndex = slot;
        return StepEnd::Tail;
    }
    if (s.opPhase == kSlotsFetched) {
        noteResult();
        const int slot = linkApi().getFlashSms(smsPage().lastSmsIndex + 1);
        readPart() = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
        smsPage().lastSmsIndex = slot;
        if (slot >= kNoneLeft) endRead(ctx, true);
    }
    return StepEnd::Tail;
}

// The files of an earlier read go first: a part of this one that fails must not show the
// messages of that read (a fetch that fails leaves the older copy of its file).
void removeOldReadFiles(const QString& folder) {
    QFile::remove(folder + QStringLiteral("sms.temp"));
    QFile::remove(folder + QStringLiteral("sms.sim"));
    QFile::remove(folder + QStringLiteral("smstab"));
    for (int block = 0; block < kSlotCount / kSlotsPerBlock; ++block)
        QFile::remove(folder + QStringLiteral("sms%1").arg(block, 4, 10, QLatin1Char('0')));
}

}  // namespace

void registerSmsReadSteps(StepRegistry& steps) {
    steps.add(notify::GetSimSms, Step{"SMS: SIM read, fetch the slot table", nullptr, simMessagesRead, kReadStepOrder});
    steps.add(notify::UploadFile, Step{"SMS: slot table or slot fetched", smsUploadApplies, slotFileArrived, kReadStepOrder});
}

void procUploadSms() {
    AppState& s = appState();
    if (s.curPage != PageSms || !s.linkConnected) return;
    SmsPageState& page = smsPage();
    s.itemSelected = s.item2Selected = false;
    if (page.inboxChanged || s.smsImported || page.outboxChanged) {
        s.smsLoaded = s.smsImported = false;
        page.inboxChanged = page.outboxChanged = false;
    }
    if (s.smsLoaded) return;
    page.inbox.clear();
    page.outbox.clear();
    s.outboxFilled = false;  // the outbox is built again, with the rows kept on the PC, when shown
    showSmsLists();
    removeOldReadFiles(s.appFolder);
    LinkWindow& window = connection().dispatcher().window();
    s.timer1ProgressMode = 1;
    window.startTimer1(kReadTimer1Ms);
    page.readHole = false;
    linkApi().maskCall();
    linkApi().simSms();
    readPart() = lastQueuedRequest(RAVHELM_CMD_GET_SIM_SMS);
    s.smsLoaded = s.smsReadIssued = s.simReadPending = true;
    s.smsReadState = 0;
    s.opPhase = 0;
    ProgressModel& progress = progressWindow();
    progress.setLabel(tr2(QStringLiteral("正在读取SIM卡中短信，请稍候..."), QStringLiteral("Reading SMS in SIM card, please wait...")));
    s.linkSessionActive = true;
    progress.setBarVisible(true);
    progress.setBar(1, 30, 1);
    s.modalOpen = true;
    runningOperations().begin(OperationKind::SmsRead, endSmsRead, OperationOptions{true, true});
    progress.setAfterClose([] {
        // Closed before the read was done (its idle close): the read ends unfinished.
        if (appState().smsReadState != 9) {
            runningOperations().interrupt(OperationKind::SmsRead, EndReason::Watchdog);
            return;
        }
        if (smsPage().outboxView) {
            ReadSMSFromFile(1);
            procOutBox();
        }
    });
    progress.show();
    window.showProgressWindow();
}

}  // namespace corvane
