// The dispatcher's steps of the phonebook read: the SIM part has been read into pb.sim; the
// handset part fetches the index, then the phonebook files one per notification, then fills
// the lists and closes the progress window.
#include "phonebook/PhonebookCommands.h"

#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "phonebook/BatchWrite.h"
#include "phonebook/ImportCommand.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordWriteSteps.h"
#include "phonebook/UnconfirmedWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

namespace corvane {

namespace {

// After the backup and restore steps, which take the same notifications in their own modes.
constexpr int kReadStepOrder = 30;

StepEnd simPhonebookRead(StepContext& ctx) {
    ctx.progress.setLabel(captions().CapReadingPhonebook);
    linkApi().maskCall();
    phonebook().fetchFailed = false;
    linkApi().readPbIndexFlash();
    phonebook().fetch = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
    phonebook().pbFilesFetched = 0;
    return StepEnd::Tail;
}

// Only a read that runs, or the index fetch that begins an import write, takes the fetch: the
// late answer of a fetch whose operation was cut short must not pass for the next read's.
bool phonebookUploadApplies(const StepContext& ctx) {
    const AppState& s = ctx.state;
    const bool waited = phonebook().readInFlight || (s.batchMode && s.importWriteRunning && phonebook().pbFilesFetched == 0);
    return waited && phonebook().fetch.ownsCompletion() && s.curPage == PagePhonebook && !s.checkSmsAndPbMode &&
           !s.bakupFileMode;
}

// Every file is in: FPB.txt is written and both lists filled. The progress window closes
// whatever the files held, so no read leaves it up; a read whose files could not be had
// counts as not done, and the next press reads from the handset again.
void finishRead(StepContext& ctx, int fileTotal) {
    PhonebookState& pb = phonebook();
    const bool fpbWritten = linkApi().getFlashPbFromFile(std::max(fileTotal, 0));
    const bool whole = ReadPBFromFile() && ReadPBFromFile3();
    if (fileTotal < 0 || !fpbWritten || !whole || pb.fetchFailed) {
        ctx.state.pbLoaded = false;
        ctx.state.pbListFilled = false;  // neither the room nor the handset's entries are known
        ctx.window.showMessage(tr2(QStringLiteral("电话簿没有读全，列表只显示已读到的记录。请再读一次。"),
                                   QStringLiteral("The phonebook was not read in full; the list shows only the records "
                                                  "read. Please read again.")));
        takeCommandAfterCheck();  // nothing checked: the command goes no further
    } else {
        pb.pbReloadNeeded = false;  // the lists are the handset's phonebook as it is now
        // A write that got no answer is settled by what the handset holds now.
        if (const QString settled = settleUnconfirmedWrite(pb.list1); !settled.isEmpty()) ctx.window.showMessage(settled);
        // The New or Edit that asked for the check goes on, after its message.
        if (std::function<void()> command = takeCommandAfterCheck()) ctx.window.post(std::move(command));
    }
    runningOperations().finish(OperationKind::PhonebookRead);
    ctx.progress.setBarValue(ctx.progress.bar().max);
    ctx.progress.close();
    ctx.state.modalOpen = false;
}

// A fetch the library reports as failed leaves a hole in the phonebook read, even when an
// older copy of the file is still in the work folder.
void noteFetchResult() {
    if (phonebook().fetch.failed()) phonebook().fetchFailed = true;
}

StepEnd phonebookFileArrived(StepContext& ctx) {
    PhonebookState& pb = phonebook();
    if (!ctx.state.batchMode) noteFetchResult();
    if (pb.pbFilesFetched == 0) {
        pb.pbFileTotal = linkApi().getFlashPbFileSum();
        if (ctx.state.batchMode) {
            ctx.progress.setLabel(tr2(QStringLiteral("正在向手机写入电话簿，请稍候..."),
                                      QStringLiteral("Importing phonebook to handset, please wait...")));
            ctx.state.selectedRow = 1;
            procDownPC();
            return StepEnd::NoTail;
        }
    }
    ++pb.pbFilesFetched;
    if (pb.pbFilesFetched > pb.pbFileTotal) {
        finishRead(ctx, pb.pbFileTotal);
        return StepEnd::Tail;
    }
    linkApi().maskCall();
    linkApi().getFlashPb(pb.pbFilesFetched - 1);
    pb.fetch = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
    return StepEnd::Tail;
}

}  // namespace

void registerPhonebookSteps(StepRegistry& steps) {
    steps.add(notify::GetSimPhonebook, Step{"phonebook: SIM read, fetch the index", nullptr, simPhonebookRead, kReadStepOrder});
    steps.add(notify::UploadFile,
              Step{"phonebook: index or file fetched", phonebookUploadApplies, phonebookFileArrived, kReadStepOrder});
    registerBatchWriteSteps(steps);
    registerRecordWriteSteps(steps);
}

}  // namespace corvane
