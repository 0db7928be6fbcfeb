// The toolbar: press and hover look, the Connect-only state and the dispatch of each button.
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/ShellCommands.h"
#include "shell/ShellCore.h"
#include "shell/ToolbarLogic.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Checks the toolbar on two levels: ToolbarLogic as a plain value, and the shell's click and
// mouse-move handlers, which use that logic and call through the command table. The dispatch tests
// reset the global state, put the same placed toolbar into the shell and replace the commands with
// recorders. Both levels judge the look by a button's top, which is kTop at rest and 50 more while
// pushed down.
constexpr double kTop = 60;  // rest top of every button, twips

ToolbarLogic placedToolbar() {
    ToolbarLogic t;
    t.placeButtons(10860, kTop, 750, 600);
    return t;
}

TEST(ToolbarLogic, ButtonsLineUpLeftwardsFromButtonZero) {
    const ToolbarLogic t = placedToolbar();
    for (int i = 0; i < kToolButtonCount; ++i) {
        // Button 0 stands furthest right and each next one 750 further left, so button 10 starts
        // at 10860 - 7500 = 3360.
        EXPECT_DOUBLE_EQ(t.buttons[i].left, 10860 - 750 * i) << i;
        EXPECT_EQ(t.toolButtonTop[i], kTop) << i;
    }
    EXPECT_EQ(t.toolButtonLeft, 10860);
    EXPECT_EQ(t.pressedButton, kNoButton);
}

TEST(ToolbarLogic, HoveringOneButtonPushesItDownOnce) {
    ToolbarLogic t = placedToolbar();
    // Mouse moves repeat while the pointer stays on a button. Four of them must give 60 + 50 =
    // 110, not 260.
    for (int i = 0; i < 4; ++i) t.hover(3);
    EXPECT_DOUBLE_EQ(t.buttons[3].top, kTop + 50);
    EXPECT_EQ(t.pressedButton, 3);
}

TEST(ToolbarLogic, MovingToAnotherButtonRaisesTheFirst) {
    ToolbarLogic t = placedToolbar();
    t.hover(2);
    t.hover(5);
    EXPECT_DOUBLE_EQ(t.buttons[2].top, kTop);
    EXPECT_DOUBLE_EQ(t.buttons[5].top, kTop + 50);
    EXPECT_EQ(t.pressedButton, 5);
}

TEST(ToolbarLogic, AfterAClickTheSameButtonShowsNoPressOnHover) {
    ToolbarLogic t = placedToolbar();
    t.pressForClick(4);
    EXPECT_DOUBLE_EQ(t.buttons[4].top, kTop + 50);
    t.releaseAfterClick(4);
    EXPECT_DOUBLE_EQ(t.buttons[4].top, kTop);
    // The release raises the button but keeps its index. A hover on the index already held changes
    // nothing, so the button stays up under a resting pointer until restorebutton clears the
    // index.
    EXPECT_EQ(t.pressedButton, 4);
    t.hover(4);
    EXPECT_DOUBLE_EQ(t.buttons[4].top, kTop);
    t.restorebutton();
    EXPECT_EQ(t.pressedButton, kNoButton);
    t.hover(4);
    EXPECT_DOUBLE_EQ(t.buttons[4].top, kTop + 50);
}

TEST(ToolbarLogic, ClickUndoesAnEarlierHover) {
    ToolbarLogic t = placedToolbar();
    t.hover(1);
    t.pressForClick(6);
    EXPECT_DOUBLE_EQ(t.buttons[1].top, kTop);
    EXPECT_DOUBLE_EQ(t.buttons[6].top, kTop + 50);
}

TEST(ToolbarLogic, RestoreWithoutAPressDoesNothing) {
    ToolbarLogic t = placedToolbar();
    // The index is kNoButton here, which must not be used to look up a button.
    t.restorebutton();
    for (const ToolButton& b : t.buttons) EXPECT_DOUBLE_EQ(b.top, kTop);
}

TEST(ToolbarLogic, ConnectOnlyLeavesButtonTenAtButtonZerosPlace) {
    for (int language : {0, 1}) {
        ToolbarLogic t = placedToolbar();
        t.procConnectOnly(language);
        EXPECT_EQ(t.visibleCount(), 1);
        EXPECT_TRUE(t.buttons[kConnectButton].visible);
        // The button moves from its own place at 3360 to 10860, while toolButtonLeft keeps marking
        // the place of button 0.
        EXPECT_DOUBLE_EQ(t.buttons[kConnectButton].left, t.toolButtonLeft);
        EXPECT_EQ(t.buttons[kConnectButton].toolTip,
                  language == 0 ? QStringLiteral("连接电脑与手机") : QStringLiteral("Connect PC and handset"));
    }
}

class ToolbarDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shell, state and command table are shared by the whole program, so flags left by an
        // earlier test have to go first.
        testsupport::resetProgramState();
        shell().toolbar = placedToolbar();
        CommandTable& c = commands();
        auto rec = [this](const char* name) {
            return [this, name] {
                reached << QString::fromLatin1(name);
                // Two digits taken while the command runs: fromToolbar, then editingExisting.
                // Reading them after the click would miss a flag that the click has already
                // cleared.
                flagsSeen << QStringLiteral("%1%2").arg(int(appState().fromToolbar)).arg(int(appState().editingExisting));
                appState().pbReadBusy = true;  // a command that leaves the flag set
            };
        };
        c.procPBdelall = rec("procPBdelall");
        c.procDelItem = rec("procDelItem");
        c.procNewRec = rec("procNewRec");
        c.procPBEditRec = rec("procPBEditRec");
        c.procImport = rec("procImport");
        c.procCapacity = rec("procCapacity");
        c.procSendSMS = rec("procSendSMS");
        c.procUpPic = rec("procUpPic");
        c.procUpload = rec("procUpload");
        c.procDownPic = rec("procDownPic");
        c.procConnect = rec("procConnect");
    }
    QStringList reached;
    QStringList flagsSeen;
};

TEST_F(ToolbarDispatchTest, EachButtonReachesItsProcedure) {
    const char* expected[] = {"procPBdelall", "procDelItem", "procNewRec", "procPBEditRec", "procImport", "procCapacity",
                              "procSendSMS", "procUpPic", "procUpload", "procDownPic", "procConnect"};
    testsupport::ScriptedMessageBox box;
    // On the phonebook page an unread phonebook makes button 0 show a warning, and this test
    // expects no message.
    appState().curPage = PageSms;
    for (int i = 0; i < kToolButtonCount; ++i) {
        reached.clear();
        shell().PictureButtons_Click(i);
        // Stops the test here on a wrong count, because the next check reads the first element.
        ASSERT_EQ(reached.size(), 1) << i;
        EXPECT_EQ(reached[0], expected[i]);
        EXPECT_FALSE(appState().pbReadBusy) << i;
        EXPECT_EQ(shell().toolbar.pressedButton, i);
        EXPECT_DOUBLE_EQ(shell().toolbar.buttons[i].top, kTop) << i;
    }
    EXPECT_TRUE(box.texts.isEmpty());
}

TEST_F(ToolbarDispatchTest, EditAndImportRunWithTheirFlags) {
    shell().PictureButtons_Click(3);
    shell().PictureButtons_Click(4);
    // Cleared by hand, so that the "00" of button 2 shows that its click raises neither flag. The
    // fromToolbar digit also shows that the earlier click took its own flag back.
    appState().editingExisting = false;
    shell().PictureButtons_Click(2);
    EXPECT_EQ(flagsSeen, (QStringList{"11", "11", "00"}));
    EXPECT_FALSE(appState().fromToolbar);
}

TEST_F(ToolbarDispatchTest, EmptyListOnAnUnreadPhonebookWarnsThenEmpties) {
    testsupport::ScriptedMessageBox box;
    appState().curPage = PagePhonebook;
    appState().pbLoaded = false;
    shell().PictureButtons_Click(0);
    EXPECT_EQ(box.texts, QStringList{QStringLiteral("没有上传电话本")});
    // The warning does not stop the command: the list is emptied all the same.
    EXPECT_EQ(reached, QStringList{"procPBdelall"});

    appState().uiLanguage = 1;
    shell().PictureButtons_Click(0);
    EXPECT_EQ(box.texts.last(), QStringLiteral("Please upload phonebook first.."));

    appState().pbLoaded = true;
    shell().PictureButtons_Click(0);
    // Still two messages, one for each language, so the click on a loaded phonebook added none.
    EXPECT_EQ(box.texts.size(), 2);
}

TEST_F(ToolbarDispatchTest, HoverThroughTheShellMovesTheButtons) {
    shell().PictureButtons_MouseMove(2);
    shell().PictureButtons_MouseMove(5);
    EXPECT_DOUBLE_EQ(shell().toolbar.buttons[2].top, kTop);
    EXPECT_DOUBLE_EQ(shell().toolbar.buttons[5].top, kTop + 50);
    // The indexes run from 0 to 10, so 11 is the first one past the end.
    shell().PictureButtons_MouseMove(11);  // no such button: ignored
    EXPECT_EQ(shell().toolbar.pressedButton, 5);
}

}  // namespace
