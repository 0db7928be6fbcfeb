// The two contact-sync commands of the File menu. Both run inside the menu event: the first
// from its checks to its final message; the second until the first record is on its way, after
// which each record's completion moves the run on (OutlookSyncRun).
#include "outlook/OutlookCommands.h"

#include "connection/Connection.h"
#include "connection/RunningOperations.h"
#include "connection/LinkWindow.h"
#include "outlook/OutlookMainView.h"
#include "outlook/OutlookSyncRun.h"
#include "outlook/OutlookTexts.h"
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

ContactItems bindContacts() {
    ContactApplication app = ContactApplication::create();
    return app.getNamespace(QStringLiteral("MAPI")).getDefaultFolder(10).items();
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
    AppState& s = appState();
    say(message, detail);
    connection().progress().close();
    s.modalOpen = false;
    s.operationBusy = false;
    s.outlookSyncRow = 0;
    restoreViews();
    linkApi().disMaskCall();
}

}  // namespace

void procSyncToOutlook() {
    AppState& s = appState();
    const PhonebookView view = currentPhonebookView();
    if (!syncChecksPass(view.rows, kAskToOutlook)) {
        if (s.curPage != PagePhonebook || !s.pbLoaded) s.operationBusy = false;
        return;
    }
    ProgressModel& progress = connection().progress();
    progress.setLabel(text(kSyncingToOutlook));
    progress.setBar(1, static_cast<double>(view.rows.size()) + 1, 1);
    progress.setBarVisible(true);
    connection().dispatcher().window().showProgressWindow();
    s.modalOpen = false;  // the window is shown without a modal wait

    auto fail = [&](const Pair& message, const QString& detail) {
        progress.close();
        s.operationBusy = false;
        s.modalOpen = false;
        say(message, detail);
    };
    std::optional<ContactItems> items;
    try {
        items.emplace(bindContacts());
    } catch (const std::exception& e) {
        fail(kStoreUnavailable, QString::fromUtf8(e.what()));
        return;
    }
    auto advance = [&progress] {
        if (progress.bar().value < progress.bar().max) progress.setBarValue(progress.bar().value + 1);
        progress.repaint();
    };
    try {
        SyncToOutlook::run(view.rows, *items, advance);
    } catch (const std::exception& e) {
        // Contacts saved before the failure stay saved.
        fail(kToOutlookFailed, QString::fromUtf8(e.what()));
        return;
    }
    progress.close();
    say(kToOutlookDone);
    s.modalOpen = false;
}

void procSyncFromOutlook() {
    AppState& s = appState();
    const PhonebookView view = currentPhonebookView();
    if (!syncChecksPass(view.rows, kAskFromOutlook)) {
        s.operationBusy = false;
        return;
    }
    linkApi().maskCall();
    procConnectOnly();
    mainview::showList(2, false);

    std::vector<SyncRow> rows;
    try {
        ContactItems items = bindContacts();
        rows = SyncFromOutlook::readContacts(items);
    } catch (const std::exception& e) {
        endFromOutlookEarly(kStoreUnavailable, QString::fromUtf8(e.what()));
        return;
    }

    const int barMax = rows.size() > 1 ? static_cast<int>(rows.size()) : 2;
    mainview::setLabel(text(kSyncingFromOutlook), true);
    mainview::setBar(1, barMax, 1, true);
    mainview::showList(2, false);
    mainview::showList(1, false);
    if (rows.empty()) {
        endFromOutlookEarly(kNoMatchedItems);
        return;
    }

    const bool marked = SyncFromOutlook::match(rows, view.rows);
    for (size_t i = 0; i < rows.size(); ++i)
        if (mainview::barValue() < mainview::barMax()) mainview::setBarValue(mainview::barValue() + 1);
    if (SyncFromOutlook::simCapacityPass(rows, view.simUsedAtRead, view.simTotalAtRead)) say(kSimFull);
    if (SyncFromOutlook::handsetCapacityPass(rows, view.handsetUsedAtRead, view.handsetTotalAtRead)) say(kHandsetFull);
    s.outlookSyncRow = 0;
    if (!marked) {
        endFromOutlookEarly(kAlreadyInSync);
        return;
    }

    OutlookSyncSession& session = outlookSyncSession();
    session = OutlookSyncSession{};
    session.rows = std::move(rows);
    session.simSlotUsed = view.simSlotUsed;
    session.simSlotUsed.resize(501, 0);
    session.simPbTotal = view.simPbTotal;
    session.barMax = barMax;
    s.operationBusy = true;
    runningOperations().begin(OperationKind::ContactSync, endContactSync, OperationOptions{true, true});
    // The bar starts again from the first row for the records.
    mainview::setBarValue(1);
    Connection& c = connection();
    continueOutlookSync(s, c.dispatcher().window(), c.progress());
}

}  // namespace corvane
