#include "files/JavaIndexCheck.h"

#include "connection/Connection.h"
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
#include "files/PendingGameAdds.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/SharedRoutines.h"

#include <QFile>

#include <algorithm>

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
    if (reason == EndReason::Finished && check().phase == IndexCheckPhase::Idle) return;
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

// The work file of the i-th recorded package fetched to be compared.
QByteArray leftoverWorkName(qsizetype i) { return "jarleft" + QByteArray::number(i) + ".bin"; }

void put(const QString& handsetPath) {
    linkApi().putFile(handsetPath, workFile("jaridxrepair.txt"));
    awaitRequest(RAVHELM_CMD_DWLOAD_FILE);
}

unsigned g_lastSerial = 0;

// The window of the running program (a callback from the event loop may outlive the one a step
// was given).
LinkWindow& currentWindow() { return connection().dispatcher().window(); }

// Still the check that started serial, in phase?
bool stillAt(unsigned serial, IndexCheckPhase phase) { return check().serial == serial && check().phase == phase; }

// What the check found beyond the index itself: packages left out, unfinished adds.
filetext::TextPair withNotes(filetext::TextPair message) {
    const IndexCheck& c = check();
    const filetext::TextPair notes[] = {
        c.unknown.isEmpty() ? filetext::TextPair{} : filetext::packagesNotListed(c.unknown),
        c.removed.isEmpty() ? filetext::TextPair{} : filetext::unfinishedPackagesRemoved(c.removed),
        c.notRemoved.isEmpty() ? filetext::TextPair{} : filetext::unfinishedPackagesLeft(c.notRemoved),
    };
    for (const filetext::TextPair& note : notes) {
        if (note.english.isEmpty()) continue;
        message = message.english.isEmpty() ? note : filetext::withLine(message, note);
    }
    return message;
}

// The repaired index's message: a damaged line whose package got the copy's line back is named
// as replaced, not as dropped.
filetext::TextPair repairedMessage(const IndexCheck& c) {
    QStringList copiedJars;
    for (const QString& line : indexLines(decodeIndexBytes(c.rebuilt)))
        if (c.fromCopy.contains(GetGameFileName(line, false))) copiedJars << GetGameFileName(line, true);
    QList<DroppedLine> replaced, dropped;
    for (const DroppedLine& line : c.dropped) {
        const QString jar = line.text.isEmpty() ? QString() : GetGameFileName(line.text, true);
        const bool byCopy = !jar.isEmpty() && std::any_of(copiedJars.begin(), copiedJars.end(),
                                                          [&](const QString& j) { return sameFileName(j, jar); });
        (byCopy ? replaced : dropped) << line;
    }
    return filetext::gameIndexRepaired(dropped, c.fromCopy, replaced);
}

// The list and the messages once the check is over.
void finishCheck(LinkWindow& window, bool putFailed) {
    IndexCheck& c = check();
    JavaPageState& java = filePages().java;
    c.phase = IndexCheckPhase::Idle;
    java.indexFetchPending = false;
    runningOperations().finish(OperationKind::GameIndexCheck);
    // An index the user chose not to repair is listed as the handset holds it, and nothing may
    // write it until it has been repaired.
    const QString text = c.declined ? joinIndex(c.handsetLines) : decodeIndexBytes(c.rebuilt);
    java.indexValid = !putFailed && !c.declined &&
                      (c.index || (c.folder && !c.folder->contains(QStringLiteral("jaridx.txt")))) &&
                      writeWhole(workFile("0jaridx.txt"), c.rebuilt);
    const bool onPage = appState().curPage == PageJava;
    if (onPage) {
        listIndex(java.indexValid || c.declined ? text : QString());
        appState().itemSelected = true;
    }
    filetext::TextPair message;
    if (putFailed) message = filetext::gameIndexWriteFailed();
    else if (c.declined) message = filetext::gameIndexNotRepaired();
    else if (c.repairing) message = repairedMessage(c);
    else if (!c.dropped.isEmpty()) message = filetext::gameIndexLinesDropped(c.dropped);
    else if (!java.indexValid && onPage) message = filetext::gameIndexUnread();
    message = withNotes(message);
    if (!message.english.isEmpty()) window.showMessage(message.text());
    if (onPage) linkApi().disMaskCall();
}

// The copy, and the index when it is repaired; the check ends when the puts have.
void putRebuilt(LinkWindow& window) {
    IndexCheck& c = check();
    // The copy follows the index; a copy that already is the index is left alone.
    if (!c.repairing && c.copy == c.rebuilt) {
        finishCheck(window, false);
        return;
    }
    if (!writeWhole(workFile("jaridxrepair.txt"), c.rebuilt)) {
        finishCheck(window, true);
        return;
    }
    c.phase = IndexCheckPhase::PutCopy;
    // The copy first: while the index is being written the copy is whole.
    put(handsetIndexCopyPath());
    if (c.repairing) put(handsetIndexPath());
}

// The packages of adds that did not finish go, one at a time, then next runs; one the handset
// does not remove stays out of the list and is named.
void removeUnfinished(LinkWindow& window, void (*next)(LinkWindow&)) {
    IndexCheck& c = check();
    if (c.toRemove.isEmpty()) {
        next(window);
        return;
    }
    c.phase = IndexCheckPhase::Removing;
    const QString jar = c.toRemove.takeFirst();
    const unsigned serial = c.serial;
    removeUnfinishedPackage(jar, [serial, jar, next](bool removed) {
        if (!stillAt(serial, IndexCheckPhase::Removing)) return;
        (removed ? check().removed : check().notRemoved) << jar;
        removeUnfinished(currentWindow(), next);
    });
}

// The handset's index is rewritten, and what unfinished adds left removed, only when the user
// agrees; with no question to ask, the leftovers go before the puts.
void askOrPut(LinkWindow& window) {
    IndexCheck& c = check();
    if (!c.repairing) {
        removeUnfinished(window, putRebuilt);
        return;
    }
    c.phase = IndexCheckPhase::Asking;
    const unsigned serial = c.serial;
    filetext::TextPair question = filetext::gameIndexRepairQuestion(c.dropped, c.fromCopy);
    if (!c.toRemove.isEmpty()) question = filetext::withLine(question, filetext::unfinishedPackagesToRemove(c.toRemove));
    window.askOkCancel(question.text(), [serial](bool repair) {
        if (!stillAt(serial, IndexCheckPhase::Asking)) return;
        if (repair) {
            removeUnfinished(currentWindow(), putRebuilt);
            return;
        }
        IndexCheck& declined = check();
        declined.declined = true;
        // Left as they are, not listed: named with the packages no line names.
        declined.unknown << declined.toRemove;
        declined.toRemove.clear();
        finishCheck(currentWindow(), false);
    });
}

// The index, the copy and the folder known (and every recorded package that was fetched
// compared with what its add sent): rebuild, ask, remove, put.
void planRepair(LinkWindow& window) {
    IndexCheck& c = check();
    const IndexRepairPlan plan = planIndexRepair(c.index, c.copy, *c.folder, c.leftovers, pendingGameAdds());
    QList<DroppedLine> ignored;
    c.handsetLines = listableLines(readIndex(c.index.value_or(QByteArray())), c.leftovers, ignored);
    c.rebuilt = plan.bytes;
    c.dropped = plan.dropped;
    c.fromCopy = plan.fromCopy;
    c.unknown = plan.unknown;
    c.toRemove = plan.unfinished;
    c.repairing = plan.needed;
    askOrPut(window);
}

// The name the folder gives jar, or none.
QString heldPackage(const QString& jar) {
    for (const QString& file : *check().folder)
        if (sameFileName(file, jar)) return file;
    return {};
}

// Recorded adds whose package is here, named by no intact line and shorter than what was sent
// may be what a cut put left: those are fetched and compared. Anything else is kept: a package
// as long as the add's or longer is no leftover of it, and one an intact line names is that
// line's game. An add whose very line the index holds reached the handset whole.
void judgeRecordedAdds(LinkWindow& window) {
    IndexCheck& c = check();
    const IndexRead own = readIndex(c.index.value_or(QByteArray()));
    for (const PendingGameAdd& add : pendingGameAddRecords()) {
        const QString jar = GetGameFileName(add.line, true);
        if (own.lines.contains(add.line)) {
            dropPendingGameAdd(jar);
            continue;
        }
        const QString held = heldPackage(jar);
        if (held.isEmpty() || namesPackageOf(own.lines, add.line) || !c.sizes.contains(held) ||
            c.sizes.value(held) >= add.size)
            continue;
        // An empty file, which no fetch returns, is what a put cut before its first chunk left.
        if (c.sizes.value(held) == 0) {
            if (judgeLeftover(add, QByteArray()) == LeftoverVerdict::Leftover) c.leftovers << add.line;
            continue;
        }
        c.toJudge << add;
        c.toJudgeFiles << held;
    }
    if (c.toJudge.isEmpty()) {
        planRepair(window);
        return;
    }
    c.phase = IndexCheckPhase::FetchPackage;
    for (qsizetype i = 0; i < c.toJudgeFiles.size(); ++i)
        fetch(handsetPackagePath(c.toJudgeFiles[i]), leftoverWorkName(i).constData());
}

// Both fetched: with the folder known, judge what unfinished adds left and repair; without it
// nothing is rebuilt or removed.
void decide(LinkWindow& window) {
    IndexCheck& c = check();
    if (!c.index && c.indexEmpty) c.index = QByteArray();
    c.repairing = false;
    // An index the folder holds but that could not be fetched is not known: nothing is rebuilt.
    if (!c.folder || (!c.index && c.folder->contains(QStringLiteral("jaridx.txt")))) {
        const IndexRead read = readIndex(c.index.value_or(QByteArray()));
        c.dropped = read.broken;
        c.rebuilt = encodeIndexLines(listableLines(read, pendingGameAdds(), c.dropped), {&read});
        finishCheck(window, false);
        return;
    }
    judgeRecordedAdds(window);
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
            bool sized = false;
            const qint64 size = row.size.trimmed().toLongLong(&sized);
            if (sized) c.sizes.insert(row.name, size);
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
    if (c.phase == IndexCheckPhase::FetchPackage) {
        const qsizetype i = c.judged++;
        const std::optional<QByteArray> bytes = takeFetched(leftoverWorkName(i).constData());
        // A package that could not be fetched is not known to be a leftover: it stays.
        if (bytes && judgeLeftover(c.toJudge.value(i), *bytes) == LeftoverVerdict::Leftover)
            c.leftovers << c.toJudge.value(i).line;
        if (c.judged >= c.toJudge.size()) planRepair(ctx.window);
        return StepEnd::Tail;
    }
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

bool javaIndexCheckRunning() {
    return check().phase != IndexCheckPhase::Idle && runningOperations().running(OperationKind::GameIndexCheck);
}
bool javaIndexCheckDone() { return check().checkedThisLink && !javaIndexCheckRunning(); }

bool startJavaIndexCheck() {
    AppState& s = appState();
    if (javaIndexCheckRunning() || !s.linkConnected || fileTransferRunning()) return false;
    IndexCheck& c = check();
    c = IndexCheck{};
    c.serial = ++g_lastSerial;
    c.phase = IndexCheckPhase::Listing;
    c.checkedThisLink = true;
    filePages().java.indexFetchPending = true;
    // A kind of its own: no page's listing or transfer ends it, and it always ends through
    // checkEnded (its last step, a lost link, the watchdog, Disconnect, exit).
    runningOperations().begin(OperationKind::GameIndexCheck, checkEnded, OperationOptions{.closesProgress = false});
    runningOperations().setRequestOut(OperationKind::GameIndexCheck);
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
                                                  stepDue(ctx, IndexCheckPhase::FetchCopy) ||
                                                  stepDue(ctx, IndexCheckPhase::FetchPackage);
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
    // A new link starts clean: a check of the last one still on record ends (unread, see checkEnded).
    steps.addTextObserver([](const QString& text) {
        if (text != notify::FoundMobile) return;
        runningOperations().finish(OperationKind::GameIndexCheck);
        check().checkedThisLink = false;
    });
}

}  // namespace corvane
