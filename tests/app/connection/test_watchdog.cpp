// Timer1 in progress mode: watchdog limits, the stall guard, the link-lost reset and the bar
// animation, all driven tick by tick.
#include "ConnectionFixture.h"
#include "connection/Watchdog.h"
#include "shell/Timer1Steps.h"

#include <functional>

namespace {

class Watchdog : public ConnectionFixture {};

struct LimitRow {
    const char* name;
    std::function<void(corvane::AppState&)> mode;
    int ticksToLoss; // Timer1 ticks after the count was set to 1
};

TEST_F(Watchdog, LimitsByOperation) {
    const std::vector<LimitRow> rows{
        {"silence", nullptr, 89},
        {"read from the handset pending", [](corvane::AppState& s) { s.simReadPending = true; }, 289},
        {"import write", [](corvane::AppState& s) { s.batchMode = s.importWriteRunning = true; }, 19},
        {"imported list on show, no write running", [](corvane::AppState& s) { s.batchMode = true; }, 89},
        {"Outlook write", [](corvane::AppState& s) { s.outlookSyncRow = 2; }, 19},
        {"import write during a pending read: the first limit wins",
         [](corvane::AppState& s) { s.simReadPending = s.batchMode = s.importWriteRunning = true; }, 19},
    };
    for (const LimitRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        makeConnecting(); // count starts at 1
        if (row.mode) row.mode(state());
        EXPECT_EQ(tickUntilLost(400), row.ticksToLoss);
        TearDown();
    }
}

TEST_F(Watchdog, EveryTextRestartsTheCount) {
    makeConnecting();
    for (int i = 0; i < 80; ++i) ASSERT_FALSE(conn->timer1Tick());
    deliver("W_RESERCH_MOBILE");
    for (int i = 0; i < 89; ++i) ASSERT_FALSE(conn->timer1Tick());
    EXPECT_TRUE(conn->timer1Tick());
}

// The heartbeat of a live link must not keep a stalled operation's window up for ever.
TEST_F(Watchdog, HeartbeatsDoNotHideAStalledOperation) {
    makeConnected();
    state().simReadPending = false;
    state().timer1ProgressMode = 1;
    openProgress("Reading SMS in handset, please wait...");
    window.startTimer1(200);
    state().watchdogTicks = 1;
    int lostAt = -1;
    for (int tick = 1; tick <= 200 && lostAt < 0; ++tick) {
        if (tick % 3 == 0) deliver("W_CONNECTOK"); // about once a second at 200 ms
        if (conn->timer1Tick()) lostAt = tick;
    }
    EXPECT_EQ(lostAt, 90);
    EXPECT_FALSE(progress().isOpen());
    EXPECT_FALSE(state().modalOpen);
    EXPECT_FALSE(window.timer1Running);
}

TEST_F(Watchdog, OperationTextsKeepAnOperationAlive) {
    makeConnected();
    openProgress();
    window.startTimer1(500);
    for (int tick = 1; tick <= 300; ++tick) {
        if (tick % 50 == 0) deliver("W_Count");
        if (tick % 2 == 0) deliver("W_CONNECTOK");
        ASSERT_FALSE(conn->timer1Tick()) << tick;
    }
}

// The watchdog ends every running operation through its own end (which clears that
// operation's flags), then resets the link; the message names each operation cut short.
TEST_F(Watchdog, LinkLostEndsEveryOperationAndResetsTheLink) {
    using corvane::EndReason;
    using corvane::OperationKind;
    makeConnected();
    auto& s = state();
    QStringList ended;
    s.batchMode = s.importWriteRunning = true;
    corvane::runningOperations().begin(OperationKind::ImportWrite, [&](EndReason reason) {
        ended << QString("import:%1").arg(int(reason));
        s.batchMode = s.importWriteRunning = false;
    });
    s.outlookSyncRow = 4;
    corvane::runningOperations().begin(OperationKind::ContactSync, [&](EndReason reason) {
        ended << QString("sync:%1").arg(int(reason));
        s.outlookSyncRow = 0;
    });
    openProgress();
    window.startTimer1(500);
    forget();
    ASSERT_EQ(tickUntilLost(100), 20);
    const int watchdog = int(EndReason::Watchdog);
    EXPECT_EQ(ended, (QStringList{QString("sync:%1").arg(watchdog), QString("import:%1").arg(watchdog)}));
    EXPECT_FALSE(corvane::runningOperations().anyRunning());
    EXPECT_FALSE(s.linkConnected || s.linkSessionActive);
    EXPECT_FALSE(s.batchMode || s.importWriteRunning);
    EXPECT_EQ(s.outlookSyncRow, 0);
    EXPECT_FALSE(s.modalOpen);
    EXPECT_FALSE(progress().isOpen());
    EXPECT_FALSE(window.timer1Running);
    EXPECT_EQ(window.actions.first(), "status:PC and handset disconnected");
    EXPECT_TRUE(window.actions.contains(
        "message:" + corvane::interruptedMessage(OperationKind::ImportWrite, EndReason::Watchdog)));
    EXPECT_TRUE(window.actions.contains(
        "message:" + corvane::interruptedMessage(OperationKind::ContactSync, EndReason::Watchdog)));
    EXPECT_TRUE(window.actions.contains("connectOnly"));
    EXPECT_TRUE(window.actions.contains("hideNoticeLabel"));
}

TEST_F(Watchdog, TimeoutWithoutTheWindowStopsTimer1Once) {
    makeConnected();
    window.startTimer1(500);
    forget();
    ASSERT_EQ(tickUntilLost(100), 90);
    EXPECT_EQ(window.actions.count("stopTimer1"), 1);
    EXPECT_FALSE(window.timer1Running);
}

// The exit command counts down on Timer1: neither a time-out nor an idle close of the progress
// window during that countdown may stop it, or the program would never close.
TEST_F(Watchdog, ExitCountdownOutlivesATimeoutAndAnIdleClose) {
    enum class Closer { TimeoutWithWindow, TimeoutWithoutWindow, IdleClose };
    for (Closer closer : {Closer::TimeoutWithWindow, Closer::TimeoutWithoutWindow, Closer::IdleClose}) {
        SCOPED_TRACE(static_cast<int>(closer));
        SetUp();
        corvane::Timer1Steps timer1([this] { return conn->timer1Tick(); });
        makeConnecting(); // window up, Timer1 in progress mode
        if (closer == Closer::TimeoutWithoutWindow) progress().close();
        if (closer == Closer::IdleClose) deliver("W_FOUND_MOBILE"); // no repaints from Timer1 now
        // The exit command: the session ends and Timer1 runs the countdown.
        state().linkSessionActive = false;
        state().exitCountdown = 1;
        window.startTimer1(500);
        if (closer == Closer::IdleClose) {
            for (int i = 0; i < 10; ++i) conn->progressTick();
            ASSERT_FALSE(progress().isOpen());
        } else {
            state().watchdogTicks = corvane::WatchdogLimits::kDefault - 1; // the first tick times out
        }
        bool unloaded = false;
        for (int tick = 0; tick < 5 && window.timer1Running && !unloaded; ++tick) unloaded = timer1.tick(state()).unload;
        EXPECT_TRUE(unloaded);
        EXPECT_FALSE(progress().isOpen());
        TearDown();
    }
}

TEST_F(Watchdog, BarCountsUpToItsMaximumAndStartsAgain) {
    makeConnecting(); // bar 1..30, value 1
    for (int i = 0; i < 29; ++i) conn->timer1Tick();
    EXPECT_EQ(progress().bar().value, 30);
    conn->timer1Tick();
    EXPECT_EQ(progress().bar().value, 1);
    // Each tick repaints, so the window's idle close cannot come while Timer1 animates.
    for (int i = 0; i < 15; ++i) {
        conn->timer1Tick();
        conn->progressTick();
    }
    EXPECT_TRUE(progress().isOpen());
}

}  // namespace
