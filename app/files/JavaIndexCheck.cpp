#include "files/JavaIndexCheck.h"

#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "files/DirListing.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
#include "files/FileTransfers.h"
#include "files/JavaIndex.h"
#include "files/JavaWorkFiles.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/SharedRoutines.h"

#include <QFile>

namespace corvane {

namespace {

IndexCheck& check() { return filePages().java.check; }
QString workFolder() {
    const QString folder = appState().appFolder;
    return folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

// The one end of the check, whatever ends it; cut short, the index stays unread and the next
// connect or page opening checks again.
void checkEnded(EndReason reason) {
    if (reason == EndReason::Finished) return;
    check().requests.clear();
    check().phase = IndexCheckPhase::Idle;
    check().checkedThisLink = false;
    filePages().java.indexFetchPending = false;
}

// The check's oldest request still to end: the one the library serves now.
QueuedRequest nextRequest() { return check().requests.empty() ? QueuedRequest() : check().requests.front(); }
QueuedRequest takeRequest() {
    const QueuedRequest request = nextRequest();
    if (!check().requests.empty()) check().requests.pop_front();
    return request;
}
void awaitRequest(int commandId) { check().requests.push_back(lastQueuedRequest(commandId)); }

// The completion text of the check's own request, in the phase that waits for it.
bool stepDue(const StepContext& ctx, IndexCheckPhase phase) {
    const AppState& s = ctx.state;
    return check().phase == phase && nextRequest().ownsCompletion() && !s.bakupFileMode && !s.restoreFileMode &&
           !s.checkSmsAndPbMode;
}

// A fetched work file and the library's verdict on it; none when the fetch failed.
std::optional<QByteArray> takeFetched(const char* name) {
    const bool fetched = takeRequest().succeeded();
    QFile file(workFile(name));
    std::optional<QByteArray> bytes;
    if (fetched && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    file.close();
    QFile::remove(workFile(name));
    return bytes;
}

void fetch(const QString& handsetPath, const char* name) {
    QFile::remove(workFile(name));
    linkApi().getFile(handsetPath, QString::fromLatin1(name), workFolder());
    awaitRequest(RAVHELM_CMD_UPLOAD_FILE);
}

void put(const QString& handsetPath) {
    linkApi().putFile(handsetPath, workFile("jaridxrepair.txt"));
    awaitRequest(RAVHELM_CMD_DWLOAD_FILE);
}

// The list and the messages once the check is over.
void finishCheck(LinkWindow& window, bool putFailed) {
    IndexCheck& c = check();
    JavaPageState& java = filePages().java;
    const OperationKind kind = c.phase >= IndexCheckPhase::PutCopy ? OperationKind::FilePut : OperationKind::Listing;
    c.phase = IndexCheckPhase::Idle;
    java.indexFetchPending = false;
    runningOperations().finish(kind);
    const QString text = decodeIndexBytes(c.rebuilt);
    java.indexValid = !putFailed && (c.index || (c.folder && !c.folder->contains(QStringLiteral("jaridx.txt")))) &&
                      writeWhole(workFile("0jaridx.txt"), c.rebuilt);
    const bool onPage = appState().curPage == PageJava;
    if (onPage) {
        listIndex(java.indexValid ? text : QString());
        appState().itemSelected = true;
    }
    if (putFailed) window.showMessage(filetext::gameIndexWriteFailed().text());
    else if (c.repairing) window.showMessage(filetext::gameIndexRepaired(c.dropped, c.found).text());
    else if (!c.dropped.isEmpty()) window.showMessage(filetext::gameIndexLinesDropped(c.dropped).text());
    else if (!java.indexValid && onPage) window.showMessage(filetext::gameIndexUnread().text());
    if (onPage) linkApi().disMaskCall();
}

// Both fetched: rebuild when the folder is known, put what is due, else finish.
void decide(LinkWindow& window) {
    IndexCheck& c = check();
    if (!c.index && c.indexEmpty) c.index = QByteArray();
    c.repairing = false;
    c.found.clear();
    // An index the folder holds but that could not be fetched is not known: nothing is rebuilt.
    if (!c.folder || (!c.index && c.folder->contains(QStringLiteral("jaridx.txt")))) {
        const IndexRead read = readIndex(c.index.value_or(QByteArray()));
        c.rebuilt = encodeIndexText(joinIndex(read.lines));
        c.dropped = read.broken;
        finishCheck(window, false);
        return;
    }
    const IndexRepairPlan plan = planIndexRepair(c.index, c.copy, *c.folder);
    c.rebuilt = encodeIndexText(joinIndex(plan.lines));
    c.dropped = plan.dropped;
    c.found = plan.found;
    c.repairing = plan.needed;
    // The copy follows the index; a copy that already is the index is left alone.
    if (!plan.needed && c.copy == c.rebuilt) {
        finishCheck(window, false);
        return;
    }
    if (!writeWhole(workFile("jaridxrepair.txt"), c.rebuilt)) {
        finishCheck(window, true);
        return;
    }
    runningOperations().finish(OperationKind::Listing);
    c.phase = IndexCheckPhase::PutCopy;
    runningOperations().begin(OperationKind::FilePut, checkEnded, OperationOptions{.closesProgress = false});
    // The copy first: while the index is being written the copy is whole.
    put(handsetIndexCopyPath());
    if (c.repairing) put(handsetIndexPath());
}

StepEnd listed(StepContext& ctx) {
    IndexCheck& c = check();
    const bool listed = !takeRequest().failed();
    const QString listPath = appState().appFolder + QStringLiteral("List.temp");
    QFile file(listPath);
    c.folder.reset();
    if (listed && file.open(QIODevice::ReadOnly)) {
        QStringList names;
        for (const FileListRow& row : parseDirListing(fromGbk(file.readAll()), QString())) {
            names << row.name;
            // A put cut before its first chunk leaves an empty index, which no fetch returns.
            if (row.name == QLatin1String("jaridx.txt") && row.size == QLatin1String("0")) c.indexEmpty = true;
        }
        c.folder = names;
    }
    file.close();
    QFile::remove(listPath);
    (void)ctx;
    c.phase = IndexCheckPhase::FetchIndex;
    return StepEnd::Tail;
}

StepEnd fetched(StepContext& ctx) {
    IndexCheck& c = check();
    if (c.phase == IndexCheckPhase::FetchIndex) {
        c.index = takeFetched("jaridx.txt");
        if (c.indexRetried) {
            decide(ctx.window);
            return StepEnd::Tail;
        }
        c.phase = IndexCheckPhase::FetchCopy;
        return StepEnd::Tail;
    }
    c.copy = takeFetched("jaridxcopy.txt").value_or(QByteArray());
    // A handset that still holds a transfer a lost link left open refuses the first fetch
    // after it: an index the folder lists is asked for once more.
    if (!c.index && !c.indexEmpty && c.folder && c.folder->contains(QStringLiteral("jaridx.txt")) && !c.indexRetried) {
        c.indexRetried = true;
        c.phase = IndexCheckPhase::FetchIndex;
        fetch(handsetIndexPath(), "jaridx.txt");
        return StepEnd::Tail;
    }
    decide(ctx.window);
    return StepEnd::Tail;
}

StepEnd putDone(StepContext& ctx) {
    IndexCheck& c = check();
    const bool stored = takeRequest().succeeded();
    if (c.phase == IndexCheckPhase::PutCopy && c.repairing) {
        c.phase = IndexCheckPhase::PutIndex; // queued behind the copy
        return StepEnd::Tail;
    }
    QFile::remove(workFile("jaridxrepair.txt"));
    // Only a refused put of the index itself leaves the index unsure.
    finishCheck(ctx.window, c.repairing && !stored);

    return StepEnd::Tail;
}

}  // namespace

QString handsetIndexCopyPath() { return appState().handsetRoot + QStringLiteral("java_dl/jaridx.bak"); }

bool javaIndexCheckRunning() { return check().phase != IndexCheckPhase::Idle; }
bool javaIndexCheckDone() { return check().checkedThisLink && !javaIndexCheckRunning(); }

bool startJavaIndexCheck() {
    AppState& s = appState();
    if (javaIndexCheckRunning() || !s.linkConnected || fileTransferRunning()) return false;
    IndexCheck& c = check();
    c = IndexCheck{};
    c.phase = IndexCheckPhase::Listing;
    c.checkedThisLink = true;
    filePages().java.indexFetchPending = true;
    runningOperations().begin(OperationKind::Listing, checkEnded, OperationOptions{.closesProgress = false});
    runningOperations().setRequestOut(OperationKind::Listing);
    QFile::remove(s.appFolder + QStringLiteral("List.temp"));
    // Queued together, so that no request of another command comes between their answers.
    linkApi().getList(s.handsetRoot + QStringLiteral("java_dl"));
    awaitRequest(RAVHELM_CMD_GET_DIR_LIST);
    fetch(handsetIndexPath(), "jaridx.txt");
    fetch(handsetIndexCopyPath(), "jaridxcopy.txt");
    return true;
}

void registerJavaIndexCheckSteps(StepRegistry& steps) {
    constexpr int kAhead = -2;
    steps.add(notify::GetDirList, Step{"java index check listing",
                                       [](const StepContext& ctx) { return stepDue(ctx, IndexCheckPhase::Listing); },
                                       listed, kAhead});
    steps.add(notify::UploadFile, Step{"java index check fetch",
                                       [](const StepContext& ctx) {
                                           return stepDue(ctx, IndexCheckPhase::FetchIndex) ||
                                                  stepDue(ctx, IndexCheckPhase::FetchCopy);
                                       },
                                       fetched, kAhead});
    // The check's puts show no message of their own.
    const auto putting = [](const StepContext&) {
        const IndexCheckPhase phase = check().phase;
        return (phase == IndexCheckPhase::PutCopy || phase == IndexCheckPhase::PutIndex) && nextRequest().inService();
    };
    steps.add(notify::Count, Step{"java index check put tick", putting, [](StepContext&) { return StepEnd::Tail; }, kAhead});
    steps.add(notify::CountOk, Step{"java index check put taken", putting, [](StepContext&) { return StepEnd::Tail; }, kAhead});
    steps.add(notify::DownloadFile, Step{"java index check put",
                                         [](const StepContext& ctx) {
                                             return stepDue(ctx, IndexCheckPhase::PutCopy) ||
                                                    stepDue(ctx, IndexCheckPhase::PutIndex);
                                         },
                                         putDone, kAhead});
    // The connect asks the free size once its window has closed: the first moment after a
    // connect at which the link is up and nothing else runs.
    steps.addPrefix(notify::FreeSize, Step{"java index check at connect",
                                           [](const StepContext& ctx) {
                                               return !check().checkedThisLink && ctx.state.linkConnected &&
                                                      !ctx.state.bakupFileMode && !ctx.state.restoreFileMode &&
                                                      !ctx.state.checkSmsAndPbMode;
                                           },
                                           [](StepContext&) {
                                               startJavaIndexCheck();
                                               return StepEnd::Tail;
                                           }});
    steps.addTextObserver([](const QString& text) {
        if (text == notify::FoundMobile) check().checkedThisLink = false;
    });
}

}  // namespace corvane
