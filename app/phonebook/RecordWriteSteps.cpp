#include "phonebook/RecordWriteSteps.h"

#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "files/DeleteCommand.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordEditorWindows.h"
#include "phonebook/RecordWrite.h"
#include "phonebook/UnconfirmedWrite.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "sms/SmsSteps.h"

#include <memory>
#include <utility>

namespace corvane {

namespace {

// Before the file pages' own put steps; the backup and restore steps come first by their modes.
// The batch write (BatchWrite.cpp) and the contact sync (app/outlook) run their own record
// loops on the same notifications with earlier orders.
constexpr int kRecordWriteOrder = 20;
// Before the general "put completed" step, which would report the put on its own.
constexpr int kRecordPutDoneOrder = -5;

// The put of a record the user wrote is this write's, whatever page shows when it ends.
bool recordWriteRuns(const StepContext& ctx) {
    return runningOperations().running(OperationKind::RecordWrite) && !ctx.state.restoreFileMode &&
           !ctx.state.bakupFileMode;
}
bool recordPutApplies(const StepContext& ctx) { return recordWriteRuns(ctx) && recordPutCompleting(); }

QString failureText() {
    return tr2(QStringLiteral("电话记录更新失败，手机中的记录没有改变"),
               QStringLiteral("Phone list update failed, the handset's records are unchanged"));
}

// The lists go back to what they showed before the write; the handset kept both entries.
void restoreBeforeWrite(const RecordWriteJob& job) {
    PhonebookState& pb = phonebook();
    pb.list1 = job.list1Before;
    pb.simPbUsed = job.simPbUsedBefore;
    pb.handsetPbUsed = job.handsetPbUsedBefore;
    pb.simSlotUsed = job.simSlotsBefore;
    if (appState().curPage == PagePhonebook) showPhonebookRows(pb.list1);
}

// The user's write is over: it ends (the calls unmasked), then one message for the whole of it.
void endWrite(const QString& message) {
    runningOperations().finish(OperationKind::RecordWrite);
    appState().pbUpdateNotice = false;
    connection().dispatcher().window().showMessage(message);
}

void endWriteDone() { endWrite(phoneListUpdatedText()); }

// The old entry of a move goes once the new one is in; its answer ends the write.
void deleteMovedEntry(const RecordWriteJob& job) {
    linkApi().del(*job.deleteStorage, job.deleteIndex);
    recordWriteAnswer() = lastQueuedRequest(RAVHELM_CMD_SYPH);
    recordWriteAnswer().onEnd([](const QueuedRequest& removed) {
        if (removed.cut()) return;  // the write ends through its end routine
        phonebook().pbReloadNeeded = true;
        switch (deleteAnswerOf(removed.block())) {
        case DeleteAnswer::Deleted: endWriteDone(); return;
        case DeleteAnswer::NotDeleted:
            endWrite(tr2(QStringLiteral("新记录已存入手机，原记录未能删除"),
                         QStringLiteral("The new entry is in the handset; the old one could not be deleted")));
            return;
        case DeleteAnswer::Unanswered:
            endWrite(tr2(QStringLiteral("新记录已存入手机；手机没有回答删除原记录的请求，不知道原记录是否已删除"),
                         QStringLiteral("The new entry is in the handset; the handset did not answer the delete of "
                                        "the old one, so whether it is gone is not known")));
            return;
        }
    });
}

// The write whose take-in has gone out, until its answer (or the write's end) comes.
std::shared_ptr<const RecordWriteJob>& takeInOut() {
    static std::shared_ptr<const RecordWriteJob> job;
    return job;
}

// The take-in went out and no answer came: the handset may hold the entry or not. The rows stay
// as written (the list never says "unchanged" of a handset that may have changed), and the next
// read, new or edit reads the handset first.
UnconfirmedWrite rememberUnconfirmed(const RecordWriteJob& job) {
    UnconfirmedWrite write;
    write.entry = job.entry;
    write.copiesBefore = copiesOf(job.list1Before, job.entry);
    write.oldEntryKept = job.deleteStorage.has_value();
    unconfirmedWrite() = write;
    phonebook().pbReloadNeeded = true;
    return write;
}

// The handset answers the take-in: only an "OK" lets the old entry of a move go, so a contact
// is never in neither store. A refused take-in puts the list back and says so.
void awaitTakeIn(std::shared_ptr<const RecordWriteJob> job) {
    takeInOut() = job;
    if (job) {
        const UnconfirmedWrite ifUnanswered{job->entry, 0, job->deleteStorage.has_value()};
        runningOperations().setDetail(OperationKind::RecordWrite,
                                      [ifUnanswered] { return unconfirmedWriteText(ifUnanswered); });
    }
    recordWriteAnswer() = lastQueuedRequest(RAVHELM_CMD_SYPH);
    recordWriteAnswer().onEnd([job](const QueuedRequest& takeIn) {
        // Cut by a lost link: the write ends through its end routine, which keeps the take-in
        // that was out as unconfirmed.
        if (takeIn.cut()) return;
        takeInOut().reset();
        const TakeInAnswer answer = takeIn.block() ? takeInAnswerOf(*takeIn.block()) : TakeInAnswer::Unanswered;
        if (answer == TakeInAnswer::TakenIn) {
            if (job && job->deleteStorage) deleteMovedEntry(*job);
            else endWriteDone();
            return;
        }
        if (answer == TakeInAnswer::Unanswered && job) {
            endWrite(unconfirmedWriteText(rememberUnconfirmed(*job)));
            return;
        }
        if (job) restoreBeforeWrite(*job);
        const bool move = job && job->deleteStorage;
        endWrite(move ? tr2(QStringLiteral("手机没有存入新记录，原记录保留"),
                            QStringLiteral("The handset did not take the new entry in; the old one is kept"))
                      : failureText());
    });
}

// The record's put has ended, but the write has not: the take-in (and the delete of a move)
// follow, and the write's one message comes after them.
bool recordPutPending(const StepContext& ctx) {
    return recordWriteRuns(ctx) && recordPutInService() && recordWriteJob().has_value();
}

StepEnd recordPutDone(StepContext& ctx) {
    if (ctx.progress.isOpen()) {
        ctx.progress.setBarValue(ctx.progress.bar().max);
        ctx.progress.close();
    }
    ctx.state.modalOpen = false;
    return StepEnd::Tail;
}

// The record file is in the handset's work file, or its put failed. Only an accepted put is
// taken in; the old entry of a move is deleted only after the new one was taken in, so a
// failure never loses a contact.
StepEnd recordPut(StepContext& ctx) {
    std::optional<RecordWriteJob> job = takeRecordWriteJob();
    if (!recordPutAccepted()) {
        recordPutDone(ctx);  // a put that failed never got its "W_CountOK"
        if (job) restoreBeforeWrite(*job);
        endWrite(failureText());
        return StepEnd::Tail;
    }
    linkApi().syph(job ? job->syphMode : (ctx.state.editingExisting ? 1 : 0));
    awaitTakeIn(job ? std::make_shared<const RecordWriteJob>(std::move(*job)) : nullptr);
    return StepEnd::Tail;
}

StepEnd takeInAnnounced(StepContext& ctx) {
    if (ctx.state.curPage == PagePhonebook) hideSecondStepWindow();
    return StepEnd::Tail;
}

}  // namespace

void endRecordWrite(EndReason reason) {
    appState().pbUpdateNotice = false;
    if (reason == EndReason::Finished) {
        takeInOut().reset();
        return;
    }
    // Cut short: no answer will come for the put or the take-in, and what the handset holds
    // is not known, so the next showing of the page reads it again. A take-in already out may
    // have been done: it waits for the check like an unanswered one.
    if (const std::shared_ptr<const RecordWriteJob> job = std::exchange(takeInOut(), nullptr))
        rememberUnconfirmed(*job);
    recordWriteJob().reset();
    forgetRecordWriteAnswer();
    phonebook().pbReloadNeeded = true;
}

void beginRecordWrite() {
    runningOperations().begin(OperationKind::RecordWrite, endRecordWrite, OperationOptions{true, false});
}

void registerRecordWriteSteps(StepRegistry& steps) {
    steps.add(notify::DownloadFile, Step{"phonebook: record put, take it in", recordPutApplies, recordPut, kRecordWriteOrder});
    steps.add(notify::CountOk, Step{"phonebook: record put ended, write goes on", recordPutPending, recordPutDone, kRecordPutDoneOrder});
    steps.add(notify::Syph, Step{"phonebook: take-in sent", nullptr, takeInAnnounced, kRecordWriteOrder});
}

}  // namespace corvane
