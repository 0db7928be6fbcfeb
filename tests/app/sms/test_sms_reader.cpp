// The message reader: the hand-off files of the SIM card and the handset memory into rows.
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "sms/SmsReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The first two words begin a row's storage field. The other four are shown for REC UNREAD, REC
// READ, STO UNSENT and STO SENT, in that order.
SmsStorageWords words() { return {"SIM card", "Handset", "Unread", "Read", "Unsent", "Sent"}; }

// The phonebook knows one contact.
QString seekName(const QString& number) { return number == "13800000001" ? QStringLiteral("Ann") : QString(); }

// Both pointers are set even for empty contents, so the reader sees an empty file here and not a
// missing one. A missing file is a null pointer, which the tests that need it pass to readBytes()
// themselves.
SmsReadResult readBoth(const QByteArray& sim, const QByteArray& temp, SmsBox box) {
    return SmsReader(words(), seekName).readBytes(&sim, &temp, box);
}

struct InboxCase {
    const char* name;
    QByteArray sim;
    QByteArray temp;
    std::vector<InboxRow> rows;
};

// Both files are GBK: ASCII punctuation is itself, 0x80 the euro sign, 0xC4E3 0xBAC3 "你好".
const QByteArray kGbkText("a@b$c_d[\\]^{|}~`\x80\xC4\xE3\xBA\xC3");

}  // namespace

TEST(SmsReader, InboxRowsFromBothFiles) {
    // sms.sim opens with a line of counts, total then used, and gives date and time as two fields,
    // which the row joins with a space. sms.temp has no counts line and one field for both. The
    // text is all that follows the last fixed field, so "hello, world" keeps its comma, and an
    // index keeps its leading space: " 2" becomes "SIM card, 2". The SIM card's rows come before
    // the handset's.
    const std::vector<InboxCase> cases = {
        {"sim and handset messages, contact found and not",
         "30,2\r\n1,REC UNREAD,13800000001,26/12/01,09:30,hello, world\r\n 2,REC READ,555,26/12/02,10:00,\r\n",
         "7,REC READ,13800000001,26/11/30 08:00,from the handset\r\n",
         {{"Ann", "hello, world", "Unread", "26/12/01 09:30", "SIM card,1", "1", "13800000001"},
          {"555", "", "Read", "26/12/02 10:00", "SIM card, 2", "0", "555"},
          {"Ann", "from the handset", "Read", "26/11/30 08:00", "Handset,7", "1", "13800000001"}}},
        {"the characters GSM 03.38 and GBK give differently, in both files",
         "30,1\r\n1,REC READ,+86139,26/12/01,09:30," + kGbkText + "\r\n",
         "2,REC READ,555,26/12/02 10:00," + kGbkText + "\r\n",
         {{"+86139", QString::fromUtf8("a@b$c_d[\\]^{|}~`€你好"), "Read", "26/12/01 09:30", "SIM card,1", "0", "+86139"},
          {"555", QString::fromUtf8("a@b$c_d[\\]^{|}~`€你好"), "Read", "26/12/02 10:00", "Handset,2", "0", "555"}}},
        {"a malformed line is skipped and the lines after it are read",
         "30,3\r\n1,REC READ,111\r\n2,REC READ,222,26/12/01,09:30,kept\r\n",
         "broken body without fields\r\n3,REC UNREAD,333,26/12/03\r\n4,REC READ,444,26/12/04 11:11,also kept\r\n",
         {{"222", "kept", "Read", "26/12/01 09:30", "SIM card,2", "0", "222"},
          {"444", "also kept", "Read", "26/12/04 11:11", "Handset,4", "0", "444"}}},
        {"stored messages are not inbox rows", "30,1\r\n1,STO SENT,111,text\r\n", "2,STO UNSENT,222,x\r\n", {}},
    };
    for (const InboxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SmsReadResult result = readBoth(c.sim, c.temp, SmsBox::Inbox);
        // A wrong count must end the test here, since the loop below indexes the result by the
        // expected rows.
        ASSERT_EQ(result.inbox.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(result.inbox[i], c.rows[i]) << i << ": " << result.inbox[i].sender.toStdString() << " / "
                                                  << result.inbox[i].text.toStdString();
        }
        // The box asked for decides which list is filled: the outbox stays empty even in the last
        // case, whose lines are all stored messages.
        EXPECT_TRUE(result.outbox.empty());
    }
}

TEST(SmsReader, OutboxRowsCountersAndMalformedLines) {
    // Stored messages carry no time stamp, so their text starts right after the number. The REC
    // READ lines are whole messages of the other box: they give no row here and are not reported
    // as skipped either.
    const SmsReadResult result =
        readBoth("50,3\r\n1,STO UNSENT,13800000001,draft, with comma\r\n2,STO SENT\r\n3,REC READ,9,26/12/01,09:30,x\r\n"
                 "4,STOP to quit,REC\r\n",
                 "4,STO SENT,777,\r\n5,REC READ,1,26/12/01 09:30,y\r\n6,\r\n7,STO\r\n", SmsBox::Outbox);
    ASSERT_EQ(result.outbox.size(), 2u);
    EXPECT_EQ(result.outbox[0], (OutboxRow{"Ann", "draft, with comma", "Unsent", "SIM card,1", "1"}));
    EXPECT_EQ(result.outbox[1], (OutboxRow{"777", "", "Sent", "Handset,4", "0"}));
    EXPECT_EQ(result.simSmsTotal, 50);
    // The used count is the 3 of the counts line, although four message lines follow it.
    EXPECT_EQ(result.simSmsUsed, 3);
    EXPECT_EQ(result.handsetSmsUsed, 4);  // every line of sms.temp is a used slot, readable or not
    EXPECT_EQ(result.skippedLines, (QStringList{"sms.sim:3", "sms.sim:5", "sms.temp:3", "sms.temp:4"}));
}

// A line that is no whole message is never a row, whatever words its text holds, and the read
// of either box reports it (the lines are those the library writes for a message it could not
// read, and broken ones).
TEST(SmsReader, LinesThatAreNoWholeMessageAreReportedInEitherBox) {
    struct Case {
        const char* name;
        QByteArray sim;   // after the counts line
        QByteArray temp;
        QStringList skipped;
    };
    // The status must be the whole second field. "REC READ " with a space behind it does not
    // count, nor does a STO SENT that stands one field later, even when enough fields follow.
    const std::vector<Case> cases = {
        {"an index alone: a message the library could not read", "\r\n 3,\r\n", "12,\r\n",
         {"sms.sim:2", "sms.temp:1"}},
        {"no index either", "\r\n,\r\n", "", {"sms.sim:2"}},
        {"a received line cut after its status", "\r\n1,REC READ,\r\n", "", {"sms.sim:2"}},
        {"a stored line cut after its status", "", "5,STO SENT\r\n", {"sms.temp:1"}},
        {"a status word with other words around it", "\r\n1,REC READ ,1,2,3,x\r\n", "2,STOP,STO SENT,1,x\r\n",
         {"sms.sim:2", "sms.temp:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (SmsBox box : {SmsBox::Inbox, SmsBox::Outbox}) {
            const SmsReadResult r = readBoth("30,1" + c.sim, c.temp, box);
            EXPECT_TRUE(r.inbox.empty());
            EXPECT_TRUE(r.outbox.empty());
            EXPECT_EQ(r.skippedLines, c.skipped);
        }
    }
}

TEST(SmsReader, EmptySimAndMissingOrDamagedFiles) {
    SmsReader reader(words(), seekName);
    // A card without messages still has its counts, here without a line end, and that is enough
    // for the file to count as read.
    const QByteArray emptySim("30,0");
    const QByteArray temp("1,REC READ,5,26/12/01 09:30,only handset\r\n");
    SmsReadResult r = reader.readBytes(&emptySim, nullptr, SmsBox::Inbox);
    EXPECT_EQ(r.simSmsTotal, 30);
    EXPECT_EQ(r.simSmsUsed, 0);
    EXPECT_TRUE(r.simFileRead);
    EXPECT_TRUE(r.inbox.empty());
    EXPECT_EQ(r.handsetSmsUsed, 0);

    // A missing or damaged SIM file keeps the handset's messages.
    for (const QByteArray* sim : {static_cast<const QByteArray*>(nullptr), &temp}) {
        // The loop's pointer only tells the two cases apart: null stands for a missing file,
        // anything else for this one, whose counts are not numbers. What it points at is never
        // read as the SIM file.
        const QByteArray bad("x,y\r\n");
        r = reader.readBytes(sim ? &bad : nullptr, &temp, SmsBox::Inbox);
        // This flag is what tells a SIM file that could not be read from an empty card, as the
        // used count is 0 for an empty card too.
        EXPECT_FALSE(r.simFileRead);
        EXPECT_EQ(r.simSmsTotal, 0);
        ASSERT_EQ(r.inbox.size(), 1u);
        EXPECT_EQ(r.inbox[0].text, "only handset");
    }
}

TEST(SmsReader, ReadsTheFilesOfTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/";
    QFile sim(folder + "sms.sim");
    ASSERT_TRUE(sim.open(QIODevice::WriteOnly));
    sim.write("30,1\r\n1,REC READ,13800000001,26/12/01,09:30,hi\r\n");
    // Closing writes out what QFile still buffers. Without it the reader, which opens the file by
    // its path, could find it empty.
    sim.close();
    const SmsReadResult r = SmsReader(words(), seekName).read(folder, SmsBox::Inbox);
    ASSERT_EQ(r.inbox.size(), 1u);
    EXPECT_EQ(r.inbox[0].sender, "Ann");
    // No sms.temp was written to the folder. Its absence gives a count of 0 and does not keep the
    // SIM card's row from being read.
    EXPECT_EQ(r.handsetSmsUsed, 0);
}
