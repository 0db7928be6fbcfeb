// The two contact-sync commands of the File menu. Both start inside the menu event. The first
// runs to its final message there, its folder work on a thread of its own while the window
// goes on; the second runs until the first record is on its way, after which each record's
// completion moves the run on (OutlookSyncRun).
#include "outlook/OutlookCommands.h"

#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkWindow.h"
#include "connection/RunningOperations.h"
#include "outlook/OutlookMainView.h"
#include "outlook/OutlookSyncRun.h"
#include "outlook/OutlookTexts.h"
#include "outlook/ToOutlookRun.h"
#include "phonebook/PhonebookCommands.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/ShellServices.h"

#include <optional>

namespace corvane {

namespace {

using namespace outlooktext;

MessageAnswer say(const Pair& pair, const QString& detail = {}, MessageButtons buttons = MessageButtons::Ok) {
    return showMessage(QString::fromUtf8(pair.chinese) + detail, QString::fromUtf8(pair.english) + detail, buttons);
}

// One sync at a time: a second would end the first one's records half written. True (message
// shown, the running sync's flags left as they are) when one runs.
bool syncUnderWay() {
    if (!runningOperations().running(OperationKind::ContactSync)) return false;
    say(kSyncUnderWay);
    return true;
}

// The checks both commands make first; false when one failed (its message shown).
bool syncChecksPass(const std::vector<PbRow>& rows, const Pair& question) {
    AppState& s = appState();
    if (!s.linkConnected) {
        say(kNotConnected);
        return false;
    }
    if (s.curPage != PagePhonebook) {
        say(kOnlyPhonebook);
        return false;
    }
    if (!s.pbLoaded) {
        say(kReadFirst);
        return false;
    }
    if (rows.empty()) {
        say(kPhonebookEmpty);
        return false;
    }
    return say(question, {}, MessageButtons::OkCancel) == MessageAnswer::Ok;
}

ContactItems bindContacts(const std::function<void()>& eachFile = {}) {
    ContactApplication app = ContactApplication::create();
    return app.getNamespace(QStringLiteral("MAPI")).getDefaultFolder(10).items(eachFile);
}

// The views as they were before the run: the phonebook list, no progress.
void restoreViews() {
    mainview::setBar(1, 2, 1, false);
    mainview::showList(2, false);
    mainview::showList(1, true);
    mainview::setLabel(QString(), false);
}

// An end of the contacts-to-handset command before any record was written.
void endFromOutlookEarly(const Pair& message, const QString& detail = {}) {
    const QString notes = finishOutlookRun(appState(), connection().dispatcher().window());
    restoreViews();
    restorePhonebookToolbar();
    showMessage(QString::fromUtf8(message.chinese) + detail + notes, QString::fromUtf8(message.english) + detail + notes);
}

}  // namespace

void procSyncToOutlook() {
    AppState& s = appState();
    if (syncUnderWay()) return;
    const PhonebookView view = currentPhonebookView();
    if (!syncChecksPass(view.rows, kAskToOutlook)) {
        if (s.curPage != PagePhonebook || !s.pbLoaded) s.operationBusy = false;
        return;
    }
    ToOutlookRun run(view.rows, [](const std::function<void()>& eachFile) { return bindContacts(eachFile); });
    // One end for every way the command ends: its own, or a lost link, the watchdog, Disconnect
    // or exit while it runs; the progress window closes through it. The page commands wait
    // (OperationBusy) while it runs.
    runningOperations().begin(
        OperationKind::ContactSync,
        [&s, &run](EndReason reason) {
            s.modalOpen = false;
            s.operationBusy = false;
            if (reason != EndReason::Finished) run.stop();
        },
        OperationOptions{false, true});
    // A run cut short says how many contacts it wrote (asked once it has stopped); those stay.
    runningOperations().setDetail(OperationKind::ContactSync, [&run] {
        run.stopAndWait();
        return text(kContactsWritten) + QString::number(run.written());
    });
    s.operationBusy = true;
    ProgressModel& progress = progressWindow();
    progress.setLabel(text(kSyncingToOutlook));
    progress.setBar(1, static_cast<double>(view.rows.size()) + 1, 1);
    progress.setBarVisible(true);
    showProgressWindow();
    s.modalOpen = false;  // the window is shown without a modal wait

    run.run(progress);
    if (run.stopped()) return;  // ended, and said so, by its end routine
    // The one end of the command: the window closes through the running operations, then the
    // message says how it ended. Contacts saved before a failure stay saved.
    runningOperations().finish(OperationKind::ContactSync);
    std::optional<ContactItems>& items = run.items();
    if (!items) say(kStoreUnavailable, run.failure());
    else if (!run.failure().isEmpty()) say(kToOutlookFailed, run.failure() + syncEndNotes(&*items));
    else say(kToOutlookDone, syncEndNotes(&*items));
}

void procSyncFromOutlook() {
    AppState& s = appState();
    if (syncUnderWay()) return;
    const PhonebookView view = currentPhonebookView();
    if (!syncChecksPass(view.rows, kAskFromOutlook)) {
        s.operationBusy = false;
        return;
    }
    Connection& c = connection();
    beginOutlookRun(s, c.dispatcher().window());
    linkApi().maskCall();
    procConnectOnly();
    mainview::showList(2, false);

    std::vector<SyncRow> rows;
    QStringList skipped, skippedCards, finishedMoves;
    int unlistedCards = 0;
    try {
        ContactItems items = bindContacts();
        rows = SyncFromOutlook::readContacts(items);
        skipped = items.skippedNames();
        skippedCards = items.skippedCards();
        finishedMoves = items.finishedMoves();
        unlistedCards = items.skippedCardsUnlisted();
    } catch (const std::exception& e) {
        endFromOutlookEarly(kStoreUnavailable, QString::fromUtf8(e.what()));
        return;
    }
    OutlookSyncSession& session = outlookSyncSession();
    session = OutlookSyncSession{};
    session.skippedFiles = skipped;
    session.skippedCards = skippedCards;
    session.finishedMoves = finishedMoves;
    session.skippedCardsUnlisted = unlistedCards;

    const int barMax = rows.size() > 1 ? static_cast<int>(rows.size()) : 2;
    mainview::setLabel(text(kSyncingFromOutlook), true);
    mainview::setBar(1, barMax, 1, true);
    mainview::showList(2, false);
    mainview::showList(1, false);
    if (rows.empty()) {
        endFromOutlookEarly(kNoMatchedItems);
        return;
    }

    SyncFromOutlook::match(rows, view.rows);
    dropRowsNotCarried(session, rows);
    bool marked = false;
    for (const SyncRow& row : rows) {
        marked = marked || row.mark != MarkUnchanged;
        if (row.mark == MarkUnchanged) noteNumbersLeftOff(session, row);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (mainview::barValue() < mainview::barMax()) mainview::setBarValue(mainview::barValue() + 1);
    if (SyncFromOutlook::simCapacityPass(rows, view.simUsedAtRead, view.simTotalAtRead)) say(kSimFull);
    if (SyncFromOutlook::handsetCapacityPass(rows, view.handsetUsedAtRead, view.handsetTotalAtRead)) say(kHandsetFull);
    s.outlookSyncRow = 0;
    if (!marked) {
        endFromOutlookEarly(kAlreadyInSync);
        return;
    }

    session.rows = std::move(rows);
    session.simSlotUsed = view.simSlotUsed;
    session.simSlotUsed.resize(501, 0);
    session.simPbTotal = view.simPbTotal;
    session.barMax = barMax;
    s.operationBusy = true;
    session.writing = true;
    // The bar starts again from the first row for the records.
    mainview::setBarValue(1);
    continueOutlookSync(s, c.dispatcher().window(), c.progress());
}

}  // namespace corvane
