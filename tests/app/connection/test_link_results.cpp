// Who takes a result block. The library runs requests one at a time in the order they were
// queued and gives every block the command id of its request, so a final block goes to the
// oldest request of its id still waiting, and to nothing else; a listing that succeeded ends
// with its completion text; a request older than one that ended has ended too; a lost link
// cuts every waiting request, whose late blocks then go to no one. The program's door
// (linkApi()) registers every request a call queued, and only those.
#include "connection/LinkResults.h"
#include "connection/PutProgress.h"
#include "RecordingLinkApi.h"

#include "ravhelm.h"

#include <QString>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// One event of a table row: a request queued (named), a final block or a text from the
// library, or the loss of the link.
struct Event {
    enum Kind { Queue, Block, Text, LinkLost } kind;
    int commandId = 0;
    const char* name = "";  // Queue
    int status = 1;         // Block
    QString text = {};      // Text
};
Event queue(int id, const char* name) { return {Event::Queue, id, name}; }
Event block(int id, int status) { return {Event::Block, id, "", status}; }
Event text(const char* t) { return {Event::Text, 0, "", 1, QString::fromLatin1(t)}; }
Event linkLost() { return {Event::LinkLost}; }

// What became of a request: "waiting", "done", "failed", "ended" (without a block) or "cut".
std::string outcome(const QueuedRequest& r) {
    if (!r.ended()) return "waiting";
    if (r.cut()) return "cut";
    if (!r.block()) return "ended";
    return r.block()->status == 1 ? "done" : "failed";
}

class LinkResultRouterTest : public ::testing::Test {
protected:
    void SetUp() override { linkResultRouter().reset(); }
    void TearDown() override { linkResultRouter().reset(); }

    std::map<std::string, std::string> run(const std::vector<Event>& events) {
        std::map<std::string, QueuedRequest> requests;
        for (const Event& e : events) {
            switch (e.kind) {
            case Event::Queue: requests[e.name] = linkResultRouter().registerQueued(e.commandId); break;
            case Event::Block: linkResultRouter().deliver(e.commandId, LinkResultBlock{e.status, 0}); break;
            case Event::Text: linkResultRouter().noteText(e.text); break;
            case Event::LinkLost: linkResultRouter().cutAll(); break;
            }
        }
        std::map<std::string, std::string> outcomes;
        for (const auto& [name, request] : requests) outcomes[name] = outcome(request);
        return outcomes;
    }
};

TEST_F(LinkResultRouterTest, ABlockGoesToTheOldestWaitingRequestOfItsId) {
    using Outcomes = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::vector<Event> events;
        Outcomes expected;
    };
    const Case cases[] = {
        {"a delete, a mask call and a send each take their own block",
         {queue(RAVHELM_CMD_SYPH, "delete"), queue(RAVHELM_CMD_AT, "mask"), queue(RAVHELM_CMD_SEND_SMS, "send"),
          block(RAVHELM_CMD_SYPH, 1), block(RAVHELM_CMD_AT, 1), block(RAVHELM_CMD_SEND_SMS, 0)},
         {{"delete", "done"}, {"mask", "done"}, {"send", "failed"}}},
        {"a send queued first, then a delete: the send's block is not the delete's",
         {queue(RAVHELM_CMD_SEND_SMS, "send"), queue(RAVHELM_CMD_SYPH, "delete"), block(RAVHELM_CMD_SEND_SMS, 1)},
         {{"send", "done"}, {"delete", "waiting"}}},
        {"two puts: the first block is the first put's",
         {queue(RAVHELM_CMD_DWLOAD_FILE, "record"), queue(RAVHELM_CMD_DWLOAD_FILE, "ringtone"),
          block(RAVHELM_CMD_DWLOAD_FILE, 0)},
         {{"record", "failed"}, {"ringtone", "waiting"}}},
        {"a block of an id nobody waits for is nobody's",
         {queue(RAVHELM_CMD_SYPH, "delete"), block(RAVHELM_CMD_SEND_SMS, 1)}, {{"delete", "waiting"}}},
        {"a listing that succeeded ends with its completion text",
         {queue(RAVHELM_CMD_GET_DIR_LIST, "listing"), queue(RAVHELM_CMD_UPLOAD_FILE, "get"), text("W_CMD_GET_DIR_LIST")},
         {{"listing", "ended"}, {"get", "waiting"}}},
        {"a listing that failed ends with its block; its text ends no other listing",
         {queue(RAVHELM_CMD_GET_DIR_LIST, "first"), queue(RAVHELM_CMD_GET_DIR_LIST, "second"),
          block(RAVHELM_CMD_GET_DIR_LIST, 0), text("W_CMD_GET_DIR_LIST")},
         {{"first", "failed"}, {"second", "waiting"}}},
        {"a request queued before one that ended has ended, block or not",
         {queue(RAVHELM_CMD_FREE_SIZE, "free size"), queue(RAVHELM_CMD_AT, "mask"), block(RAVHELM_CMD_AT, 1)},
         {{"free size", "ended"}, {"mask", "done"}}},
        {"a lost link cuts the waiting requests; their late blocks are no one's",
         {queue(RAVHELM_CMD_SYPH, "delete"), queue(RAVHELM_CMD_SEND_SMS, "send"), linkLost(),
          queue(RAVHELM_CMD_SYPH, "after"), block(RAVHELM_CMD_SYPH, 0), block(RAVHELM_CMD_SEND_SMS, 0),
          block(RAVHELM_CMD_SYPH, 1)},
         {{"delete", "cut"}, {"send", "cut"}, {"after", "done"}}},
        {"an intermediate line is no outcome",
         {queue(RAVHELM_CMD_AT, "mask"), block(RAVHELM_CMD_AT, 2)}, {{"mask", "waiting"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.events), c.expected);
        linkResultRouter().reset();
    }
}

// The texts of a request in progress and its completion text belong to that request: the
// oldest waiting one of its id is in service; once it ended it owns the completion text until
// the next request of its id ends.
TEST_F(LinkResultRouterTest, TheRequestInServiceAndTheOwnerOfTheCompletion) {
    const QueuedRequest record = linkResultRouter().registerQueued(RAVHELM_CMD_DWLOAD_FILE);
    const QueuedRequest ringtone = linkResultRouter().registerQueued(RAVHELM_CMD_DWLOAD_FILE);
    EXPECT_TRUE(record.inService());
    EXPECT_FALSE(ringtone.inService());
    EXPECT_FALSE(record.ownsCompletion());

    linkResultRouter().deliverProgress(RAVHELM_CMD_DWLOAD_FILE, 500);
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
    EXPECT_TRUE(record.ownsCompletion());
    EXPECT_FALSE(ringtone.ownsCompletion());
    EXPECT_TRUE(ringtone.inService());
    EXPECT_EQ(record.progressDone(), 500);
    EXPECT_EQ(ringtone.progressDone(), 0);

    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{0, 52});
    EXPECT_FALSE(record.ownsCompletion());
    EXPECT_TRUE(ringtone.ownsCompletion());
    EXPECT_TRUE(ringtone.failed());
    EXPECT_FALSE(QueuedRequest().ownsCompletion()) << "a request never queued owns nothing";
}

// A handler runs once, when its request ends; one forgotten runs never, and the request keeps
// its place. A handler may queue the next request (a send to the next recipient).
TEST_F(LinkResultRouterTest, HandlersRunOnceAndMayQueueTheNextRequest) {
    int first = 0;
    int second = 0;
    QueuedRequest next;
    const QueuedRequest send = linkResultRouter().registerQueued(RAVHELM_CMD_SEND_SMS);
    send.onEnd([&](const QueuedRequest& r) {
        ++first;
        EXPECT_TRUE(r.succeeded());
        next = linkResultRouter().registerQueued(RAVHELM_CMD_SEND_SMS);
        next.onEnd([&](const QueuedRequest&) { ++second; });
    });
    const QueuedRequest gone = linkResultRouter().registerQueued(RAVHELM_CMD_SYPH);
    gone.onEnd([&](const QueuedRequest&) { ADD_FAILURE() << "a forgotten handler ran"; });
    gone.forget();

    linkResultRouter().deliver(RAVHELM_CMD_SEND_SMS, LinkResultBlock{1, 0});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0, "OK"});
    EXPECT_TRUE(gone.succeeded());
    linkResultRouter().deliver(RAVHELM_CMD_SEND_SMS, LinkResultBlock{0, 0});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(linkResultRouter().inLine(), 0u);
}

// The door registers the request each call queued, with the id the library posts for it, and
// nothing for a call that queued none.
TEST_F(LinkResultRouterTest, TheDoorRegistersWhatEachCallQueued) {
    testsupport::ScopedLinkApi scoped;
    testsupport::RecordingLinkApi& api = scoped.api();
    struct Case {
        const char* call;
        std::function<void()> run;
        int commandId;  // 0: nothing queued
    };
    const Case cases[] = {
        {"mask call", [] { linkApi().maskCall(); }, RAVHELM_CMD_AT},
        {"file removal", [] { linkApi().deleteFile("/a/b"); }, RAVHELM_CMD_REMOVE},
        {"get", [] { linkApi().getFile("/a/b", "b", "/tmp"); }, RAVHELM_CMD_UPLOAD_FILE},
        {"put", [] { linkApi().putFile("/a/b", "/tmp/b"); }, RAVHELM_CMD_DWLOAD_FILE},
        {"listing", [] { linkApi().getList("/a/"); }, RAVHELM_CMD_GET_DIR_LIST},
        {"SIM messages", [] { linkApi().simSms(); }, RAVHELM_CMD_GET_SIM_SMS},
        {"SMS queued", [&api] { api.sendSmsResult = 0; linkApi().sendSms("hi", "10086"); }, RAVHELM_CMD_SEND_SMS},
        {"SMS refused", [&api] { api.sendSmsResult = 2; linkApi().sendSms("hi", "1-2"); }, 0},
        {"record item", [] { linkApi().addFlashPb("n", "1", 1, 0); }, 0},
        {"record closed", [] { linkApi().addFlashPb("n", "1", 40, 0); }, RAVHELM_CMD_DWLOAD_FILE},
        {"SIM entry", [] { linkApi().addPbItem("n", "1", 3); }, RAVHELM_CMD_DWLOAD_FILE},
        {"take-in", [] { linkApi().syph(0); }, RAVHELM_CMD_SYPH},
        {"message delete", [&api] { api.deleteQueued = true; linkApi().delSms(1, 3); }, RAVHELM_CMD_SYPH},
        {"delete refused", [&api] { api.deleteQueued = false; linkApi().del(1, -4); }, 0},
        {"message block", [&api] { api.flashSmsResult = 7; linkApi().getFlashSms(0); }, RAVHELM_CMD_UPLOAD_FILE},
        {"no block left", [&api] { api.flashSmsResult = 1000; linkApi().getFlashSms(8); }, 0},
        {"phonebook count", [] { linkApi().getFlashPbFileSum(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        linkResultRouter().reset();
        c.run();
        EXPECT_EQ(linkResultRouter().inLine(), c.commandId == 0 ? 0u : 1u);
        if (c.commandId != 0) {
            EXPECT_TRUE(lastQueuedRequest(c.commandId).valid());
        }
        for (int other : {RAVHELM_CMD_AT, RAVHELM_CMD_SYPH, RAVHELM_CMD_DWLOAD_FILE, RAVHELM_CMD_UPLOAD_FILE}) {
            if (other != c.commandId) {
                EXPECT_FALSE(lastQueuedRequest(other).valid()) << other;
            }
        }
    }
    // Only the last call counts: a refused call after a queued one answers none.
    linkResultRouter().reset();
    linkApi().syph(1);
    api.deleteQueued = false;
    linkApi().del(1, -4);
    EXPECT_FALSE(lastQueuedRequest(RAVHELM_CMD_SYPH).valid());
}

// The library's posts reach the router by their command id; a lost link first ends the running
// operations, then cuts the requests.
TEST_F(LinkResultRouterTest, LibraryPostsGoByTheirCommandId) {
    const QueuedRequest put = linkResultRouter().registerQueued(RAVHELM_CMD_DWLOAD_FILE);
    const QueuedRequest removal = linkResultRouter().registerQueued(RAVHELM_CMD_REMOVE);
    const RavhelmLinkProgress progress{2, 0, 108, 1000};
    onLibraryPost(RAVHELM_WM_LINK_RESULT, RAVHELM_CMD_DWLOAD_FILE, 1, &progress);
    const RavhelmLinkResult failed{0, 52, {}};
    onLibraryPost(RAVHELM_WM_LINK_RESULT, RAVHELM_CMD_DWLOAD_FILE, 0, &failed);
    EXPECT_EQ(put.progressDone(), 108);
    ASSERT_TRUE(put.failed());
    EXPECT_EQ(put.block()->error, 52);
    EXPECT_FALSE(removal.ended());
    onLibraryPost(RAVHELM_WM_LINK_LOST, RAVHELM_CMD_REMOVE, 0, nullptr);
    EXPECT_TRUE(removal.cut());
}

// Whether a put that ended without being stored may have left part of its file on a handset
// that writes as the chunks come, judged by its own blocks: only a put refused before it began
// (56) or whose PC file could not be read (54), with no chunk taken, left the file as it was.
TEST_F(LinkResultRouterTest, APutMayHaveLeftPartUnlessItNeverBegan) {
    struct Case {
        const char* name;
        long long acceptedBytes;  // progress block, 0 none
        int error;                // the put's failed block, -1 none
        bool mayHaveLeftPart;
    };
    const Case cases[] = {
        {"refused before it began", 0, 56, false},
        {"PC file unreadable", 0, 54, false},
        {"first chunk refused on every try", 0, 52, true},
        {"no answer", 0, 53, true},
        {"a chunk taken, then cut", 108, 52, true},
        {"nothing came yet", 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        linkResultRouter().reset();
        const QueuedRequest mask = linkResultRouter().registerQueued(RAVHELM_CMD_AT);
        const QueuedRequest put = linkResultRouter().registerQueued(RAVHELM_CMD_DWLOAD_FILE);
        // A plain command's block and another transfer's progress say nothing of the put.
        linkResultRouter().deliverProgress(RAVHELM_CMD_UPLOAD_FILE, 4000);
        linkResultRouter().deliver(RAVHELM_CMD_AT, LinkResultBlock{0, 53});
        if (c.acceptedBytes > 0) linkResultRouter().deliverProgress(RAVHELM_CMD_DWLOAD_FILE, c.acceptedBytes);
        if (c.error >= 0) linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{0, c.error});
        EXPECT_EQ(putMayHaveLeftPart(put), c.mayHaveLeftPart);
        EXPECT_TRUE(mask.failed());
    }
}

}  // namespace
}  // namespace corvane
