// The one end of a running operation: its routine runs once, the progress window closes, the
// mask-off goes out when asked for, and an interruption names the operation.
#include "connection/RunningOperations.h"
#include "shell/AppState.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace corvane {
namespace {

// Checks how running operations end, by finishing or by interruption. The three services and the
// operations' own routines write to one shared log, so comparing that log checks the order of the
// steps as well as their presence. Each test begins operations on a fresh RunningOperations, ends
// them and reads the log. SetUp resets the global application state first, because the
// interruption texts depend on the language kept there.
class RunningOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        appState() = AppState{};
        ops.services().closeProgressWindow = [this] { log << "close"; };
        ops.services().maskOff = [this] { log << "mask-off"; };
        ops.services().showMessage = [this](const QString& m) { log << "message:" + m; };
    }
    RunningOperations ops;
    QStringList log;
};

TEST_F(RunningOperationsTest, EachEndRunsTheRoutineOnceThenTheCommonCleanUp) {
    struct Case {
        EndReason reason;
        bool interrupt;
        QStringList expected;
    };
    appState().uiLanguage = 1;
    // Built after uiLanguage is set, since the text is put together in the language current at the
    // call.
    const QString lost = interruptedMessage(OperationKind::PhonebookRead, EndReason::LinkLost);
    const QString silent = interruptedMessage(OperationKind::PhonebookRead, EndReason::Watchdog);
    // Both options are on in every case, so the differences come from the reason alone: a normal
    // finish shows no message, and Exit leaves out the mask-off as well as the message. The number
    // after "end:" is the EndReason value the routine received.
    const Case cases[] = {
        {EndReason::Finished, false, {"end:0", "close", "mask-off"}},
        {EndReason::LinkLost, true, {"end:1", "close", "mask-off", "message:" + lost}},
        {EndReason::Watchdog, true, {"end:2", "close", "mask-off", "message:" + silent}},
        {EndReason::Exit, true, {"end:4", "close"}},
    };
    for (const Case& c : cases) {
        log.clear();
        ops.begin(OperationKind::PhonebookRead, [this](EndReason r) { log << QStringLiteral("end:%1").arg(int(r)); },
                  OperationOptions{true, true});
        ASSERT_TRUE(ops.running(OperationKind::PhonebookRead));
        if (c.interrupt) ops.interruptAll(c.reason);
        else ops.finish(OperationKind::PhonebookRead);
        EXPECT_EQ(log, c.expected) << int(c.reason);
        EXPECT_FALSE(ops.anyRunning());
        // A second end of the same operation does nothing.
        log.clear();
        ops.finish(OperationKind::PhonebookRead);
        ops.interruptAll(EndReason::LinkLost);
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(RunningOperationsTest, InterruptAllEndsTheNewestFirst) {
    ops.begin(OperationKind::ContactSync, [this](EndReason) { log << "sync"; }, OperationOptions{false, false});
    ops.begin(OperationKind::RecordWrite, [this](EndReason) { log << "write"; }, OperationOptions{false, false});
    ops.interruptAll(EndReason::Watchdog);
    // With both options off there is no close and no mask-off, so each operation leaves two
    // entries: write, its message, sync, its message. The routines therefore stand at 0 and 2, and
    // the size is asserted first to keep the indexing in range.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0], "write");
    EXPECT_EQ(log[2], "sync");
}

// The detail is asked for before the routine clears what the operation knows, and only an
// interruption shows it.
TEST_F(RunningOperationsTest, DetailOfWhatWasDoneFollowsAnInterruptionMessage) {
    appState().uiLanguage = 1;
    for (bool interrupted : {false, true}) {
        log.clear();
        int written = 3;
        // The routine sets written to 0, as a real one would clear its counters. The expected "3
        // written" therefore holds only if the detail was taken beforehand; taken afterwards it
        // would read "0 written".
        ops.begin(OperationKind::Restore, [&written](EndReason) { written = 0; }, OperationOptions{false, false});
        ops.setDetail(OperationKind::Restore, [&written] { return QStringLiteral("%1 written").arg(written); });
        if (interrupted) ops.interrupt(OperationKind::Restore, EndReason::LinkLost);
        else ops.finish(OperationKind::Restore);
        const QStringList expected =
            interrupted ? QStringList{"message:" + interruptedMessage(OperationKind::Restore, EndReason::LinkLost) +
                                      "\r\n3 written"}
                        : QStringList{};
        // On the finished pass the log must stay empty: the options ask for no clean-up, and the
        // detail is dropped along with the message.
        EXPECT_EQ(log, expected) << interrupted;
    }
}

TEST(InterruptedMessage, NamesTheOperationInTheUiLanguage) {
    appState() = AppState{};
    appState().uiLanguage = 0;
    EXPECT_EQ(interruptedMessage(OperationKind::PhonebookRead, EndReason::LinkLost),
              QStringLiteral("读电话簿时连接中断，列表不完整"));
    appState().uiLanguage = 1;
    EXPECT_EQ(interruptedMessage(OperationKind::PhonebookRead, EndReason::LinkLost),
              QStringLiteral("The link was lost while reading the phonebook; the list is incomplete."));
    // An empty text is how these two reasons say that there is nothing to tell the user.
    EXPECT_TRUE(interruptedMessage(OperationKind::Backup, EndReason::Finished).isEmpty());
    EXPECT_TRUE(interruptedMessage(OperationKind::Backup, EndReason::Exit).isEmpty());
}

}  // namespace
}  // namespace corvane
