#include "outlook/OutlookSyncRun.h"

#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "connection/LinkSteps.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "outlook/ContactFieldMap.h"
#include "outlook/OutlookMainView.h"
#include "outlook/OutlookTexts.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <exception>

namespace corvane {

namespace {

constexpr int kSimSlots = 500;

std::function<PhonebookView()>& providerSlot() {
    static std::function<PhonebookView()> provider;
    return provider;
}

// The phonebook as the last read left it: the rows of ListView1 and the counts of that read.
PhonebookView viewFromPhonebookPage() {
    const PhonebookState& pb = phonebook();
    PhonebookView view;
    view.simPbTotal = appState().simPbTotal;
    view.simTotalAtRead = pb.simPbTotalAtRead;
    view.simUsedAtRead = pb.simPbUsedAtRead;
    view.handsetTotalAtRead = pb.handsetPbTotalAtRead;
    view.handsetUsedAtRead = pb.handsetPbUsedAtRead;
    for (size_t p = 0; p < pb.simSlotUsed.size() && p < view.simSlotUsed.size(); ++p)
        view.simSlotUsed[p] = pb.simSlotUsed[p] ? 1 : 0;
    for (const PbListRow& row : pb.list1)
        view.rows.push_back(PbRow{row.name, row.info, row.group, row.storage, row.index.trimmed()});
    return view;
}

// The first free SIM position, or 0 when the card has none the handset can take.
int freeSimPosition(OutlookSyncSession& session) {
    const int last = std::min(session.simPbTotal, kSimSlots);
    for (int j = 1; j <= last; ++j)
        if (session.simSlotUsed[j] != 1) return j;
    return 0;
}

// The record editors' write without their windows. Each record stands alone: the write clears
// the default-number mark of an earlier edit, and a contact without item lines is skipped.
RecordSent sendHandsetRow(const SyncRow& row, bool existing, AppState& state) {
    state.editingExisting = existing;
    const RecordSource source{row.name, row.group, editorLinesFromInfo(row.info)};
    if (outlookOKBn_Click(source, row.index.toInt())) return RecordSent::Sent;
    if (planRecord(source, 0).numberTooLong) outlookSyncSession().refused << row.name;
    return RecordSent::Nothing;
}

bool appliesToOutlookRecord(const StepContext& ctx) {
    return !ctx.state.restoreFileMode && ctx.state.curPage == PagePhonebook && ctx.state.outlookSyncRow >= 1;
}

StepEnd outlookRecordStored(StepContext& ctx) {
    const std::optional<RecordWriteJob> job = takeRecordWriteJob();
    // A put the handset did not take whole is never taken in: the run stops and says so.
    if (!recordPutAccepted()) {
        endOutlookSync(ctx.state, ctx.window, ctx.progress, outlooktext::text(outlooktext::kRecordPutFailed));
        return StepEnd::Tail;
    }
    // The record file is in the handset: have the handset take it in, then the next record.
    linkApi().syph(job ? job->syphMode : (ctx.state.editingExisting ? 1 : 0));
    continueOutlookSync(ctx.state, ctx.window, ctx.progress);
    return StepEnd::Tail;
}

StepEnd outlookPutAccepted(StepContext& ctx) {
    // A record put of the run: no completion message between the records.
    ctx.progress.close();
    ctx.state.modalOpen = false;
    return StepEnd::Tail;
}

}  // namespace

void setPhonebookViewProvider(std::function<PhonebookView()> provider) { providerSlot() = std::move(provider); }

PhonebookView currentPhonebookView() { return providerSlot() ? providerSlot()() : viewFromPhonebookPage(); }

OutlookSyncSession& outlookSyncSession() {
    static OutlookSyncSession session;
    return session;
}


RecordSent UpdatedPBFromList2(OutlookSyncSession& session, AppState& state, LinkApi& link) {
    const int r = state.outlookSyncRow;
    if (r < 1 || r > static_cast<int>(session.rows.size())) return RecordSent::Nothing;
    SyncRow& row = session.rows[r - 1];
    state.outlookWriteActive = true;
    if (row.mark == MarkUnchanged) return RecordSent::Nothing;
    const bool existing = row.mark == MarkModify;
    if (isSimRowWord(row.storage)) {
        int position = existing ? row.index.toInt() : freeSimPosition(session);
        if (position >= 1) {
            if (!existing) session.simSlotUsed[position] = 1;
            state.editingExisting = existing;
            link.addPbItem(row.name, simNumberOf(row.info), position);
            session.pbReloadNeeded = true;
            phonebook().pbReloadNeeded = true;
            return RecordSent::Sent;
        }
        // The card has no free position after all: the entry goes into the handset memory.
        row.storage = captions().CapHandset;
    }
    // The write counts a new record in and marks a changed one for the next read.
    const RecordSent sent = sendHandsetRow(row, existing, state);
    if (sent == RecordSent::Sent) session.pbReloadNeeded = session.pbReloadNeeded || existing;
    return sent;
}

void continueOutlookSync(AppState& state, LinkWindow& window, ProgressModel& progress) {
    OutlookSyncSession& session = outlookSyncSession();
    const int count = static_cast<int>(session.rows.size());
    while (state.outlookSyncRow < count) {
        ++state.outlookSyncRow;
        if (session.rows[state.outlookSyncRow - 1].mark == MarkUnchanged) continue;
        if (session.barMax > state.outlookSyncRow) mainview::setBarValue(state.outlookSyncRow);
        // The watchdog covers every record, the first included.
        state.timer1ProgressMode = 1;
        window.startTimer1(kOutlookTimer1Ms);
        try {
            if (UpdatedPBFromList2(session, state, linkApi()) == RecordSent::Sent) return;
        } catch (const std::exception& e) {
            endOutlookSync(state, window, progress, QString::fromUtf8(e.what()));
            return;
        }
    }
    endOutlookSync(state, window, progress);
}

void endContactSync(EndReason reason) {
    AppState& state = appState();
    LinkWindow& window = connection().dispatcher().window();
    state.outlookSyncRow = 0;
    state.modalOpen = false;
    window.hideMainProgressBar();
    mainview::showList(1, false);
    mainview::showList(2, false);
    window.hideNoticeLabel();
    window.procPBdelall();
    state.pbLoaded = false;
    state.operationBusy = false;
    state.outlookWriteActive = false;
    state.curPage = 0;
    stopTimer1(state, window);
    if (reason == EndReason::Finished) return;
    // Cut short: the record in flight gets no answer, and the handset's phonebook is read anew.
    outlookSyncSession().refused.clear();
    recordWriteJob().reset();
    onNextLinkResult(nullptr);
    phonebook().pbReloadNeeded = true;
}

void endOutlookSync(AppState&, LinkWindow& window, ProgressModel& progress, const QString& failure) {
    runningOperations().finish(OperationKind::ContactSync);  // the calls are unmasked there
    progress.close();
    QString message = failure.isEmpty() ? outlooktext::text(outlooktext::kFromOutlookDone)
                                        : outlooktext::text(outlooktext::kFromOutlookFailed) + failure;
    QStringList& refused = outlookSyncSession().refused;
    if (!refused.isEmpty()) message += QLatin1Char('\n') + outlooktext::text(outlooktext::kNumberTooLong) + refused.join(QStringLiteral(", "));
    refused.clear();
    window.showMessage(message);
}

void registerOutlookSteps(StepRegistry& steps) {
    steps.add(notify::DownloadFile, Step{"outlook record stored", appliesToOutlookRecord, outlookRecordStored, -10});
    steps.add(notify::CountOk, Step{"outlook record put", [](const StepContext& ctx) { return ctx.state.outlookWriteActive; },
                                    outlookPutAccepted, -10});
}

}  // namespace corvane
