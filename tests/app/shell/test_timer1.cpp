// Timer1 by ticks: the splash steps, the exit countdown and the watchdog in progress mode.
#include "shell/AppState.h"
#include "shell/Timer1Steps.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Calls tick directly instead of running a timer, so each call stands for one interval. A tick
// reads and advances the AppState passed to it and returns the actions to carry out, while the
// watchdog is a callback that the fixture only counts.
struct Timer1Fixture : ::testing::Test {
    AppState state;
    int watchdogCalls = 0;
    Timer1Steps steps{[this] {
        ++watchdogCalls;
        return false;
    }};
};

TEST_F(Timer1Fixture, SplashGrowsInThreeStepsAndTheWindowShowsOnTheSeventhTick) {
    steps.splashFullHeight = 3600;
    steps.splashFullWidth = 7200;
    std::vector<Timer1Actions> ticks;
    for (int i = 0; i < 7; ++i) ticks.push_back(steps.tick(state));
    // Each step adds a third of the full width, 7200 / 3 = 2400, starting from zero. The full
    // height is half the full width, so every height is half the width beside it.
    const double expectedWidth[] = {0, 2400, 4800, 7200};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ticks[i].resizeSplash) << i;
        EXPECT_DOUBLE_EQ(ticks[i].splashWidth, expectedWidth[i]) << i;
        EXPECT_DOUBLE_EQ(ticks[i].splashHeight, expectedWidth[i] / 2) << i;
    }
    for (int i = 4; i < 7; ++i) EXPECT_FALSE(ticks[i].resizeSplash) << i;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(ticks[i].finishSplash) << i;
    EXPECT_TRUE(ticks[6].finishSplash);
    EXPECT_EQ(steps.splashStep, 7);
    EXPECT_EQ(watchdogCalls, 0);
}

TEST_F(Timer1Fixture, ExitUnloadsOnTheSecondTick) {
    // One starts the countdown: the first tick moves it to 2, and the second finds 2 and asks for
    // the unload.
    state.exitCountdown = 1;
    EXPECT_FALSE(steps.tick(state).unload);
    EXPECT_EQ(state.exitCountdown, 2);
    EXPECT_TRUE(steps.tick(state).unload);
}

TEST_F(Timer1Fixture, ProgressModeRunsTheWatchdogNotTheSplash) {
    state.timer1ProgressMode = true;
    for (int i = 0; i < 3; ++i) {
        const Timer1Actions a = steps.tick(state);
        EXPECT_FALSE(a.resizeSplash);
        EXPECT_FALSE(a.finishSplash);
    }
    EXPECT_EQ(watchdogCalls, 3);
    EXPECT_EQ(steps.splashStep, 0);
}

TEST_F(Timer1Fixture, ExitCountdownComesBeforeTheWatchdog) {
    state.timer1ProgressMode = true;
    state.exitCountdown = 1;
    steps.tick(state);
    EXPECT_EQ(watchdogCalls, 1);
    EXPECT_TRUE(steps.tick(state).unload);
    // The unloading tick returns without the watchdog, so the count stays at the one call from the
    // tick before.
    EXPECT_EQ(watchdogCalls, 1);
}

}  // namespace
