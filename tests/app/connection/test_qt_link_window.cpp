// The Qt side of the dispatcher's window: nothing it does from inside the dispatcher waits for
// the user.
#include "DispatchFakes.h"
#include "ShellTestSupport.h"
#include "connection/Connection.h"
#include "connection/QtLinkWindow.h"
#include "shell/AppState.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs the Qt side of the link window against a scripted message box, with a plain widget as the
// main window. QtAppFirst matters by its position: members are built in the order they are
// declared, so its constructor brings up the application before the QWidget member is built, which
// Qt requires. The connection starts on a recording placeholder, and each test builds its own
// QtLinkWindow on top of that connection and widget.
struct QtAppFirst {
    QtAppFirst() { testsupport::ensureQtApp(); }
};

class QtLinkWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetProgramState();
        corvane::setMessageBox(&messages);
        main.show();
    }
    void TearDown() override { corvane::setMessageBox(nullptr); }

    QtAppFirst app;
    testsupport::ScriptedMessageBox messages;
    testsupport::RecordingLinkWindow placeholder;
    corvane::Connection connection{corvane::appState(), placeholder};
    QWidget main;
};

TEST_F(QtLinkWindowTest, MessagesAndQuestionsWaitForTheEventLoop) {
    corvane::QtLinkWindow window(connection, &main);
    window.showMessage("first");
    int answers = 0;
    bool ok = true;
    // One answer for each box in turn: the message takes Ok and the question takes Cancel, so ok
    // turning false shows that the callback got the second answer.
    messages.answers = {corvane::MessageAnswer::Ok, corvane::MessageAnswer::Cancel};
    window.askOkCancel("second", [&](bool answer) {
        ++answers;
        ok = answer;
    });
    EXPECT_TRUE(messages.texts.isEmpty()); // the caller returns before the user is asked
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts, (QStringList{"first", "second"}));
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ok);
}

TEST_F(QtLinkWindowTest, TheBoxRunsTheDispatcherOnlyOnAChange) {
    corvane::QtLinkWindow window(connection, &main);
    connection.setWindow(window);
    corvane::appState().cmdQueueStep = 2; // each run of the tail asks for the next chain step
    window.setText1("W_0");
    EXPECT_EQ(corvane::appState().cmdQueueStep, 3);
    corvane::appState().cmdQueueStep = 2;
    // The box already holds W_0, so the same text is no change and the step stays at 2 instead of
    // going to 3.
    window.setText1("W_0");
    EXPECT_EQ(corvane::appState().cmdQueueStep, 2);
    // The window is local and dies before the connection, which is a fixture member, so the
    // placeholder goes back in first.
    connection.setWindow(placeholder);
}

TEST_F(QtLinkWindowTest, HidingTheOtherWindowsEndsTheirModalShowAndKeepsTheMainWindow) {
    corvane::QtLinkWindow window(connection, &main);
    QDialog editor(&main);
    editor.setWindowModality(Qt::ApplicationModal);
    editor.show();
    window.hideOtherWindows();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(main.isVisible());
}

TEST_F(QtLinkWindowTest, Timer1RunsTheWatchdogWhenTheWindowHasNoTimerOfItsOwn) {
    corvane::QtLinkWindow window(connection, &main);
    window.startTimer1(500);
    EXPECT_TRUE(window.timer1Active());
    window.stopTimer1();
    EXPECT_FALSE(window.timer1Active());
    int started = 0, stopped = 0;
    corvane::LinkWindowHooks hooks;
    hooks.startTimer1 = [&](int) { ++started; };
    hooks.stopTimer1 = [&] { ++stopped; };
    window.setHooks(hooks);
    // With hooks set, start and stop go to them alone, and the window's own timer stays idle.
    window.startTimer1(200);
    window.stopTimer1();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(window.timer1Active());
}

}  // namespace
