// HeadlessTest.h - the program's logic without a display: a reset program state with its
// caption words, and the recording library, window and message box as its seams.
#pragma once

#include "DispatchFakes.h"
#include "ShellTestSupport.h"
#include "connection/Connection.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Each test starts from the program's state at start, in Chinese (language 0).
class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApp();
        resetProgramState();
        setLanguage(0);
    }
    // 0 Chinese, 1 English; the caption words follow.
    static void setLanguage(int language) {
        corvane::appState().uiLanguage = language;
        corvane::InitCaptions();
    }
    static QByteArray gbk(const char* utf8) { return corvane::toGbk(QString::fromUtf8(utf8)); }
};

// Resets the program, in English, with api, window and a fresh scripted message box (kept in
// messages) as its seams and the progress window closed. Undo with dropCommandSeams().
inline void useCommandSeams(corvane::LinkApi& api, corvane::LinkWindow& window,
                            std::unique_ptr<ScriptedMessageBox>& messages) {
    ensureQtApp();
    resetProgramState();
    messages.reset();  // its destructor takes the box away again
    messages = std::make_unique<ScriptedMessageBox>();
    corvane::appState().uiLanguage = 1;
    corvane::InitCaptions();
    corvane::setLinkApi(&api);
    corvane::setLinkWindow(&window);
    corvane::connection().progress().close();
}

inline void dropCommandSeams() {
    corvane::setLinkWindow(nullptr);
    corvane::setLinkApi(nullptr);
}

}  // namespace testsupport
