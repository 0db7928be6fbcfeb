// The message buffer's record of the sends of messages the handset stores: what a rebuilt
// outbox shows for the handset's copy.
#include "sms/SmsBuffer.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

const QString kSent = "Sent", kUnsent = "Unsent", kUnknown = "Unknown";

OutboxRow stored(const QString& storage, const QString& number, const QString& text, const QString& status) {
    OutboxRow row{number, text, status, storage, "0", 0, number};
    return row;
}

}  // namespace

TEST(SmsBufferStoredSends, ARebuiltOutboxShowsTheOutcomeOfTheRunsSend) {
    struct Case {
        const char* name;
        std::vector<OutboxRow> sends;  // the stored row as each send left it, in order
        bool deletedAfter;             // the handset's copy was deleted through the program
        OutboxRow fileRow;             // the row as the next read gives it
        QString shown;                 // its status in the rebuilt outbox
    };
    const OutboxRow simDraft = stored("SIM card,3", "135", "hi", kUnsent);
    const auto sentAs = [](OutboxRow row, const QString& status) {
        row.status = status;
        return row;
    };
    const Case cases[] = {
        {"a stored draft sent", {sentAs(simDraft, kSent)}, false, simDraft, kSent},
        {"its send failed", {sentAs(simDraft, kUnsent)}, false, simDraft, kUnsent},
        {"its outcome unknown", {sentAs(simDraft, kUnknown)}, false, simDraft, kUnknown},
        {"unknown, then sent again", {sentAs(simDraft, kUnknown), sentAs(simDraft, kSent)}, false, simDraft, kSent},
        {"never sent", {}, false, simDraft, kUnsent},
        {"a copy the handset marks sent, a resend failed", {stored("Handset,2", "139", "hot pot", kUnsent)}, false,
         stored("Handset,2", "139", "hot pot", kSent), kSent},
        {"its place now holds another text", {sentAs(simDraft, kSent)}, false, stored("SIM card,3", "135", "other", kUnsent),
         kUnsent},
        {"its place now holds another number", {sentAs(simDraft, kSent)}, false, stored("SIM card,3", "136", "hi", kUnsent),
         kUnsent},
        {"the same message in the handset's memory", {sentAs(simDraft, kSent)}, false,
         stored("Handset,3", "135", "hi", kUnsent), kUnsent},
        {"deleted, then the same message stored there again", {sentAs(simDraft, kSent)}, true, simDraft, kUnsent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmsBuffer buffer;
        for (const OutboxRow& send : c.sends) buffer.recordStoredSend(send);
        if (c.deletedAfter) buffer.forgetStoredSend(c.sends.back());
        const OutboxRow shown = buffer.withStoredSend(c.fileRow, kUnsent);
        EXPECT_EQ(shown.status, c.shown);
        EXPECT_EQ(shown.text, c.fileRow.text);  // the handset's text and recipient as it holds them
        EXPECT_EQ(shown.recipient, c.fileRow.recipient);
        // Nothing of it joins the drafts kept on the PC.
        EXPECT_TRUE(buffer.CopySmsBufferToOutbox().empty());
    }
}

TEST(SmsBufferStoredSends, OnlyRowsReadFromTheHandsetAreStored) {
    EXPECT_TRUE(isHandsetStoredRow(stored("Handset,21", "1", "x", kUnsent), "PC"));
    EXPECT_TRUE(isHandsetStoredRow(stored("SIM card, 3", "1", "x", kUnsent), "PC"));
    EXPECT_FALSE(isHandsetStoredRow(stored("PC", "1", "x", kUnsent), "PC"));  // a draft on the PC
    EXPECT_FALSE(isHandsetStoredRow(stored("", "1", "x", kUnsent), "PC"));    // imported from a file
}
