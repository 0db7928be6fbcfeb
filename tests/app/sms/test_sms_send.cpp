// A send to n recipients, each judged by the library's result block for its send, with every
// outcome and every way a send can end.
#include "../connection/ConnectionFixture.h"
#include "connection/LinkResults.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "shell/CaptionTable.h"
#include "sms/SmsSend.h"

using namespace corvane;

namespace {

class SmsSendTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        InitCaptions();
        makeConnected();
        smsSend() = SmsSend{};
        runningOperations().reset();
        OperationServices& services = runningOperations().services();
        services.closeProgressWindow = [this] { progress().close(); };
        services.maskOff = [] { linkApi().disMaskCall(); };
        services.showMessage = [this](const QString& text) { window.showMessage(text); };
        smsSend().effects.recordOutcomes = [this](quint64 id, const std::vector<RecipientOutcome>& outcomes) {
            QStringList marks;
            for (const RecipientOutcome& o : outcomes) marks << o.recipient.number + (o.sent ? ":Sent" : o.unknown ? ":Unknown" : ":Unsent");
            rows << QString("%1=%2").arg(id).arg(marks.join(","));
        };
        smsSend().effects.hideCompose = [this] { ++composeHidden; };
        smsSend().effects.showOutbox = [this] { ++outboxShown; };
        // The library refuses the numbers it cannot send (nothing is queued for them).
        api.onCall = [this](const QString& call) {
            api.sendSmsResult = call.startsWith("sendSms(") && call.contains("w") ? 2 : 0;
        };
    }
    void TearDown() override {
        smsSend() = SmsSend{};
        runningOperations().reset();
        ConnectionFixture::TearDown();
    }
    void start(std::vector<SmsRecipient> recipients, bool newMessage = true) {
        state().modalOpen = true;
        smsSend().start(SmsSendJob(std::move(recipients), "hello", 7), newMessage, window, progress());
    }
    void start(std::initializer_list<const char*> numbers) {
        std::vector<SmsRecipient> recipients;
        for (const char* n : numbers) recipients.push_back({QString(), QString::fromUtf8(n)});
        start(recipients);
    }
    // The library's final result block for the send in progress (1 done, 0 failed).
    static void block(int status) { linkResultRouter().deliver(RAVHELM_CMD_SEND_SMS, LinkResultBlock{status, 0}); }
    // The block of a plain command (a mask call): it carries the handset's answer line.
    static void plainBlock(const char* line) { linkResultRouter().deliver(RAVHELM_CMD_AT, LinkResultBlock{1, 0, line}); }
    QStringList sentTo() const {
        QStringList numbers;
        for (const QString& call : api.callsNamed("sendSms")) numbers << call.section(',', 1).chopped(1);
        return numbers;
    }
    QStringList messages() const { return window.actions.filter("message:"); }
    void expectEnded() {
        EXPECT_FALSE(smsSend().running());
        EXPECT_FALSE(runningOperations().running(OperationKind::SmsSend));
        EXPECT_EQ(api.callsNamed("maskCall").size(), 1);
        EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
        EXPECT_FALSE(progress().isOpen());
        EXPECT_FALSE(state().modalOpen);
        EXPECT_EQ(composeHidden, 1);
    }

    QStringList rows;
    int composeHidden = 0;
    int outboxShown = 0;
};

struct SendCase {
    const char* name;
    std::vector<QString> numbers;
    std::vector<int> blocks;  // the result block of each send the library ran, in order
    QStringList sentTo;
    QString message;
    QString rows;
};

}  // namespace

TEST_F(SmsSendTest, EachRecipientIsJudgedByItsResultBlock) {
    const std::vector<SendCase> cases = {
        {"one accepted", {"111"}, {1}, {"111"}, "message:Send SMS successfully", "7=111:Sent"},
        {"three accepted", {"111", "222", "333"}, {1, 1, 1}, {"111", "222", "333"}, "message:Send SMS successfully",
         "7=111:Sent,222:Sent,333:Sent"},
        // A refused set-up command, an error answer and silence all end in a failed block.
        {"second failed", {"111", "222", "333"}, {1, 0, 1}, {"111", "222", "333"}, "message:Send SMS failed: 222",
         "7=111:Sent,222:Unsent,333:Sent"},
        {"first failed", {"111", "222"}, {0, 1}, {"111", "222"}, "message:Send SMS failed: 111",
         "7=111:Unsent,222:Sent"},
        {"second refused by the library", {"111", "22w2", "333"}, {1, 1}, {"111", "22w2", "333"},
         "message:Send SMS failed: 22w2", "7=111:Sent,22w2:Unsent,333:Sent"},
        {"only recipient refused", {"1w"}, {}, {"1w"}, "message:Send SMS failed: 1w", "7=1w:Unsent"},
        {"only recipient failed", {"111"}, {0}, {"111"}, "message:Send SMS failed: 111", "7=111:Unsent"},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        rows.clear();
        composeHidden = outboxShown = 0;
        std::vector<SmsRecipient> recipients;
        for (const QString& n : c.numbers) recipients.push_back({QString(), n});
        start(recipients);
        plainBlock("OK");  // the mask call's answer is no recipient's
        for (int status : c.blocks) {
            ASSERT_TRUE(smsSend().running());
            ASSERT_TRUE(progress().isOpen());
            block(status);
        }
        EXPECT_EQ(sentTo(), c.sentTo);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(rows, QStringList{c.rows});
        EXPECT_EQ(outboxShown, 1);
        expectEnded();
    }
}

// A text the handset took without answering (the library's error 55): the handset may have sent
// it, so the recipient is neither Sent nor Unsent, and the message says so.
TEST_F(SmsSendTest, ATextHandedOverWithoutAnAnswerIsUnknown) {
    start({"111", "222"});
    plainBlock("OK");
    linkResultRouter().deliver(RAVHELM_CMD_SEND_SMS, LinkResultBlock{0, kSmsUnansweredError});
    block(1);
    EXPECT_EQ(rows, QStringList{"7=111:Unknown,222:Sent"});
    EXPECT_EQ(messages(), QStringList{"message:Not known whether the SMS was sent: 111"});
    expectEnded();
}

// The texts that follow the blocks judge nothing: a send whose set-up failed gets no text at
// all, and a text that comes after a block must not count for the next recipient.
TEST_F(SmsSendTest, TextsAfterTheBlocksChangeNothing) {
    start({"111", "222"});
    block(0);  // the handset refused "AT+CMGF": no text follows
    EXPECT_EQ(sentTo(), (QStringList{"111", "222"}));
    deliver("W_CMD_SEND_SMS");  // a stray success text while 222 is in flight
    deliver("W_SENDSMS_FAIL");
    EXPECT_TRUE(smsSend().running());
    block(1);
    EXPECT_EQ(rows, QStringList{"7=111:Unsent,222:Sent"});
    EXPECT_EQ(messages(), QStringList{"message:Send SMS failed: 111"});
    expectEnded();
    for (const char* text : {"W_SENDSMS_FAIL", "W_CMD_SEND_SMS", "W_SMSFAILED"}) deliver(text);
    EXPECT_EQ(rows.size(), 1);
}

// The failed recipients are named by contact name and number where the name is known.
TEST_F(SmsSendTest, FailedRecipientsNamedByNameAndNumber) {
    start(std::vector<SmsRecipient>{{"张伟", "13800138000"}, {QString(), "10086"}, {"Anna", "+4670"}});
    block(0);
    block(0);
    block(1);
    EXPECT_EQ(messages(), QStringList{"message:Send SMS failed: 张伟 (13800138000), 10086"});
}

// A handset that never answers: the send's own bound ends it, the window closes, the recipient
// in flight is unknown (the handset may have sent it) and those after it count as not sent. The bar and the repaints keep
// the window up until then: its idle close never decides a send.
TEST_F(SmsSendTest, NoAnswerEndsAtTheBoundWithTheWindowClosed) {
    start({"111", "222", "333"});
    block(1);
    plainBlock("OK");  // the mask-off of an earlier send, late: no answer for 222
    for (int ms = 0; ms < SmsSend::kAnswerBoundMs - SmsSend::kTickMs; ms += SmsSend::kTickMs) {
        smsSend().tick();
        if (ms % 1000 == 0) progress().tick(state());
    }
    ASSERT_TRUE(smsSend().running());
    EXPECT_TRUE(progress().isOpen());
    smsSend().tick();
    EXPECT_EQ(rows, QStringList{"7=111:Sent,222:Unknown,333:Unsent"});
    EXPECT_EQ(messages(), QStringList{"message:Send SMS failed: 333\nNot known whether the SMS was sent: 222"});
    expectEnded();
    block(1);  // the late answer belongs to no one
    EXPECT_EQ(sentTo(), (QStringList{"111", "222"}));
    // A single recipient the same way.
    forget();
    rows.clear();
    composeHidden = 0;
    start({"111"});
    for (int ms = 0; ms < SmsSend::kAnswerBoundMs; ms += SmsSend::kTickMs) smsSend().tick();
    EXPECT_EQ(rows, QStringList{"7=111:Unknown"});
    expectEnded();
}

TEST_F(SmsSendTest, ProgressTextsAndBar) {
    start({"111", "222", "333"});
    EXPECT_EQ(progress().label(), "Sending SMS...111");
    EXPECT_EQ(progress().bar().max, 4);
    EXPECT_EQ(progress().bar().value, 2);
    block(0);
    EXPECT_EQ(progress().label(), "Send last one failed, sending now...222");
    EXPECT_EQ(progress().bar().value, 3);
    block(1);
    EXPECT_EQ(progress().label(), "Sending SMS...333");
    smsSend().stop(progress());

    start({"111"});
    EXPECT_EQ(progress().bar().max, 50);
    EXPECT_EQ(progress().bar().value, 30);
    for (int i = 0; i < 30; ++i) smsSend().tick();
    EXPECT_EQ(progress().bar().value, 50);
    smsSend().stop(progress());
}

TEST_F(SmsSendTest, ReadingANewMessageStopsTheSendCleanly) {
    start({"111", "222", "333"});
    block(1);
    // A new message arrives while the second recipient is being sent; the user reads it.
    state().modalOpen = false;
    for (const char* line : {"W_IS_A_NEW_SMS", "+86139", "26/12/17,10:00:00+32", "hi"}) deliver(line);
    window.runPosted();
    ASSERT_EQ(window.questions.size(), 1u);
    window.answer(true);
    EXPECT_EQ(rows, QStringList{"7=111:Sent,222:Unknown,333:Unsent"});
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(outboxShown, 0);
    expectEnded();
    // The answer for the recipient in flight finds no send: no third recipient.
    block(1);
    EXPECT_EQ(sentTo(), (QStringList{"111", "222"}));
}

// A lost link (or the watchdog, Disconnect, exit) ends the send through the same end: rows
// marked, window closed, mask-off sent, and the registry's message naming what was cut short.
TEST_F(SmsSendTest, AnInterruptionEndsTheSendThroughItsOneEnd) {
    start({"111", "222"});
    block(1);
    runningOperations().interruptAll(EndReason::LinkLost);
    EXPECT_EQ(rows, QStringList{"7=111:Sent,222:Unknown"});
    EXPECT_EQ(messages(), QStringList{"message:The link was lost while sending the message; the message may not "
                                      "have been sent."});
    expectEnded();
}

TEST_F(SmsSendTest, TransferProgress) {
    openProgress("put");
    progress().setBar(1, 3, 1);
    deliver("W_Count");
    EXPECT_EQ(progress().bar().value, 2);
    for (int i = 0; i < 9; ++i) progress().tick(state());
    // At the bar's end a tick still restarts the idle count: a long transfer keeps its window.
    deliver("W_Count");
    deliver("W_Count");
    EXPECT_EQ(progress().bar().value, 3);
    EXPECT_EQ(progress().idleTicks(), 0);
    EXPECT_FALSE(progress().tick(state()).closedIdle);

    deliver("W_CountOK");
    EXPECT_FALSE(progress().isOpen());
    EXPECT_EQ(messages(), QStringList{"message:Download file completed."});
    EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);

    forget();
    state().pbUpdateNotice = true;
    openProgress("put");
    deliver("W_CountOK");
    state().batchMode = true;
    openProgress("put");
    deliver("W_CountOK");
    EXPECT_EQ(messages(), QStringList{"message:Phone list update completed"});
    EXPECT_FALSE(state().pbUpdateNotice);
}
