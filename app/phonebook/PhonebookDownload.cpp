/*
 * Checks an imported list and starts its batch write to the handset. After the connection and mode
 * checks it compares the rows with the room measured at the last read, moving SIM rows to the
 * handset when the card is too small, and then shows the progress bar and requests the phonebook
 * index. The operationBusy flag is set before the list checks, cleared on each refusal that
 * follows, and left set when the write starts.
 */
#include "phonebook/PhonebookDownload.h"

#include "connection/Connection.h"
#include "connection/LinkWindow.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/ShellServices.h"

#include <QLabel>
#include <QProgressBar>

namespace corvane {

namespace {

constexpr int kBatchTimer1Ms = 500;

struct RowCounts {
    int handset = 0;
    int sim = 0;
};

RowCounts countRows(const std::vector<PbListRow>& rows) {
    RowCounts n;
    for (const PbListRow& r : rows) {
        // A row that is in neither storage is left out of both counts, so it takes no room in the
        // capacity checks.
        if (r.isHandset()) ++n.handset;
        else if (r.isSim()) ++n.sim;
    }
    return n;
}

void showImportProgress(int rows) {
    if (auto* label = qobject_cast<QLabel*>(mainWindowControl(QStringLiteral("Label1")))) {
        label->setText(tr2(QStringLiteral("正在向手机导入电话簿，请稍候..."),
                           QStringLiteral("Importing phonebook to handset, please wait...")));
        label->show();
    }
    if (auto* bar = qobject_cast<QProgressBar*>(mainWindowControl(QStringLiteral("ProgressBar1")))) {
        // The maximum is at least 2, so a single row still gives the bar a range, 1 to 2.
        bar->setRange(1, std::max(rows, 2));
        bar->setValue(1);
        bar->show();
    }
    setControlVisible(QStringLiteral("ListView1"), false);
}

// One step of the bar per record, up to its maximum.
void advanceImportProgress() {
    auto* bar = qobject_cast<QProgressBar*>(mainWindowControl(QStringLiteral("ProgressBar1")));
    // The bar starts at 1, so with 4 rows three steps fill it and the fourth changes nothing.
    if (bar && bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
}

}  // namespace

void procDownPicPhonebook() {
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
    RowCounts n = countRows(pb.list1);
    // With 240 entries used of 250 and 12 SIM rows the sum is 252, so every SIM row moves to the
    // handset, not just the surplus two.
    if (pb.simPbUsedAtRead + n.sim > pb.simPbTotalAtRead) {
        showMessage(QStringLiteral("要下载到SIM卡中的记录超出容量,这些记录全部转存到手机"),
                    QStringLiteral("Items to download to SIM card exceed capacity, all the items will be unloaded to handset"));
        for (PbListRow& r : pb.list1)
            if (r.isSim()) r.storage = captions().CapHandset;
        // The storage words have changed, so the rows are counted again before the handset's room
        // is checked.
        n = countRows(pb.list1);
    }
    if (pb.handsetPbUsedAtRead + n.handset > pb.handsetPbTotalAtRead) {
        showMessage(QStringLiteral("要下载到手机中的记录超出容量"), QStringLiteral("Items to download to handset exceed capacity."));
        s.operationBusy = false;
        return;
    }
    connection().dispatcher().window().startTimer1(kBatchTimer1Ms);
    showImportProgress(static_cast<int>(pb.list1.size()));
    // From here a second press returns at the batch mode check near the top.
    pb.pbWriting = true;
    // A hook that is already installed stays in place.
    if (!phonebookHooks().batchProgressStep) phonebookHooks().batchProgressStep = advanceImportProgress;
    linkApi().maskCall();
    // The read steps take an upload answer for the index while this count is 0, so it is reset
    // before the request goes out.
    pb.pbFilesFetched = 0;
    s.selectedRow = 0;
    linkApi().readPbIndexFlash();
}

}  // namespace corvane
