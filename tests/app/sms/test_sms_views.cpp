// The inbox and outbox views over the message files and the buffer, without a main window.
#include "ShellTestSupport.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "sms/DeliveredSms.h"
#include "sms/SmsCommands.h"
#include "sms/SmsPage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

class SmsViews : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetProgramState();
        QFile::remove(deliveredSmsPath());  // no message delivered to the PC unless a test keeps one
        appState().uiLanguage = 1;
        InitCaptions();
        initSMSBuffer();
        ASSERT_TRUE(dir.isValid());
        appState().appFolder = dir.path() + "/";
        write("sms.sim", "30,2\r\n1,STO UNSENT,111,on the SIM\r\n2,REC READ,222,26/12/01,09:30,received\r\n");
        write("sms.temp", "4,STO SENT,333,in the handset\r\n5,REC UNREAD,444,26/12/02 10:00,newer\r\n");
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(appState().appFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList outboxTexts() const {
        QStringList texts;
        for (const OutboxRow& r : smsPage().outbox) texts << r.text;
        return texts;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(SmsViews, SwitchingViewsAfterAReadNeverDoublesRows) {
    // A draft saved before the read.
    smsPage().buffer.append(OutboxRow{"555", "draft", "Unsent", "PC", "", 0});
    procOutBox();
    EXPECT_EQ(outboxTexts(), QStringList{"draft"});

    appState().smsReadIssued = true;
    appState().smsReadState = 9;
    for (int round = 0; round < 2; ++round) {
        procInBox();
        ASSERT_EQ(smsPage().inbox.size(), 41u);
        EXPECT_EQ(smsPage().inbox[0].text, "newer");
        EXPECT_EQ(smsPage().inbox[1].text, "received");
        EXPECT_TRUE(smsPage().inbox[2].sender.isEmpty());
        procOutBox();
        procOutBox();
        // By recipient, descending; the draft from the buffer with the files' messages.
        EXPECT_EQ(outboxTexts(), (QStringList{"draft", "in the handset", "on the SIM"}));
    }
    EXPECT_EQ(appState().simSmsUsed, 2);
    EXPECT_EQ(appState().handsetSmsUsed, 2);
}

TEST_F(SmsViews, MarkingFindsTheRowAndItsTwinAfterSorting) {
    const quint64 draft = appendOutboxRow(OutboxRow{"111", "x", "Unsent", "PC", "0", 0});
    smsPage().buffer.append(*outboxRowById(draft));
    appendOutboxRow(OutboxRow{"999", "y", "Unsent", "PC", "0", 0});
    padAndSortOutbox();
    markOutboxRow(draft, true);
    EXPECT_EQ(outboxRowById(draft)->status, "Sent");
    EXPECT_EQ(smsPage().buffer.rows()[0].status, "Sent");
    EXPECT_EQ(smsPage().outbox[0].status, "Unsent");  // "999" sorts first and stays as it was
    markOutboxRow(draft, false);
    EXPECT_EQ(outboxRowById(draft)->status, "Unsent");
    EXPECT_EQ(smsPage().buffer.rows()[0].status, "Unsent");
}

// Messages delivered to the PC join the inbox after every read, unread and stored on the PC,
// until deleted; the handset's rows are not theirs to delete.
TEST_F(SmsViews, DeliveredMessagesJoinTheInboxUntilDeleted) {
    ASSERT_TRUE(deliveredSms().add("555", "26/12/03 11:00:00", "delivered"));
    ReadSMSFromFile(0);
    const auto& inbox = smsPage().inbox;
    ASSERT_GE(inbox.size(), 3u);
    EXPECT_EQ(inbox[0].text, "delivered");
    EXPECT_EQ(inbox[0].status, "Unread");
    EXPECT_EQ(inbox[0].storage, "PC");
    EXPECT_EQ(inbox[0].time, "26/12/03 11:00");
    EXPECT_FALSE(deleteDeliveredInboxRow(1));  // a handset message
    ASSERT_TRUE(deleteDeliveredInboxRow(0));
    EXPECT_EQ(inbox[0].text, "newer");
    resetDeliveredSms();  // as after a restart
    EXPECT_TRUE(deliveredSms().messages().empty());
}
