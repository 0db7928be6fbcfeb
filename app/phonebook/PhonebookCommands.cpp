// The phonebook page's commands: switch to the page, read from the handset, new, edit, clear.
#include "phonebook/PhonebookCommands.h"

#include "connection/Connection.h"
#include "connection/LinkWindow.h"
#include "connection/RunningOperations.h"
#include "phonebook/CapabilityWindow.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookReaders.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordEditorWindows.h"
#include "phonebook/UnconfirmedWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"
#include "shell/ShellCore.h"
#include "shell/ShellServices.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

namespace corvane {

namespace {

constexpr int kSaveToHandsetButton = 9;
constexpr int kReadTimer1Ms = 500;

void setToolButtonVisible(int index, bool visible) {
    shell().toolbar.buttons[static_cast<size_t>(index)].visible = visible;
    if (ShellView* v = shell().view()) v->toolbarChanged();
}

struct ToolSlot {
    int button;
    const char* chinese;
    const char* english;
};

// Slots 1 to 9, right to left after the Connect button.
constexpr ToolSlot kToolSlots[] = {
    {8, "从手机读电话簿", "Read phonebook from handset"},
    {7, "导出电话簿到一个文件", "Export phonebook to a file"},
    {5, "手机电话簿容量查询", "Handset's phonebook capacity"},
    {4, "从文件导入电话簿", "Import phonebook from file"},
    {3, "编辑选定的电话记录", "Edit selected call list"},
    {2, "新建一条电话记录", "Create a call list"},
    {0, "清空电话簿列表", "Empty contacts list"},
    {1, "删除选定的电话记录", "Delete selected call list"},
    {9, "保存电话簿到手机", "Save phonebook to handset"},
};

QString tip(const ToolSlot& slot) { return tr2(QString::fromUtf8(slot.chinese), QString::fromUtf8(slot.english)); }

void layOutToolbar(bool connected) {
    if (!connected) {
        appState().pendingPage = 1;  // the dispatcher reopens the page at the next heartbeat
        showToolButton(4, 1, tip(kToolSlots[3]));
        return;
    }
    int slot = 1;
    for (const ToolSlot& s : kToolSlots) showToolButton(s.button, slot++, tip(s));
    setToolButtonVisible(kSaveToHandsetButton, false);
}

}  // namespace

void restorePhonebookToolbar() {
    const AppState& s = appState();
    if (s.curPage != PagePhonebook) return;
    procConnectOnly();
    layOutToolbar(s.linkConnected);
    if (s.linkConnected && s.batchMode && !phonebook().pbWriting) setToolButtonVisible(kSaveToHandsetButton, true);
}

namespace {

bool fillListsIfEmpty() {
    PhonebookState& pb = phonebook();
    bool whole = true;
    if (pb.list1.empty()) {
        whole = ReadPBFromFile();
        if (pb.list3.empty()) whole = ReadPBFromFile3() && whole;
    }
    return whole;
}

void deleteOldHandoffFiles() {
    QDir folder(appState().appFolder);
    folder.remove(QStringLiteral("pb.sim"));
    for (const QString& name : folder.entryList({QStringLiteral("FPB.*")}, QDir::Files)) folder.remove(name);
}

// The one end of a read from the handset. A read cut short (a lost link, the watchdog, the
// window closed before the readers ran) leaves no list that looks whole: the lists are emptied
// and PbLoaded stays 0, so the next press reads from the handset again.
void endPhonebookRead(EndReason reason) {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    pb.readInFlight = false;
    s.simReadPending = false;
    s.pbReadBusy = false;
    if (reason == EndReason::Finished) return;
    takeCommandAfterCheck();  // the check did not end: the command it held goes no further
    s.pbLoaded = false;
    pb.list1.clear();
    pb.list3.clear();
    pb.selected1 = -1;
    s.itemSelected = false;
    clearListRows(QStringLiteral("ListView1"));
}

void startPhonebookRead() {
    AppState& s = appState();
    // The list shows nothing of an earlier read while this one runs, and nothing twice after.
    clearListRows(QStringLiteral("ListView1"));
    phonebook().list1.clear();
    phonebook().selected1 = -1;
    s.itemSelected = false;
    // The old files go before the read is queued: the library's thread may write the new
    // pb.sim at any moment after.
    deleteOldHandoffFiles();
    linkApi().readPbInSim();
    s.pbLoaded = true;
    s.simReadPending = true;
    s.editingExisting = false;
    phonebook().readInFlight = true;
    ProgressModel& progress = connection().progress();
    LinkWindow& window = connection().dispatcher().window();
    progress.setLabel(captions().CapReadingPhonebook);
    s.timer1ProgressMode = 1;
    window.startTimer1(kReadTimer1Ms);
    s.linkSessionActive = true;
    progress.setBarVisible(true);
    progress.setBar(1, 30, 1);
    s.modalOpen = true;
    runningOperations().begin(OperationKind::PhonebookRead, endPhonebookRead);
    // A window that closes before the readers ran (its own idle close) ends the read unfinished.
    progress.setAfterClose([] { runningOperations().interrupt(OperationKind::PhonebookRead, EndReason::Watchdog); });
    progress.show();
    window.showProgressWindow();
}

std::function<void()>& commandAfterCheck() {
    static std::function<void()> command;
    return command;
}

// A write whose take-in got no answer is checked before the editor may write again: the
// phonebook is read from the handset first (its end says what the handset holds), and then
// the command goes on (resume) from the list as read. True when the command waits for the
// read or went no further.
bool readBeforeWriting(std::function<void()> resume) {
    if (!unconfirmedWrite()) return false;
    if (!appState().linkConnected) {
        showMessage(QStringLiteral("手机与PC机连接已经中断，请先建立连接并重新发送！"),
                    QStringLiteral("Handset is not connected to PC！"));
        return true;
    }
    procUpload();
    if (phonebook().readInFlight) commandAfterCheck() = std::move(resume);
    return true;
}

// Edit, pressed again for the entry it was pressed for: found by its store and place, since
// the read may have put it on another row.
std::function<void()> editAgain(const PbListRow& row) {
    return [sim = row.isSim(), place = row.index.trimmed(), toolbar = appState().fromToolbar] {
        const std::vector<PbListRow>& rows = phonebook().list1;
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const PbListRow& r) {
            return !r.filler && !r.name.isEmpty() && r.isSim() == sim && (sim || r.isHandset()) &&
                   r.index.trimmed() == place;
        });
        if (at == rows.end()) {
            showMessage(QStringLiteral("要编辑的记录已不在手机中"), QStringLiteral("The entry to edit is no longer on the handset"));
            return;
        }
        AppState& s = appState();
        const int i = static_cast<int>(at - rows.begin());
        phonebook().selected1 = i;
        selectListRow(QStringLiteral("ListView1"), i);
        s.itemSelected = true;
        s.editingExisting = true;
        s.fromToolbar = toolbar;
        procPBEditRec();
        s.fromToolbar = false;
    };
}

int selectedRow1() {
    const int widgetRow = selectedListRow(QStringLiteral("ListView1"));
    return mainWindowControl(QStringLiteral("ListView1")) ? widgetRow : phonebook().selected1;
}

}  // namespace

void ProcPhoneBook() {
    AppState& s = appState();
    s.newSmsBreak = false;
    if (s.curPage == PageSms && s.smsImported) s.smsImported = false;
    restorebutton();
    // A click on the page it already shows brings back a toolbar an operation left reduced.
    if (s.curPage == PagePhonebook && !s.operationBusy && !runningOperations().anyRunning()) restorePhonebookToolbar();
    if (s.curPage == PagePhonebook || s.operationBusy) return;
    s.operationBusy = true;
    setControlVisible(QStringLiteral("ActiveBar21"), false);
    phonebook().tempPath.clear();
    setControlVisible(QStringLiteral("ListView2"), false);
    PhonebookState& pb = phonebook();
    clearListColumnsAndRows(QStringLiteral("ListView1"));
    pb.list1.clear();
    pb.list3.clear();
    s.itemSelected = false;
    pb.selected1 = -1;
    // The page frame lights the phonebook picture, checks its menu item and sets CurPage.
    openPageFrame(PagePhonebook);
    layOutToolbar(s.linkConnected);
    s.pbReadBusy = false;
    buildPhonebookColumns();
    if (s.pbLoaded && pb.pbReloadNeeded) {
        s.pbLoaded = false;
        pb.pbReloadNeeded = false;
        s.operationBusy = false;
        procUpload();
        return;
    }
    if (s.pbLoaded) fillListsIfEmpty();
    s.operationBusy = false;
}

int Check2List() {
    if (appState().item2Selected) return 1;
    showMessage(QStringLiteral("没有选中任何一项"), QStringLiteral("No one is selected."));
    return 0;
}

bool ReadPBFromFile() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    s.simReadPending = false;
    // A read fills the list afresh: rows of an earlier read, whole or cut short, never stay.
    pb.list1.clear();
    pb.selected1 = -1;
    const SimPbContents sim = readSimPbFile(simPbPath());
    const FpbContents fpb = readFpbTextFile(fpbTextPath());
    if (sim.hasHeader) {
        s.simPbTotal = sim.total;
        pb.simPbUsed = sim.used;
    } else {
        pb.simPbUsed = 0;
    }
    std::fill(pb.simSlotUsed.begin(), pb.simSlotUsed.end(), false);
    for (const SimPbLine& line : sim.entries) pb.simSlotUsed[static_cast<size_t>(line.index.trimmed().toInt())] = true;
    pb.handsetPbUsed = static_cast<int>(fpb.records.size());

    pb.list1 = displayRows(sim, fpb);
    padWithFillers(pb.list1);
    sortForDisplay(pb.list1);
    showPhonebookRows(pb.list1);

    pb.simPbTotalAtRead = s.simPbTotal;
    pb.simPbUsedAtRead = pb.simPbUsed;
    pb.handsetPbTotalAtRead = s.handsetPbTotal;
    pb.handsetPbUsedAtRead = pb.handsetPbUsed;
    s.pbReadBusy = false;
    s.pbListFilled = true;
    return sim.complete && fpb.complete;
}

bool ReadPBFromFile3() {
    PhonebookState& pb = phonebook();
    const SimPbContents sim = readSimPbFile(simPbPath());
    const FpbContents fpb = readFpbTextFile(fpbTextPath());
    pb.list3 = lookupRows(sim, fpb);
    sortForLookup(pb.list3);
    appState().pbReadBusy = false;
    return sim.complete && fpb.complete;
}

void procUpload() {
    AppState& s = appState();
    if (!s.linkConnected) {
        s.pbReadBusy = false;
        return;
    }
    if (s.curPage == PageSms) {
        if (phonebookHooks().smsUpload) phonebookHooks().smsUpload();
        return;
    }
    if (s.curPage != PagePhonebook) {
        s.pbReadBusy = false;
        return;
    }
    if (s.pbReadBusy) return;
    s.pbReadBusy = true;
    if (s.batchMode) {
        procPBdelall();
        s.batchMode = false;
        phonebook().pbWriting = false;
    }
    // While a write's outcome is not known, the lists (and the hand-off files) may not be what
    // the handset holds: only a read from the handset will do.
    if (s.pbLoaded && !unconfirmedWrite()) {
        if (phonebook().list1.empty()) fillListsIfEmpty();
        else s.pbReadBusy = false;
        return;
    }
    startPhonebookRead();
}

void procPBdelall() {
    AppState& s = appState();
    s.itemSelected = false;
    s.item2Selected = false;
    clearListRows(QStringLiteral("ListView1"));
    clearListRows(QStringLiteral("ListView2"));
    PhonebookState& pb = phonebook();
    pb.list1.clear();
    pb.selected1 = -1;
    if (s.curPage == PageSms) {
        s.forgetSmsRead();
        if (phonebookHooks().smsClearFlags) phonebookHooks().smsClearFlags();
    }
    if (s.curPage == PagePhonebook) {
        s.pbLoaded = false;
        pb.simPbUsed = 0;
        pb.handsetPbUsed = 0;
        setToolButtonVisible(kSaveToHandsetButton, false);
    }
}

void procNewRec() {
    AppState& s = appState();
    if (s.curPage == PageSms) {
        if (phonebookHooks().smsNewMessage) phonebookHooks().smsNewMessage();
        return;
    }
    if (s.curPage != PagePhonebook) return;
    if (readBeforeWriting(procNewRec)) return;
    if (!s.pbLoaded) {
        showMessage(QStringLiteral("请先上传电话簿"), QStringLiteral("Please upload phonebook first."));
        return;
    }
    const PhonebookState& pb = phonebook();
    if (pb.simPbUsed >= s.simPbTotal && pb.handsetPbUsed >= s.handsetPbTotal) {
        showMessage(QStringLiteral("手机电话本已满"), QStringLiteral("Handset's contact list is full"));
        return;
    }
    s.editingExisting = false;
    s.modalOpen = true;
    if (phonebookHooks().openNewRecordEditor) phonebookHooks().openNewRecordEditor();
    else openNewRecordEditorWindow();
    s.modalOpen = false;
}

void procPBEditRec() {
    AppState& s = appState();
    if (!s.linkConnected) {
        showMessage(QStringLiteral("手机与PC机连接已经中断，请先建立连接并重新发送！"),
                    QStringLiteral("Handset is not connected to PC！"));
        return;
    }
    if (s.curPage == PageSms) {
        if (phonebookHooks().smsEditMessage) phonebookHooks().smsEditMessage();
        return;
    }
    if (!s.batchMode && unconfirmedWrite()) {
        const int asked = s.fromToolbar ? selectedRow1() : phonebook().selected1;
        const std::vector<PbListRow>& rows = phonebook().list1;
        const bool entry = asked >= 0 && asked < static_cast<int>(rows.size()) && !rows[static_cast<size_t>(asked)].filler;
        readBeforeWriting(entry ? editAgain(rows[static_cast<size_t>(asked)]) : std::function<void()>());
        return;
    }
    if (s.fromToolbar) {
        if (s.batchMode) {
            showMessage(QStringLiteral("当前状态下不能编辑电话簿."),
                        QStringLiteral("Can't edit record before upload phonebook."));
            return;
        }
        if (!s.pbLoaded) {
            showMessage(QStringLiteral("请先上传电话簿"), QStringLiteral("Please upload phonebook first."));
            return;
        }
        if (CheckSelected() == 0) return;
    }
    const PhonebookState& pb = phonebook();
    int row = s.batchMode ? s.selectedRow - 1 : selectedRow1();
    if (row < 0 || row >= static_cast<int>(pb.list1.size())) return;
    if (!s.batchMode) s.selectedRow = row + 1;
    const PbListRow& r = pb.list1[static_cast<size_t>(row)];
    if (!r.isSim() && !r.isHandset()) return;
    s.editingExisting = true;
    const bool shown = !(pb.pbWriting && !s.fromToolbar);
    if (shown) s.modalOpen = true;
    if (phonebookHooks().openRecordEditor) phonebookHooks().openRecordEditor(row, r.isSim());
    else openRecordEditorWindow(row, r.isSim());
    if (shown) s.modalOpen = false;
}

std::function<void()> takeCommandAfterCheck() { return std::exchange(commandAfterCheck(), {}); }

void procCapacity() {
    AppState& s = appState();
    if (s.curPage == PageSms && !s.smsLoaded) {
        showMessage(QStringLiteral("请从手机中读入短信"), QStringLiteral("Please read in SMS from handset."));
        return;
    }
    if (s.curPage == PagePhonebook && !s.pbLoaded) {
        showMessage(QStringLiteral("请先上传电话簿"), QStringLiteral("Please upload phonebook first."));
        return;
    }
    if (s.batchMode) return;
    s.modalOpen = true;
    if (phonebookHooks().showCapability) phonebookHooks().showCapability();
    else showCapabilityWindow();
    s.modalOpen = false;
}

}  // namespace corvane
