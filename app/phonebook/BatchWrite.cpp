#include "phonebook/BatchWrite.h"

#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/LinkSteps.h"
#include "connection/Notifications.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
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

namespace corvane {

namespace {

// Before the record-write step of single records, which takes the same notification.
constexpr int kBatchStepOrder = 19;

BatchRowWriter& customWriter() {
    static BatchRowWriter writer;
    return writer;
}

int g_skipped = 0;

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

QString completionText(int skipped) {
    if (skipped == 0) return tr2(QStringLiteral("电话簿导入完成"), QStringLiteral("Import phonebook completed"));
    return tr2(QStringLiteral("电话簿导入完成，%1 条记录未能写入手机").arg(skipped),
               QStringLiteral("Import phonebook completed, %1 record(s) could not be written to the handset").arg(skipped));
}

// The one end of the write, however it ends: the list goes (the imported rows are the file's,
// not the handset's), the write's flags are cleared and the main window shows its list again.
void endImportWrite(EndReason) {
    AppState& s = appState();
    LinkWindow& window = connection().dispatcher().window();
    hideWriteProgress();
    s.operationBusy = false;
    stopTimer1(s, window);
    s.importWriteRunning = false;
    s.batchMode = false;
    phonebook().pbWriting = false;
    recordWriteJob().reset();
    window.procPBdelall();
}

// The end of the write after the last row: the message tells the result and the page is
// built afresh from the handset. Runs inside the dispatcher, so the message and the page wait
// for the event loop.
void finishBatchWrite() {
    AppState& s = appState();
    LinkWindow& window = connection().dispatcher().window();
    runningOperations().finish(OperationKind::ImportWrite);
    window.showMessage(completionText(g_skipped));
    s.curPage = PageJava;  // not the phonebook: ProcPhoneBook builds the page anew
    window.post([&window] { window.procPhoneBook(); });
}

int simRowCount(const std::vector<PbListRow>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const PbListRow& r) { return r.isSim(); }));
}

int handsetRowCount(const std::vector<PbListRow>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const PbListRow& r) { return r.isHandset(); }));
}

// A SIM row moved to the handset has no group: it goes to the default group.
void moveSimRowsToHandset(std::vector<PbListRow>& rows) {
    for (PbListRow& row : rows) {
        if (!row.isSim()) continue;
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
    return s.curPage == PagePhonebook && !s.restoreFileMode && s.batchMode && s.importWriteRunning;
}

// The put of row SelectedRow has ended: the handset takes the record in (when the put went
// through), and the next row follows.
StepEnd recordPutEnded(StepContext& ctx) {
    AppState& s = ctx.state;
    const std::optional<RecordWriteJob> job = takeRecordWriteJob();
    s.pbUpdateNotice = false;
    if (recordPutAccepted()) linkApi().syph(job ? job->syphMode : 0);
    else ++g_skipped;
    if (s.selectedRow >= phonebook().batchLastRow) {
        finishBatchWrite();
        return StepEnd::Tail;
    }
    ++s.selectedRow;
    ctx.window.startTimer1(shell().timer1IntervalMs);
    procDownPC();
    return StepEnd::Tail;
}

}  // namespace

void setBatchRowWriter(BatchRowWriter writer) { customWriter() = std::move(writer); }

int batchSkippedRows() { return g_skipped; }

void startBatchWrite() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    if (!s.linkConnected) {
        showMessage(QStringLiteral("PC与手机断开"), QStringLiteral("PC and handset disconnected"));
        return;
    }
    if (!s.batchMode || pb.pbWriting) return;
    s.operationBusy = true;
    if (!s.pbListFilled) {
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
    procConnectOnly();
    if (!roomChecked()) {
        s.operationBusy = false;
        return;
    }
    pb.batchLastRow = static_cast<int>(pb.list1.size());
    g_skipped = 0;
    s.timer1ProgressMode = 1;
    connection().dispatcher().window().startTimer1(shell().timer1IntervalMs);
    showWriteProgress(pb.batchLastRow);
    pb.pbWriting = true;
    s.importWriteRunning = true;
    runningOperations().begin(OperationKind::ImportWrite, endImportWrite, OperationOptions{true, false});
    linkApi().maskCall();
    pb.pbFilesFetched = 0;
    s.selectedRow = 0;
    linkApi().readPbIndexFlash();
}

void procDownPC() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    if (!s.batchMode || !s.importWriteRunning) return;
    const int rows = std::min(pb.batchLastRow, static_cast<int>(pb.list1.size()));
    for (; s.selectedRow >= 1 && s.selectedRow <= rows; ++s.selectedRow) {
        setProgressValue(s.selectedRow);
        clearLinkResult();
        if (writeRow(pb.list1[static_cast<size_t>(s.selectedRow - 1)])) return;
        ++g_skipped;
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
