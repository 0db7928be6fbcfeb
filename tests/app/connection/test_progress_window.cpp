// The progress window's rules: its ticks, idle close, pending listing and bar width.
#include "ConnectionFixture.h"

namespace {

using corvane::ProgressModel;

class ProgressWindow : public ConnectionFixture {};

// Nine ticks leave the window open and the tenth closes it; the assertion in the loop reports the
// tick at which it closed too early.
TEST_F(ProgressWindow, IdleCloseOnTheTenthTickWithoutRepaint) {
    openProgress();
    for (int i = 1; i <= 9; ++i) {
        conn->progressTick();
        ASSERT_TRUE(progress().isOpen()) << i;
    }
    conn->progressTick();
    EXPECT_FALSE(progress().isOpen());
    // The idle close ends the modal wait, so a deferred new-SMS question can be asked.
    EXPECT_FALSE(state().modalOpen);
    EXPECT_TRUE(window.actions.contains("stopTimer1"));
}

// Eighteen ticks pass in all, more than the ten of an idle close, but only nine since the repaint,
// so the window stays.
TEST_F(ProgressWindow, RepaintRestartsTheIdleCount) {
    openProgress();
    for (int i = 0; i < 9; ++i) conn->progressTick();
    progress().repaint();
    for (int i = 0; i < 9; ++i) conn->progressTick();
    EXPECT_TRUE(progress().isOpen());
}

// Ticks one and two leave the request alone, the third runs it and resets it to 0, so the fourth
// finds nothing to run.
TEST_F(ProgressWindow, PendingListingStartsOnTheThirdTickOnce) {
    openProgress();
    state().pendingListRequest = 3;
    conn->progressTick();
    conn->progressTick();
    EXPECT_FALSE(window.actions.contains("procExec(3)"));
    conn->progressTick();
    EXPECT_EQ(window.actions.count("procExec(3)"), 1);
    EXPECT_EQ(state().pendingListRequest, 0);
    conn->progressTick();
    EXPECT_EQ(window.actions.count("procExec(3)"), 1);
    state().pendingListRequest = 1; // set after the third tick: runs on the next one
    conn->progressTick();
    EXPECT_TRUE(window.actions.contains("procExec(1)"));
}

// If the two ticks before the close still counted, the first tick after the new show would be the
// third and would start the listing too early.
TEST_F(ProgressWindow, ANewShowCountsTicksAfresh) {
    openProgress();
    conn->progressTick();
    conn->progressTick();
    progress().close();
    openProgress();
    state().pendingListRequest = 1;
    conn->progressTick();
    conn->progressTick();
    EXPECT_FALSE(window.actions.contains("procExec(1)"));
    conn->progressTick();
    EXPECT_TRUE(window.actions.contains("procExec(1)"));
}

// Five ticks are more than the three a listing needs, yet the request stays at 2 because the
// window is closed.
TEST_F(ProgressWindow, ClosedWindowDoesNotTickOrStopTimer1) {
    progress().close();
    state().pendingListRequest = 2;
    for (int i = 0; i < 5; ++i) conn->progressTick();
    EXPECT_TRUE(window.actions.isEmpty());
    EXPECT_EQ(state().pendingListRequest, 2);
}

TEST_F(ProgressWindow, LoadShowsTheDesignTextInTheLanguage) {
    progress().show();
    EXPECT_EQ(progress().label(), "Processing...");
    progress().close();
    // The language is changed between two shows, because the label text is chosen when the window
    // is shown.
    state().uiLanguage = 0;
    progress().show();
    EXPECT_EQ(progress().label(), QString::fromUtf8("正在进行中"));
}

TEST_F(ProgressWindow, FillWidth) {
    struct Row {
        double value, max;
        int twips;
    };
    const Row rows[] = {
        {0, 0, 100},       // maximum 0: the narrowest bar
        {1, 30, 153},      // 1/30 of 4590
        {15, 30, 2295},    // half
        {30, 30, 4590},    // full
        {1, 100, 100},     // 45.9 twips: never narrower than 100
        {1, 4, 1148},      // 1147.5 rounds to even
        {3, 4, 3442},      // 3442.5 rounds to even
    };
    for (const Row& r : rows) EXPECT_EQ(ProgressModel::fillWidthTwips(r.value, r.max), r.twips) << r.value << "/" << r.max;
}

// The arguments are minimum, maximum and value. A value of 2 restarts the bar and 3 does not; each
// is followed by a repaint before the result is read.
TEST_F(ProgressWindow, LowValuesStartTheBarEmptyAgain) {
    openProgress();
    progress().setBar(1, 10, 2);
    progress().repaint();
    EXPECT_TRUE(progress().barRestarted());
    progress().setBarValue(3);
    progress().repaint();
    EXPECT_FALSE(progress().barRestarted());
}

TEST_F(ProgressWindow, MaximumBelowMinimumIsHeldAtTheMinimum) {
    // A maximum of 0 under a minimum of 1 is raised to 1, so the range never turns negative.
    progress().setBar(1, 0, 1);
    EXPECT_EQ(progress().bar().max, 1);
}

}  // namespace
