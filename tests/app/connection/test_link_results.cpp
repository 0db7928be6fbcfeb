// Who takes a result block: requests queued ahead that reserved their blocks (the game index
// check after a connect), a listener registered later (a send, a record write) and claims (a
// delete). The library answers queued requests in order, so a block belongs to the oldest
// taker still waiting; a listing posts a block only when it fails.
#include "connection/LinkResults.h"
#include "connection/PutProgress.h"

#include "ravhelm.h"

#include <cstring>

#include <gtest/gtest.h>


namespace corvane {
namespace {

struct Step {
    enum Kind { Reserve, ReserveFailureOnly, Listen, Block } kind;
    int status = 1;  // for Block
};

class LinkResultsTest : public ::testing::Test {
protected:
    void TearDown() override {
        dropLinkResultReservations();
        onNextLinkResult(nullptr);
        clearLinkResult();
    }
};

TEST_F(LinkResultsTest, ABlockGoesToTheOldestWaitingTaker) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int listenerGot;  // the status the listener took, -1 none
    };
    const Case cases[] = {
        {"a listener alone takes the next block", {{Step::Listen}, {Step::Block, 0}}, 0},
        {"reserved blocks pass a later listener by",
         {{Step::Reserve}, {Step::Reserve}, {Step::Listen}, {Step::Block, 1}, {Step::Block, 1}, {Step::Block, 0}},
         0},
        {"a reservation made after the listener waits behind it",
         {{Step::Listen}, {Step::Reserve}, {Step::Block, 0}, {Step::Block, 1}},
         0},
        {"a listing that succeeded posts nothing: its reservation is passed by",
         {{Step::ReserveFailureOnly}, {Step::Reserve}, {Step::Listen}, {Step::Block, 1}, {Step::Block, 0}},
         0},
        {"a listing that failed takes its own block",
         {{Step::ReserveFailureOnly}, {Step::Reserve}, {Step::Listen}, {Step::Block, 0}, {Step::Block, 1},
          {Step::Block, 0}},
         0},
        {"every block reserved: the listener still waits", {{Step::Reserve}, {Step::Listen}, {Step::Block, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int got = -1;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Reserve: reserveLinkResults(1); break;
            case Step::ReserveFailureOnly: reserveLinkResults(1, true); break;
            case Step::Listen: onNextLinkResult([&got](const LinkResultBlock& b) { got = b.status; }); break;
            case Step::Block: recordLinkResult(LinkResultBlock{step.status, 0}); break;
            }
        }
        EXPECT_EQ(got, c.listenerGot);
        TearDown();
    }
}

// A listener that finds a block is not its request's waits on in its old place: a
// reservation made meanwhile (a put queued after the listener's request) does not take its block.
TEST_F(LinkResultsTest, AListenerWaitingOnKeepsItsPlace) {
    int got = -1;
    std::function<void(const LinkResultBlock&)> listen = [&](const LinkResultBlock& b) {
        if (b.status == 2 || !b.text.isEmpty()) {
            keepWaitingForLinkResult(listen);
            return;
        }
        got = b.error;
    };
    onNextLinkResult(listen);
    reserveLinkResults(1);                                // a put queued after the listener's request
    recordLinkResult(LinkResultBlock{1, 0, "OK"});        // a mask call's answer: not the listener's
    recordLinkResult(LinkResultBlock{0, 52});             // the listener's own block
    EXPECT_EQ(got, 52);
}

// A reserved block is still the last result, for the step that reads it on its completion text.
TEST_F(LinkResultsTest, AReservedBlockIsStillTheLastResult) {
    reserveLinkResults(1);
    recordLinkResult(LinkResultBlock{0, 52});
    ASSERT_TRUE(lastLinkResult().has_value());
    EXPECT_EQ(lastLinkResult()->error, 52);
}

// Whether a put that ended without being stored may have left part of its file on a handset
// that writes as the chunks come, judged by the library's blocks: only a put refused before it
// began (56) or whose PC file could not be read (54), with no chunk taken, left the file as it was.
TEST_F(LinkResultsTest, APutMayHaveLeftPartUnlessItNeverBegan) {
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
        beginPut();
        if (c.acceptedBytes > 0) {
            const RavhelmLinkProgress progress{2, 0, static_cast<int32_t>(c.acceptedBytes), 1000};
            onLibraryPost(RAVHELM_WM_LINK_RESULT, 1, &progress);
        }
        RavhelmLinkResult maskCall{1, 0, {}};
        std::strcpy(maskCall.text, "OK");  // a plain command's block says nothing of the put
        onLibraryPost(RAVHELM_WM_LINK_RESULT, 0, &maskCall);
        if (c.error >= 0) {
            const RavhelmLinkResult failed{0, c.error, {}};
            onLibraryPost(RAVHELM_WM_LINK_RESULT, 0, &failed);
        }
        EXPECT_EQ(putMayHaveLeftPart(), c.mayHaveLeftPart);
        TearDown();
    }
}

}  // namespace
}  // namespace corvane
