// SIM reads, SMS sending and the new-SMS report end to end: the library's communication
// thread against the simulated handset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LinkHarness.h"
#include "LinkRequest.h"
#include "ravhelm.h"

namespace fs = std::filesystem;
using testsupport::HandsetOptions;
using testsupport::HandsetProcess;
using testsupport::LinkHarness;
using testsupport::readFileBytes;

namespace {

using Texts = std::vector<std::string>;

// GBK and UTF-8 forms of the Chinese texts used below.
const std::string kZhangSanGbk = "\xD5\xC5\xC8\xFD", kZhangSanUtf8 = "\xE5\xBC\xA0\xE4\xB8\x89";
// Each character takes two bytes in GBK and three in UTF-8, so these two-character texts are 4 and
// 6 bytes long. The simulated handset's files, injected messages and sent log use the UTF-8 form;
// the handoff files, the sink's texts and the text given to a send use the GBK form.
const std::string kNiHaoGbk = "\xC4\xE3\xBA\xC3", kNiHaoUtf8 = "\xE4\xBD\xA0\xE5\xA5\xBD";
const std::string kLiSiGbk = "\xC0\xEE\xCB\xC4", kLiSiUtf8 = "\xE6\x9D\x8E\xE5\x9B\x9B";

// Heartbeats arrive on their own schedule, so a whole-list comparison would fail at random if they
// stayed in. Order and empty texts are kept, because an empty text can be a message body or the
// end of a failed send.
Texts withoutHeartbeats(const Texts& texts) {
    Texts kept;
    for (const auto& t : texts)
        if (t != "W_CONNECTOK") kept.push_back(t);
    return kept;
}

// A handset folder with the given SIM card files.
class HandsetFolder {
public:
    HandsetFolder(const std::string& phonebook, const std::string& messages) {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/simcard-e2e-XXXXXX";
        m_path = ::mkdtemp(pattern);
        fs::create_directories(m_path / "sim");
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete on disk before a handset process is started on this folder.
        std::ofstream(m_path / "sim/phonebook.txt") << phonebook;
        std::ofstream(m_path / "sim/messages.txt") << messages;
    }
    ~HandsetFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path path() const { return m_path; }

private:
    fs::path m_path;
};

class SimCardEndToEnd : public ::testing::Test {
protected:
    // Brings up the three parts in the order they depend on each other: the folder, the handset
    // that serves it, then the link to the handset's device path. It returns void because
    // ASSERT_TRUE can only be used in a void function. Options come in by value, so setting root
    // does not touch the caller's copy.
    void start(const std::string& phonebook, const std::string& messages,
               HandsetOptions options = {}) {
        m_folder = std::make_unique<HandsetFolder>(phonebook, messages);
        options.root = m_folder->path().string();
        m_handset = std::make_unique<HandsetProcess>(options);
        m_link = std::make_unique<LinkHarness>(std::vector<std::string>{m_handset->devicePath()});
        ASSERT_TRUE(m_link->connect());
    }

    // Posts a request and waits (bounded) for the text that ends it; the texts set meanwhile.
    Texts run(ravhelm::LinkRequest request, const std::string& endText, int timeoutMs = 20000) {
        // Both marks are taken before posting. Taken later, a quick answer could fall in front of
        // them and be missed; without them, the same end text from an earlier request in the test
        // would satisfy the wait.
        size_t from = m_link->sink().textCount();
        size_t results = m_link->sink().resultCount();
        EXPECT_TRUE(ravhelm::postRequest(std::move(request)));
        EXPECT_TRUE(m_link->sink().waitForText(endText, timeoutMs, from)) << endText;
        if (endText == "W_SENDSMS_FAIL") {  // the empty text that follows it ends the request
            // Finds the failure text itself, then waits only behind it. With from at 5, a
            // heartbeat at 5 and the failure at 6, the wait for the empty text starts at 7. If the
            // failure text never came, the loop stops at the current count.
            size_t at = from;
            while (at < m_link->sink().textCount() && m_link->sink().textsFrom(at)[0] != endText) ++at;
            EXPECT_TRUE(m_link->sink().waitForText("", 2000, at + 1));
        }
        // The sink keeps the results of the whole session, so those counted before posting are cut
        // off the front. With 3 earlier results and 5 now, the last 2 belong to this request.
        m_lastResults = m_link->sink().results();
        m_lastResults.erase(m_lastResults.begin(), m_lastResults.begin() + long(results));
        return withoutHeartbeats(m_link->sink().textsFrom(from));
    }

    // The library writes its handoff file to the path in request.text, here inside the link's app
    // folder, where handoff() reads it back. An id other than the phonebook one waits for the SMS
    // end text.
    Texts readSim(uint16_t id, const std::string& file) {
        ravhelm::LinkRequest request;
        request.id = id;
        request.text = m_link->appFolder() + file;
        return run(request, id == ravhelm::CMD_GET_SIM_PHONEBOOK ? "W_CMD_GET_SIM_PHONEBOOK"
                                                                 : "W_CMD_GET_SIM_SMS");
    }

    // The caller names the end text because a send can finish in three ways: W_CMD_SEND_SMS on
    // success, W_SENDSMS_FAIL on an error answer, W_SMSFAILED when the handset stays silent.
    Texts send(const std::string& number, const std::string& text, const std::string& endText) {
        ravhelm::LinkRequest request;
        request.id = ravhelm::CMD_SEND_SMS;
        request.smsNumber = number;
        request.smsText = text;
        return run(request, endText);
    }

    // Status of the request's final result (not its progress lines).
    int finalStatus() const { return m_lastResults.empty() ? -1 : m_lastResults.back().status; }
    std::string handoff(const std::string& file) const { return readFileBytes(m_link->appFolder() + file); }
    // The log grows over all sends of one test, one line each with number, address type and text
    // between tabs. A check on it therefore also shows that refused messages left no line.
    std::string sentLog() const { return readFileBytes(m_handset->rootPath() + "/sent.log"); }
    // The commands the handset received, for the message of a failed check.
    std::string commandTrail() const {
        std::string trail = "handset received:";
        for (const auto& command : m_handset->receivedCommands()) trail += "\n  " + command;
        return trail;
    }

    // Members are destroyed in reverse order, so the link goes first, then the handset process,
    // then the folder it works in. Keep this declaration order.
    std::unique_ptr<HandsetFolder> m_folder;
    std::unique_ptr<HandsetProcess> m_handset;
    std::unique_ptr<LinkHarness> m_link;
    // Replaced by each run(). Requests posted directly or through the VB functions leave it as it
    // was, so finalStatus() says nothing about them.
    std::vector<testsupport::RecordedResult> m_lastResults;
};

// The capacity without any rows; it is where the 30 in "30,0" comes from.
const std::string kNoMessages = "capacity 30\n";

// The slots have gaps (1, 4, 7, 9), so the header "100,4" must count entries, not take the highest
// slot. Bob's name holds characters whose GSM alphabet codes differ from ASCII or need an escape,
// and slot 7 shows that an empty name keeps its comma.
TEST_F(SimCardEndToEnd, PhonebookIntoPbSim) {
    start("capacity 100\n"
          "1\t13800138000\t" + kZhangSanUtf8 + "\n"
          "4\t+8613912345678\tBob@home_$[1]~\n"
          "7\t10086\t\n"
          "9\t10010\t" + kLiSiUtf8 + " Li\n",
          kNoMessages);
    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_PHONEBOOK, "pb.sim"), Texts{"W_CMD_GET_SIM_PHONEBOOK"});
    EXPECT_EQ(handoff("pb.sim"), "100,4\r\n"
                                 " 1,13800138000," + kZhangSanGbk + "\r\n"
                                 " 4,+8613912345678,Bob@home_$[1]~\r\n"
                                 " 7,10086,\r\n"
                                 " 9,10010," + kLiSiGbk + " Li\r\n");
    EXPECT_EQ(finalStatus(), 1);
    Texts commands = m_handset->receivedCommands();
    // The upper bound of the read must come from the card's capacity, 100 here, not from the
    // number of entries, or slots behind a gap would be lost.
    EXPECT_NE(std::find(commands.begin(), commands.end(), "AT+CPBR=1,100"), commands.end());
}

TEST_F(SimCardEndToEnd, EmptySimGivesCountsOnly) {
    start("capacity 250\n", kNoMessages);
    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_PHONEBOOK, "pb.sim"), Texts{"W_CMD_GET_SIM_PHONEBOOK"});
    EXPECT_EQ(handoff("pb.sim"), "250,0\r\n");
    EXPECT_EQ(finalStatus(), 1);
}

TEST_F(SimCardEndToEnd, PhonebookErrorStillEndsWithItsText) {
    start("capacity 10\n1\t1\tA\n", kNoMessages);
    ASSERT_TRUE(m_handset->failNext("AT+CPBR", 1, "+CME ERROR: 21"));
    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_PHONEBOOK, "pb.sim"), Texts{"W_CMD_GET_SIM_PHONEBOOK"});
    // The header still gives one used entry although the entry read failed and no line follows, so
    // only the status of 0 tells the caller that the list is incomplete.
    EXPECT_EQ(handoff("pb.sim"), "10,1\r\n");
    EXPECT_EQ(finalStatus(), 0);

    // A card the handset cannot open ("SIM not inserted"): an empty store, not the last list.
    ASSERT_TRUE(m_handset->failNext("AT+CPBS=", 1, "+CME ERROR: 10"));
    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_PHONEBOOK, "pb.sim"), Texts{"W_CMD_GET_SIM_PHONEBOOK"});
    // The previous read left "10,1" in the same file, so "0,0" proves that the file was rewritten.
    EXPECT_EQ(handoff("pb.sim"), "0,0\r\n");
    EXPECT_EQ(finalStatus(), 0);
}

// Stored messages come first (2, 6), then received ones (1, 5), each group in slot order. Stored
// lines have no date field, received ones lose seconds and zone (14:05:09+32 becomes 14:05), and
// the line break inside message 2 becomes a space so that the record stays on one line.
TEST_F(SimCardEndToEnd, MessagesIntoSmsSim) {
    start("capacity 10\n",
          "capacity 30\n"
          "1\tREC READ\t+8613912345678\t05/03/07,14:05:09+32\tMeet @ 5_$ [ok]~\n"
          "2\tSTO UNSENT\t10086\t\t" + kNiHaoUtf8 + "\\nok\n"
          "5\tREC UNREAD\t13800138000\t26/12/01,08:00:00+32\tABCDEFGH\n"
          "6\tSTO SENT\t10010\t\tye\n");
    ASSERT_TRUE(m_handset->control("split-bodies on"));
    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_SMS, "sms.sim"), Texts{"W_CMD_GET_SIM_SMS"});
    EXPECT_EQ(handoff("sms.sim"), "30,4"
                                  "\r\n 2,STO UNSENT,10086," + kNiHaoGbk + " ok"
                                  "\r\n 6,STO SENT,10010,ye"
                                  "\r\n 1,REC READ,+8613912345678,05/03/07,14:05,Meet @ 5_$ [ok]~"
                                  "\r\n 5,REC UNREAD,13800138000,26/12/01,08:00,ABCDEFGH"
                                  "\r\n");
    EXPECT_EQ(finalStatus(), 1);
}

// In sms.sim the line break stands before each record and once after the last, so with no records
// the file is the bare counts. This differs from pb.sim, where the counts line has its own line
// end.
TEST_F(SimCardEndToEnd, NoMessagesGiveCountsWithoutLineEnd) {
    start("capacity 10\n", kNoMessages);
    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_SMS, "sms.sim"), Texts{"W_CMD_GET_SIM_SMS"});
    EXPECT_EQ(handoff("sms.sim"), "30,0");
    EXPECT_EQ(finalStatus(), 1);
}

TEST_F(SimCardEndToEnd, SendsTheTextAsWritten) {
    start("capacity 10\n", kNoMessages);
    // The C++ literal holds a single backslash; the sent log escapes it, which is why the expected
    // line has two.
    std::string text = "Meet @ 5_$ [ok]~ {x|y} \\ ^` " + kNiHaoGbk;
    EXPECT_EQ(send("+8613912345678", text, "W_CMD_SEND_SMS"), Texts{"W_CMD_SEND_SMS"});
    // 160 characters is the most a single message holds in the GSM 7-bit alphabet, so this is the
    // longest text that still fits in one.
    EXPECT_EQ(send("10086", std::string(160, 'a'), "W_CMD_SEND_SMS"), Texts{"W_CMD_SEND_SMS"});
    EXPECT_EQ(sentLog(), "+8613912345678\t145\tMeet @ 5_$ [ok]~ {x|y} \\\\ ^` " + kNiHaoUtf8 + "\n"
                         "10086\t129\t" + std::string(160, 'a') + "\n");
    EXPECT_EQ(finalStatus(), 1);
}

TEST_F(SimCardEndToEnd, SendErrorAndSilence) {
    start("capacity 10\n", kNoMessages);
    // Here the handset takes the command and refuses the body; the next case refuses the command
    // itself. Both must give the same two texts.
    ASSERT_TRUE(m_handset->failNext("SMS-BODY", 1, "+CMS ERROR: 500"));
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the comma.
    EXPECT_EQ(send("10086", "hi", "W_SENDSMS_FAIL"), (Texts{"W_SENDSMS_FAIL", ""}));
    EXPECT_EQ(finalStatus(), 0);

    ASSERT_TRUE(m_handset->failNext("AT+CMGS", 1, "ERROR"));
    EXPECT_EQ(send("10086", "hi", "W_SENDSMS_FAIL"), (Texts{"W_SENDSMS_FAIL", ""}));

    ASSERT_TRUE(m_handset->failNext("SMS-BODY", 1, "<silence>"));
    // Silence ends with a different text and no empty one after it, so run() does not look for a
    // second text here.
    EXPECT_EQ(send("10086", "hi", "W_SMSFAILED"), Texts{"W_SMSFAILED"});
    EXPECT_EQ(finalStatus(), 0);

    // The link is still good for the next message.
    EXPECT_EQ(send("10086", "again", "W_CMD_SEND_SMS"), Texts{"W_CMD_SEND_SMS"}) << commandTrail();
    // One line only: none of the three failed sends was recorded as sent.
    EXPECT_EQ(sentLog(), "10086\t129\tagain\n");
}

TEST_F(SimCardEndToEnd, NewMessageWhileAFileIsFetched) {
    HandsetOptions options;
    // 24000 bytes in blocks of 200 make 120 blocks, which leaves room for reports to arrive during
    // the transfer.
    options.getBlockSize = 200;
    options.baud = 115200;
    start("capacity 10\n", kNoMessages, options);
    std::string content = testsupport::randomBytes(24000, 7);
    fs::create_directories(m_folder->path() / "app3/picture");
    testsupport::writeFileBytes(m_handset->rootPath() + "/app3/picture/big.bin", content);

    // Posted directly because run() would block until the transfer is over, and the messages have
    // to be injected before that.
    ravhelm::LinkRequest get;
    get.id = ravhelm::CMD_UPLOAD_FILE;
    get.firstPath = "/app3/picture/big.bin";
    get.secondPath = m_link->pcFolder() + "big.bin";
    size_t from = m_link->sink().textCount();
    ASSERT_TRUE(ravhelm::postRequest(get));
    // Waiting for the command to reach the handset makes sure the first report falls after the
    // transfer has begun.
    ASSERT_TRUE(m_handset->waitForCommand("AT*GET", 10000));
    ASSERT_TRUE(m_handset->injectSms("+8613912345678", "26/12/17,12:30:05+32",
                                     kNiHaoUtf8 + " @_$ [x]"));
    // An empty-bodied report too: its body is its own empty line, never the next "*GET" line.
    ASSERT_TRUE(m_link->sink().waitForText("W_IS_A_NEW_SMS", 10000, from));
    ASSERT_TRUE(m_handset->injectSms("10086", "26/12/17,12:30:06+32", ""));
    ASSERT_TRUE(m_link->sink().waitForText("W_CMD_UPLOAD_FILE", 30000, from));

    Texts texts = withoutHeartbeats(m_link->sink().textsFrom(from));
    auto report = std::find(texts.begin(), texts.end(), "W_IS_A_NEW_SMS");
    ASSERT_NE(report, texts.end());
    // Guards the range below: report + 4 must not run past the end of the list.
    ASSERT_GE(texts.end() - report, 4);
    EXPECT_EQ(Texts(report, report + 4),
              (Texts{"W_IS_A_NEW_SMS", "+8613912345678", "26/12/17 12:30:05", kNiHaoGbk + " @_$ [x]"}));
    EXPECT_LT(report - texts.begin(),
              std::find(texts.begin(), texts.end(), "W_CMD_UPLOAD_FILE") - texts.begin())
        << "reported while the transfer ran";
    // The search starts behind the first report, so it finds the second one. If there is none,
    // find returns end() and the distance of 0 fails the next check.
    auto empty = std::find(report + 1, texts.end(), "W_IS_A_NEW_SMS");
    ASSERT_GE(texts.end() - empty, 4);
    EXPECT_EQ(Texts(empty, empty + 4), (Texts{"W_IS_A_NEW_SMS", "10086", "26/12/17 12:30:06", ""}));
    // A report byte left in the file, or a file byte taken for the report, would show up here.
    EXPECT_EQ(readFileBytes(m_link->pcFolder() + "big.bin"), content);
}

TEST_F(SimCardEndToEnd, NewMessageWhileIdle) {
    start("capacity 10\n", kNoMessages);
    size_t from = m_link->sink().textCount();
    ASSERT_TRUE(m_handset->injectSms("10086", "26/12/17,09:00:01-08", "A\nB"));
    // The body is the last of a report's four texts, so once it is there the other three are too.
    // A body of two lines must arrive as one text.
    ASSERT_TRUE(m_link->sink().waitForText("A\nB", 5000, from));
    EXPECT_EQ(withoutHeartbeats(m_link->sink().textsFrom(from)),
              (Texts{"W_IS_A_NEW_SMS", "10086", "26/12/17 09:00:01", "A\nB"}));
}

// A report that comes in the middle of an answer taken whole (here the free-space answer) is
// told to the program like anywhere else, and the answer comes without it.
TEST_F(SimCardEndToEnd, NewMessageInsideTheFreeSpaceAnswer) {
    start("capacity 10\n", kNoMessages);
    // The canned answer puts the report ahead of the *FREESIZE line. Number and body are in UCS2
    // hex, four digits per character, so 0031 is "1" and the 20 digits make the five of 10086. The
    // body itself starts with W_ like the library's own texts, yet must be passed on as a message.
    ASSERT_TRUE(m_handset->failNext("AT*FREESIZE", 1,
                                    "+CMT: \"00310030003000380036\",\"\",\"26/12/17,09:00:01+32\"\\r\\n"
                                    "0057005F0043004F0055004E0054004F004B\\r\\n*FREESIZE: 6000000\\r\\n\\r\\nOK"));
    size_t from = m_link->sink().textCount();
    VBGetFreeSize();
    std::string answer = m_link->sink().waitForTextPrefix("WT_FREE_SIZE", 10000, from);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.find("+CMT"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("0057005F"), std::string::npos) << answer;
    EXPECT_NE(answer.find("*FREESIZE: 6000000"), std::string::npos) << answer;
    Texts texts = withoutHeartbeats(m_link->sink().textsFrom(from));
    auto report = std::find(texts.begin(), texts.end(), "W_IS_A_NEW_SMS");
    ASSERT_GE(texts.end() - report, 4);
    EXPECT_EQ(Texts(report, report + 4), (Texts{"W_IS_A_NEW_SMS", "10086", "26/12/17 09:00:01", "W_COUNTOK"}));
}

// A report with an empty body inside a folder listing: the body is the empty line, so the
// file line after it stays in List.temp.
TEST_F(SimCardEndToEnd, EmptyNewMessageInsideAListingLosesNoFile) {
    start("capacity 10\n", kNoMessages);
    // The report sits between the folder line and the first file, with two line breaks in a row
    // after its header: the first ends the header, the second is the empty body. Reading one line
    // more would swallow a.mp3.
    ASSERT_TRUE(m_handset->failNext("AT*LIST", 1,
                                    "*LIST: /app3/mp3\\r\\n+CMT: \"0031\",,\"26/12/17,09:30:00+32\"\\r\\n\\r\\n"
                                    "0,a.mp3,5\\r\\n0,b.mp3,6\\r\\nOK"));
    size_t from = m_link->sink().textCount();
    VBGetList(0, "/app3/mp3");
    ASSERT_TRUE(m_link->sink().waitForText("W_CMD_GET_DIR_LIST", 10000, from));
    std::string listing = handoff("List.temp");
    EXPECT_NE(listing.find("0,a.mp3,5"), std::string::npos) << listing;
    EXPECT_NE(listing.find("0,b.mp3,6"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("+CMT"), std::string::npos) << listing;
    Texts texts = withoutHeartbeats(m_link->sink().textsFrom(from));
    auto report = std::find(texts.begin(), texts.end(), "W_IS_A_NEW_SMS");
    ASSERT_GE(texts.end() - report, 4);
    EXPECT_EQ(Texts(report, report + 4), (Texts{"W_IS_A_NEW_SMS", "1", "26/12/17 09:30:00", ""}));
}

TEST_F(SimCardEndToEnd, ModelCheckKeepsOrDropsTheHandset) {
    start("capacity 10\n", kNoMessages);  // the simulated handset reports "CV7310"
    ravhelm::LinkRequest check;
    check.id = ravhelm::CMD_GETVER;
    // The accepted models are separated by "\r", and the start of a name is enough: CV73 accepts
    // CV7310. In the second list R7310 shares only the digits and does not match.
    check.text = "K8\rCV73";
    EXPECT_EQ(run(check, "W_CMD_GETVER"), Texts{"W_CMD_GETVER"});
    EXPECT_EQ(finalStatus(), 1);
    EXPECT_EQ(m_link->sink().linkLostCount(), 0);

    check.text = "R7310\rKELMOR";
    // The end text is the same whether the model is accepted or not; the status and the lost-link
    // count tell the two apart.
    EXPECT_EQ(run(check, "W_CMD_GETVER"), Texts{"W_CMD_GETVER"});
    EXPECT_EQ(finalStatus(), 0);
    EXPECT_EQ(m_link->sink().linkLostCount(), 1);
    // The port is closed without "W_DISCONNECT", and the heartbeat stops.
    size_t from = m_link->sink().textCount();
    // A passing test spends the full 2.5 seconds here, since the point is that nothing arrives.
    EXPECT_FALSE(m_link->sink().waitForText("W_CONNECTOK", 2500, from));
    EXPECT_EQ(m_link->sink().countText("W_DISCONNECT"), 0);
}

// ---- the answer forms real handsets give
//
// Each row switches the simulated handset to answer forms that GSM handsets use (TS 27.005 and
// 27.007 allow them all); the SIM reads, a new-message report (also one with an empty body)
// and a send must come out exactly as with the simulator's usual forms.

struct AnswerVariant {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // characters GoogleTest allows there, with no spaces or dashes.
    const char* name;
    std::vector<std::string> controls;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerVariant.
void PrintTo(const AnswerVariant& variant, std::ostream* out) { *out << variant.name; }

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// Test, and a second Test base would be ambiguous.
class SimCardAnswerVariants : public SimCardEndToEnd, public ::testing::WithParamInterface<AnswerVariant> {
protected:
    // A new-message report and the four texts it gave.
    Texts newMessage(const std::string& text) {
        size_t from = m_link->sink().textCount();
        EXPECT_TRUE(m_handset->injectSms("10086", "26/12/17,09:30:00+32", text));
        // Waits for the number of texts and not for the body, so that an empty body is handled
        // like any other.
        EXPECT_TRUE(m_link->sink().waitForTexts(
            [](const Texts& texts) {
                auto notice = std::find(texts.begin(), texts.end(), "W_IS_A_NEW_SMS");
                return texts.end() - notice >= 4;
            },
            10000, from));
        Texts texts = withoutHeartbeats(m_link->sink().textsFrom(from));
        auto notice = std::find(texts.begin(), texts.end(), "W_IS_A_NEW_SMS");
        // If the report is incomplete, everything received is returned, so the failed comparison
        // shows what did arrive.
        return texts.end() - notice >= 4 ? Texts(notice, notice + 4) : texts;
    }
};

TEST_P(SimCardAnswerVariants, ReadsReportsAndSendsAsWithTheUsualForms) {
    // "Bob, Jr" has the field separator inside the name; it is written as it is, which works
    // because the name is the last field. ABCDEF consists of hex digits only and must still come
    // out as plain text.
    start("capacity 20\n"
          "1\t13800138000\t" + kZhangSanUtf8 + "\n"
          "3\t+8613912345678\tBob, Jr\n"
          "5\t10086\t\n",
          "capacity 30\n"
          "1\tREC READ\t+8613912345678\t05/03/07,14:05:09+32\tMeet @ 5\n"
          "2\tSTO UNSENT\t10086\t\t" + kNiHaoUtf8 + "\n"
          "5\tREC UNREAD\t10010\t26/12/01,08:00:00+32\tABCDEF\n");
    // Applied after start(), which creates the handset, and before the first read, so every step
    // below runs under the row's answer forms.
    for (const auto& control : GetParam().controls) ASSERT_TRUE(m_handset->control(control)) << control;

    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_PHONEBOOK, "pb.sim"), Texts{"W_CMD_GET_SIM_PHONEBOOK"});
    EXPECT_EQ(handoff("pb.sim"), "20,3\r\n"
                                 " 1,13800138000," + kZhangSanGbk + "\r\n"
                                 " 3,+8613912345678,Bob, Jr\r\n"
                                 " 5,10086,\r\n");
    EXPECT_EQ(finalStatus(), 1);

    EXPECT_EQ(readSim(ravhelm::CMD_GET_SIM_SMS, "sms.sim"), Texts{"W_CMD_GET_SIM_SMS"});
    EXPECT_EQ(handoff("sms.sim"), "30,3"
                                  "\r\n 2,STO UNSENT,10086," + kNiHaoGbk +
                                  "\r\n 1,REC READ,+8613912345678,05/03/07,14:05,Meet @ 5"
                                  "\r\n 5,REC UNREAD,10010,26/12/01,08:00,ABCDEF"
                                  "\r\n");
    EXPECT_EQ(finalStatus(), 1);

    EXPECT_EQ(newMessage("Hi there"), (Texts{"W_IS_A_NEW_SMS", "10086", "26/12/17 09:30:00", "Hi there"}));
    // An empty body is a line of its own: the report must not take the next line with it.
    EXPECT_EQ(newMessage(""), (Texts{"W_IS_A_NEW_SMS", "10086", "26/12/17 09:30:00", ""}));
    EXPECT_EQ(newMessage(kNiHaoUtf8), (Texts{"W_IS_A_NEW_SMS", "10086", "26/12/17 09:30:00", kNiHaoGbk}));

    EXPECT_EQ(send("10086", "sent once", "W_CMD_SEND_SMS"), Texts{"W_CMD_SEND_SMS"}) << commandTrail();
    EXPECT_EQ(sentLog(), "10086\t129\tsent once\n");
}

// Each row becomes one test named after it. "Usual" sets nothing and gives the baseline the others
// must match; "AllAtOnce" combines switches to catch forms that only fail together.
INSTANTIATE_TEST_SUITE_P(
    Handsets, SimCardAnswerVariants,
    ::testing::Values(
        AnswerVariant{"Usual", {}},
        AnswerVariant{"UnquotedEmptyFields", {"variant unquoted-empty on"}},
        AnswerVariant{"PlainDigitAddresses", {"variant plain-numbers on"}},
        AnswerVariant{"Ucs2PhonebookNumbers", {"variant ucs2-numbers on"}},
        AnswerVariant{"NoHeaderDetails", {"variant no-details on", "variant unquoted-empty on"}},
        AnswerVariant{"SingleCrLfFraming", {"variant single-framing on"}},
        AnswerVariant{"MessagePartsWithHeader", {"variant udh-parts on"}},
        AnswerVariant{"RegistrationCodeBetweenLines", {"interject +CREG: 1"}},
        AnswerVariant{"NewMessageIndicationBetweenLines", {"interject +CMTI: \"SM\",9"}},
        AnswerVariant{"VendorLineBetweenLines", {"interject ^RSSI:15", "split-bodies on"}},
        // Registration codes all along: answered reads stay within their bounds, whole.
        AnswerVariant{"ChattyHandset", {"chatter 20 +CREG: 1"}},
        AnswerVariant{"AllAtOnce",
                      {"variant unquoted-empty on", "variant plain-numbers on", "variant ucs2-numbers on",
                       "variant no-details on", "variant single-framing on", "variant udh-parts on",
                       "interject +CGREG: 1", "split-bodies on"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new message with an empty body inside the answer to a send: the send still sees its
// "OK", so a sent message is never reported failed (and sent again by a retry).
TEST_F(SimCardEndToEnd, EmptyNewMessageInsideASendKeepsTheSendsAnswer) {
    start("capacity 10\n", kNoMessages);
    // The report comes before the +CMGS line, with an empty line as its body. If it took the
    // following line as well, part of the send's own answer would be gone.
    ASSERT_TRUE(m_handset->failNext("SMS-BODY", 1,
                                    "+CMT: \"0031\",,\"26/12/17,09:30:00+32\"\\r\\n\\r\\n+CMGS: 7\\r\\n\\r\\nOK"));
    // The report's four texts come before the text that ends the send, so run() collects all five.
    EXPECT_EQ(send("10086", "hi", "W_CMD_SEND_SMS"),
              (Texts{"W_IS_A_NEW_SMS", "1", "26/12/17 09:30:00", "", "W_CMD_SEND_SMS"}));
    EXPECT_EQ(finalStatus(), 1);
}

}  // namespace
