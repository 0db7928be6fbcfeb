// The message hand-off files across the boundary: the library writes sms.sim from the SIM
// card's answers and sms.temp from the handset's message store, the SMS page's reader reads
// them, and every text arrives as the handset holds it, whatever bytes GSM 03.38, GBK and UTF-8
// give its characters.
#include "../HandoffKit.h"

#include "SmsStore.h"
#include "shell/LinkApi.h"
#include "sms/SmsReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace corvane {
void PrintTo(const InboxRow& r, std::ostream* os) {
    *os << (QStringList{r.sender, r.text, r.status, r.time, r.storage, r.index, r.number}.join('|').toStdString());
}
void PrintTo(const OutboxRow& r, std::ostream* os) {
    *os << (QStringList{r.recipient, r.text, r.status, r.storage, r.index}.join('|').toStdString());
}
}  // namespace corvane

using corvane::linkApi;
using corvane::SmsBox;
using corvane::SmsReader;
using corvane::SmsReadResult;

namespace {

corvane::SmsStorageWords words() { return {"SIM card", "Handset", "Unread", "Read", "Unsent", "Sent"}; }

SmsReader reader() { return SmsReader(words(), [](const QString&) { return QString(); }); }

QString number(size_t i) { return QStringLiteral("+86138001380%1").arg(i); }

// Message i of the table: received (read) in slot or index 2i+1 from sender(i), a draft to
// number(i) in 2i+2.
void expectRows(const SmsReadResult& inbox, const SmsReadResult& outbox, const QString& storage,
                const QString& time, const std::function<QString(size_t)>& sender = number) {
    const auto& texts = handoff::trickyTexts();
    EXPECT_TRUE(inbox.skippedLines.isEmpty()) << inbox.skippedLines.join(' ').toStdString();
    ASSERT_EQ(inbox.inbox.size(), texts.size());
    ASSERT_EQ(outbox.outbox.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].name);
        const QString received = storage + QString::number(2 * i + 1);
        const QString stored = storage + QString::number(2 * i + 2);
        EXPECT_EQ(inbox.inbox[i],
                  (corvane::InboxRow{sender(i), texts[i].shown, "Read", time, received, "0", sender(i)}));
        EXPECT_EQ(outbox.outbox[i], (corvane::OutboxRow{number(i), texts[i].shown, "Unsent", stored, "0"}));
    }
}

// sms.sim, read through the answer forms handsets give, one more at each read: numbers as
// UCS-2 hex or plain digits, bodies on one line or two, empty fields unquoted, no fields after
// the time stamp, unsolicited lines between header and body.
TEST(SmsHandoffFiles, SimMessagesThroughSmsSim) {
    handoff::HandsetFolder folder;
    std::string messages = "capacity 50\n";
    const auto& texts = handoff::trickyTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string to = number(i).toStdString();
        messages += handoff::simMessageLine(int(2 * i + 1), "REC READ", to, "26/12/01,09:30:00+32", texts[i].handset);
        messages += handoff::simMessageLine(int(2 * i + 2), "STO UNSENT", to, "", texts[i].handset);
    }
    folder.setSimCard("capacity 250\n", messages);
    handoff::Link link(folder);
    ASSERT_TRUE(link.connected());

    for (const char* variant : {"", "variant plain-numbers on", "split-bodies on", "variant unquoted-empty on",
                                "variant no-details on", "interject +CREG: 1"}) {
        SCOPED_TRACE(variant);
        if (*variant) {
            ASSERT_TRUE(link.handset().control(variant));
        }
        std::remove(link.appFile("sms.sim").c_str());
        ASSERT_TRUE(link.run([] { linkApi().simSms(); }, "W_CMD_GET_SIM_SMS"));
        const SmsReadResult inbox = reader().read(link.appFolder(), SmsBox::Inbox);
        const SmsReadResult outbox = reader().read(link.appFolder(), SmsBox::Outbox);
        ASSERT_TRUE(inbox.simFileRead);
        EXPECT_EQ(inbox.simSmsUsed, int(2 * texts.size()));
        expectRows(inbox, outbox, "SIM card, ", "26/12/01 09:30");  // the index as the handset sent it
    }
}

// sms.temp: the handset keeps its messages in UTF-8, the sender of a received one too, which
// need not be a number (an operator's name); the library converts them.
TEST(SmsHandoffFiles, HandsetMessagesThroughSmsTemp) {
    handoff::HandsetFolder folder;
    handset::SmsStore store(folder.files());
    const auto& texts = handoff::trickyTexts();
    const auto sender = [](size_t i) { return i == 2 ? QStringLiteral("中国移动") : number(i); };
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string from = sender(i).toStdString(), to = number(i).toStdString();
        ASSERT_TRUE(store.put(int(2 * i + 1), {1, {2026, 12, 1, 9, 30}, from, texts[i].handset}));
        ASSERT_TRUE(store.put(int(2 * i + 2), {7, {}, to, texts[i].handset}));
    }
    handoff::Link link(folder);
    ASSERT_TRUE(link.connected());

    // The read as the program runs it: the slot file, each used slot's block, then sms.temp.
    ASSERT_TRUE(link.run([] { linkApi().flashSmsInDFile(); }, "W_CMD_UPLOAD_FILE"));
    int blocks = 0;
    for (int from = 0;;) {
        int slot = 1000;
        ASSERT_TRUE(link.runQueued([&] { return (slot = linkApi().getFlashSms(from)) < 1000; }, "W_CMD_UPLOAD_FILE"));
        if (slot >= 1000) break;
        ASSERT_LT(++blocks, 100);
        from = slot + 1;
    }
    linkApi().writeFlashSms();

    const SmsReadResult inbox = reader().read(link.appFolder(), SmsBox::Inbox);
    const SmsReadResult outbox = reader().read(link.appFolder(), SmsBox::Outbox);
    EXPECT_FALSE(inbox.simFileRead);
    EXPECT_EQ(inbox.handsetSmsUsed, int(2 * texts.size()));
    expectRows(inbox, outbox, "Handset,", "26/12/01 09:30", sender);
}

}  // namespace
