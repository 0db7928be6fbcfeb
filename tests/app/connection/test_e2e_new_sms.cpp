// End to end: a new SMS arrives while connected, with and without a modal window of the
// program open.
#include "E2eProgram.h"
#include "HandsetProcess.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>

extern std::string g_e2eFolder;

namespace {

const QString kQuestion = "Incoming SMS, stop current operation and read new SMS?";

QMessageBox* openQuestionBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible() && box->text() == kQuestion) return box;
    }
    return nullptr;
}

TEST(E2eNewSms, ArrivesWithAndWithoutAModalWindow) {
    testsupport::HandsetProcess handset;
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder + "/work");
    ASSERT_TRUE(program.started);
    int readRequests = 0;
    corvane::LinkWindowHooks hooks;
    hooks.setText1 = [&](const QString& text) { program.bridge.setText(text); };
    hooks.setStatus = [&](const QString& text) { program.status->setText(text); };
    hooks.startReadNewSms = [&] { ++readRequests; };
    program.window->setHooks(hooks);

    corvane::procConnect();
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().linkConnected; }, 15000)) << program.trace();

    // No modal window: the question comes as soon as the handler has returned. The message
    // text looks like a notification but is only data.
    ASSERT_TRUE(handset.injectSms("+8613800000001", "26/12/17,10:00:00+32", "W_DISCONNECT"));
    ASSERT_TRUE(e2e::waitUntil([&] { return openQuestionBox() != nullptr; }, 10000)) << program.trace();
    EXPECT_EQ(program.state().newSmsNumber, "+8613800000001");
    EXPECT_EQ(program.state().newSmsBody, "W_DISCONNECT");
    EXPECT_TRUE(program.state().linkConnected);
    EXPECT_TRUE(program.state().linkSessionActive);
    EXPECT_TRUE(program.state().modalOpen);
    // The library goes on while the question is open: heartbeats keep coming.
    const qsizetype textsBefore = program.texts.size();
    ASSERT_TRUE(e2e::waitUntil([&] { return program.texts.size() >= textsBefore + 2; }, 5000));
    openQuestionBox()->button(QMessageBox::Cancel)->click();
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().modalOpen; }, 2000));
    EXPECT_FALSE(program.state().newSmsPending);
    EXPECT_EQ(readRequests, 0);

    // A modal window of the program is up: the message is kept and the question waits.
    QDialog modal(&program.main);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    program.state().modalOpen = true;
    ASSERT_TRUE(handset.injectSms("+8613800000002", "26/12/17,10:05:00+32", "second"));
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().newSmsPending; }, 10000)) << program.trace();
    EXPECT_EQ(program.state().newSmsBody, "second");
    e2e::waitUntil([] { return false; }, 300);
    EXPECT_EQ(openQuestionBox(), nullptr);

    // The window closes; the one-second timer then asks, and OK reads the new message.
    modal.hide();
    program.state().modalOpen = false;
    corvane::askNewSmsQuestionIfDue();
    ASSERT_NE(openQuestionBox(), nullptr);
    openQuestionBox()->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(e2e::waitUntil([&] { return readRequests == 1; }, 2000));
    EXPECT_TRUE(program.state().newSmsBreak);
    EXPECT_FALSE(program.state().newSmsPending);
    EXPECT_TRUE(program.state().linkConnected);
}

}  // namespace

CORVANE_E2E_MAIN()
