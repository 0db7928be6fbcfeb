#include "phonebook/RecordWriteSteps.h"

#include "connection/LinkResults.h"
#include "connection/LinkSteps.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/StepRegistry.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordEditorWindows.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

namespace corvane {

namespace {

// Before the file pages' own put steps; the backup and restore steps come first by their modes.
constexpr int kRecordWriteOrder = 20;
constexpr int kWriteTimer1Ms = 500;

bool recordPutApplies(const StepContext& ctx) {
    return ctx.state.curPage == PagePhonebook && !ctx.state.restoreFileMode;
}

// The library posts a done block for a put only after every chunk was accepted and
// "W_CountOK" was set; anything else is a put the handset did not take whole.
bool putAccepted() {
    const std::optional<LinkResultBlock> result = lastLinkResult();
    clearLinkResult();
    return result && result->status == 1;
}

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
    showPhonebookRows(pb.list1);
}

void endImportWrite(StepContext& ctx, const QString& message) {
    AppState& s = ctx.state;
    ctx.window.hideMainProgressBar();
    setControlVisible(QStringLiteral("ListView1"), true);
    s.operationBusy = false;
    ctx.window.hideNoticeLabel();
    stopTimer1(s, ctx.window);
    ctx.window.procPBdelall();
    ctx.window.showMessage(message);
    linkApi().disMaskCall();
    phonebook().pbWriting = false;
    s.curPage = PageJava;
    ctx.window.procPhoneBook();
}

void endOutlookWrite(StepContext& ctx, const QString& message) {
    AppState& s = ctx.state;
    s.outlookSyncRow = 0;
    ctx.progress.close();
    s.modalOpen = false;
    ctx.window.hideMainProgressBar();
    setControlVisible(QStringLiteral("ListView2"), false);
    setControlVisible(QStringLiteral("ListView1"), false);
    ctx.window.hideNoticeLabel();
    ctx.window.procPBdelall();
    s.operationBusy = false;
    s.outlookWriteActive = false;
    s.curPage = 0;
    stopTimer1(s, ctx.window);
    ctx.window.showMessage(message);
    linkApi().disMaskCall();
}

// The contact sync goes on with its next marked row, or ends after the last.
void nextOutlookRecord(StepContext& ctx) {
    AppState& s = ctx.state;
    const PhonebookHooks& hooks = phonebookHooks();
    const int rows = hooks.list2RowCount ? hooks.list2RowCount() : 0;
    while (s.outlookSyncRow >= 1) {
        if (s.outlookSyncRow >= rows) {
            endOutlookWrite(ctx, tr2(QStringLiteral("手机从outlook更新完成"),
                                     QStringLiteral("Handset update from outlook completed.")));
            return;
        }
        ++s.outlookSyncRow;
        const int mark = hooks.list2WriteMark ? hooks.list2WriteMark(s.outlookSyncRow) : 0;
        if (mark == 1 || mark == 2) {
            ctx.window.startTimer1(kWriteTimer1Ms);
            if (hooks.updatedPBFromList2) hooks.updatedPBFromList2();
            return;
        }
    }
}

void continueChains(StepContext& ctx) {
    AppState& s = ctx.state;
    if (s.batchMode && phonebook().pbWriting) {
        if (s.selectedRow >= phonebook().batchLastRow) {
            endImportWrite(ctx, tr2(QStringLiteral("电话簿导入完成"), QStringLiteral("Import phonebook completed")));
            return;
        }
        ++s.selectedRow;
        ctx.window.startTimer1(kWriteTimer1Ms);
        if (phonebookHooks().procDownPC) phonebookHooks().procDownPC();
        return;
    }
    if (s.outlookSyncRow >= 1) nextOutlookRecord(ctx);
}

void writeFailed(StepContext& ctx, const std::optional<RecordWriteJob>& job) {
    AppState& s = ctx.state;
    recordEditor().pbUpdateNotice = false;
    if (s.batchMode && phonebook().pbWriting) {
        endImportWrite(ctx, failureText());
        return;
    }
    if (s.outlookSyncRow >= 1) {
        endOutlookWrite(ctx, failureText());
        return;
    }
    if (job) restoreBeforeWrite(*job);
    ctx.window.showMessage(failureText());
}

// The record file is in the handset's work file, or its put failed. Only an accepted put is
// taken in; the old entry of a move is deleted only after the new one was taken in, so a
// failure never loses a contact.
StepEnd recordPut(StepContext& ctx) {
    std::optional<RecordWriteJob> job = std::move(recordWriteJob());
    recordWriteJob().reset();
    if (!putAccepted()) {
        writeFailed(ctx, job);
        return StepEnd::Tail;
    }
    linkApi().syph(job ? job->syphMode : (ctx.state.editingExisting ? 1 : 0));
    if (job && job->deleteStorage) linkApi().del(*job->deleteStorage, job->deleteIndex);
    continueChains(ctx);
    return StepEnd::Tail;
}

StepEnd takeInAnnounced(StepContext& ctx) {
    if (ctx.state.curPage == PagePhonebook) hideSecondStepWindow();
    return StepEnd::Tail;
}

}  // namespace

void registerRecordWriteSteps(StepRegistry& steps) {
    steps.add(notify::DownloadFile, Step{"phonebook: record put, take it in", recordPutApplies, recordPut, kRecordWriteOrder});
    steps.add(notify::Syph, Step{"phonebook: take-in sent", nullptr, takeInAnnounced, kRecordWriteOrder});
}

}  // namespace corvane
