// The SIM, SMS and model-check handlers against a scripted handset: the commands they write,
// the hand-off files, the results and the texts.
#include "simcard/SimCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace ravhelm::simcard;

namespace {

// What the fake records for a text handed over that got no answer (the library posts error 55).
constexpr int kTextUnanswered = 55;

// Answers each command with the lines scripted for it ("OK" when none are); a command mapped
// to no lines at all leaves the handset silent.
class ScriptedHandset : public SimLink {
public:
    // Keys are matched byte for byte, so they carry the closing CR or Ctrl-Z. The three cases
    // differ: no entry queues "OK", an entry with lines queues those, and an entry with an empty
    // list queues nothing, which the next read sees as silence.
    std::map<std::string, std::vector<std::string>> script;
    std::vector<std::string> written;
    std::vector<std::string> texts;
    std::vector<int> results;
    std::vector<std::pair<int, int>> progress;
    bool up = true;
    bool dropped = false;
    bool failWrites = false;

    bool write(std::string_view bytes, int) override {
        // A failed write leaves no trace in written and queues no answer, so a test can tell a
        // command that never went out from one that got no reply.
        if (failWrites) return false;
        written.emplace_back(bytes);
        auto it = script.find(std::string(bytes));
        if (it == script.end()) {
            pending.push_back("OK");
        } else {
            for (const auto& line : it->second) pending.push_back(line);
        }
        return true;
    }
    bool writeBody(std::string_view bytes, int deadlineMs) override {
        // The body takes the same route as a command, so its answers are scripted under the
        // payload itself, for example "0061\x1A" for the text "a".
        return write(bytes, deadlineMs);
    }
    std::optional<AnswerLine> readAnswer(int) override {
        // An empty queue reports silence at once instead of waiting for the deadline, which keeps
        // the silent cases fast.
        if (pending.empty()) return std::nullopt;
        std::string line = pending.front();
        pending.pop_front();
        // The library's own classifyAnswer sorts the line, so the handlers see the same kinds of
        // answer here as the classifier gives for real lines.
        return AnswerLine{line, classifyAnswer(line)};
    }
    void notify(const std::string& text) override { texts.push_back(text); }
    void postResult(int status) override { results.push_back(status); }
    // This goes into the same list as ordinary results, so one comparison shows both which outcome
    // was posted and that no second one followed.
    void postTextUnanswered() override { results.push_back(kTextUnanswered); }
    void postProgress(int done, int total) override { progress.emplace_back(done, total); }
    bool linkUp() const override { return up; }
    void dropHandset() override {
        dropped = true;
        // Later linkUp calls must answer false, as they would once the handset is gone.
        up = false;
    }

private:
    std::deque<std::string> pending;
};

class SimHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters in place, so the template has to be a writable array
        // and not a literal.
        char dirTemplate[] = "/tmp/simcard-XXXXXX";
        ASSERT_TRUE(mkdtemp(dirTemplate));
        dir = dirTemplate;
        path = dir + "/handoff";
    }
    void TearDown() override {
        // rmdir removes an empty directory only, so the hand-off file has to go first. Removing a
        // file that was never written does no harm.
        std::remove(path.c_str());
        rmdir(dir.c_str());
    }
    std::string fileText() const {
        // Binary mode keeps CR LF as two bytes, which the expected texts spell out. A file that
        // cannot be opened gives an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    ScriptedHandset handset;
    std::string dir;
    std::string path;
};

TEST_F(SimHandlers, PhonebookIntoPbSim) {
    // The answer gives used before total (3,250), while the file header has total before used:
    // "250,3".
    handset.script["AT+CPBS?\r"] = {"+CPBS: \"SM\",3,250", "OK"};
    // The range runs to the total of 250 and not to the used count of 3, because entries may leave
    // gaps. Here the third entry sits at position 5 and a read of 1 to 3 would miss it.
    handset.script["AT+CPBR=1,250\r"] = {
        "+CPBR: 1,\"13800138000\",129,\"0041006C00690063006500400078\"",
        "+CPBR: 2,\"10086\",129,\"\"",
        "+CPBR: 5,\"+8613900000000\",145,\"005B0042006F0062005D\"", "OK"};
    EXPECT_TRUE(readSimPhonebook(handset, path));
    EXPECT_EQ(fileText(),
              "250,3\r\n 1,13800138000,Alice@x\r\n 2,10086,\r\n 5,+8613900000000,[Bob]\r\n");
    EXPECT_EQ(handset.results, std::vector<int>{1});
    EXPECT_EQ(handset.progress.back(), std::make_pair(3, 3));
    // The SIM store has to be selected before the status query, since the counts refer to the
    // selected store.
    EXPECT_EQ(handset.written.front(), "AT+CPBS=\"SM\"\r");
}

TEST_F(SimHandlers, EmptySimGivesFirstLineOnly) {
    handset.script["AT+CPBS?\r"] = {"+CPBS: \"SM\",0,250", "OK"};
    EXPECT_TRUE(readSimPhonebook(handset, path));
    EXPECT_EQ(fileText(), "250,0\r\n");
    EXPECT_EQ(handset.written.back(), "AT+CPBW=?\r");  // no entry read asked for
}

TEST_F(SimHandlers, PhonebookShortOfEntriesOrBrokenFails) {
    handset.script["AT+CPBS?\r"] = {"+CPBS: \"SM\",2,10", "OK"};
    // Entry 1 lacks its name field and is dropped, while entry 2 is still written. One good entry
    // against a used count of 2 makes the read fail, yet the header keeps the count the card
    // reported.
    handset.script["AT+CPBR=1,10\r"] = {"+CPBR: 1,\"1\",129", "+CPBR: 2,\"2\",129,\"0042\"", "OK"};
    EXPECT_FALSE(readSimPhonebook(handset, path));
    EXPECT_EQ(fileText(), "10,2\r\n 2,2,B\r\n");  // the broken entry does not swallow the next
    EXPECT_EQ(handset.results, std::vector<int>{0});
}

// Answers after which the card's content is unknown: an error, silence, or a count answer
// without its counts (they are optional in the standard).
struct UnreadableCase {
    const char* command;
    std::vector<std::string> answer;
};

// A SIM that cannot be read leaves an empty store in pb.sim, never the list of an earlier read,
// and never passes for an empty card read successfully.
TEST_F(SimHandlers, PhonebookSetUpOrStatusErrorLeavesAnEmptyStore) {
    const UnreadableCase cases[] = {
        {"AT+CPBS=\"SM\"\r", {"+CME ERROR: 10"}}, {"AT+CSCS=\"UCS2\"\r", {"+CME ERROR: 10"}},
        {"AT+CPBS?\r", {"+CME ERROR: 10"}},     {"AT+CPBW=?\r", {"+CME ERROR: 10"}},
        {"AT+CPBS?\r", {"+CPBS: \"SM\"", "OK"}}, {"AT+CPBS?\r", {"OK"}},
        {"AT+CPBS?\r", {}},
    };
    for (const auto& [failing, answer] : cases) {
        // A new handset for each case keeps the script, results and texts of one case out of the
        // next.
        ScriptedHandset fresh;
        fresh.script[failing] = answer;
        // The earlier list is put back before each case, so the check below proves that the read
        // replaced it. The temporary stream closes at the end of this statement, so the bytes are
        // on disk before the read starts.
        std::ofstream(path, std::ios::binary) << "100,1\r\n 1,10086,Old card\r\n";
        EXPECT_FALSE(readSimPhonebook(fresh, path)) << failing;
        EXPECT_EQ(fileText(), "0,0\r\n") << failing;
        EXPECT_EQ(fresh.results, std::vector<int>{0}) << failing;
        EXPECT_TRUE(fresh.texts.empty()) << failing;
    }
}

TEST_F(SimHandlers, MessagesIntoSmsSimInListOrder) {
    handset.script["AT+CPMS?\r"] = {"+CPMS: \"SM\",4,30,\"SM\",4,30,\"SM\",4,30", "OK"};
    // Positions arrive as 3, 1, 2, 4 over the four lists. The file keeps that order, so a reader
    // must not expect sorted positions.
    handset.script["AT+CMGL=\"STO UNSENT\"\r"] = {
        "+CMGL: 3,\"STO UNSENT\",\"0031\",\"\",,129,2", "00680069", "OK"};
    handset.script["AT+CMGL=\"STO SENT\"\r"] = {"OK"};
    // Message 1 has its body on two lines. The parts are joined without a break and CR and LF
    // become a blank each, which gives "a  bc_$". The time loses its seconds and zone:
    // "14:05:33+32" becomes "14:05".
    handset.script["AT+CMGL=\"REC READ\"\r"] = {
        "+CMGL: 1,\"REC READ\",\"002B0038\",\"\",\"05/03/07,14:05:33+32\",145,4",
        "0061000D000A0062", "0063005F0024", "+CMGL: 2,\"REC READ\",\"0032\",\"\",\"05/03/08,09:00:00+32\",129,1",
        "0040", "OK"};
    // A status outside the known ones leaves just the position and a comma, but the message still
    // counts as handled and the read succeeds.
    handset.script["AT+CMGL=\"REC UNREAD\"\r"] = {"+CMGL: 4,\"DRAFT\",\"0034\",\"\"", "OK"};
    EXPECT_TRUE(readSimSms(handset, path));
    EXPECT_EQ(fileText(), "30,4"
                          "\r\n 3,STO UNSENT,1,hi"
                          "\r\n 1,REC READ,+8,05/03/07,14:05,a  bc_$"
                          "\r\n 2,REC READ,2,05/03/08,09:00,@"
                          "\r\n 4,"
                          "\r\n");
    // The set-up commands are filtered out, so the comparison covers the lists and their order
    // alone.
    std::vector<std::string> lists;
    for (const auto& command : handset.written)
        if (command.starts_with("AT+CMGL=")) lists.push_back(command);
    EXPECT_EQ(lists, (std::vector<std::string>{"AT+CMGL=\"STO UNSENT\"\r", "AT+CMGL=\"STO SENT\"\r",
                                               "AT+CMGL=\"REC READ\"\r",
                                               "AT+CMGL=\"REC UNREAD\"\r"}));
    EXPECT_EQ(handset.results, std::vector<int>{1});
}

TEST_F(SimHandlers, NoMessagesGiveCountsWithoutLineEnd) {
    // Without messages the header "30,0" ends the file with no CR LF, unlike the phonebook file,
    // whose header carries its own line end.
    handset.script["AT+CPMS?\r"] = {"+CPMS: \"SM\",0,30", "OK"};
    EXPECT_TRUE(readSimSms(handset, path));
    EXPECT_EQ(fileText(), "30,0");
}

TEST_F(SimHandlers, LineBeforeAnyMessageIsNoBody) {
    handset.script["AT+CPMS?\r"] = {"+CPMS: \"SM\",1,30", "OK"};
    // The first "0041" comes before any header, so it has no message to join and is dropped.
    // "0042" follows the header and becomes the body "B".
    handset.script["AT+CMGL=\"STO UNSENT\"\r"] = {"0041", "+CMGL: 1,\"STO UNSENT\",\"0031\",\"\"",
                                                   "0042", "OK"};
    EXPECT_TRUE(readSimSms(handset, path));
    EXPECT_EQ(fileText(), "30,1\r\n 1,STO UNSENT,1,B\r\n");
}

TEST_F(SimHandlers, MessageListStopsWhenLinkIsLost) {
    handset.script["AT+CPMS?\r"] = {"+CPMS: \"SM\",1,30", "OK"};
    // The fake still answers commands while up is false, so the set-up and the counts succeed and
    // the header is written. The failure comes from the link state and not from a missing answer.
    handset.up = false;
    EXPECT_FALSE(readSimSms(handset, path));
    EXPECT_EQ(fileText(), "30,1\r\n");
    EXPECT_EQ(handset.results, std::vector<int>{0});
}

TEST_F(SimHandlers, MessageListErrorFails) {
    handset.script["AT+CPMS?\r"] = {"+CPMS: \"SM\",1,30", "OK"};
    // The unsent list before this one gets the default "OK", so the error strikes in the middle of
    // the run. The header stays without a closing line end, unlike after a lost link.
    handset.script["AT+CMGL=\"STO SENT\"\r"] = {"+CMS ERROR: 321"};
    EXPECT_FALSE(readSimSms(handset, path));
    EXPECT_EQ(fileText(), "30,1");
}

// Messages that cannot be listed leave an empty store in sms.sim, never an earlier list.
TEST_F(SimHandlers, SetUpOrStatusFailureLeavesAnEmptyStore) {
    const UnreadableCase cases[] = {
        {"AT+CSMP=,,,8\r", {"ERROR"}}, {"AT+CPMS?\r", {"ERROR"}}, {"AT+CPMS?\r", {"+CPMS: \"SM\"", "OK"}},
        {"AT+CPMS?\r", {"OK"}},        {"AT+CPMS?\r", {}},
    };
    for (const auto& [failing, answer] : cases) {
        ScriptedHandset fresh;
        fresh.script[failing] = answer;
        std::ofstream(path, std::ios::binary) << "30,1\r\n 1,REC READ,1,05/03/07,14:05,old\r\n";
        EXPECT_FALSE(readSimSms(fresh, path)) << failing;
        // The empty message store is "0,0" without a line end, where the empty phonebook is
        // "0,0\r\n".
        EXPECT_EQ(fileText(), "0,0") << failing;
        EXPECT_EQ(fresh.results, std::vector<int>{0}) << failing;
        EXPECT_TRUE(fresh.texts.empty()) << failing;
    }
}

struct SendCase {
    const char* name;
    std::vector<std::string> afterCommand;  // answers to AT+CMGS
    std::vector<std::string> afterBody;     // answers to the body
    bool sent;
    std::vector<std::string> texts;
    int result;  // the result posted: 1, 0, or kTextUnanswered once the body went out
};

TEST_F(SimHandlers, SendOutcomes) {
    // The text depends on the kind of failure: an error answer gives W_SENDSMS_FAIL and an empty
    // text, silence gives W_SMSFAILED. The result depends on how far the send got: silence before
    // the prompt posts 0, silence after the body posts 55, because the message may have gone out.
    // A hundred "+CMGS" lines without a final "OK" count as unanswered too.
    const SendCase cases[] = {
        {"accepted", {"> "}, {"+CMGS: 7", "OK"}, true, {}, 1},
        {"error to the body", {"> "}, {"+CMS ERROR: 500"}, false, {"W_SENDSMS_FAIL", ""}, 0},
        {"error to the command", {"ERROR"}, {}, false, {"W_SENDSMS_FAIL", ""}, 0},
        {"silence after the body", {"> "}, {}, false, {"W_SMSFAILED"}, kTextUnanswered},
        {"no prompt", {}, {}, false, {"W_SMSFAILED"}, 0},
        {"answer that never ends", {"> "}, std::vector<std::string>(100, "+CMGS: 1"), false,
         {"W_SMSFAILED"}, kTextUnanswered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHandset phone;
        // "1" travels as 0031, and 129 is the type for a number without a leading plus.
        phone.script["AT+CMGS=\"0031\",129\r"] = c.afterCommand;
        phone.script["0061\x1A"] = c.afterBody;
        EXPECT_EQ(sendSms(phone, "1", "a"), c.sent);
        EXPECT_EQ(phone.texts, c.texts);
        EXPECT_EQ(phone.results, std::vector<int>{c.result});
    }
}

TEST_F(SimHandlers, SendWritesWholeTextAsTyped) {
    std::string text = "Meet @ 5_$ [ok]~\r\n" + std::string(142, 'x');  // 160 characters
    // The body has no script entry, so it gets a plain "OK" without a "+CMGS" line, and that is
    // enough for success.
    handset.script["AT+CMGS=\"002b0038\",145\r"] = {"> "};
    EXPECT_TRUE(sendSms(handset, "+8", text));
    ASSERT_GE(handset.written.size(), 2u);
    const std::string& body = handset.written.back();
    EXPECT_EQ(body.size(), 160u * 4 + 1);
    // The first 16 characters take 64 digits, so the CR LF that follows them starts at offset 64.
    EXPECT_EQ(body.substr(0, 64), "004d006500650074002000400020003500" "5f0024002000" "5b006f006b005d007e");
    EXPECT_EQ(body.substr(64, 8), "00200020");  // CR LF as two blanks
    EXPECT_EQ(body.back(), '\x1A');
}

TEST_F(SimHandlers, TooLongTextIsRefusedBeforeSending) {
    // One character over the limit. The texts equal those of a message the handset rejected, so
    // the missing AT+CMGS is what shows that the refusal came first.
    EXPECT_FALSE(sendSms(handset, "1", std::string(161, 'x')));
    EXPECT_EQ(handset.texts, (std::vector<std::string>{"W_SENDSMS_FAIL", ""}));
    for (const auto& command : handset.written) EXPECT_FALSE(command.starts_with("AT+CMGS"));
}

TEST_F(SimHandlers, SendSetUpFailureGivesNoText) {
    // Silence in answer to a set-up command ends the send before any message is offered: result 0
    // and no text.
    handset.script["AT+CNMI=2,2,0,0\r"] = {};
    EXPECT_FALSE(sendSms(handset, "1", "a"));
    EXPECT_TRUE(handset.texts.empty());
    EXPECT_EQ(handset.results, std::vector<int>{0});
}

TEST_F(SimHandlers, ModelCheck) {
    struct Case {
        const char* name;
        std::vector<std::string> answer;
        bool kept;
    } cases[] = {
        {"accepted model", {"*GETVER: R7310K 1.0", "OK"}, true},
        {"other model", {"*GETVER: X100", "OK"}, false},
        {"no version", {"OK"}, false},
        {"silence", {}, false},
        {"error", {"ERROR"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHandset phone;
        phone.script["AT*GETVER\r"] = c.answer;
        // The accepted models are separated by CR. "R7310K 1.0" passes against the entry R7310, so
        // the version text may be longer than the entry.
        checkModel(phone, "K8\rR7310");
        // Silence, an error and a missing version line drop the handset just as a wrong model
        // does.
        EXPECT_EQ(phone.dropped, !c.kept);
        EXPECT_EQ(phone.results, std::vector<int>{c.kept ? 1 : 0});
    }
    ScriptedHandset unwritable;
    // Here the question never went out, so nothing is known about the model: the result is 0 but
    // the handset is kept.
    unwritable.failWrites = true;
    checkModel(unwritable, "K8");
    EXPECT_FALSE(unwritable.dropped);
    EXPECT_EQ(unwritable.results, std::vector<int>{0});
}

}  // namespace
