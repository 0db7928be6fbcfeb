// The library against a handset that answers badly: one case a row, each run on a fresh
// simulated handset through the library's exports. Every row checks the request's final
// result, the files left behind, and that the next request (a get) still works.
#include <gtest/gtest.h>
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "LinkHarness.h"
#include "ravhelm.h"

using testsupport::fileExists;
using testsupport::HandsetProcess;
using testsupport::LinkHarness;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

constexpr int kRequestBoundMs = 90000;  // generous: the slowest row waits out a 60 s bound

// A handset folder: a SIM card with two messages and a file for the follow-up get.
class HandsetFolder {
public:
    HandsetFolder() {
        // mkdtemp() replaces the six X characters in place, so the pattern has to be a writable
        // array, not a pointer to a literal.
        char pattern[] = "/tmp/broken-handset-XXXXXX";
        m_path = ::mkdtemp(pattern);
        fs::create_directories(m_path / "sim");
        fs::create_directories(m_path / "a");
        std::ofstream(m_path / "sim/phonebook.txt") << "capacity 10\n";
        std::ofstream(m_path / "sim/messages.txt")
            << "capacity 30\n"
               "1\tREC READ\t10086\t05/03/07,14:05:09+32\tfirst\n"
               "2\tREC UNREAD\t10010\t05/03/08,09:00:00+32\tsecond\n";
        writeFileBytes((m_path / "a/ok.bin").string(), kOkBytes);
    }
    ~HandsetFolder() {
        // The error_code overload reports a failed removal without throwing filesystem_error; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string path() const { return m_path.string(); }

    static inline const std::string kOkBytes = testsupport::randomBytes(1234, 99);

private:
    fs::path m_path;
};

// One handset and the library connected to it, with the requests the rows make.
struct Bench {
    // Members are built in this order and destroyed in reverse. The handset needs the folder's
    // path and the link needs the handset's device path; on the way out the folder is deleted
    // last, after the link and the handset are gone.
    HandsetFolder folder;
    HandsetProcess handset{{folder.path()}};
    // Mutable so that const helpers such as texts() and finalResult() can still reach the sink.
    mutable LinkHarness link{{handset.devicePath()}};
    // Start positions in the sink's growing lists of texts and results. Zero means from the start
    // of the run, which is what a row sees until something calls mark().
    size_t textsFrom = 0;
    size_t resultsFrom = 0;

    // Must come right before the request, so that reports of the connection or of an earlier
    // request are not taken for its own. get(), put() and list() do it themselves; rows that call
    // an export directly have to.
    void mark() {
        textsFrom = link.sink().textCount();
        resultsFrom = link.sink().resultCount();
    }
    Texts texts() const { return link.sink().textsFrom(textsFrom); }
    std::string pcFile(const std::string& name) const { return link.pcFolder() + "/" + name; }

    // The request's last final result (status 0 or 1) since mark(); nothing when none came.
    std::optional<std::pair<int, int>> finalResult() const {
        // Walks back from the newest result and skips status 2, so results (2, 0), (2, 0), (0, 52)
        // give (0, 52). Testing i and reading i - 1 keeps the unsigned index from wrapping when
        // there are no results.
        auto all = link.sink().results();
        for (size_t i = all.size(); i > resultsFrom; --i)
            if (all[i - 1].status != 2) return std::make_pair(all[i - 1].status, all[i - 1].error);
        return std::nullopt;
    }

    // Waits (bounded) for the request's final result.
    bool waitForFinal() {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kRequestBoundMs);
        while (!finalResult()) {
            // The count is taken before the second check. A final result that slipped in after the
            // loop test is caught by that check; one that comes later raises the count to have + 1
            // and ends the wait below. Without the second check it could be counted in have, and
            // the wait would run on for a result that may not come.
            size_t have = link.sink().resultCount();
            if (finalResult()) break;
            // The time left is worked out afresh on each turn, so a stream of status 2 results
            // cannot stretch the overall bound.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            link.sink().waitForResults(have + 1, static_cast<int>(left.count()));
        }
        return true;
    }
    // Looks from textsFrom on. Without a mark() since the previous transfer, that transfer's
    // identical text would satisfy the wait at once.
    bool waitFor(const std::string& text) {
        return link.sink().waitForText(text, kRequestBoundMs, textsFrom);
    }
    void get(const std::string& handsetPath, const std::string& name) {
        mark();
        VBGetFile(handsetPath.c_str(), name.c_str(), link.pcFolder().c_str());
        // This text ends a failed get as well as a good one, so it says nothing of success. Rows
        // read finalResult() straight afterwards and so rely on the result having been reported by
        // then.
        EXPECT_TRUE(waitFor("W_CMD_UPLOAD_FILE"));
    }
    void put(const std::string& handsetPath, const std::string& bytes) {
        std::string pc = pcFile("source.bin");
        writeFileBytes(pc, bytes);
        mark();
        VBPutFile(handsetPath.c_str(), pc.c_str());
        EXPECT_TRUE(waitFor("W_CMD_DWLOAD_FILE"));
    }
    void list(const std::string& folderPath) {
        mark();
        VBGetList(0, folderPath.c_str());
        EXPECT_TRUE(waitFor("W_CMD_GET_DIR_LIST"));
    }
    // Leftovers of a get that did not finish: its temporary files.
    int partFiles() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(link.pcFolder()))
            if (entry.path().filename().string().find(".part-") != std::string::npos) ++count;
        return count;
    }
    // Compares whole texts, not prefixes: "WT_3_" does not match a text with more after it.
    int count(const Texts& texts, const std::string& text) const {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
};

// The test runs beforeConnect, connects, runs act, compares result, then runs check. An ASSERT
// that fails inside one of these functions leaves that function alone; the later steps of the row
// still run.
struct BrokenCase {
    const char* name;
    std::function<void(Bench&)> beforeConnect;  // may be empty
    std::function<void(Bench&)> act;            // sets the faults and makes the request
    std::optional<std::pair<int, int>> result;  // the request's final result; none: no request
    std::function<void(Bench&)> check;          // files and texts left behind
};

const std::string kOlder = "older copy of the PC file";
const std::string kEmojiUtf8 = "\xF0\x9F\x98\x80";  // outside GBK
// In GB 18030 arithmetic the offset from 90 30 81 30 is 4 * 12600 + 9 * 1260 + 123 * 10 + 6 =
// 62976, or 0xF600. Added to 0x10000 this gives U+1F600, the same character as kEmojiUtf8.
const std::string kEmojiGbk = "\x94\x39\xFC\x36";   // its four-byte form

void olderPcCopy(Bench& b, const std::string& name) { writeFileBytes(b.pcFile(name), kOlder); }

// A handset message block ("sms0000": slots 0 to 19) whose used records all carry body.
std::string smsBlock(const std::vector<int>& slots, const std::string& body) {
    // Twenty records of 352 bytes make 7040. Unused records stay zero, and so do the bytes after a
    // number or body, which end those texts.
    std::string block(7040, '\0');
    for (int slot : slots) {
        // Slot 3 starts at byte 1056. The body goes in at offset 50 of the record, so it may hold
        // at most 302 bytes before it runs into the next one.
        char* record = block.data() + slot % 20 * 352;
        record[2] = 5;  // "STO SENT"
        std::copy_n("10086", 5, record + 8);
        std::copy(body.begin(), body.end(), record + 50);
    }
    return block;
}

// The handset's SMS store with the given used slots of block sms0000, and an older copy of that
// block left in the program folder by an earlier read.
void smsStoreWithOlderBlock(Bench& b, const std::vector<int>& slots) {
    std::string slotFile(23000, '\0');
    // The slot flags take up the last 1000 bytes of the file, so slots run from 0 to 999; slot 3
    // is byte 22003, and 0xFF marks it used.
    for (int slot : slots) slotFile[22000 + static_cast<size_t>(slot)] = '\xFF';
    writeFileBytes(b.handset.rootPath() + "/app/sms/smstab", slotFile);
    // The two copies differ in their bodies alone, so "fresh" or "stale" in the output tells which
    // one was read.
    writeFileBytes(b.handset.rootPath() + "/app/sms/dt/sms0000", smsBlock(slots, "fresh"));
    writeFileBytes(b.link.appFolder() + "sms0000", smsBlock(slots, "stale"));
}

// Counts commands that contain text anywhere, starting at index from. Callers pass an earlier size
// of the same growing log, which keeps the start within range.
int commandsWith(const std::vector<std::string>& commands, size_t from, const std::string& text) {
    return static_cast<int>(std::count_if(commands.begin() + long(from), commands.end(),
                                          [&](const std::string& c) { return c.find(text) != std::string::npos; }));
}

// An empty {} in second place means nothing to do before connecting. In the expected pairs a 1 is
// success. Failures carry 52 for transfers, listings and the free size, 53 for the plain
// VBMaskCall request, and 0 for the two SIM reads.
const BrokenCase kCases[] = {
    {"put whose *END is refused fails, without W_CountOK", {},
     [](Bench& b) {
         ASSERT_TRUE(b.handset.failNext("AT*END", 1, "+CME ERROR: 3"));
         b.put("/a/new.bin", testsupport::randomBytes(300, 1));
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         // The refusal comes at the closing command, after the data has been sent, so these checks
         // show that sent data alone counts neither as a success text nor as a file on the
         // handset.
         EXPECT_EQ(b.count(b.texts(), "W_CountOK"), 0);
         EXPECT_FALSE(fileExists(b.handset.rootPath() + "/a/new.bin"));
     }},
    {"put whose *END is unanswered fails", {},
     [](Bench& b) {
         // With no answer at all, the failure has to come from the library's own time limit, not
         // from an error line.
         ASSERT_TRUE(b.handset.failNext("AT*END", 1, "<silence>"));
         b.put("/a/new.bin", testsupport::randomBytes(300, 2));
     },
     std::make_pair(0, 52),
     [](Bench& b) { EXPECT_EQ(b.count(b.texts(), "W_CountOK"), 0); }},
    {"get block shorter than its length field fails, older file kept", {},
     [](Bench& b) {
         olderPcCopy(b, "ok.bin");
         // The length field says 100, while the four characters sent as data cannot hold that many
         // bytes. The doubled backslashes pass the escape \r\n on as characters, so the control
         // text itself has no line break in it.
         ASSERT_TRUE(b.handset.failNext("AT*GET", 1, "*GET: 100,QUJD,AA==\\r\\nOK"));
         b.get("/a/ok.bin", "ok.bin");
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         // The old content and the lack of a .part- file together show that a get fills a
         // temporary file and touches the target only once the data is whole.
         EXPECT_EQ(readFileBytes(b.pcFile("ok.bin")), kOlder);
         EXPECT_EQ(b.partFiles(), 0);
     }},
    {"get ended before the announced size fails, older file kept", {},
     [](Bench& b) {
         olderPcCopy(b, "ok.bin");
         // failAfter() lets a first AT*GET through, so some data has arrived when the zero block
         // ends the transfer short of the 1234 bytes of ok.bin.
         ASSERT_TRUE(b.handset.failAfter("AT*GET", 1, 1, "*GET: 0\\r\\nOK"));
         b.get("/a/ok.bin", "ok.bin");
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         EXPECT_EQ(readFileBytes(b.pcFile("ok.bin")), kOlder);
         EXPECT_EQ(b.partFiles(), 0);
     }},
    {"get refused at its start keeps the older file", {},
     [](Bench& b) {
         olderPcCopy(b, "ok.bin");
         ASSERT_TRUE(b.handset.failNext("AT*STARTUL", 1, "+CME ERROR: 5"));
         b.get("/a/ok.bin", "ok.bin");
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         EXPECT_EQ(readFileBytes(b.pcFile("ok.bin")), kOlder);
         EXPECT_EQ(b.partFiles(), 0);
     }},
    {"get cut off by silence; the next transfer closes it with *END first", {},
     [](Bench& b) {
         olderPcCopy(b, "ok.bin");
         // The silence leaves the transfer open on the handset. If the next get did not close it,
         // its AT*STARTUL would be refused and sent again, and the count at the end of the test
         // would be 2.
         ASSERT_TRUE(b.handset.failAfter("AT*GET", 1, 1, "<silence>"));
         b.get("/a/ok.bin", "ok.bin");
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         EXPECT_EQ(readFileBytes(b.pcFile("ok.bin")), kOlder);
         EXPECT_EQ(b.partFiles(), 0);
         // The follow-up get checks that no "+CME ERROR: 1" comes of the open transfer.
     }},
    {"unsolicited lines inside the heartbeat's answer keep the link", {},
     [](Bench& b) {
         b.mark();
         ASSERT_TRUE(b.handset.failNext("AT*CONNECT", 2, "+CREG: 1\\r\\n+CREG: 1\\r\\nOK"));
         // The fault covers two answers, so waiting for three texts takes the link past both and
         // on to a normal heartbeat.
         ASSERT_TRUE(b.link.sink().waitForTexts(
             [&](const Texts& t) { return b.count(t, "W_CONNECTOK") >= 3; }, 15000, b.textsFrom));
     },
     std::nullopt,
     [](Bench& b) { EXPECT_EQ(b.count(b.texts(), "W_DISCONNECT"), 0); }},
    {"unsolicited lines before the scan's OK still find the handset",
     [](Bench& b) {
         // Set before connect(), because the scan made there is what sends the first AT*CONNECT.
         // The check then counts over the whole run, not from a mark.
         ASSERT_TRUE(b.handset.failNext("AT*CONNECT", 1, "+CREG: 1\\r\\n+CREG: 1\\r\\nOK"));
     },
     [](Bench&) {}, std::nullopt,
     [](Bench& b) { EXPECT_EQ(b.link.sink().countText("W_NO_FOUND_MOBILE"), 0); }},
    {"message list answered after 12 s keeps the link and every line", {},
     [](Bench& b) {
         ASSERT_TRUE(b.handset.delayNext("AT+CMGL", 1, 12000));
         b.mark();
         VBSimSMS();
         EXPECT_TRUE(b.waitFor("W_CMD_GET_SIM_SMS"));
     },
     std::make_pair(1, 0),
     [](Bench& b) {
         EXPECT_EQ(b.count(b.texts(), "W_DISCONNECT"), 0);
         EXPECT_EQ(b.link.sink().linkLostCount(), 0);
         std::string sms = readFileBytes(b.link.appFolder() + "sms.sim");
         EXPECT_NE(sms.find("first"), std::string::npos) << sms;
         EXPECT_NE(sms.find("second"), std::string::npos) << sms;
     }},
    {"a chatty handset cannot hold a plain request past the whole-answer bound", {},
     [](Bench& b) {
         ASSERT_TRUE(b.handset.failNext("AT*MASKCALL", 1, "<silence>"));
         // A limit on the silence between lines would start again with each chatter line, so just
         // a limit on the whole answer can end this request.
         ASSERT_TRUE(b.handset.control("chatter 1000 +CREG: 1"));
         b.mark();
         auto start = Clock::now();
         VBMaskCall();
         EXPECT_TRUE(b.waitForFinal());
         // Tighter than the 90 s that waitForFinal() allows: the 60 s bound plus 10 s of slack.
         EXPECT_LT(Clock::now() - start, std::chrono::seconds(70));
         ASSERT_TRUE(b.handset.control("chatter off"));
     },
     std::make_pair(0, 53), [](Bench&) {}},
    {"a runaway handset cannot hold a plain request past its byte bound", {},
     [](Bench& b) {
         ASSERT_TRUE(b.handset.failNext("AT*MASKCALL", 1, "<silence>"));
         ASSERT_TRUE(b.handset.control("chatter 0 +CREG: 1,\"a line of a handset that never stops\""));
         b.mark();
         auto start = Clock::now();
         VBMaskCall();
         EXPECT_TRUE(b.waitForFinal());
         // Below the 60 s bound, so a request that ended by running out of time would fail here.
         EXPECT_LT(Clock::now() - start, std::chrono::seconds(50)) << "ended by bytes, not time";
         ASSERT_TRUE(b.handset.control("chatter off"));
     },
     std::make_pair(0, 53), [](Bench&) {}},
    {"listing of an endless stream fails at its byte bound", {},
     [](Bench& b) {
         // Planted so that the file's absence afterwards shows it was removed, not merely left
         // unwritten.
         writeFileBytes(b.link.appFolder() + "List.temp", "stale listing");
         // The lines have the shape of listing entries (0, name, size), so their sheer volume has
         // to end the request, not their form.
         ASSERT_TRUE(b.handset.control("chatter 0 0,endless-name-of-a-file.mid,12345"));
         b.list("/app3/melody");
         ASSERT_TRUE(b.handset.control("chatter off"));
     },
     std::make_pair(0, 52),
     [](Bench& b) { EXPECT_FALSE(fileExists(b.link.appFolder() + "List.temp")); }},
    {"free size of an endless stream fails without a text", {},
     [](Bench& b) {
         ASSERT_TRUE(b.handset.control("chatter 0 0,endless-name-of-a-file.mid,12345"));
         b.mark();
         VBGetFreeSize();
         EXPECT_TRUE(b.waitForFinal());
         ASSERT_TRUE(b.handset.control("chatter off"));
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         // rfind() with position 0 looks at the start alone, so it returns 0 exactly when the text
         // begins with WT_FREE_SIZE.
         for (const std::string& t : b.texts()) EXPECT_NE(t.rfind("WT_FREE_SIZE", 0), 0u) << t;
     }},
    {"listing answered by an error is reported and leaves no List.temp", {},
     [](Bench& b) {
         writeFileBytes(b.link.appFolder() + "List.temp", "stale listing");
         ASSERT_TRUE(b.handset.failNext("AT*LIST", 1, "+CME ERROR: 2"));
         b.list("/app3/melody");
     },
     std::make_pair(0, 52),
     [](Bench& b) { EXPECT_FALSE(fileExists(b.link.appFolder() + "List.temp")); }},
    {"a listed name outside GBK comes in its four-byte form, and a get by it fetches the file", {},
     [](Bench& b) {
         writeFileBytes(b.handset.rootPath() + "/app3/picture/" + kEmojiUtf8 + ".jpg", "jpeg");
         b.list("/app3/picture");
         // The 4 is the size of the file, the bytes of "jpeg".
         EXPECT_NE(readFileBytes(b.link.appFolder() + "List.temp").find("0," + kEmojiGbk + ".jpg,4"),
                   std::string::npos);
         // get() marks again, so the result expected below is that of this get, not of the listing
         // before it.
         b.get("/app3/picture/" + kEmojiGbk + ".jpg", "x.jpg");  // sent to the handset in UTF-8
     },
     std::make_pair(1, 0),
     [](Bench& b) { EXPECT_EQ(readFileBytes(b.pcFile("x.jpg")), "jpeg"); }},
    {"failed phonebook index fetch leaves no smpbtab: the index is unusable", {},
     [](Bench& b) {
         writeFileBytes(b.link.appFolder() + "smpbtab", "");  // an older, empty index
         ASSERT_TRUE(b.handset.failNext("AT*STARTUL", 1, "+CME ERROR: 5"));
         b.mark();
         VBReadPBindxFlash();
         EXPECT_TRUE(b.waitFor("W_CMD_UPLOAD_FILE"));
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         EXPECT_FALSE(fileExists(b.link.appFolder() + "smpbtab"));
         EXPECT_EQ(VBGetFlashPBFileSum(), -1);
     }},
    {"failed SMS slot map fetch leaves no smstab: no block is fetched", {},
     [](Bench& b) {
         ASSERT_TRUE(b.handset.failNext("AT*STARTUL", 1, "+CME ERROR: 5"));
         b.mark();
         VBFlashSMSInDFile();
         EXPECT_TRUE(b.waitFor("W_CMD_UPLOAD_FILE"));
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         EXPECT_FALSE(fileExists(b.link.appFolder() + "smstab"));
         // Slots end at 999, so 1000 is the answer for no used slot found.
         EXPECT_EQ(VBGetFlashSMS(0), 1000);
     }},
    {"a chatty handset cannot hold a SIM read past the whole-answer bound", {},
     [](Bench& b) {
         // Entries of an older card must not survive the failed read; the file is expected to end
         // up as an empty "0,0" header.
         writeFileBytes(b.link.appFolder() + "pb.sim", "10,1\r\n 1,10086,older card\r\n");
         ASSERT_TRUE(b.handset.failNext("AT+CPBS?", 1, "<silence>"));
         ASSERT_TRUE(b.handset.control("chatter 1000 +CSQ: 20,99"));
         b.mark();
         auto start = Clock::now();
         VBReadPBinSIM();
         EXPECT_TRUE(b.waitFor("W_CMD_GET_SIM_PHONEBOOK"));
         EXPECT_LT(Clock::now() - start, std::chrono::seconds(70));
         ASSERT_TRUE(b.handset.control("chatter off"));
     },
     std::make_pair(0, 0),
     [](Bench& b) { EXPECT_EQ(readFileBytes(b.link.appFolder() + "pb.sim"), "0,0\r\n"); }},
    {"a runaway handset ends a SIM message read at its byte bound", {},
     [](Bench& b) {
         ASSERT_TRUE(b.handset.failNext("AT+CMGL", 1, "<silence>"));
         b.mark();
         auto start = Clock::now();
         VBSimSMS();
         // The flood starts once AT+CMGL is out, so the earlier commands of the read are answered
         // normally. That is how the header "30,2" (capacity 30, two messages) can still be
         // written.
         ASSERT_TRUE(b.handset.waitForCommand("AT+CMGL", 20000));
         ASSERT_TRUE(b.handset.control("chatter 0 +CSQ: 20,99,\"a line of a handset that never stops\""));
         EXPECT_TRUE(b.waitFor("W_CMD_GET_SIM_SMS"));
         EXPECT_LT(Clock::now() - start, std::chrono::seconds(50)) << "ended by bytes, not time";
         ASSERT_TRUE(b.handset.control("chatter off"));
     },
     std::make_pair(0, 0),
     [](Bench& b) {
         // Counted, then cut: no message line, and no further list asked for.
         EXPECT_EQ(readFileBytes(b.link.appFolder() + "sms.sim"), "30,2");
         auto commands = b.handset.receivedCommands();
         EXPECT_EQ(commandsWith(commands, 0, "AT+CMGL"), 1);
     }},
    {"failed SMS block fetch leaves no older block to be read or reused", {},
     [](Bench& b) {
         smsStoreWithOlderBlock(b, {3, 5, 7});
         b.mark();
         VBFlashSMSInDFile();
         // The slot map has to arrive whole before the fault is set; otherwise the fault would hit
         // the map's AT*STARTUL instead of the block's.
         ASSERT_TRUE(b.waitFor("W_CMD_UPLOAD_FILE"));
         ASSERT_TRUE(b.handset.failNext("AT*STARTUL", 1, "+CME ERROR: 5"));
         b.mark();
         // The slot number is returned even though the fetch of its block fails; the failure is
         // reported through the sink.
         EXPECT_EQ(VBGetFlashSMS(0), 3);
         EXPECT_TRUE(b.waitFor("W_CMD_UPLOAD_FILE"));
     },
     std::make_pair(0, 52),
     [](Bench& b) {
         EXPECT_FALSE(fileExists(b.link.appFolder() + "sms0000"));
         // The next slot of the block goes to the line again; once whole, its copy serves the
         // rest of the block in this read.
         const size_t commandsBefore = b.handset.receivedCommands().size();
         // The argument is where the search starts: from 4 the next used slot is 5, from 6 it is
         // 7. Both calls report success, though the second sends no AT*STARTUL.
         for (int from : {4, 6}) {
             b.mark();
             EXPECT_EQ(VBGetFlashSMS(from), from + 1);
             EXPECT_TRUE(b.waitFor("W_CMD_UPLOAD_FILE"));
             EXPECT_EQ(b.finalResult(), std::make_pair(1, 0));
         }
         EXPECT_EQ(commandsWith(b.handset.receivedCommands(), commandsBefore, "STARTUL"), 1);
         EXPECT_EQ(VBWriteFlashSMS(0), 0);
         EXPECT_EQ(readFileBytes(b.link.appFolder() + "sms.temp"),
                   "3,STO SENT,10086,fresh\r\n5,STO SENT,10086,fresh\r\n7,STO SENT,10086,fresh\r\n");
     }},
    {"an empty picture index reads as forty free slots", {},
     [](Bench& b) {
         writeFileBytes(b.handset.rootPath() + "/app/jpeg/Index", "");
         b.mark();
         VBIMGUploadFile();
         EXPECT_TRUE(b.waitFor("W_CMD_UPLOAD_FILE"));
     },
     std::make_pair(1, 0),
     [](Bench& b) {
         size_t from = b.link.sink().textCount();
         VBReadImgInx();
         // Read without waiting: the texts are there by the time VBReadImgInx() returns. One bare
         // "WT_3_" stands for each free slot.
         EXPECT_EQ(b.count(b.link.sink().textsFrom(from), "WT_3_"), 40);
     }},
};

TEST(BrokenHandsetTest, EachCaseFailsCleanlyAndTheNextRequestWorks) {
    for (const BrokenCase& row : kCases) {
        SCOPED_TRACE(row.name);
        Bench b;
        if (row.beforeConnect) row.beforeConnect(b);
        // This ASSERT is in the test body itself, so a failed connection ends the test and the
        // remaining rows do not run.
        ASSERT_TRUE(b.link.connect());
        row.act(b);
        if (row.result) {
            EXPECT_EQ(b.finalResult(), row.result);
        }
        row.check(b);

        // Drops faults the row did not use up, so that the follow-up get meets a handset that
        // answers normally.
        ASSERT_TRUE(b.handset.control("clear-faults"));
        const size_t commandsBefore = b.handset.receivedCommands().size();
        b.get("/a/ok.bin", "next.bin");
        EXPECT_EQ(b.finalResult(), std::make_pair(1, 0)) << "the next request";
        EXPECT_EQ(readFileBytes(b.pcFile("next.bin")), HandsetFolder::kOkBytes);
        auto commands = b.handset.receivedCommands();
        EXPECT_EQ(std::count_if(commands.begin() + long(commandsBefore), commands.end(),
                                [](const std::string& c) { return c.rfind("AT*STARTUL", 0) == 0; }),
                  1)
            << "the next get started once, never refused for a transfer left open";
    }
}

}  // namespace
