// New-SMS capture: the three texts after "W_IS_A_NEW_SMS" are data, and the question is never
// asked inside the handler.
#include "ConnectionFixture.h"

namespace {

class NewSms : public ConnectionFixture {
protected:
    void arrive(const QString& number, const QString& stamp, const QString& body) {
        deliver("W_IS_A_NEW_SMS");
        deliver(number);
        deliver(stamp);
        deliver(body);
    }
    static constexpr const char* kQuestion = "ask:Incoming SMS, stop current operation and read new SMS?";
};

TEST_F(NewSms, CapturedLinesAreStoredAndTheQuestionComesAfterTheHandler) {
    makeConnected();
    arrive("+8613800000000", "2026/12/17 10:00:00", "hello");
    EXPECT_EQ(state().newSmsNumber, "+8613800000000");
    EXPECT_EQ(state().newSmsTime, "2026/12/17 10:00:00");
    EXPECT_EQ(state().newSmsBody, "hello");
    EXPECT_TRUE(state().newSmsPending);
    EXPECT_FALSE(window.actions.contains(kQuestion)); // not inside the handler
    window.runPosted();
    EXPECT_TRUE(window.actions.contains(kQuestion));
    EXPECT_TRUE(state().modalOpen);
}

// Anyone can send the user an SMS: its lines must never act as notifications.
TEST_F(NewSms, LinesThatLookLikeNotificationsAreOnlyData) {
    const QStringList hostile{"W_DISCONNECT", "W_CONNECTOK", "W_MORE_CMDS"};
    makeConnected();
    state().bakupFileMode = true;
    state().curPage = 1;
    arrive(hostile[0], hostile[1], hostile[2]);
    EXPECT_TRUE(state().linkConnected);
    EXPECT_TRUE(state().linkSessionActive);
    EXPECT_TRUE(state().bakupFileMode);
    EXPECT_EQ(state().curPage, 1);
    EXPECT_EQ(state().cmdQueueStep, 0);
    EXPECT_FALSE(window.actions.contains("status:PC and handset disconnected"));
    EXPECT_EQ(state().newSmsBody, "W_MORE_CMDS");
    // Free size is a tail step: a body carrying an answer must not change it either.
    state().freeSize = 10;
    deliver("W_IS_A_NEW_SMS");
    deliver("1");
    deliver("2");
    deliver("WT_FREE_SIZE: 99 OK");
    EXPECT_EQ(state().freeSize, 10);
}

TEST_F(NewSms, OkStopsTheOperationAndReadsTheMessages) {
    makeConnected();
    openProgress();
    state().modalOpen = false; // a window shown without the flag (as the connect does)
    state().smsLoaded = state().outboxFilled = true;
    state().smsReadState = 9;
    arrive("1", "2", "3");
    window.runPosted();
    window.answer(true);
    EXPECT_TRUE(state().newSmsBreak);
    EXPECT_FALSE(progress().isOpen());
    EXPECT_TRUE(window.actions.contains("unloadOtherWindows"));
    EXPECT_EQ(window.actions.last(), "startReadNewSms");
    EXPECT_FALSE(state().modalOpen);
    EXPECT_FALSE(state().newSmsPending);
    EXPECT_EQ(state().newSmsCaptureStep, 0);
    EXPECT_FALSE(state().smsLoaded || state().outboxFilled);
    EXPECT_EQ(state().smsReadState, 0);
}

TEST_F(NewSms, CancelStillClearsTheReadFlags) {
    state().smsLoaded = state().smsImported = true;
    arrive("1", "2", "3");
    window.runPosted();
    window.answer(false);
    EXPECT_FALSE(state().smsLoaded || state().smsImported);
    EXPECT_FALSE(state().newSmsPending);
    EXPECT_EQ(state().newSmsCaptureStep, 0);
    EXPECT_FALSE(window.actions.contains("startReadNewSms"));
    EXPECT_FALSE(state().newSmsBreak);
}

TEST_F(NewSms, WhileAModalWindowIsUpTheQuestionWaitsForItToClose) {
    makeConnected();
    openProgress();
    arrive("1", "2", "3");
    deliver("W_CONNECTOK"); // further texts leave the capture at its end
    window.runPosted();
    EXPECT_EQ(state().newSmsCaptureStep, 4);
    EXPECT_TRUE(state().newSmsPending);
    conn->dispatcher().askNewSmsQuestionIfDue(); // the one-second timer, window still up
    EXPECT_FALSE(window.actions.contains(kQuestion));
    EXPECT_TRUE(state().modalOpen);

    progress().close();
    state().modalOpen = false;
    conn->dispatcher().askNewSmsQuestionIfDue();
    EXPECT_TRUE(window.actions.contains(kQuestion));
}

TEST_F(NewSms, ASecondMessageDuringTheQuestionIsNotAskedSeparately) {
    arrive("1", "2", "3");
    window.runPosted();
    ASSERT_EQ(window.questions.size(), 1u);
    arrive("4", "5", "6"); // step was 4: "W_IS_A_NEW_SMS" starts a new capture
    window.runPosted();
    conn->dispatcher().askNewSmsQuestionIfDue();
    EXPECT_EQ(window.questions.size(), 1u);
    window.answer(false);
    EXPECT_FALSE(state().newSmsPending);
    EXPECT_EQ(state().newSmsBody, "6");
}

// The library goes on while the question is up: a further message may be half captured when
// the user answers. Its remaining lines are still data, and it is asked about once complete.
TEST_F(NewSms, AnAnswerDuringAFurtherCaptureLeavesItsLinesData) {
    makeConnected();
    arrive("1", "2", "3");
    window.runPosted();
    ASSERT_EQ(window.questions.size(), 1u);
    deliver("W_IS_A_NEW_SMS");
    deliver("+8613800000009");
    window.answer(false);
    deliver("W_DISCONNECT");
    deliver("W_MORE_CMDS");
    EXPECT_TRUE(state().linkConnected);
    EXPECT_TRUE(state().linkSessionActive);
    EXPECT_EQ(state().cmdQueueStep, 0);
    EXPECT_FALSE(window.actions.contains("status:PC and handset disconnected"));
    EXPECT_EQ(state().newSmsTime, "W_DISCONNECT");
    EXPECT_EQ(state().newSmsBody, "W_MORE_CMDS");
    EXPECT_TRUE(state().newSmsPending);
    window.runPosted();
    EXPECT_EQ(window.questions.size(), 1u); // the second message is asked about now
    EXPECT_EQ(window.actions.count(kQuestion), 2);
}

TEST_F(NewSms, EmptyTextAdvancesTheCapture) {
    deliver("W_IS_A_NEW_SMS");
    deliver("");
    EXPECT_EQ(state().newSmsCaptureStep, 2);
}

}  // namespace
