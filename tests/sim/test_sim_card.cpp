// The SIM card side of the simulated handset: phonebook and message reads, SMS sending and
// the new-SMS report, as wire exchanges through its pseudo-terminal.
#include "HandsetProcess.h"
#include "SerialClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::HandsetOptions;
using testsupport::HandsetProcess;
using testsupport::SerialClient;

namespace {

// Runs a handset process on a small card fixture and compares its answers character by character,
// line ends included. The fixture files are written first, then the process is started, then a
// client opens its device. Commands go over the serial line, while switches, forced failures and
// incoming messages are set through the process object. Sending takes two exchanges, a command
// that brings the prompt and then a text closed by a control character, and its outcome is read
// from sent.log.
const std::string OK = "\r\nOK\r\n";

// A file that can't be opened gives an empty string, the same as an empty file, so tests that need
// to know whether sent.log exists ask the file system instead.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each test gets its own directory and process, so switches set in one test don't reach the next.
// m_line is declared after m_handset and is therefore destroyed before it, closing the client
// while the process object still exists.
class SimCardTest : public ::testing::Test {
protected:
    SimCardTest() {
        char pattern[] = "/tmp/handset-fixture-XXXXXX";
        m_fixture = ::mkdtemp(pattern);
        fs::create_directories(m_fixture / "sim");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the handset starts. Fields are position, number and name, parted by tabs; entry 7 has an
        // empty name, and the gaps between positions let range reads be tested.
        std::ofstream(m_fixture / "sim/phonebook.txt") << "# test card\n"
                                                           "capacity 100\n"
                                                           "1\t13800138000\t\xE5\xBC\xA0\xE4\xB8\x89\n"  // 张三
                                                           "4\t+8613912345678\tBob\n"
                                                           "7\t10086\t\n";
        // Fields are position, status, number, time and text. Stored messages leave the time
        // empty, and a line break in the text is written as backslash and n, because a real one
        // would end the entry.
        std::ofstream(m_fixture / "sim/messages.txt")
            << "capacity 30\n"
               "1\tREC READ\t+8613912345678\t05/03/07,14:05:09+32\tHi\n"
               "2\tSTO UNSENT\t10086\t\t\xE4\xBD\xA0\xE5\xA5\xBD\\nok\n"  // 你好\nok
               "5\tREC UNREAD\t13800138000\t26/12/01,08:00:00+32\tABCD\n"
               "6\tSTO SENT\t10010\t\tye\n";
        HandsetOptions options;
        options.root = m_fixture.string();
        // With echo off, the expected strings hold the answer alone, without the command in front.
        options.echo = false;
        m_handset = std::make_unique<HandsetProcess>(options);
        m_line = std::make_unique<SerialClient>(m_handset->devicePath());
    }
    ~SimCardTest() override {
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters in a destructor,
        // where an exception would end the test program.
        fs::remove_all(m_fixture, ec);
    }
    // Adds the carriage return that ends a command. Message texts end in Ctrl-Z or Escape instead,
    // so tests pass them to m_line directly.
    std::string send(const std::string& command) { return m_line->exchange(command + "\r"); }

    fs::path m_fixture;
    std::unique_ptr<HandsetProcess> m_handset;
    std::unique_ptr<SerialClient> m_line;
};

TEST_F(SimCardTest, ReadsThePhonebook) {
    EXPECT_EQ(send("AT+CPBS=\"SM\""), OK);
    EXPECT_EQ(send("AT+CPBS?"), "\r\n+CPBS: \"SM\",3,100\r\n" + OK);
    EXPECT_EQ(send("AT+CPBW=?"), "\r\n+CPBW: (1-100),40,(129,145),14\r\n" + OK);
    // Names come as four hex digits per UTF-16 unit, so Bob is 0042 006F 0062. The type is 145 for
    // a number starting with a plus and 129 for the others, and empty positions in the range give
    // no line.
    EXPECT_EQ(send("AT+CPBR=1,100"),
              "\r\n+CPBR: 1,\"13800138000\",129,\"5F204E09\"\r\n"
              "\r\n+CPBR: 4,\"+8613912345678\",145,\"0042006F0062\"\r\n"
              "\r\n+CPBR: 7,\"10086\",129,\"\"\r\n" +
                  OK);
    EXPECT_EQ(send("AT+CPBR=2,4"), "\r\n+CPBR: 4,\"+8613912345678\",145,\"0042006F0062\"\r\n" + OK);
    // Positions start at 1, so a range from 0 is an error even though part of it exists.
    EXPECT_EQ(send("AT+CPBR=0,4"), "\r\n+CME ERROR: 21\r\n");
}

TEST_F(SimCardTest, ReadsTheMessagesListByList) {
    EXPECT_EQ(send("AT+CPMS?"), "\r\n+CPMS: \"SM\",4,30,\"SM\",4,30,\"SM\",4,30\r\n" + OK);
    const struct {
        const char* status;
        std::string answer;
    } lists[] = {
        // Stored messages have no time stamp: nothing quoted after the empty name.
        {"STO UNSENT", "\r\n+CMGL: 2,\"STO UNSENT\",\"00310030003000380036\",\"\",,129,10\r\n"
                       "4F60597D000A006F006B\r\n"},
        {"STO SENT", "\r\n+CMGL: 6,\"STO SENT\",\"00310030003000310030\",\"\",,129,4\r\n00790065\r\n"},
        {"REC READ", "\r\n+CMGL: 1,\"REC READ\",\"002B0038003600310033003900310032003300340035003600370038\",\"\","
                     "\"05/03/07,14:05:09+32\",145,4\r\n00480069\r\n"},
        {"REC UNREAD", "\r\n+CMGL: 5,\"REC UNREAD\",\"00310033003800300030003100330038003000300030\",\"\","
                       "\"26/12/01,08:00:00+32\",129,8\r\n0041004200430044\r\n"},
    };
    // The last header field counts bytes of text, not characters: message 2 has five UTF-16 units,
    // its line break sent as 000A, which makes 10.
    for (const auto& list : lists) {
        EXPECT_EQ(send(std::string("AT+CMGL=\"") + list.status + "\""), list.answer + OK) << list.status;
    }
    EXPECT_EQ(send("AT+CMGL=\"BOGUS\""), "\r\n+CMS ERROR: 302\r\n");
}

// The answer forms of real handsets, each on its switch, as they go over the wire.
TEST_F(SimCardTest, AnswerVariantsOnTheWire) {
    // Row order matters: a switch stays on for the rows after it, so each answer shows all the
    // forms set so far. The last row leaves the handset waiting for message text, so a command row
    // added after it would be taken as text.
    const struct {
        const char* control;
        const char* command;
        std::string answer;
    } rows[] = {
        {"variant unquoted-empty on", "AT+CMGL=\"STO SENT\"",
         "\r\n+CMGL: 6,\"STO SENT\",\"00310030003000310030\",,,129,4\r\n00790065\r\n" + OK},
        {"variant plain-numbers on", "AT+CMGL=\"STO SENT\"",
         "\r\n+CMGL: 6,\"STO SENT\",\"10010\",,,129,4\r\n00790065\r\n" + OK},
        {"variant ucs2-numbers on", "AT+CPBR=7,7", "\r\n+CPBR: 7,\"00310030003000380036\",129,\r\n" + OK},
        {"variant no-details on", "AT+CMGL=\"STO SENT\"", "\r\n+CMGL: 6,\"STO SENT\",\"10010\",,\r\n00790065\r\n" + OK},
        {"variant udh-parts on", "AT+CMGL=\"REC READ\"",
         "\r\n+CMGL: 1,\"REC READ\",\"+8613912345678\",,\"05/03/07,14:05:09+32\"\r\n0500030A020100480069\r\n" + OK},
        {"interject +CREG: 1", "AT+CMGL=\"REC READ\"",
         "\r\n+CMGL: 1,\"REC READ\",\"+8613912345678\",,\"05/03/07,14:05:09+32\"\r\n\r\n+CREG: 1\r\n"
         "0500030A020100480069\r\n" + OK},
        {"variant single-framing on", "AT+CPBS?", "+CPBS: \"SM\",3,100\r\n+CREG: 1\r\nOK\r\n"},
        {"variant single-framing on", "AT+CMGS=\"0031\",129", "\r\n>"},
    };
    // In the udh-parts answer the text is preceded by 0500030A0201, a standard concatenation
    // header: five bytes follow, reference 0A, two parts, this one the first. The interjected line
    // lands between a header and its text, where a reader could mistake it for the text.
    for (const auto& row : rows) {
        ASSERT_TRUE(m_handset->control(row.control)) << row.control;
        EXPECT_EQ(send(row.command), row.answer) << row.control;
    }
    EXPECT_FALSE(m_handset->control("variant sloppy on"));
}

// Two more forms of real handsets: a dialling pause sent as ",", and list headers that end
// after their status word.
TEST_F(SimCardTest, CommaPausesAndCutListHeadersOnTheirSwitches) {
    // The entry is added while the handset is running, so the read that follows also shows that
    // the card file is not just loaded once at the start.
    std::ofstream(m_handset->rootPath() + "/sim/phonebook.txt", std::ios::app) << "9\t10086p1\tP\n";
    EXPECT_EQ(send("AT+CPBR=9,9"), "\r\n+CPBR: 9,\"10086p1\",129,\"0050\"\r\n" + OK);
    ASSERT_TRUE(m_handset->control("variant comma-pauses on"));
    // The file still holds p; the switch changes the character in the answer.
    EXPECT_EQ(send("AT+CPBR=9,9"), "\r\n+CPBR: 9,\"10086,1\",129,\"0050\"\r\n" + OK);
    ASSERT_TRUE(m_handset->control("variant cut-list-headers on"));
    // Number, time and length are gone, but the text line still follows its header.
    EXPECT_EQ(send("AT+CMGL=\"STO SENT\""), "\r\n+CMGL: 6,\"STO SENT\"\r\n00790065\r\n" + OK);
    EXPECT_EQ(send("AT+CMGL=\"REC READ\""), "\r\n+CMGL: 1,\"REC READ\"\r\n00480069\r\n" + OK);
    // The store switches need a record to change: this card-only handset has none.
    EXPECT_FALSE(m_handset->control("sms-status 1 4"));
    EXPECT_FALSE(m_handset->control("pb-number-type 1 1 0"));
    EXPECT_FALSE(m_handset->control("pb-group 1 7"));
}

TEST_F(SimCardTest, SplitsBodiesOverTwoLinesWhenAsked) {
    ASSERT_TRUE(m_handset->control("split-bodies on"));
    // The four letters are cut into two lines of two, while the header still gives 8 bytes for the
    // whole text.
    EXPECT_EQ(send("AT+CMGL=\"REC UNREAD\""),
              "\r\n+CMGL: 5,\"REC UNREAD\",\"00310033003800300030003100330038003000300030\",\"\","
              "\"26/12/01,08:00:00+32\",129,8\r\n00410042\r\n00430044\r\n" +
                  OK);
}

TEST_F(SimCardTest, SendsAMessageAfterThePrompt) {
    // The number is sent in UTF-16 hex as well, here in lower case, and stands for +8610.
    EXPECT_EQ(send("AT+CMGS=\"002b0038003600310030\",145"), "\r\n> ");
    // Ctrl-Z alone ends the text; no carriage return follows it.
    EXPECT_EQ(m_line->exchange("4f60597d0021\x1a"), "\r\n+CMGS: 1\r\n" + OK);
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n> ");
    EXPECT_EQ(m_line->exchange("0041\x1a"), "\r\n+CMGS: 2\r\n" + OK);
    // The log gets one line per message with number, type and text, decoded from hex to UTF-8 and
    // in the order of the references 1 and 2.
    EXPECT_EQ(readFile(fs::path(m_handset->rootPath()) / "sent.log"),
              "+8610\t145\t\xE4\xBD\xA0\xE5\xA5\xBD!\n1\t129\tA\n");
    EXPECT_TRUE(m_handset->waitForCommand("4f60597d0021", 1000)) << "the text is logged like a command";
}

TEST_F(SimCardTest, AcceptsAFullLengthMessage) {
    std::string hex;
    // 160 characters at four hex digits each make a line of 640 digits, far longer than a usual
    // command.
    for (int i = 0; i < 160; ++i) hex += "0061";
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n> ");
    EXPECT_EQ(m_line->exchange(hex + "\x1a"), "\r\n+CMGS: 1\r\n" + OK);
    EXPECT_EQ(readFile(fs::path(m_handset->rootPath()) / "sent.log"), "1\t129\t" + std::string(160, 'a') + "\n");
}

TEST_F(SimCardTest, CancelsOnEscapeAndRefusesBadInput) {
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n> ");
    // Escape drops the text already typed and is answered with a plain OK, without a message
    // reference.
    EXPECT_EQ(m_line->exchange("0041\x1b"), OK);
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n> ");
    // G is not a hex digit, so this fails after the prompt. The next two fail before it: three
    // digits are not a whole character, and type 128 is neither 129 nor 145.
    EXPECT_EQ(m_line->exchange("00G1\x1a"), "\r\n+CMS ERROR: 304\r\n");
    EXPECT_EQ(send("AT+CMGS=\"003\",129"), "\r\n+CMS ERROR: 304\r\n");
    EXPECT_EQ(send("AT+CMGS=\"0031\",128"), "\r\n+CMS ERROR: 304\r\n");
    // Covers the cancelled send and the three refused ones together.
    EXPECT_FALSE(fs::exists(fs::path(m_handset->rootPath()) / "sent.log"));
    EXPECT_EQ(send("AT*CONNECT"), OK) << "back in command mode";
}

TEST_F(SimCardTest, DropsATextThatNeverEnds) {
    ASSERT_TRUE(m_handset->control("text-timeout 200"));
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n> ");
    // Plain write is used because no answer is due: the text has no ending character.
    m_line->write("0041");
    // Listening for 400 ms outlasts the 200 ms limit set above, so the text has been dropped by
    // the time the next command goes out.
    EXPECT_EQ(m_line->readFor(400), "") << "dropped without an answer";
    EXPECT_EQ(send("AT*CONNECT"), OK);
    EXPECT_FALSE(fs::exists(fs::path(m_handset->rootPath()) / "sent.log"));
}

TEST_F(SimCardTest, FailsASendWhenTold) {
    // This failure strikes the command itself, before the prompt. It is used up by one send, which
    // is why the next one gets its prompt.
    ASSERT_TRUE(m_handset->failNext("AT+CMGS", 1, "+CMS ERROR: 500"));
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n+CMS ERROR: 500\r\n");
    EXPECT_EQ(send("AT*CONNECT"), OK) << "no prompt, so no text entry";

    // SMS-BODY names the later stage: the prompt comes as usual and the error answers the text.
    ASSERT_TRUE(m_handset->failNext("SMS-BODY", 1, "+CMS ERROR: 500"));
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n> ");
    EXPECT_EQ(m_line->exchange("0041\x1a"), "\r\n+CMS ERROR: 500\r\n");
    EXPECT_FALSE(fs::exists(fs::path(m_handset->rootPath()) / "sent.log"));

    // Silence leaves the exchange to run into its 300 ms limit; the command after it shows that
    // text entry has ended all the same.
    ASSERT_TRUE(m_handset->failNext("SMS-BODY", 1, "<silence>"));
    EXPECT_EQ(send("AT+CMGS=\"0031\",129"), "\r\n> ");
    EXPECT_EQ(m_line->exchange("0041\x1a", 300), "");
    EXPECT_EQ(send("AT*CONNECT"), OK);
}

TEST_F(SimCardTest, ReportsANewMessage) {
    ASSERT_TRUE(m_handset->injectSms("+8613912345678", "26/12/17,12:30:05+32", "\xE4\xBD\xA0\xE5\xA5\xBD A\nB"));
    // The report has several line ends, so reading stops at the last two characters of the text,
    // not at the first line end.
    std::string report = m_line->readUntil("000A0042\r\n", 2000);
    // The final 12 is the text length in bytes: two Chinese characters, a space, A, a line break
    // and B are six units of two bytes.
    EXPECT_EQ(report,
              "\r\n+CMT: \"002B0038003600310033003900310032003300340035003600370038\",\"\",\"26/12/17,12:30:05+32\","
              "145,4,0,8,\"002B0038003600310033003800300030003100300030003500300030\",145,12\r\n"
              "4F60597D00200041000A0042\r\n");
}

}  // namespace
