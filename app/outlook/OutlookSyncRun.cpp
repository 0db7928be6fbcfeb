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
#include "outlook/HandsetForm.h"
#include "outlook/OutlookMainView.h"
#include "outlook/OutlookTexts.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QSaveFile>

#include <algorithm>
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
        view.rows.push_back(PbRow{row.name, row.info, row.group, row.storage, row.index.trimmed(), row.defaultWord});
    return view;
}

// The first free SIM position, or 0 when the card has none the handset can take.
int freeSimPosition(OutlookSyncSession& session) {
    const int last = std::min(session.simPbTotal, kSimSlots);
    for (int j = 1; j <= last; ++j)
        if (session.simSlotUsed[j] != 1) return j;
    return 0;
}

// The item lines of a row; on a rewrite the line of the entry's default number carries the
// default marker, so the entry keeps its default choice.
QStringList recordLines(const SyncRow& row) {
    QStringList lines = editorLinesFromInfo(row.info);
    if (row.mark != MarkModify || row.defaultCode == 0) return lines;
    for (QString& line : lines) {
        if (readRecordLine(line).code != row.defaultCode) continue;
        line += defaultMarker();
        break;
    }
    return lines;
}

// name with a detail after it, as the end message lists it: "周杰（记事）", "Ann (Notes)".
QString namedWith(const QString& name, const QString& detail) {
    return tr2(name + QStringLiteral("（") + detail + QStringLiteral("）"), name + QStringLiteral(" (") + detail + ')');
}

QString listSeparator() { return tr2(QStringLiteral("、"), QStringLiteral(", ")); }

QString quotedChar(const QString& ch) {
    return tr2(QStringLiteral("“") + ch + QStringLiteral("”"), '"' + ch + '"');
}

// Names a written row whose name or values the store keeps cut to its fields.
void noteCut(OutlookSyncSession& session, const SyncRow& row, bool sim) {
    QStringList what;
    if (handsetName(row.name, sim) != row.name) what << outlooktext::text(outlooktext::kNameWord);
    if (!sim) what << labelsCut(row.info);
    if (!what.isEmpty()) session.cut << namedWith(row.name, what.join(listSeparator()));
}

// The record editors' write without their windows. Each record stands alone: the write clears
// the default-number mark of an earlier edit, and a contact without item lines is skipped.
RecordSent sendHandsetRow(const SyncRow& row, bool existing, AppState& state) {
    OutlookSyncSession& session = outlookSyncSession();
    // The handset's record keeps one number of each kind: a rewrite would lose the others.
    if (existing && holdsSecondNumberOfAKind(row.info)) {
        session.keptAsTheyAre << row.name;
        return RecordSent::Nothing;
    }
    state.editingExisting = existing;
    const RecordSource source{row.name, row.group, recordLines(row)};
    if (outlookOKBn_Click(source, row.index.toInt())) {
        noteCut(session, row, false);
        noteNumbersLeftOff(session, row);
        return RecordSent::Sent;
    }
    if (planRecord(source, 0).numberTooLong) session.refused << row.name;
    return RecordSent::Nothing;
}

bool appliesToOutlookRecord(const StepContext& ctx) {
    return !ctx.state.restoreFileMode && ctx.state.curPage == PagePhonebook && ctx.state.outlookSyncRow >= 1 &&
           recordPutCompleting();
}

StepEnd outlookRecordStored(StepContext& ctx) {
    const std::optional<RecordWriteJob> job = takeRecordWriteJob();
    OutlookSyncSession& session = outlookSyncSession();
    // A put the handset did not take whole is never taken in: the run stops and says so.
    if (!recordPutAccepted()) {
        endOutlookSync(ctx.state, ctx.window, ctx.progress,
                       outlooktext::text(outlooktext::kRecordPutFailed).arg(session.inFlight));
        return StepEnd::Tail;
    }
    ++session.recordsWritten;
    session.inFlight.clear();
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

void dropRowsNotCarried(OutlookSyncSession& session, std::vector<SyncRow>& rows) {
    std::erase_if(rows, [&session](const SyncRow& row) {
        if (row.mark == MarkUnchanged) return false;
        if (!row.notWhole.isEmpty()) {
            session.notWhole << namedWith(row.name, row.notWhole);
            return true;
        }
        const QString ch = firstCharNotCarried(row.name, row.info);
        if (ch.isEmpty()) return false;
        session.notCarried << namedWith(row.name, quotedChar(ch));
        return true;
    });
}

void noteNumbersLeftOff(OutlookSyncSession& session, const SyncRow& row) {
    if (!row.numbersLeftOff.isEmpty()) session.numbersLeftOff << namedWith(row.name, row.numbersLeftOff.join(listSeparator()));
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
            noteRecordPutQueued();
            session.pbReloadNeeded = true;
            phonebook().pbReloadNeeded = true;
            noteCut(session, row, true);
            noteNumbersLeftOff(session, row);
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
            if (UpdatedPBFromList2(session, state, linkApi()) == RecordSent::Sent) {
                session.inFlight = session.rows[state.outlookSyncRow - 1].name;
                return;
            }
        } catch (const std::exception& e) {
            endOutlookSync(state, window, progress, QString::fromUtf8(e.what()));
            return;
        }
    }
    endOutlookSync(state, window, progress);
}

namespace {

// What every end of the run undoes: its row, its flags, its views, the phonebook list (the
// handset's entries changed under it) and the watchdog.
void clearOutlookRun(AppState& state, LinkWindow& window) {
    state.outlookSyncRow = 0;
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
    outlookSyncSession().rows.clear();
    outlookSyncSession().writing = false;
}

// How many records the handset took, and the one on its way when the run stopped.
QString writtenSoFar() {
    using namespace outlooktext;
    const OutlookSyncSession& session = outlookSyncSession();
    QString said = text(kRecordsWritten) + QString::number(session.recordsWritten);
    if (!session.inFlight.isEmpty()) said += QLatin1Char('\n') + text(kRecordCutShort).arg(session.inFlight);
    return said;
}

}  // namespace

void beginOutlookRun(AppState& state, LinkWindow& window) {
    runningOperations().begin(
        OperationKind::ContactSync,
        [&state, &window](EndReason reason) {
            // Before the first record the phonebook list is still what the handset holds.
            const bool wrote = outlookSyncSession().writing;
            if (wrote) clearOutlookRun(state, window);
            state.operationBusy = false;
            state.outlookSyncRow = 0;
            if (reason == EndReason::Finished || !wrote) return;
            // Cut short: the record in flight gets no answer, and the phonebook is read anew.
            syncEndNotes(nullptr);  // said by the message of a cut run (its detail); no one's to say else
            recordWriteJob().reset();
            forgetRecordWriteAnswer();
            phonebook().pbReloadNeeded = true;
            state.modalOpen = false;
        },
        OperationOptions{true, true});
    // A run cut short says what it wrote and where it stopped.
    runningOperations().setDetail(OperationKind::ContactSync, [] {
        return outlookSyncSession().writing ? writtenSoFar() + syncEndNotes(nullptr) : QString();
    });
}

namespace {

// The names a note of the end message shows: the first kNamesShown, then how many more (unnamed
// ones counted in).
QString namesShown(const QStringList& names, qsizetype unnamed) {
    if (names.size() <= kNamesShown && unnamed == 0) return names.join(QStringLiteral(", "));
    return names.first(std::min<qsizetype>(kNamesShown, names.size())).join(QStringLiteral(", ")) +
           outlooktext::text(outlooktext::kAndMore).arg(std::max<qsizetype>(names.size() - kNamesShown, 0) + unnamed);
}

// Writes every note with all its names into the work folder; the file's path, or empty when
// it could not be written.
QString writeFullNotes(const QString& full) {
    const QString folder = appState().appFolder;
    if (folder.isEmpty()) return {};
    const QString path = folder + QStringLiteral("contact-sync-notes.txt");
    QSaveFile file(path);
    const QByteArray bytes = full.trimmed().toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return {};
    return path;
}

}  // namespace

QString syncEndNotes(const ContactItems* items) {
    using namespace outlooktext;
    OutlookSyncSession& session = outlookSyncSession();
    QString notes, full;
    bool shortened = false;
    auto add = [&](const Pair& pair, const QStringList& names, qsizetype unnamed = 0) {
        if (names.isEmpty() && unnamed == 0) return;
        notes += QLatin1Char('\n') + text(pair) + namesShown(names, unnamed);
        full += QLatin1Char('\n') + text(pair) + QLatin1Char('\n') + names.join(QLatin1Char('\n')) + QLatin1Char('\n');
        if (unnamed > 0) full += text(kAndMore).arg(unnamed).trimmed() + QLatin1Char('\n');
        shortened = shortened || names.size() > kNamesShown || unnamed > 0;
    };
    add(kNumberTooLong, session.refused);
    add(kCharNotCarried, session.notCarried);
    add(kValueNotWhole, session.notWhole);
    add(kValuesCut, session.cut);
    add(kNumbersLeftOff, session.numbersLeftOff);
    add(kSecondNumberKept, session.keptAsTheyAre);
    if (items) {
        add(kCardsNotSaved, items->unsaved());
        add(kFilesSkipped, items->skippedNames());
        add(kCardsSkipped, items->skippedCards(), items->skippedCardsUnlisted());
        add(kFilesSplit, items->splitFiles());
        add(kMovesFinished, items->finishedMoves());
    } else {
        add(kFilesSkipped, session.skippedFiles);
        add(kCardsSkipped, session.skippedCards, session.skippedCardsUnlisted);
        add(kMovesFinished, session.finishedMoves);
    }
    session.refused.clear();
    session.notCarried.clear();
    session.notWhole.clear();
    session.cut.clear();
    session.numbersLeftOff.clear();
    session.keptAsTheyAre.clear();
    session.skippedFiles.clear();
    session.skippedCards.clear();
    session.skippedCardsUnlisted = 0;
    session.finishedMoves.clear();
    if (shortened) {
        const QString path = writeFullNotes(full);
        if (!path.isEmpty()) notes += QLatin1Char('\n') + text(kFullList).arg(path);
    }
    return notes;
}

QString finishOutlookRun(AppState& state, LinkWindow& window) {
    const QString notes = syncEndNotes(nullptr);
    // Registered when the run began; a run no longer registered still leaves nothing set.
    if (runningOperations().running(OperationKind::ContactSync)) {
        runningOperations().finish(OperationKind::ContactSync);
    } else {
        clearOutlookRun(state, window);
        connection().progress().close();
        linkApi().disMaskCall();
    }
    state.operationBusy = false;
    state.outlookSyncRow = 0;
    state.modalOpen = false;
    return notes;
}

void endOutlookSync(AppState& state, LinkWindow& window, ProgressModel&, const QString& failure) {
    const QString message = failure.isEmpty()
                                ? outlooktext::text(outlooktext::kFromOutlookDone)
                                : outlooktext::text(outlooktext::kFromOutlookFailed) + failure + QLatin1Char('\n') +
                                      outlooktext::text(outlooktext::kRecordsWritten) +
                                      QString::number(outlookSyncSession().recordsWritten);
    window.showMessage(message + finishOutlookRun(state, window));
    // The run emptied the page (the handset's entries changed under it): it is built again,
    // its whole toolbar with it.
    if (state.curPage == 0) window.post([&window] { window.procPhoneBook(); });
}

void registerOutlookSteps(StepRegistry& steps) {
    steps.add(notify::DownloadFile, Step{"outlook record stored", appliesToOutlookRecord, outlookRecordStored, -10});
    const auto recordPutInProgress = [](const StepContext& ctx) {
        return ctx.state.outlookWriteActive && recordPutInService();
    };
    steps.add(notify::CountOk, Step{"outlook record put", recordPutInProgress, outlookPutAccepted, -10});
}

}  // namespace corvane
