// A send to n recipients through the dispatcher's answer steps, with every outcome.
#include "../connection/ConnectionFixture.h"
#include "connection/ProgressModel.h"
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
        smsSend().effects.markOutboxRow = [this](quint64 id, bool sent) {
            marks << QString("%1:%2").arg(id).arg(sent ? "Sent" : "Unsent");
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
        ConnectionFixture::TearDown();
    }
    void start(std::vector<QString> numbers, bool newMessage = true) {
        std::vector<SmsRecipient> recipients;
        for (const QString& n : numbers) recipients.push_back({QString(), n});
        state().modalOpen = true;
        smsSend().start(SmsSendJob(recipients, "hello", 7), newMessage, window, progress());
    }
    QStringList sentTo() const {
        QStringList numbers;
        for (const QString& call : api.callsNamed("sendSms")) numbers << call.section(',', 1).chopped(1);
        return numbers;
    }
    QStringList messages() const { return window.actions.filter("message:"); }

    QStringList marks;
    int composeHidden = 0;
    int outboxShown = 0;
};

struct SendCase {
    const char* name;
    std::vector<QString> numbers;
    QStringList answers;      // one notification per recipient that the library queued
    QStringList sentTo;
    QString message;
    QString mark;
};

}  // namespace

TEST_F(SmsSendTest, EveryOutcomeForEachRecipient) {
    const std::vector<SendCase> cases = {
        {"one accepted", {"111"}, {"W_CMD_SEND_SMS"}, {"111"}, "message:Send SMS successfully", "7:Sent"},
        {"three accepted", {"111", "222", "333"}, {"W_CMD_SEND_SMS", "W_CMD_SEND_SMS", "W_CMD_SEND_SMS"},
         {"111", "222", "333"}, "message:Send SMS successfully", "7:Sent"},
        {"second answered with an error", {"111", "222", "333"}, {"W_CMD_SEND_SMS", "W_SENDSMS_FAIL", "W_CMD_SEND_SMS"},
         {"111", "222", "333"}, "message:Send SMS failed: 222", "7:Unsent"},
        {"second not answered", {"111", "222", "333"}, {"W_CMD_SEND_SMS", "W_SMSFAILED", "W_CMD_SEND_SMS"},
         {"111", "222", "333"}, "message:Send SMS failed: 222", "7:Unsent"},
        {"last not answered", {"111", "222"}, {"W_CMD_SEND_SMS", "W_SMSFAILED"}, {"111", "222"},
         "message:Send SMS failed: 222", "7:Unsent"},
        {"second refused by the library", {"111", "22w2", "333"}, {"W_CMD_SEND_SMS", "W_CMD_SEND_SMS"},
         {"111", "22w2", "333"}, "message:Send SMS failed: 22w2", "7:Unsent"},
        {"only recipient refused", {"1w"}, {}, {"1w"}, "message:Send SMS failed: 1w", "7:Unsent"},
        {"one with an error answer", {"111"}, {"W_SENDSMS_FAIL"}, {"111"}, "message:Send SMS failed: 111", "7:Unsent"},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        marks.clear();
        composeHidden = outboxShown = 0;
        start(c.numbers);
        for (const QString& answer : c.answers) {
            ASSERT_TRUE(smsSend().running());
            deliver(answer);
            deliver("");
        }
        EXPECT_FALSE(smsSend().running());
        EXPECT_EQ(sentTo(), c.sentTo);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(marks, QStringList{c.mark});
        EXPECT_EQ(composeHidden, 1);
        EXPECT_EQ(outboxShown, 1);
        // Every end closes the bracket and the progress window.
        EXPECT_EQ(api.callsNamed("maskCall").size(), 1);
        EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
        EXPECT_FALSE(progress().isOpen());
        EXPECT_FALSE(state().modalOpen);
    }
}

TEST_F(SmsSendTest, ProgressTextsAndBar) {
    start({"111", "222", "333"});
    EXPECT_EQ(progress().label(), "Sending SMS...111");
    EXPECT_EQ(progress().bar().max, 4);
    EXPECT_EQ(progress().bar().value, 2);
    deliver("W_SMSFAILED");
    EXPECT_EQ(progress().label(), "Send last one failed, sending now...222");
    EXPECT_EQ(progress().bar().value, 3);
    deliver("W_CMD_SEND_SMS");
    EXPECT_EQ(progress().label(), "Sending SMS...333");
    smsSend().stop(progress());

    start({"111"});
    EXPECT_EQ(progress().bar().max, 50);
    EXPECT_EQ(progress().bar().value, 30);
    for (int i = 0; i < 30; ++i) smsSend().singleRecipientTick(progress());
    EXPECT_EQ(progress().bar().value, 50);
    smsSend().stop(progress());
}

TEST_F(SmsSendTest, AnswersWithoutASendMarkNothing) {
    for (const char* text : {"W_SENDSMS_FAIL", "W_CMD_SEND_SMS", "W_SMSFAILED"}) deliver(text);
    EXPECT_TRUE(marks.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(api.callsNamed("disMaskCall").isEmpty());
    EXPECT_TRUE(api.callsNamed("sendSms").isEmpty());
}

TEST_F(SmsSendTest, ReadingANewMessageStopsTheSendCleanly) {
    start({"111", "222", "333"});
    deliver("W_CMD_SEND_SMS");
    // A new message arrives while the second recipient is being sent; the user reads it.
    state().modalOpen = false;
    for (const char* line : {"W_IS_A_NEW_SMS", "+86139", "26/12/17,10:00:00+32", "hi"}) deliver(line);
    window.runPosted();
    ASSERT_EQ(window.questions.size(), 1u);
    window.answer(true);
    EXPECT_FALSE(smsSend().running());
    EXPECT_EQ(marks, QStringList{"7:Unsent"});
    EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
    EXPECT_FALSE(progress().isOpen());
    // The answer for the recipient in flight finds no send: no third recipient, no message.
    deliver("W_CMD_SEND_SMS");
    EXPECT_EQ(sentTo(), (QStringList{"111", "222"}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SmsSendTest, ProgressWindowClosedUnderASendEndsIt) {
    start({"111", "222", "333"});
    deliver("W_CMD_SEND_SMS");
    for (int i = 0; i < 10; ++i) progress().tick(state());  // no answer: the window's idle close
    EXPECT_FALSE(smsSend().running());
    EXPECT_EQ(messages(), QStringList{"message:Send SMS failed: 222, 333"});
    EXPECT_EQ(marks, QStringList{"7:Unsent"});
    EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
    deliver("W_CMD_SEND_SMS");
    EXPECT_EQ(sentTo(), (QStringList{"111", "222"}));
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
