// The dispatcher's link-state rules as a table: (state, notification) -> (window actions,
// library calls, next state).
#include "ConnectionFixture.h"
#include "connection/Notifications.h"

#include <functional>

using corvane::AppState;
using corvane::EndReason;
using corvane::OperationKind;
using corvane::interruptedMessage;
using corvane::runningOperations;

namespace {

// Feeds texts to the dispatcher and checks the window actions, library calls and link flags that
// result. The main test runs a table of rows: it brings the fixture to a start state, forgets what
// that recorded, delivers one text, runs the posted work and compares. The tests after it cover
// what one row can't show: sequences of several texts, running operations, the text box emptied
// from inside a handler, and steps added to the registry by exact text or by prefix. Exact-text
// steps stop at the first that applies, while matching prefix steps run one after another.
enum class Link { Idle, Connecting, Connected, Exiting };

// The rows fill this by position, so the order connected, session, pending must stay: {false,
// true, true} is a connect still under way.
struct LinkVars {
    bool connected;
    bool session;
    bool pending;
};

struct Row {
    const char* name;
    Link start;
    // Null when the start state is enough; the test checks for that first, since calling an empty
    // std::function throws.
    std::function<void(AppState&)> extra; // further state before the text
    QString text;
    // "post" is recorded when work is queued, and the work's own entry only when it runs. With a
    // pending SMS page the list therefore ends in "post", "procSMS", after the status line.
    QStringList actions;                  // window actions, in order
    // getFreeSize is expected in just those rows where a connect's progress window closes. Rows
    // that start idle or connected have no such window and expect no request.
    QStringList calls;                    // library calls, in order
    LinkVars next;
    // True only for the two texts that leave the scan going, W_RESERCH_MOBILE and W_FOUND_MOBILE.
    bool progressOpen;
};

const QString kConnected = "status:Handset and PC connected already";
const QString kDisconnected = "status:PC and handset disconnected";

// The flags move separately, which is easy to miss when changing a row. From Connecting, W_ERROR
// keeps both session and pending, W_DISCONNECT and W_NO_FOUND_MOBILE end the session but keep
// pending, and W_CONNECTOK alone clears pending. While exiting, a heartbeat sets connected but
// does not reopen the session.
std::vector<Row> rows() {
    return {
        {"first heartbeat ends the connect", Link::Connecting, nullptr, "W_CONNECTOK",
         {"text1:", "stopTimer1", "post", "procPBdelall", kConnected}, {"getFreeSize"}, {true, true, false}, false},
        {"heartbeat while connected only refreshes the status", Link::Connected, nullptr, "W_CONNECTOK",
         {"text1:", kConnected}, {}, {true, true, false}, false},
        {"heartbeat with more characters counts as the heartbeat", Link::Connected, nullptr, "W_CONNECTOK 2",
         {"text1:", kConnected}, {}, {true, true, false}, false},
        {"heartbeat after a watchdog time-out reopens the session", Link::Idle, nullptr, "W_CONNECTOK",
         {"text1:", "procPBdelall", kConnected}, {}, {true, true, false}, false},
        {"heartbeat while exiting leaves the session ended", Link::Exiting, nullptr, "W_CONNECTOK",
         {"text1:", "procPBdelall", kConnected}, {}, {true, false, false}, false},
        {"disconnect while connected", Link::Connected, nullptr, "W_DISCONNECT",
         {"text1:", kDisconnected, "connectOnly", "hideNoticeLabel", "hideOtherWindows"}, {}, {false, false, false},
         false},
        {"disconnect on the pictures page empties its list", Link::Connected,
         [](AppState& s) { s.curPage = corvane::PagePictures; }, "W_DISCONNECT",
         {"text1:", kDisconnected, "connectOnly", "clearPageList", "hideNoticeLabel", "hideOtherWindows"}, {},
         {false, false, false}, false},
        {"disconnect without a session runs only the frame", Link::Idle, nullptr, "W_DISCONNECT", {}, {},
         {false, false, false}, false},
        {"disconnect while connecting ends the connect", Link::Connecting, nullptr, "W_DISCONNECT",
         {"text1:", kDisconnected, "stopTimer1", "post", "connectOnly", "hideNoticeLabel", "hideOtherWindows"},
         {"getFreeSize"}, {false, false, true}, false},
        {"scan error keeps the connect pending", Link::Connecting, nullptr, "W_ERROR",
         {"text1:", "stopTimer1", "post", "message:Can't connect with Handset\uFF0Cplease try later."}, {"getFreeSize"},
         {false, true, true}, false},
        {"scan error during a read says the handset is busy", Link::Connecting,
         [](AppState& s) { s.simReadPending = true; }, "W_ERROR",
         {"text1:", "stopTimer1", "post", "message:Handset is busy, please press empty list button first and try later."},
         {"getFreeSize"},
         {false, true, true}, false},
        {"scan of the next port does nothing", Link::Connecting, nullptr, "W_RESERCH_MOBILE", {}, {},
         {false, true, true}, true},
        {"handset found stops Timer1, the window waits for the heartbeat", Link::Connecting, nullptr,
         "W_FOUND_MOBILE", {"stopTimer1"}, {}, {false, true, true}, true},
        {"handset not found ends the session", Link::Connecting, nullptr, "W_NO_FOUND_MOBILE",
         {"text1:", "stopTimer1", "post", "message:Handset not found, please check whether connected correctly.", "stopTimer1"},
         {"getFreeSize"},
         {false, false, true}, false},
        {"not found without a session runs only the frame", Link::Idle, nullptr, "W_NO_FOUND_MOBILE", {}, {},
         {false, false, false}, false},
        {"not found while connected ends the session", Link::Connected, nullptr, "W_NO_FOUND_MOBILE",
         {"text1:", "message:Handset not found, please check whether connected correctly.", "stopTimer1"}, {},
         {false, false, false}, false},
        {"handset found without a session only stops Timer1", Link::Idle, nullptr, "W_FOUND_MOBILE", {"stopTimer1"},
         {}, {false, false, false}, false},
        {"scan error while connected leaves the link as it is", Link::Connected, nullptr, "W_ERROR",
         {"text1:", "message:Can't connect with Handset\uFF0Cplease try later."}, {}, {true, true, false}, false},
        {"empty text while connected changes nothing", Link::Connected, nullptr, "", {}, {}, {true, true, false},
         false},
        {"pending SMS page opens after the first heartbeat", Link::Connecting,
         [](AppState& s) { s.pendingPage = 2; }, "W_CONNECTOK",
         {"text1:", "stopTimer1", "post", "procPBdelall", kConnected, "post", "procSMS"}, {"getFreeSize"},
         {true, true, false}, false},
        {"pending phonebook page opens after the first heartbeat", Link::Connecting,
         [](AppState& s) { s.pendingPage = 1; }, "W_CONNECTOK",
         {"text1:", "stopTimer1", "post", "procPBdelall", kConnected, "post", "procPhoneBook"}, {"getFreeSize"},
         {true, true, false}, false},
        {"pending listing starts after the heartbeat", Link::Connected,
         [](AppState& s) { s.pendingListRequest = 2; }, "W_CONNECTOK",
         {"text1:", kConnected, "post", "procExec(2)"}, {}, {true, true, false}, false},
        {"command chain: the next text requests the next step", Link::Connected,
         [](AppState& s) { s.cmdQueueStep = 2; }, "", {}, {"execNextCmd"}, {true, true, false}, false},
        {"text that is no notification runs only the frame", Link::Connected, nullptr, "W_CMD_GETVER", {}, {},
         {true, true, false}, false},
    };
}

class DispatcherTable : public ConnectionFixture {
protected:
    // Expects a fresh fixture, which is already idle. Exiting sets only the countdown, so that row
    // starts without a link or a session.
    void enter(Link link) {
        switch (link) {
        case Link::Idle: break;
        case Link::Connecting: makeConnecting(); break;
        case Link::Connected: makeConnected(); break;
        case Link::Exiting: state().exitCountdown = 1; break;
        }
    }
};

TEST_F(DispatcherTable, LinkStatesAndScanResults) {
    for (const Row& row : rows()) {
        // All rows share the same checks below, so the row's name is what tells which one failed.
        SCOPED_TRACE(row.name);
        SetUp();
        enter(row.start);
        if (row.extra) row.extra(state());
        // Must come after the start state and the extra state are in place; otherwise the
        // connect's own calls, such as connectInit, would be compared with the row's lists.
        forget();
        deliver(row.text);
        // Runs the queued work before the comparison, so that getFreeSize, procSMS and the like
        // are in the lists.
        window.runPosted();
        EXPECT_EQ(window.actions, row.actions);
        EXPECT_EQ(api.calls(), row.calls);
        EXPECT_EQ(state().linkConnected, row.next.connected);
        EXPECT_EQ(state().linkSessionActive, row.next.session);
        EXPECT_EQ(state().connectPending, row.next.pending);
        EXPECT_EQ(progress().isOpen(), row.progressOpen);
        // Holds for every row, even an empty text or one that is no notification: whatever arrives
        // counts as a sign of life. A connect starts the count at 1, so the reset is visible
        // there.
        EXPECT_EQ(state().watchdogTicks, 0);
        TearDown();
    }
}

// Only the first heartbeat of a connection closes the progress window and empties the lists;
// later ones leave a running operation alone.
TEST_F(DispatcherTable, HeartbeatWhileConnectedLeavesAnOperationWindowUp) {
    // With linkConnected already set, the heartbeat must skip the work of a first one; closing the
    // window here would cut off a read in progress.
    makeConnected();
    openProgress("Reading phonebook, please wait...");
    state().curPage = 1;
    deliver("W_CONNECTOK");
    EXPECT_TRUE(progress().isOpen());
    EXPECT_TRUE(state().modalOpen);
    EXPECT_EQ(state().curPage, 1);
    EXPECT_FALSE(window.actions.contains("procPBdelall"));
}

TEST_F(DispatcherTable, HeartbeatAfterTimeoutLetsALaterDisconnectThrough) {
    makeConnected();
    // A result of 0 or less would mean the link was never lost, and the rest would prove nothing.
    ASSERT_GT(tickUntilLost(200), 0);
    // The heartbeat has to reopen the session as well as the link: without a session W_DISCONNECT
    // is passed over, and the page would go on showing a connection.
    deliver("W_CONNECTOK");
    ASSERT_TRUE(state().linkConnected);
    deliver("W_DISCONNECT");
    EXPECT_FALSE(state().linkConnected);
    EXPECT_FALSE(state().linkSessionActive);
    EXPECT_TRUE(window.actions.contains(kDisconnected));
}

// "W_DISCONNECT" ends every running operation through its own end, newest first, before the
// progress window closes; each says what it left undone, and none is left running.
TEST_F(DispatcherTable, DisconnectEndsEveryRunningOperation) {
    makeConnected();
    QStringList ended;
    // The order here is the order of starting, so the ends are expected in reverse: RecordWrite,
    // ContactSync, Backup.
    const OperationKind kinds[] = {OperationKind::Backup, OperationKind::ContactSync, OperationKind::RecordWrite};
    for (OperationKind kind : kinds) {
        // kind is captured by value because the callback outlives the loop pass; ended can be a
        // reference because it lives until the test returns.
        runningOperations().begin(kind, [&ended, this, kind](EndReason reason) {
            ended << QString("%1:%2:%3").arg(int(kind)).arg(int(reason)).arg(progress().isOpen() ? "window" : "closed");
        });
    }
    openProgress();
    deliver("W_DISCONNECT");
    const int lost = int(EndReason::LinkLost);
    // Only the newest operation's end still sees the progress window open; by the time ContactSync
    // and Backup end, it is closed.
    EXPECT_EQ(ended, (QStringList{QString("%1:%2:window").arg(int(OperationKind::RecordWrite)).arg(lost),
                                  QString("%1:%2:closed").arg(int(OperationKind::ContactSync)).arg(lost),
                                  QString("%1:%2:closed").arg(int(OperationKind::Backup)).arg(lost)}));
    for (OperationKind kind : kinds) {
        EXPECT_FALSE(runningOperations().running(kind));
        EXPECT_TRUE(window.actions.contains("message:" + interruptedMessage(kind, EndReason::LinkLost)));
    }
    EXPECT_FALSE(state().modalOpen);
    EXPECT_FALSE(progress().isOpen());
}

TEST_F(DispatcherTable, ConnectedBranchEmptiesTheBoxNested) {
    makeConnecting();
    int nested = 0;
    // Plays the part of a text box that reports its own change: emptying it calls onText again
    // while the first text is still being handled.
    window.onTextChanged = [&](const QString& text) {
        ++nested;
        EXPECT_TRUE(text.isEmpty());
        EXPECT_TRUE(conn->dispatcher().handling());
        conn->onText(text);
    };
    deliver("W_CONNECTOK");
    // Exactly one nested call: handling the empty text must not empty the box again, or the two
    // would call each other without end.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(window.text1, "");
}

TEST_F(DispatcherTable, FreeSizeAnswerInTheTail) {
    state().freeSize = 7;
    deliver("WT_FREE_SIZE*FREESIZE: 123456\r\n\r\nOK\r\n");
    EXPECT_EQ(state().freeSize, 123456);
    // An answer without a number leaves the last known size in place instead of setting it to 0.
    deliver("WT_FREE_SIZE*FREESIZE: lots\r\nOK\r\n");
    EXPECT_EQ(state().freeSize, 123456);
    state().diskMode = true;
    // With diskMode set, the 5 in this answer is not taken over.
    deliver("WT_FREE_SIZE: 5 OK");
    EXPECT_EQ(state().freeSize, 123456);
}

TEST_F(DispatcherTable, MoreCmdsMovesTheChainOnTextByText) {
    deliver("W_MORE_CMDS");
    EXPECT_EQ(state().cmdQueueStep, 2);
    // W_MORE_CMDS only arms the chain by setting the step to 2; the request waits for the next
    // text, which sends it and moves the step to 3.
    EXPECT_TRUE(api.calls().isEmpty());
    deliver("");
    EXPECT_EQ(api.calls(), QStringList{"execNextCmd"});
    EXPECT_EQ(state().cmdQueueStep, 3);
}

// The steps of other operations plug into the registry; the frame finds them by exact text and
// runs the first that applies, then the tail unless the step leaves without it.
TEST_F(DispatcherTable, RegisteredStepsAreRoutedByTextAndGuard) {
    using namespace corvane;
    QStringList ran;
    // Has to be a reference: a copy would leave the dispatcher's own steps in place and the test's
    // steps unused.
    auto& steps = conn->dispatcher().steps();
    steps = StepRegistry{};  // only this test's steps
    steps.add(notify::UploadFile, Step{"pre-pass", [](const StepContext& c) { return c.state.checkSmsAndPbMode; },
                                       [&](StepContext&) { ran << "pre-pass"; return StepEnd::NoTail; }, 10});
    // Page 7 has no read steps of its own: the real phonebook steps stay out of the way.
    steps.add(notify::UploadFile, Step{"phonebook read", [](const StepContext& c) { return c.state.curPage == 7; },
                                       [&](StepContext&) { ran << "phonebook read"; return StepEnd::Tail; }, 30});
    // A null guard means no condition: the step runs whenever its text matches.
    steps.add(notify::CountOk, Step{"count ok", nullptr, [&](StepContext&) { ran << "count ok"; return StepEnd::Tail; }, -1});
    state().cmdQueueStep = 2; // the tail shows itself by requesting the next chain step

    state().curPage = 7;
    // Both guards hold for this delivery, yet only the pre-pass runs, and its NoTail keeps the
    // chain step from being requested.
    state().checkSmsAndPbMode = true;
    deliver("W_CMD_UPLOAD_FILE");
    EXPECT_EQ(ran, QStringList{"pre-pass"});
    EXPECT_TRUE(api.calls().isEmpty());

    // Now the first guard fails and the phonebook read gets its turn; its Tail lets the waiting
    // chain step go out.
    state().checkSmsAndPbMode = false;
    deliver("W_CMD_UPLOAD_FILE");
    EXPECT_EQ(ran, (QStringList{"pre-pass", "phonebook read"}));
    EXPECT_EQ(api.calls(), QStringList{"execNextCmd"});

    deliver("W_CountOK "); // equality, not prefix
    deliver("W_CountOKx");
    EXPECT_EQ(ran.size(), 2);
    deliver("W_CountOK");
    EXPECT_EQ(ran.last(), "count ok");
}

TEST_F(DispatcherTable, AFailingStepEndsTheTextQuietly) {
    using namespace corvane;
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // returning void, which does not fit a step.
    conn->dispatcher().steps().add(notify::Count, Step{"fails", nullptr, [](StepContext&) -> StepEnd { throw StepFailure{}; }, -1});
    state().cmdQueueStep = 2;
    state().watchdogTicks = 40;
    deliver("W_Count");
    // The reset from 40 to 0 does not depend on the step succeeding, so a failing step can't make
    // a live link look lost.
    EXPECT_EQ(state().watchdogTicks, 0);
    EXPECT_TRUE(api.calls().isEmpty()); // no tail
    deliver("");
    // cmdQueueStep was left at 2 by the failure, so the chain is only delayed by one text, not
    // dropped.
    EXPECT_EQ(api.calls(), QStringList{"execNextCmd"}); // the next text is handled normally
}

TEST_F(DispatcherTable, PrefixStepsAllRunInTurn) {
    using namespace corvane;
    QStringList ran;
    auto& steps = conn->dispatcher().steps();
    // The step gets the whole text, prefix included, so it has to cut off "WT_1_" itself if it
    // wants the name.
    steps.addPrefix("WT_1_", Step{"slot name", nullptr, [&](StepContext& c) { ran << c.text; return StepEnd::Tail; }});
    steps.addPrefix("WT_", Step{"any slot", nullptr, [&](StepContext&) { ran << "any"; return StepEnd::Tail; }});
    deliver("WT_1_pic.jpg");
    // Both prefixes match, and the first step's Tail does not keep the second from running, unlike
    // steps found by exact text.
    EXPECT_EQ(ran, (QStringList{"WT_1_pic.jpg", "any"}));
}

}  // namespace
