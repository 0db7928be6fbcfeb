#include "phonebook/BatchWrite.h"

#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/LinkSteps.h"
#include "connection/Notifications.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordEditorWindows.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/ShellCore.h"
#include "shell/ShellServices.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <map>
#include <optional>

namespace corvane {

namespace {

// Before the record-write step of single records, which takes the same notification.
constexpr int kBatchStepOrder = 19;

BatchRowWriter& customWriter() {
    static BatchRowWriter writer;
    return writer;
}

// The write in progress: rows the handset already holds (passed over), and the names of the
// rows it did not take (refused by the editor, a failed put, a refused take-in).
std::vector<bool> g_onHandset;
int g_alreadyHeld = 0;
QStringList g_notWritten;
// Rows whose take-in went out and got no answer: the handset may hold them or not.
QStringList g_unanswered;
// Rows whose name the handset already holds for another entry: written, each is a second
// contact of that name.
std::vector<bool> g_besideSameName;
QStringList g_writtenBesideSameName;
int g_written = 0;  // rows the handset took in
// The row whose record is on its way (put or take-in sent, no answer yet); empty between rows.
QString g_inFlight;

bool writeRow(const PbListRow& row);

// The main window's notice label and progress bar stand in place of the list while the write
// runs.
void showWriteProgress(int rows) {
    const QString text = tr2(QStringLiteral("正在向手机导入电话簿，请稍候..."),
                             QStringLiteral("Importing phonebook to handset, please wait..."));
    if (auto* label = qobject_cast<QLabel*>(mainWindowControl(QStringLiteral("Label1")))) {
        label->setText(text);
        label->show();
    }
    if (auto* bar = qobject_cast<QProgressBar*>(mainWindowControl(QStringLiteral("ProgressBar1")))) {
        bar->setRange(1, std::max(rows, 2));
        bar->setValue(1);
        bar->show();
    }
    setControlVisible(QStringLiteral("ListView1"), false);
}

void setProgressValue(int row) {
    if (auto* bar = qobject_cast<QProgressBar*>(mainWindowControl(QStringLiteral("ProgressBar1"))))
        bar->setValue(std::clamp(row, bar->minimum(), bar->maximum()));
}

void hideWriteProgress() {
    if (auto* bar = qobject_cast<QProgressBar*>(mainWindowControl(QStringLiteral("ProgressBar1")))) {
        bar->setValue(bar->maximum());
        bar->hide();
    }
    setControlVisible(QStringLiteral("Label1"), false);
    setControlVisible(QStringLiteral("ListView1"), true);
}

QString completionText() {
    QString text = tr2(QStringLiteral("电话簿导入完成"), QStringLiteral("Import phonebook completed"));
    if (g_alreadyHeld > 0)
        text += tr2(QStringLiteral("，%1 条记录手机中已有，未重复写入").arg(g_alreadyHeld),
                    QStringLiteral(", %1 record(s) already on the handset were not written again").arg(g_alreadyHeld));
    if (!g_writtenBesideSameName.isEmpty())
        text += tr2(QStringLiteral("，%1 条记录与手机中的同名联系人不同，已作为新联系人写入：%2")
                        .arg(g_writtenBesideSameName.size())
                        .arg(g_writtenBesideSameName.join(QStringLiteral("、"))),
                    QStringLiteral(", %1 record(s) differ from the handset's contact of the same name and were written as "
                                   "new contacts: %2")
                        .arg(g_writtenBesideSameName.size())
                        .arg(g_writtenBesideSameName.join(QStringLiteral(", "))));
    if (!g_notWritten.isEmpty())
        text += tr2(QStringLiteral("，%1 条记录未能写入手机：%2").arg(g_notWritten.size()).arg(g_notWritten.join(QStringLiteral("、"))),
                    QStringLiteral(", %1 record(s) could not be written to the handset: %2")
                        .arg(g_notWritten.size())
                        .arg(g_notWritten.join(QStringLiteral(", "))));
    if (!g_unanswered.isEmpty())
        text += tr2(QStringLiteral("，%1 条记录手机没有回答，不知道是否已存入手机（请看重新读出的电话簿）：%2")
                        .arg(g_unanswered.size())
                        .arg(g_unanswered.join(QStringLiteral("、"))),
                    QStringLiteral(", %1 record(s) got no answer from the handset, so whether they were saved is not "
                                   "known (see the phonebook as read again): %2")
                        .arg(g_unanswered.size())
                        .arg(g_unanswered.join(QStringLiteral(", "))));
    return text;
}

// What a write cut short says beside the records it saved: the record it was writing and the
// rows that got no answer, whose presence only a read of the handset can tell.
QString cutShortDetail() {
    QString text = tr2(QStringLiteral("已存入手机的记录：%1 条").arg(g_written),
                       QStringLiteral("Records saved to the handset: %1").arg(g_written));
    if (!g_inFlight.isEmpty())
        text += QLatin1Char('\n') +
                tr2(QStringLiteral("正在写入的记录：%1，不知道是否已存入手机（请读电话簿核对）").arg(g_inFlight),
                    QStringLiteral("The record of %1 was being written: whether the handset holds it is not known "
                                   "(read the phonebook to see)").arg(g_inFlight));
    if (!g_unanswered.isEmpty())
        text += QLatin1Char('\n') +
                tr2(QStringLiteral("手机没有回答，不知道是否已存入手机的记录：%1").arg(g_unanswered.join(QStringLiteral("、"))),
                    QStringLiteral("Records the handset did not answer for, whose saving is not known: %1")
                        .arg(g_unanswered.join(QStringLiteral(", "))));
    return text;
}

// The end message is a modal window like every other: the new-SMS question waits for it.
void showEndMessage(LinkWindow& window, const QString& text) {
    window.post([text] {
        AppState& s = appState();
        s.modalOpen = true;
        messageBox().show(s.appTitle, text, MessageButtons::Ok);
        s.modalOpen = false;
    });
}

// The one end of the write, however it ends: the list goes (the imported rows are the file's,
// not the handset's), the write's flags are cleared and the main window shows its list again.
void endImportWrite(EndReason reason) {
    AppState& s = appState();
    // Cut short after records went out: what the handset holds is known only from a read.
    if (reason != EndReason::Finished && (g_written > 0 || !g_inFlight.isEmpty() || !g_unanswered.isEmpty()))
        phonebook().pbReloadNeeded = true;
    g_inFlight.clear();
    LinkWindow& window = connection().dispatcher().window();
    hideWriteProgress();
    s.operationBusy = false;
    stopTimer1(s, window);
    s.importWriteRunning = false;
    s.batchMode = false;
    phonebook().pbWriting = false;
    recordWriteJob().reset();
    window.procPBdelall();
    restorePhonebookToolbar();
}

// The end of the write after the last row: the message tells the result and the page is
// built afresh from the handset. Runs inside the dispatcher, so the message and the page wait
// for the event loop.
void finishBatchWrite() {
    AppState& s = appState();
    LinkWindow& window = connection().dispatcher().window();
    runningOperations().finish(OperationKind::ImportWrite);
    showEndMessage(window, completionText());
    s.curPage = PageJava;  // not the phonebook: ProcPhoneBook builds the page anew
    window.post([&window] { window.procPhoneBook(); });
}

// Rows that will be written (the ones the handset already holds are not).
int rowsToWrite(const std::vector<PbListRow>& rows, bool sim) {
    int n = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        n += !g_onHandset[i] && (sim ? rows[i].isSim() : rows[i].isHandset());
    return n;
}

int simRowCount(const std::vector<PbListRow>& rows) { return rowsToWrite(rows, true); }
int handsetRowCount(const std::vector<PbListRow>& rows) { return rowsToWrite(rows, false); }

// A SIM row moved to the handset has no group: it goes to the default group.
void moveSimRowsToHandset(std::vector<PbListRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        PbListRow& row = rows[i];
        if (!row.isSim() || g_onHandset[i]) continue;
        row.storage = captions().CapHandset;
        row.group = captions().CapDefault;
    }
    showPhonebookRows(rows);
}

bool roomChecked() {
    PhonebookState& pb = phonebook();
    if (pb.simPbUsedAtRead + simRowCount(pb.list1) > pb.simPbTotalAtRead) {
        showMessage(QStringLiteral("要下载到SIM卡中的记录超出容量,这些记录全部转存到手机"),
                    QStringLiteral("Items to download to SIM card exceed capacity, all the items will be unloaded to handset"));
        moveSimRowsToHandset(pb.list1);
    }
    if (pb.handsetPbUsedAtRead + handsetRowCount(pb.list1) > pb.handsetPbTotalAtRead) {
        showMessage(QStringLiteral("要下载到手机中的记录超出容量"), QStringLiteral("Items to download to handset exceed capacity."));
        return false;
    }
    return true;
}

bool importWriteApplies(const StepContext& ctx) {
    const AppState& s = ctx.state;
    return s.curPage == PagePhonebook && !s.restoreFileMode && s.batchMode && s.importWriteRunning &&
           recordPutCompleting();
}

QString rowName(int selectedRow) {
    const std::vector<PbListRow>& rows = phonebook().list1;
    if (selectedRow < 1 || selectedRow > static_cast<int>(rows.size())) return {};
    return rows[static_cast<size_t>(selectedRow - 1)].name;
}

// Row SelectedRow is done, written or not: the next row follows, or the end.
void nextRow() {
    AppState& s = appState();
    if (!s.importWriteRunning) return;  // ended meanwhile (watchdog, lost link)
    if (s.selectedRow >= phonebook().batchLastRow) {
        finishBatchWrite();
        return;
    }
    ++s.selectedRow;
    connection().dispatcher().window().startTimer1(shell().timer1IntervalMs);
    procDownPC();
}

// The put of row SelectedRow has ended: when it went through, the handset is told to take
// the record in, and its answer decides whether the row counts as written; the next row
// starts after that answer.
StepEnd recordPutEnded(StepContext& ctx) {
    AppState& s = ctx.state;
    const std::optional<RecordWriteJob> job = takeRecordWriteJob();
    s.pbUpdateNotice = false;
    if (!recordPutAccepted()) {
        g_inFlight.clear();
        g_notWritten << rowName(s.selectedRow);
        nextRow();
        return StepEnd::Tail;
    }
    linkApi().syph(job ? job->syphMode : 0);
    recordWriteAnswer() = lastQueuedRequest(RAVHELM_CMD_SYPH);
    recordWriteAnswer().onEnd([row = s.selectedRow](const QueuedRequest& takeIn) {
        if (takeIn.cut()) return;  // the import write ends through its end routine, naming the row
        g_inFlight.clear();
        const TakeInAnswer answer = takeIn.block() ? takeInAnswerOf(*takeIn.block()) : TakeInAnswer::Unanswered;
        if (answer == TakeInAnswer::Unanswered) {
            g_unanswered << rowName(row);
        } else if (answer == TakeInAnswer::Refused) {
            g_notWritten << rowName(row);
        } else {
            ++g_written;
            const size_t i = static_cast<size_t>(row - 1);
            if (i < g_besideSameName.size() && g_besideSameName[i]) g_writtenBesideSameName << rowName(row);
        }
        nextRow();
    });
    return StepEnd::Tail;
}

}  // namespace

namespace {

int groupCodeOfAnyWord(const QString& word) {
    const char* const names[] = {"CapDefault", "CapFamily", "CapFriend", "CapColleague", "CapSociety", "CapPrivate"};
    for (const CaptionEntry& e : captionEntries())
        for (int code = 0; code < 6; ++code)
            if (QLatin1String(e.name) == QLatin1String(names[code]) &&
                (word == QString::fromUtf8(e.chinese) || word == QString::fromUtf8(e.english)))
                return code;
    return 0;
}

// What makes two rows the same entry of the handset.
struct EntryKey {
    bool sim = false;
    QString name;
    int group = 0;
    std::map<int, QString> items;  // PbFieldCode -> value; numbers as the handset stores them
    bool operator==(const EntryKey&) const = default;
};

// The lookup list keeps the library's storage word "手机" whatever the UI language.
bool heldInHandset(const PbListRow& row) {
    return row.isHandset() || row.storage == QStringLiteral("手机") || row.storage == QStringLiteral("Handset");
}

std::optional<EntryKey> entryKey(const PbListRow& row) {
    if (!row.isSim() && !heldInHandset(row)) return std::nullopt;
    EntryKey key;
    key.sim = row.isSim();
    key.name = row.name;
    if (!key.sim) key.group = keptGroupByte(row.group).value_or(groupCodeOfAnyWord(row.group));
    for (const PbInfoItem& item : splitInfoItems(row.info)) {
        const int code = itemCodeOfAnyLabel(item.label.trimmed());
        if (code < CodeMobile) continue;
        key.items[code] = isNumberCode(code) ? packableNumber(item.value) : item.value;
        if (key.sim) break;  // a SIM entry is its one number
    }
    return key;
}

}  // namespace

std::vector<bool> rowsBesideSameName(const std::vector<PbListRow>& imported, const std::vector<PbListRow>& held) {
    const std::vector<bool> same = rowsAlreadyHeld(imported, held);
    std::vector<bool> out;
    out.reserve(imported.size());
    for (size_t i = 0; i < imported.size(); ++i) {
        const bool named = std::any_of(held.begin(), held.end(), [&](const PbListRow& h) {
            return entryKey(h) && h.name == imported[i].name;
        });
        out.push_back(!same[i] && named);
    }
    return out;
}

std::vector<bool> rowsAlreadyHeld(const std::vector<PbListRow>& imported, const std::vector<PbListRow>& held) {
    std::vector<EntryKey> heldKeys;
    for (const PbListRow& row : held)
        if (std::optional<EntryKey> key = entryKey(row)) heldKeys.push_back(std::move(*key));
    std::vector<bool> out;
    out.reserve(imported.size());
    for (const PbListRow& row : imported) {
        const std::optional<EntryKey> key = entryKey(row);
        out.push_back(key && std::find(heldKeys.begin(), heldKeys.end(), *key) != heldKeys.end());
    }
    return out;
}

void setBatchRowWriter(BatchRowWriter writer) { customWriter() = std::move(writer); }

int batchSkippedRows() { return static_cast<int>(g_notWritten.size()); }
int batchRowsAlreadyHeld() { return g_alreadyHeld; }

void startBatchWrite() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    if (!s.linkConnected) {
        showMessage(QStringLiteral("PC与手机断开"), QStringLiteral("PC and handset disconnected"));
        return;
    }
    if (!s.batchMode || pb.pbWriting) return;
    s.operationBusy = true;
    // The rows the handset holds are those of the last read; after a write since then they
    // are not known, and neither is the room.
    if (!s.pbListFilled || pb.pbReloadNeeded) {
        showMessage(QStringLiteral("导入电话本的正确操作为1)先读入手机中电话本，2)清空列表，3)读入PC机中文件"),
                    QStringLiteral("Correct operation of importing phone book as: 1) read phonebook in handset first, "
                                   "2) empty list, 3) read file in PC"));
        s.operationBusy = false;
        return;
    }
    if (pb.list1.empty()) {
        showMessage(QStringLiteral("列表为空，请导入电话本文件"), QStringLiteral("List is empty, please import phonebook file."));
        s.operationBusy = false;
        return;
    }
    g_onHandset = rowsAlreadyHeld(pb.list1, pb.list3);
    g_alreadyHeld = static_cast<int>(std::count(g_onHandset.begin(), g_onHandset.end(), true));
    g_besideSameName = rowsBesideSameName(pb.list1, pb.list3);
    g_notWritten.clear();
    g_unanswered.clear();
    g_writtenBesideSameName.clear();
    g_written = 0;
    g_inFlight.clear();
    if (!roomChecked()) {
        s.operationBusy = false;
        return;
    }
    // The toolbar is reduced only once the write runs; its end builds the page again.
    procConnectOnly();
    pb.batchLastRow = static_cast<int>(pb.list1.size());
    s.timer1ProgressMode = 1;
    connection().dispatcher().window().startTimer1(shell().timer1IntervalMs);
    showWriteProgress(pb.batchLastRow);
    pb.pbWriting = true;
    s.importWriteRunning = true;
    runningOperations().begin(OperationKind::ImportWrite, endImportWrite, OperationOptions{true, false});
    runningOperations().setDetail(OperationKind::ImportWrite, cutShortDetail);
    linkApi().maskCall();
    pb.pbFilesFetched = 0;
    s.selectedRow = 0;
    linkApi().readPbIndexFlash();
    pb.fetch = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
}

void procDownPC() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    if (!s.batchMode || !s.importWriteRunning) return;
    const int rows = std::min(pb.batchLastRow, static_cast<int>(pb.list1.size()));
    for (; s.selectedRow >= 1 && s.selectedRow <= rows; ++s.selectedRow) {
        setProgressValue(s.selectedRow);
        const size_t i = static_cast<size_t>(s.selectedRow - 1);
        if (i >= g_onHandset.size() || !g_onHandset[i]) {
            if (writeRow(pb.list1[i])) {
                g_inFlight = pb.list1[i].name;
                return;
            }
            g_notWritten << pb.list1[i].name;
        }
        if (s.selectedRow == rows) break;
    }
    finishBatchWrite();
}

void registerBatchWriteSteps(StepRegistry& steps) {
    steps.add(notify::DownloadFile, Step{"phonebook: import write, next row", importWriteApplies, recordPutEnded, kBatchStepOrder});
}

namespace {

// Refusals of the editors during the write are not shown: the row is counted as skipped and
// the end message tells how many there were. (A message box here would also run inside the
// dispatcher, which must not wait.)
class SilentMessageBox final : public MessageBox {
public:
    MessageAnswer show(const QString&, const QString&, MessageButtons buttons) override {
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
};

// The record editors, filled from the row and pressed without being shown.
bool writeThroughEditors(const PbListRow& row) {
    if (!row.isSim() && !row.isHandset()) return false;
    AppState& s = appState();
    recordWriteJob().reset();
    s.fromToolbar = false;
    s.editingExisting = true;  // the second step loads the row's items
    MessageBox& shown = messageBox();
    SilentMessageBox silent;
    setMessageBox(&silent);
    openRecordEditorWindow(s.selectedRow - 1, row.isSim());
    setMessageBox(&shown);
    return recordWriteJob().has_value();
}

bool writeRow(const PbListRow& row) { return customWriter() ? customWriter()(row) : writeThroughEditors(row); }

}  // namespace

}  // namespace corvane
