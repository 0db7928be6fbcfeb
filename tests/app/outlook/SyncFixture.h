// SyncFixture.h - the program's connection wired to recording stand-ins, a scratch contacts
// folder and a phonebook view, for the sync commands and their record loop.
#pragma once

#include "DispatchFakes.h"
#include "OutlookTestSupport.h"
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"
#include "Program.h"
#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "connection/RunningOperations.h"
#include "outlook/OutlookSyncRun.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

#include <memory>

// Drives a sync run without a handset: SetUp registers the members below as the program's link,
// window and message box, tests fill the view with addRow, and deliver and storedPut then play the
// library's answers. The program holds pointers to these members, so TearDown unhooks them before
// they die.
class SyncFixture : public ::testing::Test {
protected:
    void SetUp() override {
        corvane::appState() = corvane::AppState{};
        corvane::runningOperations().reset();
        corvane::linkResultRouter().reset();
        corvane::composeProgram();  // the program's commands and dispatcher steps
        // Must follow the AppState reset above: the constructor sets uiLanguage to 1, which a
        // later reset would wipe.
        store = std::make_unique<outlooktest::ScratchContacts>(1);
        corvane::setLinkApi(&api);
        corvane::setLinkWindow(&window);
        corvane::setMessageBox(&box);
        window.onTextChanged = [](const QString& text) { corvane::connection().onText(text); };
        corvane::setPhonebookViewProvider([this] { return view; });
        auto& s = corvane::appState();
        s.linkConnected = true;
        s.linkSessionActive = true;
        s.curPage = corvane::PagePhonebook;
        s.pbLoaded = true;
        // Capacities only, 10 SIM and 100 handset entries; addRow raises the used counts.
        view.simTotalAtRead = view.simPbTotal = 10;
        view.handsetTotalAtRead = 100;
    }
    void TearDown() override {
        corvane::setPhonebookViewProvider(nullptr);
        corvane::setMessageBox(nullptr);
        corvane::setLinkWindow(nullptr);
        corvane::setLinkApi(nullptr);
        corvane::connection().progress().close();
        // Puts back the earlier contacts folder variable and sets the language to 0.
        store.reset();
    }

    // Any storage text other than "SIM card" counts as handset. Repeating a SIM index raises the
    // used count twice but marks one slot.
    void addRow(const QString& name, const QString& info, const QString& group, const QString& storage, int index) {
        view.rows.push_back({name, info, group, storage, QString::number(index), {}});
        if (storage == "SIM card") {
            ++view.simUsedAtRead;
            view.simSlotUsed[index] = 1;
        } else {
            ++view.handsetUsedAtRead;
        }
    }
    void deliver(const QString& text) {
        window.text1 = text;
        corvane::connection().onText(text);
    }
    // The record's put has ended; the library's result block comes before the text.
    void storedPut(bool accepted = true) {
        // A refusal differs only in this block, {0, 52} instead of {1, 0}; the text delivered
        // afterwards is the same.
        corvane::linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE,
                                            corvane::LinkResultBlock{accepted ? 1 : 0, accepted ? 0 : 52});
        deliver("W_CMD_DWLOAD_FILE");
    }
    // Completes records until the run ends (bounded).
    void completeRecords(int most = 50) {
        // Stops once outlookSyncRow is no longer positive, or after `most` records, so
        // completeRecords(1) can leave a longer run midway.
        for (int i = 0; i < most && corvane::appState().outlookSyncRow > 0; ++i) {
            deliver("W_CountOK");
            storedPut();
        }
    }

    std::unique_ptr<outlooktest::ScratchContacts> store;
    testsupport::RecordingLinkApi api;
    testsupport::RecordingLinkWindow window;
    testsupport::ScriptedMessageBox box;
    corvane::PhonebookView view;
};
