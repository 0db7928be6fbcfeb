// The answer reader: line splitting, classes and answer numbers, on raw wire strings.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AnswerNumbers.h"
#include "LinkNotifier.h"
#include "LinkSession.h"
#include "ReceiveBuffer.h"
#include "RecordingSink.h"
#include "ResponseCode.h"
#include "UnsolicitedFilter.h"

using namespace ravhelm;

namespace {

// Feeds the bytes and collects every line the splitter gives.
std::vector<std::string> linesOf(ReceiveBuffer& buffer, const std::string& bytes) {
    // The number of bytes append took is not checked, so callers pass strings short enough to fit
    // in one go.
    buffer.append(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<std::string> lines;
    while (auto line = buffer.nextLine()) lines.push_back(*line);
    return lines;
}

struct SplitCase {
    const char* name;
    std::string wire;
    std::vector<std::string> lines;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheLines) {
    ReceiveBuffer buffer;
    EXPECT_EQ(linesOf(buffer, GetParam().wire), GetParam().lines);
}

// The lambda turns each case's name into part of the test's name, so names must be unique and hold
// nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Wire, SplitTest,
    testing::Values(
        SplitCase{"CrLfOkCrLf", "\r\nOK\r\n", {"OK"}},
        SplitCase{"LfAfterCrGoesWithLine", "*GET: 3,QUJD,QA==\r\nOK\r\n", {"*GET: 3,QUJD,QA==", "OK"}},
        SplitCase{"BareLfAndBareCr", "A\nB\rC\r\r\n\nD\n", {"A", "B", "C", "D"}},
        SplitCase{"LeadingBlanksCut", "  ERROR\r\n", {"ERROR"}},
        SplitCase{"BlankOnlyLinesDropped", " \r  \r\nOK\r\n \r", {"OK"}},
        SplitCase{"PromptAlone", "\r\n> ", {"> "}},
        SplitCase{"PromptWithoutBlank", "\r\n>", {"> "}},
        SplitCase{"PromptFollowedByMoreIsNoPrompt", "> x", {}},
        SplitCase{"RingDropped", "RING\r\nOK\r\n", {"OK"}},
        SplitCase{"NoCarrierDropped", "NO CARRIER\r\n+CME ERROR: 3\r\n", {"+CME ERROR: 3"}},
        SplitCase{"IncompleteLineWaits", "OK\r\n*STARTUL: 12", {"OK"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiveBufferTest, IncompleteLineCompletesWithMoreBytes) {
    // The first call leaves "*STARTUL: 1" waiting in the buffer, and the second call's "2"
    // completes it. The fill drops to 0 once the last line has been taken out.
    ReceiveBuffer buffer;
    EXPECT_TRUE(linesOf(buffer, "*STARTUL: 1").empty());
    EXPECT_EQ(linesOf(buffer, "2\r\nOK\r\n"), (std::vector<std::string>{"*STARTUL: 12", "OK"}));
    EXPECT_EQ(buffer.fill(), 0) << "everything read: the buffer starts over";
}

// A long line that arrives a byte at a time comes out whole, and the blank-only lines around
// it are dropped, wherever the pieces are cut.
TEST(ReceiveBufferTest, LongLineByteByByteComesOutWhole) {
    // The text around the body adds 10 bytes, so the whole wire comes to kMaxFill - 190 and stays
    // below the limit at which an unfinished line is discarded.
    const std::string body(ReceiveBuffer::kMaxFill - 200, 'A');
    const std::string wire = " \r" + body + "\r\n  \r\nOK\r\n";
    ReceiveBuffer buffer;
    std::vector<std::string> lines;
    for (char c : wire) {
        // Asking for lines after every single byte makes the splitter meet each possible cut,
        // including those between CR and LF and inside the run of blanks.
        ASSERT_EQ(buffer.append(&c, 1), 1);
        while (auto line = buffer.nextLine()) lines.push_back(*line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{body, "OK"}));
}

// The flag follows the whole line after its leading blanks are cut, so "ERROR: 5" does not set it.
// RING does, although the splitter never hands that line out.
TEST(ReceiveBufferTest, ErrorSeenOnlyForExactErrorOrRing) {
    struct Row {
        std::string wire;
        bool seen;
    };
    const Row rows[] = {{"  ERROR\r\n", true},
                        {"ERROR: 5\r\n", false},
                        {"RING\r\n", true},
                        {"+CMS ERROR: 500\r\n", false}};
    for (const Row& row : rows) {
        ReceiveBuffer buffer;
        // The returned lines are ignored: this call is here to run the splitter over the wire
        // text.
        linesOf(buffer, row.wire);
        EXPECT_EQ(buffer.errorSeen(), row.seen) << row.wire;
    }
}

TEST(ReceiveBufferTest, FullBufferWithoutLineEndIsDiscardedWhole) {
    ReceiveBuffer buffer;
    // Exactly kMaxFill bytes with no line end, the most the buffer can hold while it still waits
    // for one.
    std::string junk(ReceiveBuffer::kMaxFill, 'x');
    size_t fed = 0;
    while (fed < junk.size()) {
        int room = buffer.readRoom();
        // A room of 0 would make the loop feed nothing and never end, so the test stops here
        // instead.
        ASSERT_GT(room, 0);
        fed += static_cast<size_t>(buffer.append(junk.data() + fed, room));
        EXPECT_FALSE(buffer.nextLine());
    }
    EXPECT_EQ(buffer.fill(), 0);
    // The buffer has to be usable straight after the discard, with no leftover junk in front of
    // the next line.
    EXPECT_EQ(linesOf(buffer, "OK\r\n"), std::vector<std::string>{"OK"});
}

TEST(ReceiveBufferTest, ReadsNeverAskForMoreThanTheRoomLeft) {
    ReceiveBuffer buffer;
    EXPECT_EQ(buffer.readRoom(), ReceiveBuffer::kMaxRead);
    std::string almost(ReceiveBuffer::kMaxFill - 100, 'y');
    // append may take fewer bytes than it is offered, so the loop moves on by the count it
    // returns.
    for (size_t at = 0; at < almost.size();)
        at += static_cast<size_t>(buffer.append(almost.data() + at, static_cast<int>(almost.size() - at)));
    // With 100 bytes left below kMaxFill the room is 100 and no longer kMaxRead: the smaller of
    // the two applies.
    EXPECT_EQ(buffer.readRoom(), 100);
}

TEST(ReceiveBufferTest, FilterTakesLinesBeforeAnyone) {
    ReceiveBuffer buffer;
    std::string wire = "+CMT: \"0031\",,\"24/01/02,03:04:05+32\"\r\n0041\r\nOK\r\n";
    buffer.append(wire.data(), static_cast<int>(wire.size()));
    bool bodyNext = false;
    // Both assignments double as return values. The header sets bodyNext and returns true; the
    // line after it clears bodyNext and returns the negated false, also true. So both lines are
    // taken, and "OK" is the first one left for the reader.
    auto filter = [&](const std::string& line) {
        if (line.rfind("+CMT:", 0) == 0) return bodyNext = true;
        if (bodyNext) return !(bodyNext = false);
        return false;
    };
    EXPECT_EQ(buffer.nextLine(filter), std::optional<std::string>("OK"));
}

// The line after a new-SMS header is its body even when empty; it may arrive in pieces, and
// the header's LF may come only with the next read.
TEST(ReceiveBufferTest, LineDueToAReportIsTakenAsItComesEvenWhenEmpty) {
    // The four arrivals are an empty body in one piece, a cut between the header's CR and LF, an
    // empty read between header and body, and a body "0041" cut in its middle.
    const std::vector<std::vector<std::string>> arrivals = {
        {"\r\n+CMT: \"0031\",,\"24/01/02,03:04:05+32\"\r\n\r\nOK\r\n"},
        {"\r\n+CMT: \"0031\",,\"24/01/02,03:04:05+32\"\r", "\n\r\nOK\r\n"},
        {"+CMT: \"0031\",,\"24/01/02,03:04:05+32\"\r\n", "", "\r\nOK\r\n"},
        {"\r\n+CMT: \"0031\",,\"24/01/02,03:04:05+32\"\r\n00", "41\r\n\r\nOK\r\n"},
    };
    for (const auto& pieces : arrivals) {
        ReceiveBuffer buffer;
        std::vector<std::string> taken;
        bool bodyNext = false;
        auto filter = [&](const std::string& line) {
            if (bodyNext) {
                bodyNext = false;
                taken.push_back(line);
                return true;
            }
            if (line.rfind("+CMT:", 0) != 0) return false;
            bodyNext = true;
            // Blank lines are normally dropped inside the splitter and never reach the filter.
            // This call, made while the header is being handled, has the very next line delivered
            // as it is, so an empty body is counted and bodyNext does not swallow the "OK" that
            // follows.
            buffer.takeNextLineAsItComes();
            return true;
        };
        std::vector<std::string> lines;
        for (const auto& piece : pieces) {
            buffer.append(piece.data(), static_cast<int>(piece.size()));
            while (auto line = buffer.nextLine(filter)) lines.push_back(*line);
        }
        SCOPED_TRACE(pieces.front());
        EXPECT_EQ(lines, std::vector<std::string>{"OK"});
        // Exactly one line may be taken per report. In the last arrival the blank line after
        // "0041" is an ordinary one again and is dropped.
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_TRUE(taken[0].empty() || taken[0] == "0041") << taken[0];
    }
}

// A code counts as unsolicited unless the last command asked for that same code, compared without
// regard to case. "+CREG: 0,1" after "at+creg?" is therefore an answer, while "+CREG: 1" after a
// CMGL command is taken away. Plain text such as "0041" and a final "OK" always stay with the
// reader in these rows.
TEST(UnsolicitedCodesTest, TakenUnlessTheyAnswerTheLastCommand) {
    struct Row {
        const char* line;
        const char* lastCommand;
        bool taken;
    } rows[] = {
        {"+CREG: 1", "AT+CMGL=\"REC READ\"\r", true},
        {"+CGREG: 5", "AT+CPBR=1,250\r", true},
        {"+CMTI: \"SM\",9", "AT+CPMS?\r", true},
        {"+CDSI: \"SM\",3", "AT*GET\r", true},
        {"^RSSI:15", "AT+CMGS=\"0031\",129\r", true},
        {"^BOOT", "AT\r", true},
        {"+cmti: \"SM\",9", "AT+CPBS?\r", true},
        {"+CREG: 0,1", "AT+CREG?\r", false},         // the answer of the command
        {"+CREG: 0,1", "at+creg?\r", false},
        {"^RSSI:15", "AT^RSSI?\r", false},
        {"+CPBR: 1,\"10086\",129,\"\"", "AT+CPBR=1,250\r", false},
        {"+CMGL: 1,\"REC READ\",\"0031\",,", "AT+CMGL=\"REC READ\"\r", false},
        {"0041", "AT+CMGL=\"REC READ\"\r", false},
        {"OK", "AT\r", false},
    };
    for (const Row& row : rows) EXPECT_EQ(isUnsolicitedCode(row.line, row.lastCommand), row.taken) << row.line;
}

TEST(ReceiveBufferTest, EndsWithOkAndHasCompleteLine) {
    ReceiveBuffer buffer;
    // The text stops between the CR and LF of the "OK" line. Earlier lines are already complete,
    // but the ending does not count as OK until the LF arrives.
    std::string part = "*LIST: /a\r\n0,x,1\r\nOK\r";
    buffer.append(part.data(), static_cast<int>(part.size()));
    EXPECT_TRUE(buffer.hasCompleteLine());
    EXPECT_FALSE(buffer.endsWithOk());
    buffer.append("\n", 1);
    EXPECT_TRUE(buffer.endsWithOk());
    // None of the checks above consumes anything: the unread text is still everything that was
    // appended.
    EXPECT_EQ(buffer.unreadText(), part + "\n");
}

// Matching looks at the start of the line and ignores case, which is why "OKAY" is class 0 and
// "*end" is class 5. "+CMS ERROR" shares class 1 with "ERROR", "+CME ERROR" has its own class 2,
// and an unknown or empty line gives 50.
TEST(ResponseCodeTest, ClassesOfLines) {
    struct Row {
        const char* line;
        int code;
    };
    const Row rows[] = {
        {"OK", 0},           {"ok", 0},           {"OKAY", 0},
        {"ERROR", 1},        {"+CMS ERROR: 500", 1}, {"+CME ERROR: 4", 2},
        {"+cme error: 4", 2}, {"*GET: 3,QUJD,QA==", 4}, {"*STARTUL: 9", 3},
        {"*end", 5},         {"*CONNECT", 11},    {"*RMDIR", 15},
        {"HELLO", 50},       {"", 50},
    };
    for (const Row& row : rows) EXPECT_EQ(classifyLine(row.line), row.code) << row.line;
}

// The reverse direction of the classes above. A code without a command word, such as 16 or 50,
// gives an empty string and not an error.
TEST(ResponseCodeTest, CommandWords) {
    EXPECT_EQ(CommandWord(11), "*CONNECT");
    EXPECT_EQ(CommandWord(5), "*END");
    EXPECT_EQ(CommandWord(4), "*GET");
    EXPECT_EQ(CommandWord(3), "*STARTUL");
    EXPECT_EQ(CommandWord(6), "*STARTDL");
    EXPECT_EQ(CommandWord(7), "*PUT");
    EXPECT_EQ(CommandWord(16), "");
    EXPECT_EQ(CommandWord(50), "");
}

// The three readers differ when there is nothing to read: the two answer numbers give -1, the size
// gives 0. Text after the colon that is no number reads as 0, so "X: abc,9" yields 0, 9 and 0. For
// "+CME ERROR: 4,17" the first number stops at the comma, giving 4 and 17.
TEST(AnswerNumbersTest, Table) {
    struct Row {
        const char* line;
        int number;
        int afterComma;
        long long size;
    };
    const Row rows[] = {
        {"+CME ERROR: 4,17", 4, 17, 4},
        {"+CME ERROR: 4", 4, -1, 4},
        {"*STARTUL:", -1, -1, 0},
        {"*STARTUL: 123456", 123456, -1, 123456},
        {"ERROR", -1, -1, 0},
        {"+CME ERROR: -3", -3, -1, -3},
        {"X: abc,9", 0, 9, 0},
        {"*GET: 0", 0, -1, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AnswerNumber(row.line), row.number) << row.line;
        EXPECT_EQ(AnswerNumberAfterComma(row.line), row.afterComma) << row.line;
        EXPECT_EQ(SizeAfterColon(row.line), row.size) << row.line;
    }
}

// A pseudo-terminal: the session opens its device end, the test plays the handset on the other.
class PtyPair {
public:
    PtyPair() {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. The
        // device end must be granted and unlocked before it can be opened; if a step fails the
        // name stays empty, which the tests check for first.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_device = ::ptsname(m_master);
    }
    ~PtyPair() {
        if (m_master >= 0) ::close(m_master);
    }
    const std::string& device() const { return m_device; }
    void send(const std::string& bytes) { (void)!::write(m_master, bytes.data(), bytes.size()); }
    // Bytes the session wrote, waiting up to ms for the first of them.
    std::string receive(int ms) {
        // A timeout, a poll error and a failed read all give an empty string. One call returns at
        // most 512 bytes and may cut a command in two, so callers collect the pieces.
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return {};
        char buffer[512];
        ssize_t n = ::read(m_master, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

private:
    int m_master = -1;
    std::string m_device;
};

using Clock = std::chrono::steady_clock;

TEST(LinkSessionTest, WriteToAClosedPortKeepsFailingUntilItsDeadline) {
    LinkNotifier notifier;
    CLinkSession session(notifier, -1);
    auto start = Clock::now();
    // No port was opened, yet the call may not give up early: it has to use up its 300 ms before
    // it returns false.
    EXPECT_FALSE(session.WriteWithDeadline("AT\r", 3, 300));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_FALSE(session.WriteWithDeadline("", 0, 300)) << "nothing to write fails";
}

TEST(LinkSessionTest, LinesSplitAcrossReadsAreJoined) {
    // Declared before the session and so destroyed after it: the handset's end stays open for the
    // session's whole life.
    PtyPair pty;
    ASSERT_FALSE(pty.device().empty());
    LinkNotifier notifier;
    CLinkSession session(notifier, -1);
    ASSERT_TRUE(session.openPort(pty.device()));
    std::thread handset([&] {
        pty.send("*STARTUL: 1");
        // The pause makes it likely that the two halves arrive in separate reads. It is far below
        // the 5000 ms the reader allows, so the first response waits for the rest of its line.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty.send("2\r\nOK\r\n");
    });
    Response first = session.ReadResponse(5000);
    Response second = session.ReadResponse(5000);
    handset.join();
    EXPECT_EQ(first.line, std::optional<std::string>("*STARTUL: 12"));
    EXPECT_EQ(first.code, kAnswerStartUl);
    EXPECT_EQ(second.code, kAnswerOk);
}

// A device that keeps sending lines that end nothing must not hold a command's wait forever:
// the whole answer has a bound, however often single lines come.
TEST(LinkSessionTest, ChattyDeviceCannotHoldAnAnswerWaitForever) {
    PtyPair pty;
    ASSERT_FALSE(pty.device().empty());
    LinkNotifier notifier;
    CLinkSession session(notifier, -1);
    ASSERT_TRUE(session.openPort(pty.device()));
    // Shortened so that the test ends quickly; the chatter goes on far longer than this bound.
    session.setWholeAnswerBoundMs(1000);
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        for (int i = 0; i < 600 && !stop; ++i) {  // at most 30 s
            pty.send("*VOLUME: chatter\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    ASSERT_TRUE(session.WriteCommand("AT*END\r", kWriteDeadlineMs, CLinkSession::Settle::None));
    auto start = Clock::now();
    bool ok = session.WaitOk();
    auto took = Clock::now() - start;
    // Set before the join, or the join would last until the chatter has sent all its 600 lines.
    stop = true;
    chatter.join();
    EXPECT_FALSE(ok);
    // The limit lies between the 1 s bound and the 30 s of chatter, so a slow machine still passes
    // while a wait that ends with the chatter fails.
    EXPECT_LT(took, std::chrono::seconds(20)) << "the wait ended at its bound, not with the chatter";
}

// A raw answer (listing, free size) is read on while its bytes keep coming after its wait,
// and ends at the first quiet moment after that; one that never stops ends at the bound.
TEST(LinkSessionTest, RawAnswerReadsOnWhileBytesComeButNotForever) {
    PtyPair pty;
    ASSERT_FALSE(pty.device().empty());
    LinkNotifier notifier;
    CLinkSession session(notifier, -1);
    ASSERT_TRUE(session.openPort(pty.device()));
    // The 15 lines take about 750 ms, so this bound leaves the finite answer whole and cuts only
    // the endless one.
    session.setWholeAnswerBoundMs(3000);

    std::atomic<int> linesLeft{15};  // 15 lines, 50 ms apart: well past the 200 ms wait
    std::atomic<bool> stop{false};
    auto feed = [&] {
        // The counter drops even on the check that ends the loop, so it stands at -1 after the
        // finite run and has to be set again before the next thread starts.
        while (!stop && linesLeft-- > 0) {
            pty.send("0,file.bin,1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    std::thread finite(feed);
    EXPECT_TRUE(session.ReadRawAnswer(200));
    finite.join();
    std::string text = session.TakeRawAnswer();
    // 15 lines of 14 bytes make 210 bytes; a read that ended after its 200 ms wait would hold only
    // the first few lines.
    EXPECT_EQ(text.size(), 15 * std::string("0,file.bin,1\r\n").size()) << text;

    linesLeft = 600;  // at most 30 s of chatter
    std::thread endless(feed);
    auto start = Clock::now();
    bool whole = session.ReadRawAnswer(200);
    auto took = Clock::now() - start;
    stop = true;
    endless.join();
    EXPECT_LT(took, std::chrono::seconds(20)) << "the read ended at its bound";
    EXPECT_FALSE(whole) << "an answer cut at its bound is no answer";
    // The partial text is thrown away too, so a caller cannot mistake it for a complete listing.
    EXPECT_TRUE(session.TakeRawAnswer().empty());
}

// A long wait checks the link every interval (10 s in the library): the first check is
// answered, the second is not, and the wait ends at once with the link closed.
TEST(LinkSessionTest, LongWaitChecksTheLinkAndEndsWhenItIsLost) {
    PtyPair pty;
    ASSERT_FALSE(pty.device().empty());
    testsupport::RecordingSink sink;
    LinkNotifier notifier;
    // The sink is set before the session changes state, so no notice is missed.
    notifier.setSink(*sink.sink());
    CLinkSession session(notifier, -1);
    ASSERT_TRUE(session.openPort(pty.device()));
    session.setLinkState(LinkState::Connected);
    session.setLinkCheckEveryMs(1500);  // longer than a probe's own 1,200 ms wait

    std::atomic<bool> stop{false};
    std::atomic<int> probes{0};
    std::thread handset([&] {
        std::string received;
        while (!stop) {
            received += pty.receive(50);
            for (size_t at; (at = received.find("AT*CONNECT\r")) != std::string::npos;) {
                // The 11 characters of the probe are removed along with anything before them, so
                // each probe counts once; an unfinished one stays until the next read completes
                // it.
                received.erase(0, at + 11);
                if (++probes == 1) pty.send("\r\nOK\r\n");  // then the handset falls silent
            }
        }
    });
    // Expected course: a check after 1.5 s is answered, the next one about 1.5 s later sends two
    // probes that wait 1.2 s each, so the wait ends after roughly 5.4 s.
    auto start = Clock::now();
    std::optional<std::string> line = session.WaitLine(60000);
    auto took = Clock::now() - start;
    stop = true;
    handset.join();

    EXPECT_FALSE(line);
    EXPECT_FALSE(session.connected());
    EXPECT_FALSE(session.port().isOpen());
    EXPECT_EQ(probes, 3) << "one answered check, then the two probes of the failed one";
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"W_CONNECTOK", "W_DISCONNECT"}));
    // Two probes failed, but the loss of the link is reported once.
    EXPECT_EQ(sink.linkLostCount(), 1);
    EXPECT_LT(took, std::chrono::seconds(30)) << "the wait ended with the link, not at 60 s";
}

// A handset busy with a slow answer cannot answer the heartbeat of the long wait at once. The
// answer's lines, coming in the probe's window, prove the handset alive and stay, in order,
// with the reader that waits for them; the probe's own "OK" comes after them.
TEST(LinkSessionTest, HeartbeatInsideAWaitLeavesTheAnswerToItsReader) {
    PtyPair pty;
    ASSERT_FALSE(pty.device().empty());
    testsupport::RecordingSink sink;
    LinkNotifier notifier;
    notifier.setSink(*sink.sink());
    CLinkSession session(notifier, -1);
    ASSERT_TRUE(session.openPort(pty.device()));
    session.setLinkState(LinkState::Connected);
    session.setLinkCheckEveryMs(1500);
    // This command's answer is owed first and the probe's "OK" second; the order of the two is
    // what the test depends on.
    ASSERT_TRUE(session.WriteCommand("AT+CMGL=\"ALL\"\r"));

    std::atomic<bool> stop{false};
    // Silence until the probe shows up forces the heartbeat to happen inside the reader's wait.
    // The stop flag lets the thread end even when no probe comes, so the join cannot hang.
    std::thread handset([&] {
        std::string received;
        while (!stop && received.find("AT*CONNECT\r") == std::string::npos) received += pty.receive(50);
        // Busy until now: the answer, then the probe's answer, in the order asked.
        pty.send("\r\n+CMGL: 1,\"REC READ\"\r\nbody\r\n\r\nOK\r\n\r\nOK\r\n");
    });
    std::vector<std::string> lines;
    // Three lines are the command's whole answer. The loop stops there because the second "OK"
    // belongs to the probe.
    for (int i = 0; i < 3; ++i) {
        std::optional<std::string> line = session.WaitLine(60000);
        // A failed wait ends the loop at once, and the comparison below then shows which lines did
        // arrive.
        if (!line) break;
        lines.push_back(*line);
    }
    stop = true;
    handset.join();

    EXPECT_EQ(lines, (std::vector<std::string>{"+CMGL: 1,\"REC READ\"", "body", "OK"}));
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"W_CONNECTOK"}));
    EXPECT_EQ(session.owedAnswers(), 1) << "the probe's own OK is still owed, to be dropped";
}

// A result block holds 399 bytes of text: a longer answer line is cut, never inside a
// character ("天" is three bytes in UTF-8).
TEST(LinkNotifierTest, ResultTextIsCutAtACharacterBoundary) {
    testsupport::RecordingSink sink;
    LinkNotifier notifier;
    notifier.setSink(*sink.sink());
    // 398 bytes plus a three-byte character would be 401, over the limit of 399, so the cut moves
    // back to 398 and the character goes with the tail. The second text is cut at exactly 399. The
    // third is 396 + 3 = 399 and fits whole.
    notifier.postResult(RAVHELM_CMD_AT, 2, 0, std::string(398, 'a') + "\xE5\xA4\xA9tail");
    notifier.postResult(RAVHELM_CMD_AT, 2, 0, std::string(500, 'b'));
    notifier.postResult(RAVHELM_CMD_AT, 2, 0, std::string(396, 'c') + "\xE5\xA4\xA9");
    auto results = sink.results();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].text, std::string(398, 'a'));
    EXPECT_EQ(results[1].text, std::string(399, 'b'));
    EXPECT_EQ(results[2].text, std::string(396, 'c') + "\xE5\xA4\xA9") << "a whole fit is kept";
}

}  // namespace
