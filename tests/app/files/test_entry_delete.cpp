// Delete on the phonebook and SMS pages: which rows may be deleted and how, what the handset's
// answer does to the list, the counters and the reload flags, and that procDelItem reaches the
// pages' own routines (no test stand-ins in the seams).
#include "FileCommandsFixture.h"
#include "QtPrinters.h"

#include "files/DeleteCommand.h"
#include "files/FileCommands.h"
#include "phonebook/PhonebookDelete.h"
#include "phonebook/PhonebookState.h"
#include "sms/SmsDelete.h"
#include "sms/SmsPage.h"

#include <QCoreApplication>

using namespace corvane;
using filetest::FileCommandsTest;

namespace {

const QString kQuestion = "Whether conduct delete operation or not?";
const QString kRefused = "The handset did not delete the entry; it stays in the list";

// Storage word and index stay text as the list shows them, so a row can carry an index that is
// empty or no number, as "" and "x1" below. The phone number is the same in the rows made here,
// since no check depends on it.
PbListRow contact(const QString& name, const QString& storage, const QString& index) {
    return PbListRow{name, "Mobile:123", QString(), storage, index, QString()};
}

TEST(EntryDeleteRules, PhonebookPlans) {
    const PbListRow sim = contact("Ann", "SIM card", "7");
    const PbListRow simZh = contact("Ann", "SIM卡", "7");
    const PbListRow handset = contact("Bo", "Handset", "12");
    // An empty index and a bad one part ways: "" is planned as a question without a storage and
    // needs no link, while "x1" counts as no effective item.
    const PbListRow noIndex = contact("Cy", "Handset", "");
    const PbListRow filler = contact("", "", "");
    const PbListRow badIndex = contact("Di", "Handset", "x1");
    struct Case {
        const char* name;
        PbDeleteInput in;
        PbDeleteCheck check;
        std::optional<int> storage;
        int index;
    };
    // The first four values of each input are, in order: list read, row selected, list imported,
    // handset connected. Storage 0 is the SIM card and 1 the handset, and both SIM words lead to
    // 0: "SIM卡" with "7" gives storage 0, index 7.
    const Case cases[] = {
        {"not read yet", {false, true, false, true, &sim}, PbDeleteCheck::NotLoaded, {}, 0},
        {"nothing selected", {true, false, false, true, &sim}, PbDeleteCheck::NotSelected, {}, 0},
        {"imported list", {true, true, true, true, &sim}, PbDeleteCheck::ImportedList, {}, 0},
        {"filler row", {true, true, false, true, &filler}, PbDeleteCheck::NoEffectiveItem, {}, 0},
        {"no row", {true, true, false, true, nullptr}, PbDeleteCheck::NoEffectiveItem, {}, 0},
        {"index no number", {true, true, false, true, &badIndex}, PbDeleteCheck::NoEffectiveItem, {}, 0},
        {"SIM entry", {true, true, false, true, &sim}, PbDeleteCheck::Ask, 0, 7},
        {"SIM word in Chinese", {true, true, false, true, &simZh}, PbDeleteCheck::Ask, 0, 7},
        {"handset entry", {true, true, false, true, &handset}, PbDeleteCheck::Ask, 1, 12},
        {"handset entry, no link", {true, true, false, false, &handset}, PbDeleteCheck::NotConnected, {}, 0},
        {"row without index, no link", {true, true, false, false, &noIndex}, PbDeleteCheck::Ask, {}, 0},
    };
    for (const Case& c : cases) {
        const PbDeletePlan plan = planPhonebookDelete(c.in);
        EXPECT_EQ(plan.check, c.check) << c.name;
        EXPECT_EQ(plan.storage, c.storage) << c.name;
        if (c.storage) {
            EXPECT_EQ(plan.index, c.index) << c.name;
        }
    }
}

// Storage and index share one column in message rows, as in "SIM card,3", and the planners have to
// split it. A missing link stops the delete of a row stored on the handset, but not of one kept on
// the PC, because that needs no handset command.
TEST(EntryDeleteRules, SmsPlans) {
    const InboxRow simIn{"Ann", "hi", "Read", "", "SIM card,3", "0", "1"};
    // The blank after the comma must not spoil the number: "Handset, 14" has to give storage 1,
    // index 14.
    const InboxRow handsetIn{"Bo", "yo", "Unread", "", "Handset, 14", "0", "2"};
    // A row with a place but no text is refused as no effective item, while a wholly blank row and
    // a null pointer give Nothing.
    const InboxRow emptyText{"Bo", "", "Read", "", "Handset,1", "0", "2"};
    const InboxRow fillerIn{};
    // "Handset," has no digits after the comma; it must be refused and not read as index 0, which
    // could be some other message's place.
    const InboxRow badIndex{"Bo", "yo", "Read", "", "Handset,", "0", "2"};
    const InboxRow delivered{"Bo", "yo", "Unread", "", "PC", "0", "2", 7};  // kept only on the PC
    OutboxRow simOut{"Ann", "x", "Sent", "SIM卡,4", "0"};
    OutboxRow handsetOut{"Ann", "x", "Unsent", "Handset,9", "0"};
    OutboxRow draft{"Ann", "x", "Unsent", "PC", ""};
    OutboxRow fillerOut{};
    struct Case {
        const char* name;
        SmsDeletePlan plan;
        SmsDeleteCheck check;
        std::optional<int> storage;
        int index;
    };
    const Case cases[] = {
        {"inbox SIM", planInboxDelete(&simIn, true), SmsDeleteCheck::Ask, 0, 3},
        {"inbox handset", planInboxDelete(&handsetIn, true), SmsDeleteCheck::Ask, 1, 14},
        {"inbox handset, no link", planInboxDelete(&handsetIn, false), SmsDeleteCheck::NotConnected, {}, 0},
        {"inbox without text", planInboxDelete(&emptyText, true), SmsDeleteCheck::NoEffectiveItem, {}, 0},
        {"inbox filler", planInboxDelete(&fillerIn, true), SmsDeleteCheck::Nothing, {}, 0},
        {"inbox none selected", planInboxDelete(nullptr, true), SmsDeleteCheck::Nothing, {}, 0},
        {"inbox index missing", planInboxDelete(&badIndex, true), SmsDeleteCheck::NoEffectiveItem, {}, 0},
        {"inbox kept on the PC, no link", planInboxDelete(&delivered, false), SmsDeleteCheck::Ask, {}, 0},
        {"outbox SIM", planOutboxDelete(&simOut, true, "Handset"), SmsDeleteCheck::Ask, 0, 4},
        {"outbox handset", planOutboxDelete(&handsetOut, true, "Handset"), SmsDeleteCheck::Ask, 1, 9},
        {"outbox draft", planOutboxDelete(&draft, true, "Handset"), SmsDeleteCheck::Ask, {}, 0},
        {"outbox draft, no link", planOutboxDelete(&draft, false, "Handset"), SmsDeleteCheck::Ask, {}, 0},
        {"outbox filler", planOutboxDelete(&fillerOut, true, "Handset"), SmsDeleteCheck::Nothing, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.plan.check, c.check) << c.name;
        EXPECT_EQ(c.plan.storage, c.storage) << c.name;
        if (c.storage) {
            EXPECT_EQ(c.plan.index, c.index) << c.name;
        }
    }
}

// Status 1 means deleted. With status 0 the second value decides: 53 is a time-out and is treated
// like a missing block, because neither tells whether the entry is gone; the other values here are
// refusals.
TEST(EntryDeleteRules, HandsetAnswers) {
    struct Case {
        std::optional<LinkResultBlock> block;
        DeleteAnswer answer;
    };
    const Case cases[] = {
        {LinkResultBlock{1, 0}, DeleteAnswer::Deleted},
        {LinkResultBlock{0, 0}, DeleteAnswer::NotDeleted},   // "ERROR" or "+CME ERROR: n"
        {LinkResultBlock{0, 21}, DeleteAnswer::NotDeleted},  // out of range
        {LinkResultBlock{0, 52}, DeleteAnswer::NotDeleted},  // not written
        {LinkResultBlock{0, 53}, DeleteAnswer::Unanswered},  // the library's time-out
        {std::nullopt, DeleteAnswer::Unanswered},            // the program's bound
    };
    for (const Case& c : cases) EXPECT_EQ(deleteAnswerOf(c.block), c.answer);
}

// Storage 0 lowers the SIM counter and 1 the handset's. The SIM counter goes from 1 to 0 and stays
// there on the second call; the handset's starts at 0 and must not turn to -1.
TEST(EntryDeleteRules, CountersNeverBelowZero) {
    PhonebookState pb;
    pb.simPbUsed = 1;
    pb.handsetPbUsed = 0;
    notePhonebookEntryDeleted(pb, 0);
    notePhonebookEntryDeleted(pb, 0);
    notePhonebookEntryDeleted(pb, 1);
    EXPECT_EQ(pb.simPbUsed, 0);
    EXPECT_EQ(pb.handsetPbUsed, 0);
    EXPECT_TRUE(pb.pbReloadNeeded);
}

// The pages' own routines behind procDelItem, with the recording library; the handset's answer
// comes as the library's result block.
class EntryDeleteTest : public FileCommandsTest {
protected:
    // Two tests call this again inside their loops, so each pass starts from the same three rows,
    // with 5 entries counted on the SIM card and 9 on the handset. The blank third row is a
    // filler, which is why an untouched list has size 3.
    void SetUp() override {
        FileCommandsTest::SetUp();
        state().curPage = PagePhonebook;
        state().pbLoaded = true;
        PhonebookState& pb = phonebook();
        pb.list1 = {contact("Ann", "SIM card", "7"), contact("Bo", "Handset", "12"), contact("", "", "")};
        pb.simPbUsed = 5;
        pb.handsetPbUsed = 9;
    }
    void selectContact(int row) {
        phonebook().selected1 = row;
        state().itemSelected = true;
    }
    // The library starts the delete's request and answers it; then the event loop runs the rest
    // of the delete.
    void answer(std::optional<LinkResultBlock> block) {
        notify("W_CMD_SYPH");
        if (block) linkResultRouter().deliver(RAVHELM_CMD_SYPH, *block);
        QCoreApplication::processEvents();
    }
    QStringList names() {
        QStringList out;
        for (const PbListRow& r : phonebook().list1) out << r.name;
        return out;
    }
};

// Each case follows one row through question, library call, waiting and answer. For "Ann" on the
// SIM card the call is del(0,7), and OK takes the SIM counter from 5 to 4 while the handset's
// stays 9. A refusal leaves rows and counters as they were and adds the second message.
TEST_F(EntryDeleteTest, PhonebookRowGoesOnlyWhenTheHandsetSaysOk) {
    struct Case {
        const char* name;
        int row;
        LinkResultBlock block;
        QString call;
        QStringList rows;
        int sim, handset;
        QStringList messages;
    };
    const Case cases[] = {
        {"SIM, OK", 0, {1, 0, "OK"}, "del(0,7)", {"Bo", ""}, 4, 9, {kQuestion}},
        {"handset, OK", 1, {1, 0, "OK"}, "del(1,12)", {"Ann", ""}, 5, 8, {kQuestion}},
        {"handset, refused", 1, {0, 0, "ERROR"}, "del(1,12)", {"Ann", "Bo", ""}, 5, 9, {kQuestion, kRefused}},
    };
    for (const Case& c : cases) {
        SetUp();
        messages.texts.clear();
        api().clear();
        selectContact(c.row);
        // No answer is prepared for the question, and the recorder then confirms it.
        procDelItem();
        EXPECT_EQ(api().callsNamed("del"), QStringList{c.call}) << c.name;
        EXPECT_EQ(names().size(), 3) << c.name << ": the row stays until the handset answers";
        EXPECT_TRUE(handsetDeleteWaiting()) << c.name;
        answer(c.block);
        EXPECT_FALSE(handsetDeleteWaiting()) << c.name;
        EXPECT_EQ(names(), c.rows) << c.name;
        EXPECT_EQ(phonebook().simPbUsed, c.sim) << c.name;
        EXPECT_EQ(phonebook().handsetPbUsed, c.handset) << c.name;
        // The reload flag follows the handset's OK. The refused case runs after two that set the
        // flag, so it relies on SetUp giving a cleared one.
        EXPECT_EQ(phonebook().pbReloadNeeded, c.block.status == 1) << c.name;
        EXPECT_EQ(messages.texts, c.messages) << c.name;
    }
}

// A request queued before the delete (here the mask-off of a read) answers first: its block is
// not the delete's answer.
TEST_F(EntryDeleteTest, AnEarlierRequestsAnswerIsNotTheDeletes) {
    corvane::linkApi().disMaskCall();
    selectContact(1);
    procDelItem();
    // This block reports success. Were it taken for the delete's, "Bo" would leave the list
    // although the handset then answers ERROR.
    linkResultRouter().deliver(RAVHELM_CMD_AT, LinkResultBlock{1, 0, "OK"});
    QCoreApplication::processEvents();
    EXPECT_TRUE(handsetDeleteWaiting());
    EXPECT_EQ(names().size(), 3);
    answer(LinkResultBlock{0, 0, "ERROR"});
    EXPECT_FALSE(handsetDeleteWaiting());
    EXPECT_EQ(names().size(), 3);
    EXPECT_EQ(messages.texts, (QStringList{kQuestion, kRefused}));
}

// A send queued just before or just after the delete: each takes its own block, which the
// library posts in the order the two were queued.
TEST_F(EntryDeleteTest, ASendAndADeleteTakeTheirOwnBlocks) {
    for (bool sendFirst : {true, false}) {
        SCOPED_TRACE(sendFirst ? "the send queued first" : "the delete queued first");
        SetUp();
        messages.texts.clear();
        std::optional<LinkResultBlock> sendAnswer;
        // The hook goes on the newest queued send, so it must be attached right after sendSms. It
        // keeps the block that the send received, for the comparison at the end of the pass.
        const auto queueSend = [&] {
            corvane::linkApi().sendSms("hi", "10086");
            lastQueuedRequest(RAVHELM_CMD_SEND_SMS).onEnd([&](const QueuedRequest& r) { sendAnswer = r.block(); });
        };
        if (sendFirst) queueSend();
        selectContact(1);
        procDelItem();
        if (!sendFirst) queueSend();
        // The two outcomes differ so that a swap shows: the send fails and the delete succeeds.
        // With the blocks exchanged, sendAnswer would hold status 1 and "Bo" would stay in the
        // list.
        const LinkResultBlock sendBlock{0, 0}, deleteBlock{1, 0, "OK"};
        const int firstId = sendFirst ? RAVHELM_CMD_SEND_SMS : RAVHELM_CMD_SYPH;
        linkResultRouter().deliver(firstId, sendFirst ? sendBlock : deleteBlock);
        linkResultRouter().deliver(sendFirst ? RAVHELM_CMD_SYPH : RAVHELM_CMD_SEND_SMS, sendFirst ? deleteBlock : sendBlock);
        QCoreApplication::processEvents();
        ASSERT_TRUE(sendAnswer.has_value());
        EXPECT_EQ(sendAnswer->status, 0);
        EXPECT_FALSE(handsetDeleteWaiting());
        EXPECT_EQ(names(), (QStringList{"Ann", ""}));
    }
}

// The link is checked before the question, so without one the user sees the connection message
// alone. That refusal keeps the selection, as the next call gets to the question without selecting
// again; Cancel clears it.
TEST_F(EntryDeleteTest, PhonebookRefusalsBeforeTheQuestion) {
    selectContact(1);
    state().linkConnected = false;
    procDelItem();
    EXPECT_EQ(messages.texts, QStringList{"Handset is not connected to PC yet"});

    messages.texts.clear();
    state().linkConnected = true;
    messages.answers = {MessageAnswer::Cancel};
    procDelItem();
    EXPECT_EQ(messages.texts, QStringList{kQuestion});
    EXPECT_TRUE(api().callsNamed("del").isEmpty());
    EXPECT_FALSE(state().itemSelected);
    EXPECT_EQ(names().size(), 3);

    // A second delete while the first waits for its answer is refused: each answer is told
    // before the next question.
    selectContact(0);
    procDelItem();
    selectContact(1);
    messages.texts.clear();
    procDelItem();
    EXPECT_EQ(messages.texts, QStringList{"The last delete is still waiting for the handset's answer, please wait"});
    EXPECT_EQ(api().callsNamed("del"), QStringList{"del(0,7)"});
    answer(LinkResultBlock{1, 0, "OK"});
}

TEST_F(EntryDeleteTest, PhonebookLibraryRefusesTheIndex) {
    // The library declines to queue the request, so no result block is delivered. The delete must
    // still end, with the same message as a refusal by the handset, and must not be left waiting.
    api().deleteQueued = false;
    selectContact(0);
    procDelItem();
    QCoreApplication::processEvents();
    EXPECT_FALSE(handsetDeleteWaiting());
    EXPECT_EQ(messages.texts, (QStringList{kQuestion, kRefused}));
    EXPECT_EQ(names().size(), 3);
}

TEST_F(EntryDeleteTest, SmsInboxAndOutbox) {
    state().curPage = PageSms;
    state().simSmsUsed = 2;
    state().handsetSmsUsed = 0;
    SmsPageState& page = smsPage();
    page.inbox = {InboxRow{"Ann", "hi", "Read", "", "SIM card,3", "0", "1"}, InboxRow{}};
    // The SMS page finds its row by selectedInbox; the itemSelected flag that the phonebook tests
    // set is not set here.
    page.selectedInbox = 0;
    procDelItem();
    EXPECT_EQ(api().callsNamed("delSms"), QStringList{"delSms(0,3)"});
    answer(LinkResultBlock{1, 0, "OK"});
    EXPECT_EQ(page.inbox.size(), 1u);
    EXPECT_TRUE(page.inboxChanged);
    EXPECT_EQ(state().simSmsUsed, 1);

    // The outbox: a handset message the handset refuses stays; a draft kept on the PC goes
    // from the list and the buffer without a handset call.
    page.outboxView = true;
    const OutboxRow onHandset{"Bo", "x", "Sent", "Handset,9", "0"};
    const OutboxRow draft{"Cy", "y", "Unsent", "PC", ""};
    appendOutboxRow(onHandset);
    appendOutboxRow(draft);
    // The draft stands in the list and in the buffer, and a delete has to take it from both, or
    // the buffer would still hold a message the list no longer shows.
    page.buffer.append(draft);
    page.selectedOutbox = 0;
    api().clear();
    messages.texts.clear();
    procDelItem();
    answer(LinkResultBlock{0, 0, "ERROR"});
    EXPECT_EQ(api().callsNamed("delSms"), QStringList{"delSms(1,9)"});
    EXPECT_EQ(page.outbox.size(), 2u);
    EXPECT_FALSE(page.outboxChanged);
    EXPECT_EQ(messages.texts, (QStringList{kQuestion, kRefused}));

    page.selectedOutbox = 1;
    api().clear();
    // No answer follows here: a draft kept on the PC is gone by the time procDelItem returns,
    // without a pass of the event loop.
    procDelItem();
    EXPECT_TRUE(api().callsNamed("delSms").isEmpty());
    ASSERT_EQ(page.outbox.size(), 1u);
    EXPECT_EQ(page.outbox[0].recipient, "Bo");
    EXPECT_TRUE(page.buffer.rows().empty());
    EXPECT_EQ(state().handsetSmsUsed, 0);
}

}  // namespace
