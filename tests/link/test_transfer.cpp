// File transfer end to end: put, get, listing and free size against the simulated handset.
#include <gtest/gtest.h>

#include <algorithm>

#include "LinkHarness.h"
#include "ravhelm.h"

using testsupport::HandsetOptions;
using testsupport::HandsetProcess;
using testsupport::LinkHarness;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

using Texts = std::vector<std::string>;

// Each test gets a fresh simulated handset and a connected link. put() and get() first note how
// many texts and results the sink already holds, then send the request and wait for its completion
// texts. lastResult() and the returned texts therefore belong to that one request, even when a
// test makes several.
class TransferTest : public testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so no test works on a link that
    // failed to connect.
    void SetUp() override { ASSERT_TRUE(link.connect()); }

    // Puts bytes to the handset path; answers the texts set from the request on.
    Texts put(const std::string& handsetPath, const std::string& bytes) {
        // The same PC file is overwritten by each put. That is possible because put() does not
        // return before the completion wait is over.
        std::string pc = link.pcFolder() + "/source.bin";
        writeFileBytes(pc, bytes);
        // Both marks must be taken before the request. Taken after it, a quick answer could
        // already lie behind the mark and the wait would miss it, or an earlier transfer's
        // completion could be taken for this one.
        size_t from = link.sink().textCount();
        results = link.sink().resultCount();
        VBPutFile(handsetPath.c_str(), pc.c_str());
        return waitForCompletion("W_CMD_DWLOAD_FILE", from);
    }

    Texts get(const std::string& handsetPath, const std::string& name) {
        size_t from = link.sink().textCount();
        results = link.sink().resultCount();
        VBGetFile(handsetPath.c_str(), name.c_str(), link.pcFolder().c_str());
        return waitForCompletion("W_CMD_UPLOAD_FILE", from);
    }

    // The completion text and the empty text that follows it.
    Texts waitForCompletion(const std::string& done, size_t from) {
        // A missing completion is a non-fatal failure, so the texts gathered so far are still
        // returned and the caller's own checks add to the report.
        EXPECT_TRUE(link.sink().waitForText(done, 30000, from));
        Texts texts = link.sink().textsFrom(from);
        // Position of the completion within the snapshot, relative to from. With from = 7 and the
        // completion third in the list, at is 2 and the search for the empty text starts at 10.
        // Empty texts that follow the earlier "W_Count" ticks are thus not mistaken for the
        // closing one.
        size_t at = static_cast<size_t>(std::find(texts.begin(), texts.end(), done) - texts.begin());
        EXPECT_TRUE(link.sink().waitForText("", 5000, from + at + 1));
        // Read again, because the empty text may have arrived after the first snapshot was taken.
        return link.sink().textsFrom(from);
    }

    // The last result the request posted (status, error).
    std::pair<int, int> lastResult() const {
        // The const_cast lets this const helper reach the sink, which is only read here.
        auto all = const_cast<LinkHarness&>(link).sink().results();
        // No result newer than the mark gives {-1, -1}, which equals none of the pairs the tests
        // expect, so a request that posted nothing fails its check instead of passing on an older
        // result.
        if (all.size() <= results) return {-1, -1};
        return {all.back().status, all.back().error};
    }

    // Counts over everything the handset has received since it started, and the prefix is
    // case-sensitive. A test that makes more than one request has to subtract a count taken
    // beforehand, or allow for the earlier commands in its expected number.
    int commandsStartingWith(const std::string& prefix) const {
        auto commands = handset.receivedCommands();
        return static_cast<int>(std::count_if(commands.begin(), commands.end(), [&](const std::string& c) {
            return c.rfind(prefix, 0) == 0;
        }));
    }

    std::string handsetFile(const std::string& path) const { return readFileBytes(handset.rootPath() + path); }

    // Must stay declared before link: link is built from its device path, and members are
    // destroyed in reverse order, so the link goes away while the handset still exists.
    HandsetProcess handset;
    LinkHarness link{{handset.devicePath()}};
    // Number of results the sink held when the current request was made; lastResult() accepts only
    // later ones. A test that calls the library directly has to set it itself.
    size_t results = 0;
};

bool contains(const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The completion text came, followed by the empty text (heartbeats may come after).
bool completedWithEmptyText(const Texts& texts, const std::string& done) {
    // The end test comes before the dereference on purpose: a completion that is the last text has
    // no successor to look at.
    auto at = std::find(texts.begin(), texts.end(), done);
    return at != texts.end() && at + 1 != texts.end() && *(at + 1) == "";
}

TEST_F(TransferTest, PutAndGetAreByteIdenticalAcrossChunkBoundaries) {
    // The sizes surround the chunk length of 108 bytes: nothing, one byte, one less, exact, one
    // more, exactly two chunks, then a short and a long file whose last chunk is partly filled.
    for (size_t size : {size_t{0}, size_t{1}, size_t{107}, size_t{108}, size_t{109}, size_t{216},
                        size_t{501}, size_t{150000}}) {
        SCOPED_TRACE(size);
        std::string bytes = testsupport::randomBytes(size, static_cast<unsigned>(size));
        int putsBefore = commandsStartingWith("AT*PUT=");
        Texts texts = put("/app3/melody/tone.bin", bytes);
        EXPECT_TRUE(contains(texts, "W_CountOK"));
        EXPECT_EQ(lastResult(), std::make_pair(1, 0));
        EXPECT_EQ(handsetFile("/app3/melody/tone.bin"), bytes);
        // Division rounded up: 108 bytes give 215 / 108 = 1 chunk, 109 give 216 / 108 = 2, and 0
        // give 107 / 108 = 0, so an empty file is put without a single "*PUT".
        EXPECT_EQ(commandsStartingWith("AT*PUT=") - putsBefore, static_cast<int>((size + 107) / 108));

        Texts got = get("/app3/melody/tone.bin", "copy.bin");
        EXPECT_EQ(lastResult(), std::make_pair(1, 0));
        EXPECT_EQ(readFileBytes(link.pcFolder() + "/copy.bin"), bytes);
    }
    auto commands = handset.receivedCommands();
    // The number after the comma is the announced file size; this command comes from the round
    // with 0 bytes. An empty file is still started on the handset, which is how it comes to exist
    // there.
    EXPECT_TRUE(std::find(commands.begin(), commands.end(), "AT*STARTDL=/app3/melody/tone.bin,0") != commands.end());
}

TEST_F(TransferTest, SecondChunkOfA109ByteFileCarriesOneByte) {
    // 109 = 108 + 1, so chunk 0 is full and chunk 1 carries the single byte left over. The fields
    // checked below are the chunk number, counted from 0, and the byte count before encoding.
    std::string bytes = testsupport::randomBytes(109, 3);
    put("/a/b.bin", bytes);
    auto commands = handset.receivedCommands();
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& c) { return c.rfind("AT*PUT=0,108,", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& c) { return c.rfind("AT*PUT=1,1,", 0) == 0; }),
              1);
}

TEST_F(TransferTest, PutTicksEveryTenChunksThenCountOk) {
    Texts texts = put("/a/ticks.bin", std::string(25 * 108, 'x'));
    // "W_CONNECTOK" can turn up between the transfer's texts at a moment the test does not
    // control, so it is taken out before the exact comparison.
    texts.erase(std::remove(texts.begin(), texts.end(), "W_CONNECTOK"), texts.end());
    // 25 chunks give three ticks, as ticks at chunks 0, 10 and 20 would; counting completed tens
    // would give two. Each tick is followed by an empty text, while "W_CountOK" is followed
    // directly by the completion.
    EXPECT_EQ(texts, (Texts{"W_Count", "", "W_Count", "", "W_Count", "", "W_CountOK", "W_CMD_DWLOAD_FILE", ""}));
}

TEST_F(TransferTest, GetTicksAfterEveryTenthBlock) {
    ASSERT_TRUE(handset.setGetBlockSize(100));
    // 24 blocks of 100 bytes and a last one of 50.
    writeFileBytes(handset.rootPath() + "/a/ticks.bin", std::string(2450, 'y'));  // 25 blocks
    Texts texts = get("/a/ticks.bin", "ticks.bin");
    texts.erase(std::remove(texts.begin(), texts.end(), "W_CONNECTOK"), texts.end());
    // The same three ticks as for a put of 25 chunks, but a get has no "W_CountOK" before its
    // completion.
    EXPECT_EQ(texts, (Texts{"W_Count", "", "W_Count", "", "W_Count", "", "W_CMD_UPLOAD_FILE", ""}));
    auto progress = link.sink().progress();
    ASSERT_FALSE(progress.empty());
    // The last progress report has to reach the total exactly, although the final block is only
    // half full.
    EXPECT_EQ(progress.back().done, 2450);
    EXPECT_EQ(progress.back().total, 2450);
}

TEST_F(TransferTest, GetTakesBlocksLargerThan2048Bytes) {
    // 4096 is the largest block size the simulated handset accepts. 20000 bytes then travel as
    // four full blocks and one of 3616.
    ASSERT_TRUE(handset.setGetBlockSize(4096));
    std::string bytes = testsupport::randomBytes(20000, 11);
    writeFileBytes(handset.rootPath() + "/app3/photo/big.jpg", bytes);
    get("/app3/photo/big.jpg", "big.jpg");
    EXPECT_EQ(lastResult(), std::make_pair(1, 0));
    EXPECT_EQ(readFileBytes(link.pcFolder() + "/big.jpg"), bytes);
}

TEST_F(TransferTest, PutResendsAfterCme3AndGivesUpAfterFourInARow) {
    std::string bytes = testsupport::randomBytes(400, 5);
    // Three refusals and then a normal answer: chunk 0 goes out four times in all, and the put
    // still succeeds. This is the largest number of refusals in a row that a chunk survives.
    ASSERT_TRUE(handset.failNext("AT*PUT", 3, "+CME ERROR: 3"));
    Texts texts = put("/a/retry.bin", bytes);
    EXPECT_TRUE(contains(texts, "W_CountOK"));
    EXPECT_EQ(handsetFile("/a/retry.bin"), bytes);
    // Has to be checked before the second put, which also sends chunk 0 and would raise the count.
    EXPECT_EQ(commandsStartingWith("AT*PUT=0,"), 4);

    // A fourth refusal in a row ends the put. The transfer was already open on the handset, so it
    // is closed with one "*END"; otherwise the next start would be refused with "+CME ERROR: 1".
    ASSERT_TRUE(handset.failNext("AT*PUT", 4, "+CME ERROR: 3"));
    int endsBefore = commandsStartingWith("AT*END");
    texts = put("/a/fail.bin", bytes);
    EXPECT_FALSE(contains(texts, "W_CountOK"));
    EXPECT_EQ(lastResult(), std::make_pair(0, 52));
    EXPECT_TRUE(completedWithEmptyText(texts, "W_CMD_DWLOAD_FILE"));
    EXPECT_EQ(commandsStartingWith("AT*END") - endsBefore, 1);
}

TEST_F(TransferTest, PutGoesOnFromTheChunkTheHandsetAsksFor) {
    std::string bytes = testsupport::randomBytes(10 * 108, 9);
    // The second number in "+CME ERROR: 4,2" is the chunk the handset wants next, so the sender
    // has to go back to chunk 2 instead of repeating chunk 5.
    ASSERT_TRUE(handset.failNext("AT*PUT=5,", 1, "+CME ERROR: 4,2"));
    put("/a/resume.bin", bytes);
    EXPECT_EQ(handsetFile("/a/resume.bin"), bytes);
    Texts puts;
    // The chunk number stands between the 7 characters of "AT*PUT=" and the first comma: in
    // "AT*PUT=5,108,..." the comma is at 8, which leaves one character, "5".
    for (const auto& c : handset.receivedCommands())
        if (c.rfind("AT*PUT=", 0) == 0) puts.push_back(c.substr(7, c.find(',') - 7));
    // Chunks 0 to 4 were stored before the forced answer, so the handset really waits for 5. It
    // answers the repeated chunk 2 with "+CME ERROR: 4,5", and the sender jumps forward from there
    // without sending 3 and 4 again.
    EXPECT_EQ(puts, (Texts{"0", "1", "2", "3", "4", "5", "2", "5", "6", "7", "8", "9"}))
        << "chunk 2 is sent again; the simulated handset then asks for 5 itself";

    // The file has chunks 0 to 9, so 99 cannot be followed; the sender stays at the chunk that was
    // refused.
    ASSERT_TRUE(handset.failNext("AT*PUT=5,", 1, "+CME ERROR: 4,99"));
    put("/a/resume2.bin", bytes);
    EXPECT_EQ(handsetFile("/a/resume2.bin"), bytes);
    // The count covers both puts: chunk 5 was sent twice in the first and twice in this one.
    EXPECT_EQ(commandsStartingWith("AT*PUT=5,"), 4) << "a chunk number beyond the file resends chunk 5";
}

// A chunk that is never answered ends the put as failed at once, without "*END" (the
// handset is not answering) and without "W_CountOK".
TEST_F(TransferTest, UnansweredChunkFailsThePut) {
    std::string bytes = testsupport::randomBytes(6 * 108, 13);
    // Lets three "*PUT" commands through and leaves the next one without an answer: chunks 0, 1
    // and 2 arrive and chunk 3 is met with silence. Two more chunks would follow if the put went
    // on.
    ASSERT_TRUE(handset.failAfter("AT*PUT", 3, 1, "<silence>"));
    int endsBefore = commandsStartingWith("AT*END");
    Texts texts = put("/a/cut.bin", bytes);
    EXPECT_EQ(lastResult(), std::make_pair(0, 52));
    EXPECT_FALSE(contains(texts, "W_CountOK"));
    EXPECT_TRUE(completedWithEmptyText(texts, "W_CMD_DWLOAD_FILE"));
    EXPECT_EQ(commandsStartingWith("AT*PUT="), 4) << "nothing after the unanswered chunk 3";
    EXPECT_EQ(commandsStartingWith("AT*END"), endsBefore);
}

// An error line to a "*GET" ends the get as failed with "*END"; the older PC file of that
// name is left as it was.
TEST_F(TransferTest, ErrorLineInTheMiddleOfAGetFailsIt) {
    ASSERT_TRUE(handset.setGetBlockSize(100));
    std::string bytes = testsupport::randomBytes(1000, 17);
    writeFileBytes(handset.rootPath() + "/a/part.bin", bytes);
    writeFileBytes(link.pcFolder() + "/part.bin", "older copy");
    // Two blocks, 200 of the 1000 bytes, have been received when the third "*GET" fails. The old
    // PC file must survive that, so a part of the new file may not have been written over it.
    ASSERT_TRUE(handset.failAfter("AT*GET", 2, 1, "+CME ERROR: 5"));
    int endsBefore = commandsStartingWith("AT*END");
    Texts texts = get("/a/part.bin", "part.bin");
    EXPECT_EQ(lastResult(), std::make_pair(0, 52));
    EXPECT_TRUE(completedWithEmptyText(texts, "W_CMD_UPLOAD_FILE"));
    EXPECT_EQ(commandsStartingWith("AT*END") - endsBefore, 1);
    EXPECT_EQ(readFileBytes(link.pcFolder() + "/part.bin"), "older copy");
}

TEST_F(TransferTest, StartAnsweredCme1ClosesTheOldTransferAndStartsAgainBounded) {
    std::string bytes = testsupport::randomBytes(300, 1);
    // "+CME ERROR: 1" to a start means that a transfer is already open. The sender closes it with
    // "*END" and repeats the start, and the order of these three commands is checked below.
    ASSERT_TRUE(handset.failNext("AT*STARTDL", 1, "+CME ERROR: 1"));
    put("/a/again.bin", bytes);
    EXPECT_EQ(handsetFile("/a/again.bin"), bytes);
    auto commands = handset.receivedCommands();
    auto first = std::find_if(commands.begin(), commands.end(),
                              [](const std::string& c) { return c.rfind("AT*STARTDL=", 0) == 0; });
    // Fatal, because the lines below read the commands relative to this position.
    ASSERT_NE(first, commands.end());
    EXPECT_EQ(*(first + 1), "AT*END");
    EXPECT_EQ((first + 2)->rfind("AT*STARTDL=", 0), 0u);

    // 50 refusals are more than the sender will ever try, so the bound on restarts ends the put
    // and not a start that succeeds.
    ASSERT_TRUE(handset.failNext("AT*STARTDL", 50, "+CME ERROR: 1"));
    int startsBefore = commandsStartingWith("AT*STARTDL");
    Texts texts = put("/a/never.bin", bytes);
    // Error 56 stands for a put that never began, 52 in these tests for one that broke off after
    // its start.
    EXPECT_EQ(lastResult(), std::make_pair(0, 56)) << "refused before it began";
    EXPECT_EQ(commandsStartingWith("AT*STARTDL") - startsBefore, 4) << "one start and three restarts";
    EXPECT_FALSE(contains(texts, "W_CountOK"));
}

TEST_F(TransferTest, UndecodableGetBlockFailsTheGet) {
    writeFileBytes(handset.rootPath() + "/a/x.bin", "ABCDEF");
    // "#" is not a Base64 character, so the count and the field layout are fine but the data
    // cannot be decoded. The escaped line break is turned into a real one by the handset's control
    // channel.
    ASSERT_TRUE(handset.failNext("AT*GET", 1, "*GET: 3,QU#D,QQ==\\r\\nOK"));
    Texts texts = get("/a/x.bin", "x.bin");
    EXPECT_EQ(lastResult(), std::make_pair(0, 52));
    EXPECT_TRUE(completedWithEmptyText(texts, "W_CMD_UPLOAD_FILE"));
    EXPECT_GE(commandsStartingWith("AT*END"), 1);
}

// The simulated handset refuses to start a missing file with "+CME ERROR: 2". The get nevertheless
// reports success and leaves an empty file on the PC, the same outcome as for a handset file of 0
// bytes.
TEST_F(TransferTest, GetOfAMissingFileGivesAnEmptyFile) {
    get("/a/missing.bin", "missing.bin");
    EXPECT_EQ(lastResult(), std::make_pair(1, 0));
    EXPECT_TRUE(testsupport::fileExists(link.pcFolder() + "/missing.bin"));
    EXPECT_EQ(readFileBytes(link.pcFolder() + "/missing.bin"), "");
}

TEST_F(TransferTest, UnsafeTextsNeverReachTheLine) {
    writeFileBytes(handset.rootPath() + "/a/x.bin", "data");
    // A carriage return ends a command on the line, so this path, sent as it stands, would reach
    // the handset as a start followed by a separate "*REMOVE" of x.bin. The put has to be refused
    // before anything is sent.
    Texts texts = put("/a/evil\rAT*REMOVE=/a/x.bin", "payload");
    EXPECT_EQ(lastResult(), std::make_pair(0, 56));
    EXPECT_TRUE(completedWithEmptyText(texts, "W_CMD_DWLOAD_FILE"));
    put(std::string("/a/") + std::string(140, 'n'), "payload");
    EXPECT_EQ(lastResult(), std::make_pair(0, 56)) << "a handset path longer than its field";
    // No transfer with an acceptable path is made in this test, so the counts can be compared with
    // 0 directly.
    EXPECT_EQ(commandsStartingWith("AT*STARTDL"), 0);
    EXPECT_EQ(commandsStartingWith("AT*REMOVE"), 0);
    EXPECT_EQ(handsetFile("/a/x.bin"), "data");

    // The name for the PC side must be a plain file name: folder parts and parent steps are
    // refused with error 54, before the handset is asked to start.
    for (const char* name : {"../escape.bin", "sub/x.bin", "..", ""}) {
        SCOPED_TRACE(name);
        texts = get("/a/x.bin", name);
        EXPECT_EQ(lastResult(), std::make_pair(0, 54));
        EXPECT_TRUE(completedWithEmptyText(texts, "W_CMD_UPLOAD_FILE"));
    }
    EXPECT_EQ(commandsStartingWith("AT*STARTUL"), 0);
    EXPECT_FALSE(testsupport::fileExists(link.pcFolder() + "/../escape.bin"));
}

TEST_F(TransferTest, ListingLandsInListTemp) {
    // b.mid is written first but expected second: the handset lists by name, not by age.
    writeFileBytes(handset.rootPath() + "/app3/melody/b.mid", "12345");
    writeFileBytes(handset.rootPath() + "/app3/melody/a.mid", "123");
    size_t from = link.sink().textCount();
    VBGetList(0, "/app3/melody");
    ASSERT_TRUE(link.sink().waitForText("W_CMD_GET_DIR_LIST", 10000, from));
    // The file holds the handset's answer as it came, with its header and closing "OK".
    // appFolder() ends in a separator, unlike pcFolder(), so none is added here.
    EXPECT_EQ(readFileBytes(link.appFolder() + "List.temp"),
              "*LIST: /app3/melody\r\n0,a.mid,3\r\n0,b.mid,5\r\nOK\r\n");
    EXPECT_TRUE(link.sink().waitForText("", 5000, from + 1));

    // A folder with a control byte is refused as a failed listing: no older List.temp is left
    // to pass for its contents.
    from = link.sink().textCount();
    results = link.sink().resultCount();
    // List.temp still exists from the first listing at this point, so its absence below shows that
    // the failed request removed it.
    VBGetList(0, "/app3\r/melody");
    ASSERT_TRUE(link.sink().waitForText("W_CMD_GET_DIR_LIST", 10000, from));
    EXPECT_EQ(lastResult(), std::make_pair(0, 52));
    EXPECT_FALSE(testsupport::fileExists(link.appFolder() + "List.temp"));
}

// "天空" in GBK (the program's texts) and in UTF-8 (the handset's paths).
const std::string kSkyGbk = "\xCC\xEC\xBF\xD5";
const std::string kSkyUtf8 = "\xE5\xA4\xA9\xE7\xA9\xBA";

// Follows one name through put, get, listing and delete. The caller gives handset paths in GBK,
// they are converted to UTF-8 for the line, and names in a listing are converted back. The two
// spellings differ in length, 4 bytes against 6, so a missed conversion cannot match by accident.
TEST_F(TransferTest, ChineseHandsetPathsTravelInUtf8) {
    std::string bytes = testsupport::randomBytes(300, 21);
    put("/app3/picture/" + kSkyGbk + ".jpg", bytes);
    EXPECT_EQ(handsetFile("/app3/picture/" + kSkyUtf8 + ".jpg"), bytes);
    get("/app3/picture/" + kSkyGbk + ".jpg", kSkyUtf8 + ".jpg");
    EXPECT_EQ(readFileBytes(link.pcFolder() + "/" + kSkyUtf8 + ".jpg"), bytes)
        << "the PC name is a UTF-8 file name";
    auto commands = handset.receivedCommands();
    EXPECT_TRUE(std::find(commands.begin(), commands.end(),
                          "AT*STARTUL=/app3/picture/" + kSkyUtf8 + ".jpg") != commands.end());

    size_t from = link.sink().textCount();
    VBGetList(0, "/app3/picture");
    ASSERT_TRUE(link.sink().waitForText("W_CMD_GET_DIR_LIST", 10000, from));
    EXPECT_EQ(readFileBytes(link.appFolder() + "List.temp"),
              "*LIST: /app3/picture\r\n0," + kSkyGbk + ".jpg,300\r\nOK\r\n")
        << "the listing is handed over in GBK";

    size_t mark = link.sink().resultCount();
    VBDeleteFile(("/app3/picture/" + kSkyGbk + ".jpg").c_str());
    // The deletion is awaited through its result, not a text; the wait takes the total number of
    // results, hence the mark plus one.
    ASSERT_TRUE(link.sink().waitForResults(mark + 1, 8000));
    EXPECT_EQ(link.sink().results().back().status, 1);
    EXPECT_FALSE(testsupport::fileExists(handset.rootPath() + "/app3/picture/" + kSkyUtf8 + ".jpg"));
}

TEST_F(TransferTest, ListingLongerThanTheReceiveBufferIsKeptWhole) {
    std::string expected = "*LIST: /app3/photo\r\n";
    for (int i = 0; i < 900; ++i) {
        char name[64];
        // Four digits with leading zeros make the order by name equal to the order of the loop,
        // which the expected text relies on.
        std::snprintf(name, sizeof name, "holiday-photo-number-%04d.jpg", i);
        writeFileBytes(handset.rootPath() + "/app3/photo/" + name, "j");
        expected += std::string("0,") + name + ",1\r\n";
    }
    expected += "OK\r\n";
    // Guards the premise of the test: each entry takes 35 bytes, so 900 entries with header and
    // "OK" come to 31524 bytes.
    ASSERT_GT(expected.size(), 20480u);
    size_t from = link.sink().textCount();
    VBGetList(0, "/app3/photo");
    ASSERT_TRUE(link.sink().waitForText("W_CMD_GET_DIR_LIST", 10000, from));
    EXPECT_EQ(readFileBytes(link.appFolder() + "List.temp"), expected);
}

// On a real line a long listing takes more than the 2 s after which a quiet line ends the raw
// answer: it is still taken whole while its bytes keep coming.
TEST(PacedTransferTest, ListingSlowerThanTwoSecondsIsKeptWhole) {
    HandsetOptions options;
    // The handset paces its output at this speed: with ten bits on the line for each byte, 11520
    // bytes a second, the 31524 bytes of the listing take about 2.7 seconds. The fixture's handset
    // runs with default options, so this test builds its own.
    options.baud = 115200;
    HandsetProcess handset(options);
    LinkHarness link({handset.devicePath()});
    ASSERT_TRUE(link.connect(30000));
    std::string expected = "*LIST: /app3/photo\r\n";
    for (int i = 0; i < 900; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "holiday-photo-number-%04d.jpg", i);
        writeFileBytes(handset.rootPath() + "/app3/photo/" + name, "j");
        expected += std::string("0,") + name + ",1\r\n";
    }
    expected += "OK\r\n";
    ASSERT_GT(expected.size(), 2 * 11520u) << "more than two seconds of the line";
    size_t from = link.sink().textCount();
    VBGetList(0, "/app3/photo");
    ASSERT_TRUE(link.sink().waitForText("W_CMD_GET_DIR_LIST", 30000, from));
    EXPECT_EQ(readFileBytes(link.appFolder() + "List.temp"), expected);
}

TEST_F(TransferTest, FreeSizeCarriesTheRawAnswer) {
    ASSERT_TRUE(handset.control("freesize 123456"));
    size_t from = link.sink().textCount();
    VBGetFreeSize();
    // The answer is attached to the "WT_FREE_SIZE" text itself with nothing between them, so the
    // wait goes by prefix.
    std::string text = link.sink().waitForTextPrefix("WT_FREE_SIZE", 10000, from);
    EXPECT_EQ(text, "WT_FREE_SIZE*FREESIZE: 123456\r\nOK\r\n");
    auto commands = handset.receivedCommands();
    // The command goes out in lower case, and the handset's log keeps the spelling it received.
    EXPECT_TRUE(std::find(commands.begin(), commands.end(), "at*freesize") != commands.end());
}

}  // namespace
