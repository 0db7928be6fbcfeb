// Requests through the communication thread: one at a time, answer handling, time-outs, late
// replies, refused command texts and the quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "LinkHarness.h"
#include "LinkRequest.h"
#include "ravhelm.h"

using testsupport::HandsetProcess;
using testsupport::LinkHarness;
using testsupport::RecordedResult;

namespace {

using Texts = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// Drives the communication thread from outside and reads back what it reports. Each RequestTest
// starts with a simulated handset and a connected link; a test scripts the handset's answers,
// queues requests through the exported calls or postPlain, and then examines the result blocks and
// status texts recorded by the link's sink. The sink keeps everything since the link was made, so
// a test notes the current counts before it queues anything and looks at what came after them.
// Heartbeat texts can fall between any two others and are filtered out before texts are compared.
Texts withoutHeartbeats(const Texts& texts) {
    Texts kept;
    for (const auto& t : texts)
        if (t != "W_CONNECTOK") kept.push_back(t);
    return kept;
}

// A failed send posts its result before the dispatcher sets its texts: wait for the texts
// themselves (heartbeats aside) before looking at them.
bool waitForTextsBesidesHeartbeats(const testsupport::RecordingSink& sink, size_t from,
                                   size_t count, int timeoutMs = 8000) {
    // A plain count of texts could be met by heartbeats alone, so the filtered list is counted
    // again at each check.
    return sink.waitForTexts(
        [count](const Texts& texts) { return withoutHeartbeats(texts).size() >= count; },
        timeoutMs, from);
}

// The fixture holds one handset and one link per test, so scripted answers and recorded blocks do
// not carry over into the next test.
class RequestTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a link that
    // did not connect.
    void SetUp() override { ASSERT_TRUE(link.connect()); }

    // Waits for count more results than there were at mark; answers the new ones.
    std::vector<RecordedResult> newResults(size_t mark, size_t count, int timeoutMs) {
        // On a time-out this records a failure but goes on and returns what did arrive; callers
        // therefore check the size before they index.
        EXPECT_TRUE(link.sink().waitForResults(mark + count, timeoutMs));
        auto all = link.sink().results();
        // The min keeps the start inside the list should it be shorter than mark, which then gives
        // an empty answer.
        return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
    }

    // Hands a request straight to the queue, so a test can choose an id and text that the exported
    // calls would not build. The ASSERT leaves this helper, not the test that called it.
    void postPlain(uint16_t id, const std::string& text) {
        ravhelm::LinkRequest request;
        request.id = id;
        request.text = text;
        ASSERT_TRUE(ravhelm::postRequest(std::move(request)));
    }

    bool received(const std::string& command) const {
        auto commands = handset.receivedCommands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }

    // The handset is declared before the link because the link's initialiser asks it for its
    // device path. Members are destroyed in reverse order, so the link goes while the handset is
    // still there.
    HandsetProcess handset;
    LinkHarness link{{handset.devicePath()}};
};

TEST_F(RequestTest, PlainCommandIsAnsweredBeforeTheNextRequestStarts) {
    // Holding back the first answer for 1.5 s leaves the get waiting in the queue. If requests
    // overlapped, its start command would go out during that time and its texts could come first.
    ASSERT_TRUE(handset.delayNext("AT*MASKCALL", 1, 1500));
    testsupport::writeFileBytes(handset.rootPath() + "/a/f.txt", "hello");
    size_t mark = link.sink().resultCount();
    size_t from = link.sink().textCount();
    VBMaskCall();
    VBGetFile("/a/f.txt", "f.txt", link.pcFolder().c_str());
    ASSERT_TRUE(link.sink().waitForText("W_CMD_UPLOAD_FILE", 10000, from));

    auto results = link.sink().results();
    ASSERT_GT(results.size(), mark);
    EXPECT_EQ(results[mark].status, 1) << "the mask command's OK comes first";
    EXPECT_EQ(results[mark].text, "OK");
    Texts texts = withoutHeartbeats(link.sink().textsFrom(from));
    ASSERT_GE(texts.size(), 3u);
    // The mask command leaves a name and an empty text. The third text required above belongs to
    // the get, so the pair has to come before it.
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + 2), (Texts{"W_DEFAULT_PROCESS", ""}));
    auto commands = handset.receivedCommands();
    auto mask = std::find(commands.begin(), commands.end(), "AT*MASKCALL=1");
    auto start = std::find(commands.begin(), commands.end(), "AT*STARTUL=/a/f.txt");
    // A mask command that was not found would be end() and fail here. That the get really ran is
    // shown by the file's bytes below.
    EXPECT_LT(mask, start);
    EXPECT_EQ(testsupport::readFileBytes(link.pcFolder() + "/f.txt"), "hello");
}

TEST_F(RequestTest, IntermediateLinesPostStatusTwoUntilOk) {
    // The doubled backslashes send the line ends to the simulator as written-out escapes. It turns
    // them into real ones, so the handset's single answer arrives as three lines and gives three
    // blocks.
    ASSERT_TRUE(handset.failNext("AT*MASKCALL", 1, "INFO 1\\r\\nINFO 2\\r\\nOK"));
    size_t mark = link.sink().resultCount();
    VBMaskCall();
    auto results = newResults(mark, 3, 8000);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].status, 2);
    EXPECT_EQ(results[0].text, "INFO 1");
    EXPECT_EQ(results[1].status, 2);
    EXPECT_EQ(results[2].status, 1);
}

TEST_F(RequestTest, ErrorAnswersOfPlainCommands) {
    ASSERT_TRUE(handset.failNext("AT*MASKCALL", 1, "+CMS ERROR: 500"));
    // Both scripts fit this command, but the first is good for one use and the mask call has spent
    // it by then. The second command therefore gets the +CME answer.
    ASSERT_TRUE(handset.failNext("AT*MASKCALL=0", 1, "+CME ERROR: 3"));
    size_t from = link.sink().textCount();
    size_t mark = link.sink().resultCount();
    VBMaskCall();
    VBDISMaskCall();
    auto results = newResults(mark, 2, 8000);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[0].text, "+CMS ERROR: 500");
    EXPECT_EQ(results[1].status, 0);
    // A plain command does not pass on the 3 from "+CME ERROR: 3"; a remove does report such a
    // number.
    EXPECT_EQ(results[1].error, 0);
    // Blocks can be posted before the texts that go with them, so the last texts get a moment to
    // arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Two commands leave three pairs of texts: the "+CMS ERROR" line adds the W_SENDSMS_FAIL pair,
    // the "+CME ERROR" line adds none.
    EXPECT_EQ(withoutHeartbeats(link.sink().textsFrom(from)),
              (Texts{"W_DEFAULT_PROCESS", "", "W_SENDSMS_FAIL", "", "W_DEFAULT_PROCESS", ""}));
}

TEST_F(RequestTest, RemoveReportsTheHandsetsErrorNumber) {
    testsupport::writeFileBytes(handset.rootPath() + "/a/old.txt", "x");
    size_t mark = link.sink().resultCount();
    VBDeleteFile("/a/old.txt");
    VBDeleteFile("/a/none.txt");
    auto results = newResults(mark, 2, 8000);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, 1);
    EXPECT_EQ(results[1].status, 0);
    // The 2 comes from the handset's own "+CME ERROR: 2" for a file it does not have.
    EXPECT_EQ(results[1].error, 2);
    EXPECT_FALSE(testsupport::fileExists(handset.rootPath() + "/a/old.txt"));
}

// "+CMS ERROR:" is no answer to a remove: the request keeps waiting and ends by its time-out.
TEST_F(RequestTest, RemoveWaitsPastACmsErrorLineUntilItsTimeOut) {
    ASSERT_TRUE(handset.failNext("AT*REMOVE", 1, "+CMS ERROR: 500"));
    size_t from = link.sink().textCount();
    size_t mark = link.sink().resultCount();
    VBDeleteFile("/a/none.txt");
    // The limit is generous because the block comes when the request's own time-out has run out,
    // not when the error line arrives.
    auto results = newResults(mark, 1, 20000);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[0].error, 53);
    // The same line in answer to a plain command does raise this text.
    EXPECT_EQ(link.sink().countText("W_SENDSMS_FAIL"), 0);
    EXPECT_EQ(withoutHeartbeats(link.sink().textsFrom(from)), (Texts{"W_DEFAULT_PROCESS", ""}));
}

// The mask command's "OK" comes only after its 6 s time-out, as the next command is about to
// be written. The remove must get its own answer (+CME ERROR: 2), not the late "OK".
TEST_F(RequestTest, LateReplyIsNotTakenAsTheNextCommandsAnswer) {
    ASSERT_TRUE(handset.failNext("AT*MASKCALL", 1, "<silence>"));
    size_t mark = link.sink().resultCount();
    auto start = Clock::now();
    VBMaskCall();
    VBDeleteFile("/a/none.txt");
    // The first block is the mask command's time-out. Waiting for it makes sure that the injected
    // "OK" belongs to a command already given up.
    ASSERT_TRUE(link.sink().waitForResults(mark + 1, 20000));
    ASSERT_TRUE(handset.injectLine("OK")) << "the late answer";
    auto results = newResults(mark, 2, 20000);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[0].error, 53) << "no answer within the time-out";
    EXPECT_EQ(results[1].status, 0);
    // Had the remove taken the stray "OK", it would show status 1 and no error 2.
    EXPECT_EQ(results[1].error, 2);
    // Shows that the first command really waited its 6 s and did not fail early for some other
    // reason.
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(6));
}

// An answer that never comes costs the next command one bounded wait, and no more: the
// commands after it get their own answers.
TEST_F(RequestTest, AnAnswerThatNeverComesDoesNotShiftLaterAnswers) {
    // The script names the whole command, so the silence does not also cover "AT*MASKCALL=0",
    // which follows.
    ASSERT_TRUE(handset.failNext("AT*MASKCALL=1", 1, "<silence>"));
    size_t mark = link.sink().resultCount();
    VBMaskCall();
    VBDISMaskCall();
    VBDeleteFile("/a/none.txt");
    auto results = newResults(mark, 3, 20000);
    ASSERT_EQ(results.size(), 3u);
    // The three expected outcomes differ (time-out, OK, error 2), so an answer credited to the
    // wrong command would show up.
    EXPECT_EQ(results[0].error, 53);
    EXPECT_EQ(results[1].status, 1);
    EXPECT_EQ(results[2].error, 2);
}

TEST_F(RequestTest, CommandTextsWithControlBytesAreNeverWritten) {
    size_t mark = link.sink().resultCount();
    size_t from = link.sink().textCount();
    // The CR in the middle would make two commands of one text. Its error is 52, the number a
    // failed write to a closed port also gives.
    postPlain(ravhelm::CMD_AT, "AT*MASKCALL=1\rAT*REMOVE=/a/x\r");
    postPlain(ravhelm::CMD_AT, std::string(400, 'A') + "\r");
    // Here the path is refused as a field, with an error of its own, 50, rather than the 52 of a
    // refused line.
    VBDeleteFile("/a/x\r\nAT*MASKCALL=1");
    auto results = newResults(mark, 3, 8000);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].error, 52);
    EXPECT_EQ(results[1].error, 51) << "a text too long for its field";
    EXPECT_EQ(results[2].error, 50);
    // Three requests leave two texts each, and the blocks may be ahead of them, so the list is
    // compared once all six are in.
    EXPECT_TRUE(waitForTextsBesidesHeartbeats(link.sink(), from, 6));
    EXPECT_EQ(withoutHeartbeats(link.sink().textsFrom(from)),
              (Texts{"W_DEFAULT_PROCESS", "", "W_DEFAULT_PROCESS", "", "W_DEFAULT_PROCESS", ""}));
    for (const auto& c : handset.receivedCommands()) {
        EXPECT_EQ(c.find("REMOVE"), std::string::npos) << c;
        EXPECT_EQ(c.find("MASKCALL"), std::string::npos) << c;
    }
}

TEST_F(RequestTest, PhonebookStoreCommandTextsInOrder) {
    size_t from = link.sink().textCount();
    size_t mark = link.sink().resultCount();
    postPlain(ravhelm::CMD_SYPH, "AT*SYPH=2,1,5\r");
    // Called for its wait alone: the texts are read once the command's block has come.
    newResults(mark, 1, 25000);
    EXPECT_EQ(withoutHeartbeats(link.sink().textsFrom(from)),
              (Texts{"W_CMD_SYPH", "", "W_DEFAULT_PROCESS", ""}));
}

TEST_F(RequestTest, ModelCheckAcceptsTheSimulatedHandset) {
    size_t from = link.sink().textCount();
    size_t mark = link.sink().resultCount();
    VBGetVersion();
    ASSERT_TRUE(link.sink().waitForText("W_CMD_GETVER", 8000, from));
    auto results = link.sink().results();
    // Guards back() below: without a new block it would answer with one left over from the
    // connect.
    ASSERT_GT(results.size(), mark);
    EXPECT_EQ(results.back().status, 1);
    EXPECT_EQ(link.sink().linkLostCount(), 0);
}

TEST_F(RequestTest, ModelCheckRejectingTheHandsetClosesTheLinkQuietly) {
    size_t from = link.sink().textCount();
    // The text of this request lists the accepted models, separated by CR. The simulated handset
    // fits neither entry.
    postPlain(ravhelm::CMD_GETVER, "NOKIA\rXYZ");
    ASSERT_TRUE(link.sink().waitForText("W_CMD_GETVER", 8000, from));
    EXPECT_EQ(link.sink().results().back().status, 0);
    // The sink is told of the loss even though no W_DISCONNECT text is set.
    EXPECT_EQ(link.sink().linkLostCount(), 1);
    // Gives a late W_DISCONNECT time to appear before the texts are compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(withoutHeartbeats(link.sink().textsFrom(from)), Texts{"W_CMD_GETVER"})
        << "the link is closed without W_DISCONNECT";
}

TEST_F(RequestTest, QuitServesEarlierRequestsThenEnds) {
    size_t from = link.sink().textCount();
    VBGetFreeSize();
    auto start = Clock::now();
    VBQuit();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
    // With a time limit of 0 the call does not wait, so the text must already be there when VBQuit
    // returns.
    EXPECT_FALSE(link.sink().waitForTextPrefix("WT_FREE_SIZE", 0, from).empty())
        << "the request queued before the quit was served";
    ravhelm::LinkRequest late;
    late.id = ravhelm::CMD_FREE_SIZE;
    EXPECT_FALSE(ravhelm::postRequest(std::move(late))) << "no thread after the quit";
}

// Every block names the kind of request it answers: requests queued back to back, one of each
// kind the program waits on, each ending with its own final block in the order they were
// queued; a transfer's progress blocks carry its id too, and a listing that succeeded posts
// none (its completion text ends it).
TEST_F(RequestTest, EveryBlockCarriesTheCommandIdOfItsRequest) {
    testsupport::writeFileBytes(handset.rootPath() + "/a/f.txt", "hello");
    testsupport::writeFileBytes(link.pcFolder() + "/up.txt", std::string(700, 'u'));
    testsupport::writeFileBytes(handset.rootPath() + "/a/old.txt", "x");
    // The script is good for one use: the first listing is refused and the second answered, which
    // is why those two rows stand in that order.
    ASSERT_TRUE(handset.failNext("AT*LIST", 1, "ERROR"));
    struct Row {
        const char* request;
        std::function<void()> queue;
        unsigned commandId;  // of its final block; 0: it posts none
        int status;
    };
    // The lambdas capture their own copy of the folder name, so each can hand a valid pointer to
    // its call.
    const std::string pc = link.pcFolder();
    const Row rows[] = {
        {"mask call", [] { VBMaskCall(); }, RAVHELM_CMD_AT, 1},
        {"get", [pc] { VBGetFile("/a/f.txt", "f.txt", pc.c_str()); }, RAVHELM_CMD_UPLOAD_FILE, 1},
        {"put", [pc] { VBPutFile("/a/up.txt", (pc + "/up.txt").c_str()); }, RAVHELM_CMD_DWLOAD_FILE, 1},
        {"listing refused", [] { VBGetList(0, "/a"); }, RAVHELM_CMD_GET_DIR_LIST, 0},
        {"listing answered", [] { VBGetList(0, "/a"); }, 0, 0},
        {"SMS", [] { VBSendSMS("hi", "10086", 0); }, RAVHELM_CMD_SEND_SMS, 1},
        {"message delete, no such message", [] { VBDELSMS("", 1, 3); }, RAVHELM_CMD_SYPH, 0},
        {"file removal", [] { VBDeleteFile("/a/old.txt"); }, RAVHELM_CMD_REMOVE, 1},
    };
    // The connect leaves blocks and progress ids of its own; both counts are taken now so that
    // they can be skipped later.
    const size_t before = link.sink().resultCount();  // the connect's own
    const size_t progressBefore = link.sink().progressCommandIds().size();
    std::vector<unsigned> expected;
    for (const Row& row : rows) {
        row.queue();
        // Seven of the eight rows expect a final block. The answered listing adds none, so waiting
        // for eight would run into the time limit.
        if (row.commandId != 0) expected.push_back(row.commandId);
    }
    ASSERT_TRUE(link.sink().waitForResults(before + expected.size(), 30000));
    const std::vector<RecordedResult> results = link.sink().results();
    std::vector<unsigned> ids;
    std::vector<int> statuses;
    for (size_t i = before; i < results.size(); ++i) {
        const RecordedResult& r = results[i];
        // Status 2 marks an intermediate line, not the end of a request.
        if (r.status == 2) continue;
        ids.push_back(r.commandId);
        statuses.push_back(r.status);
    }
    EXPECT_EQ(ids, expected);
    // Steps through the statuses in time with the rows that post a block. The id check above does
    // not stop the test, so the index is checked before each use.
    size_t mark = 0;
    for (const Row& row : rows) {
        if (row.commandId == 0) continue;
        SCOPED_TRACE(row.request);
        ASSERT_LT(mark, statuses.size());
        EXPECT_EQ(statuses[mark++], row.status);
    }
    std::vector<unsigned> progressIds = link.sink().progressCommandIds();
    progressIds.erase(progressIds.begin(), progressIds.begin() + static_cast<long>(progressBefore));
    // The loop below would pass on an empty list, so at least one progress block has to be there
    // first.
    EXPECT_FALSE(progressIds.empty());
    for (unsigned id : progressIds)
        EXPECT_TRUE(id == RAVHELM_CMD_UPLOAD_FILE || id == RAVHELM_CMD_DWLOAD_FILE) << id;
}

TEST(ClosedLinkTest, TransfersAreDroppedSilentlyOtherRequestsFail) {
    // A device that does not exist keeps the link closed, so this test does without the fixture,
    // whose SetUp insists on a connection.
    LinkHarness link({"/nonexistent/ttyS0"});
    VBGetFile("/a/x", "x", link.pcFolder().c_str());
    VBPutFile("/a/x", "/etc/hostname");
    // Queued last on purpose: once its block is there, the two transfers ahead of it have been
    // dealt with.
    VBMaskCall();
    ASSERT_TRUE(link.sink().waitForResults(1, 5000));
    EXPECT_EQ(link.sink().results()[0].error, 52) << "the write to the closed port fails";
    EXPECT_TRUE(waitForTextsBesidesHeartbeats(link.sink(), 0, 2));
    // Nothing more may come: the transfers before the command were dropped without a text.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The whole list is compared, unfiltered, so a heartbeat on the closed link would fail the
    // test too.
    EXPECT_EQ(link.sink().texts(), (Texts{"W_DEFAULT_PROCESS", ""}));
}

}  // namespace
