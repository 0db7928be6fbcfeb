// ConnectionFixture.h - a Connection wired to recording stand-ins, with helpers to put the
// link into each of its states.
#pragma once

#include "DispatchFakes.h"
#include "QtPrinters.h"
#include "RecordingLinkApi.h"
#include "Program.h"
#include "ShellTestSupport.h"
#include "connection/Connection.h"
#include "connection/LinkWindow.h"
#include "connection/RunningOperations.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/LinkResultRouter.h"

#include "ravhelm.h"

#include <gtest/gtest.h>
#include <memory>

class ConnectionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensurePrivateDataHome();  // a captured message is kept there
        corvane::appState() = corvane::AppState{};
        corvane::linkResultRouter().reset();  // no request of an earlier test waits
        window = testsupport::RecordingLinkWindow{};
        api.clear();
        api.modemLinkOn = false;
        state().uiLanguage = 1;
        corvane::setLinkApi(&api);
        conn = std::make_unique<corvane::Connection>(state(), window);
        corvane::registerProgramSteps(conn->dispatcher().steps());
        window.onTextChanged = [this](const QString& text) { conn->onText(text); };
        // The running operations end through this fixture's window and progress window.
        corvane::runningOperations().reset();
        corvane::OperationServices& services = corvane::runningOperations().services();
        services.closeProgressWindow = [this] {
            if (!progress().isOpen()) return;
            progress().close();
            state().modalOpen = false;
        };
        services.maskOff = [this] { api.disMaskCall(); };
        services.showMessage = [this](const QString& message) { window.showMessage(message); };
    }
    void TearDown() override {
        corvane::runningOperations().reset();
        corvane::setLinkApi(nullptr);
    }

    corvane::AppState& state() { return corvane::appState(); }
    corvane::ProgressModel& progress() { return conn->progress(); }

    // The library sets text on the box (a change, as the library's texts always are).
    void deliver(const QString& text) {
        window.text1 = text;
        conn->onText(text);
    }
    // Clears what the set-up recorded, so a test sees only what its own step did.
    void forget() {
        window.actions.clear();
        api.clear();
    }

    void makeConnecting() {
        conn->procConnect();
        forget();
    }
    void makeConnected() {
        makeConnecting();
        deliver("W_FOUND_MOBILE");
        deliver("W_CONNECTOK");
        window.runPosted();
        forget();
    }
    void openProgress(const QString& label = "busy") {
        progress().setLabel(label);
        progress().show();
        state().modalOpen = true;
    }
    int tickUntilLost(int maxTicks) {
        for (int i = 1; i <= maxTicks; ++i) {
            if (conn->timer1Tick()) return i;
        }
        return -1;
    }

    testsupport::RecordingLinkWindow window;
    testsupport::RecordingLinkApi api;
    std::unique_ptr<corvane::Connection> conn;
};
