// The Connect command.
#include "ConnectionFixture.h"

namespace {

// Checks what procConnect asks of the library, what it shows on the window, and when it declines
// to start a scan. The cases set up a link state, call procConnect and compare the recorded
// library calls, window actions and state flags. Scan results are fed in through deliver. Work
// that was posted runs only when runPosted is called, so the free-size request shows up there and
// not while a text is being handled.
class ConnectCommand : public ConnectionFixture {};

TEST_F(ConnectCommand, StartsTheScanBehindTheProgressWindow) {
    state().itemSelected = state().item2Selected = true;
    conn->procConnect();
    EXPECT_EQ(api.calls(), (QStringList{"isModemLinkOn(MobileModemEntry)", "connectInit"}));
    EXPECT_EQ(window.actions, (QStringList{"startTimer1(500)", "showProgress"}));
    EXPECT_TRUE(progress().isOpen());
    EXPECT_EQ(progress().label(), "Connecting to handset...");
    EXPECT_EQ(progress().bar().min, 1);
    EXPECT_EQ(progress().bar().max, 30);
    EXPECT_EQ(progress().bar().value, 1);
    EXPECT_TRUE(state().linkSessionActive);
    EXPECT_TRUE(state().connectPending);
    // The count starts at 1, not 0, so a running connect can be told from an idle watchdog.
    EXPECT_EQ(state().watchdogTicks, 1);
    EXPECT_EQ(state().timer1ProgressMode, 1);
    EXPECT_FALSE(state().modalOpen); // the connect does not set it
    // Both flags were set before the call, so it is procConnect that cleared them.
    EXPECT_FALSE(state().itemSelected || state().item2Selected);
}

TEST_F(ConnectCommand, ChineseLabel) {
    state().uiLanguage = 0;
    conn->procConnect();
    EXPECT_EQ(progress().label(), QString::fromUtf8("正在与手机连接中..."));
}

TEST_F(ConnectCommand, AsksForTheFreeSizeOnceTheWindowHasClosedWhoeverClosedIt) {
    const QStringList closers{"W_CONNECTOK", "W_ERROR", "W_NO_FOUND_MOBILE", "idle", "watchdog"};
    for (const QString& closer : closers) {
        SCOPED_TRACE(closer.toStdString());
        // Each closer gets a fresh fixture, because the one before it has already ended its
        // connect.
        SetUp();
        conn->procConnect();
        api.clear();
        if (closer == "idle") {
            deliver("W_FOUND_MOBILE"); // Timer1 stops; no repaints any more
            // Ten progressTick calls with no further text are enough to close the window.
            for (int i = 0; i < 10; ++i) conn->progressTick();
        } else if (closer == "watchdog") {
            tickUntilLost(100);
        } else {
            deliver(closer);
        }
        EXPECT_FALSE(progress().isOpen());
        EXPECT_FALSE(api.calls().contains("getFreeSize")); // not inside the handler
        window.runPosted();
        EXPECT_EQ(api.calls().count("getFreeSize"), 1);
        TearDown();
    }
}

TEST_F(ConnectCommand, DoesNothingWhileConnected) {
    makeConnected();
    conn->procConnect();
    // The exact list shows the order: the modem link is asked about even when connected, and only
    // then does the command give up.
    EXPECT_EQ(api.calls(), QStringList{"isModemLinkOn(MobileModemEntry)"});
    EXPECT_TRUE(window.actions.isEmpty());
    EXPECT_FALSE(progress().isOpen());
}

// W_ERROR leaves linkSessionActive and connectPending set, so neither flag alone may hold back a
// new connect.
TEST_F(ConnectCommand, AfterAScanErrorStartsANewScanAtOnce) {
    makeConnecting();
    deliver("W_ERROR");
    window.runPosted();
    api.clear();
    conn->procConnect();
    EXPECT_TRUE(api.calls().contains("connectInit"));
    EXPECT_TRUE(progress().isOpen());
}

TEST_F(ConnectCommand, DialUpBlocksOnlyEditionThree) {
    api.modemLinkOn = true;
    state().editionCode = 2;
    conn->procConnect();
    EXPECT_TRUE(api.calls().contains("connectInit"));

    // Starts over for the refusal; the modem flag has to be set again on the fresh fixture.
    SetUp();
    api.modemLinkOn = true;
    state().editionCode = 3;
    conn->procConnect();
    EXPECT_FALSE(api.calls().contains("connectInit"));
    EXPECT_EQ(window.actions,
              QStringList{"message:Handset is being used as modem for dial-up networking, please disconnect dial-up "
                          "network connection and try again\uFF01"});
    // The refusal comes before the session flag is set, so nothing has to be undone.
    EXPECT_FALSE(state().linkSessionActive);
}

TEST_F(ConnectCommand, NotFoundThenConnectAgain) {
    makeConnecting();
    deliver("W_NO_FOUND_MOBILE");
    window.runPosted();
    EXPECT_FALSE(state().linkSessionActive);
    api.clear();
    conn->procConnect();
    EXPECT_TRUE(api.calls().contains("connectInit"));
}

}  // namespace
