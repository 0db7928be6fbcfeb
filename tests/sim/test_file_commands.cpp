// The simulated handset's base protocol and file commands, as wire exchanges through its
// pseudo-terminal.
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

// A temporary folder that exists as long as the object does. It is filled before a handset starts,
// so that the handset finds the files in its root.
class ScratchFolder {
public:
    ScratchFolder() {
        // Must be a writable array, because mkdtemp replaces the X characters in place and returns
        // the same buffer. It is copied into m_path before the array goes out of scope.
        char pattern[] = "/tmp/handset-fixture-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~ScratchFolder() {
        // The overload with an error code does not report a failed removal by throwing, which
        // would end the program if it happened in a destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    void write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((m_path / relative).parent_path());
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // when write() returns.
        std::ofstream(m_path / relative, std::ios::binary) << bytes;
    }

private:
    fs::path m_path;
};

// A file that cannot be opened reads as an empty string, the same as an empty file. Where the
// difference matters, a test has to ask fs::exists as well.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The usual frame of an answer, with a line break before and after. The raw answers to "*LIST" and
// "*FREESIZE" lack the leading one, so those tests spell out "OK\r\n" instead.
const std::string OK = "\r\nOK\r\n";

// A handset with a few files, echo off (as the library has it after connecting).
class FileCommands : public ::testing::Test {
protected:
    // With echo on, each answer would begin with the command itself, and the exact comparisons
    // below would fail.
    static HandsetOptions options(const fs::path& root) {
        HandsetOptions o;
        o.root = root.string();
        o.echo = false;
        return o;
    }
    // The order matters: files first, then the handset that serves them, then the client, which
    // needs the handset's device path.
    FileCommands() {
        m_fixture.write("app3/picture/cat.jpg", "0123456789");
        m_fixture.write("app3/picture/\xE7\x8C\xAB.gif", "GIF89a");
        fs::create_directories(m_fixture.path() / "app3/picture/old");
        m_fixture.write("app3/melody/empty.mid", "");
        m_handset = std::make_unique<HandsetProcess>(options(m_fixture.path()));
        m_line = std::make_unique<SerialClient>(m_handset->devicePath());
    }
    // The carriage return is what ends a command for the handset. The answer comes back whole,
    // line breaks included, so the tests compare exact wire text.
    std::string send(const std::string& command) { return m_line->exchange(command + "\r"); }
    // Resolves against the root the handset reports, not against m_fixture, so checks and late
    // additions go to the folder the handset really uses.
    fs::path onHandset(const std::string& relative) const { return fs::path(m_handset->rootPath()) / relative; }
    void writeOnHandset(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(onHandset(relative).parent_path());
        std::ofstream(onHandset(relative), std::ios::binary) << bytes;
    }

    // Declared first so that it is destroyed last: the client closes, then the handset ends, and
    // then the folder is removed.
    ScratchFolder m_fixture;
    std::unique_ptr<HandsetProcess> m_handset;
    std::unique_ptr<SerialClient> m_line;
};

// One command with its expected answer; name appears in the failure message to tell the rows
// apart.
struct Exchange {
    const char* name;
    const char* command;
    const char* answer;
};

TEST_F(FileCommands, AnswersBasicCommands) {
    // Command names are accepted in either case. Without an open transfer "*END" is still answered
    // "OK", which lets a client close on suspicion, while "*GET" is refused with error 1.
    const Exchange cases[] = {
        {"probe", "AT*CONNECT", "\r\nOK\r\n"},
        {"lower-case probe", "at*connect", "\r\nOK\r\n"},
        {"text mode", "AT+CMGF=1", "\r\nOK\r\n"},
        {"parameters", "AT+CSMP=,,,8", "\r\nOK\r\n"},
        {"character set", "AT+CSCS=\"UCS2\"", "\r\nOK\r\n"},
        {"header details", "AT+CSDH=1", "\r\nOK\r\n"},
        {"new message routing", "AT+CNMI=2,2,0,0", "\r\nOK\r\n"},
        {"mask calls", "AT*MASKCALL=1", "\r\nOK\r\n"},
        {"unmask calls", "AT*MASKCALL=0", "\r\nOK\r\n"},
        {"model", "AT*GETVER", "\r\n*GETVER: CV7310\r\n\r\nOK\r\n"},
        {"unknown command", "AT*NOSUCH=1", "\r\nERROR\r\n"},
        {"end without transfer", "AT*END", "\r\nOK\r\n"},
        {"get without transfer", "AT*GET", "\r\n+CME ERROR: 1\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(send(c.command), c.answer) << c.name;
}

TEST_F(FileCommands, ListsAFolderAsRawText) {
    // An entry reads kind, name, size, where kind 1 is a folder, listed with size 0, and kind 0 a
    // file. Folders are sorted in among the files by name, and the UTF-8 name comes last because
    // its first byte lies above the ASCII range.
    EXPECT_EQ(send("AT*LIST=/app3/picture"),
              "*LIST: /app3/picture\r\n0,cat.jpg,10\r\n1,old,0\r\n0,\xE7\x8C\xAB.gif,6\r\nOK\r\n");
    EXPECT_EQ(send("AT*LIST=/app3/melody"), "*LIST: /app3/melody\r\n0,empty.mid,0\r\nOK\r\n");
    EXPECT_EQ(send("AT*LIST=/app3/none"), "\r\n+CME ERROR: 2\r\n");
}

TEST_F(FileCommands, RefusesPathsOutsideItsFileSystem) {
    // These files are really there, so the refusals below come from the path rules and not from a
    // missing file.
    writeOnHandset("sim/phonebook.txt", "capacity 1\n");
    writeOnHandset("sent.log", "1\t129\tx\n");
    // The paths step up with "..", lack the leading slash, contain a "." step, name the handset's
    // own records, or give a folder as the target of a put. Each gets error 2, the same as a
    // missing file.
    const char* commands[] = {"AT*LIST=/app3/../..", "AT*STARTUL=/sim/phonebook.txt", "AT*LIST=/sim",
                              "AT*REMOVE=/sent.log", "AT*STARTUL=/../etc/passwd", "AT*STARTUL=app3/picture/cat.jpg",
                              "AT*REMOVE=/app3/./picture/cat.jpg", "AT*STARTDL=/app3/../../x,1", "AT*STARTDL=/app3/picture/old,1"};
    for (const char* command : commands) EXPECT_EQ(send(command), "\r\n+CME ERROR: 2\r\n") << command;
    // The "/./" path would lead to this file if it were resolved; the handset refuses it instead,
    // so the file stays.
    EXPECT_TRUE(fs::exists(onHandset("app3/picture/cat.jpg")));
}

TEST_F(FileCommands, KeepsTheSimCardOutOfItsListing) {
    writeOnHandset("sim/phonebook.txt", "capacity 1\n");
    writeOnHandset("sent.log", "1\t129\tx\n");
    // The sim folder and sent.log lie in the same root but are left out. The app folder is listed
    // although the fixture creates only app3.
    EXPECT_EQ(send("AT*LIST=/"), "*LIST: /\r\n1,app,0\r\n1,app3,0\r\nOK\r\n");
}

TEST_F(FileCommands, TellsItsFreeSpace) {
    ASSERT_TRUE(m_handset->control("freesize 123456"));
    EXPECT_EQ(send("at*freesize"), "*FREESIZE: 123456\r\nOK\r\n");
    // Space taken by a new file is no longer free.
    send("AT*STARTDL=/app3/x.bin,3");
    // "AQID" stands for the bytes 1, 2 and 3, and their XOR is 0, hence the check field "AA==".
    send("AT*PUT=0,3,AQID,AA==");
    send("AT*END");
    // 123456 less the 3 bytes just stored is 123453. The next line announces one byte more than
    // that and is refused with error 5 at its start, before any data is sent.
    EXPECT_EQ(send("AT*FREESIZE"), "*FREESIZE: 123453\r\nOK\r\n");
    EXPECT_EQ(send("AT*STARTDL=/app3/big.bin,123454"), "\r\n+CME ERROR: 5\r\n");
}

TEST_F(FileCommands, StoresAPutFileOnlyWhenComplete) {
    // 01 02 03 check 00; "AQID" is Base64 of the three bytes.
    EXPECT_EQ(send("AT*STARTDL=/app3/picture/new.bin,4"), OK);
    EXPECT_EQ(send("AT*PUT=0,3,AQID,AA=="), OK);
    // Three of the four announced bytes have come, and the file must not be visible yet. It
    // appears once the count is reached and "*END" has been sent.
    EXPECT_FALSE(fs::exists(onHandset("app3/picture/new.bin")));
    // A single byte is its own XOR, so the data and check fields are the same.
    EXPECT_EQ(send("AT*PUT=1,1,BA==,BA=="), OK);
    EXPECT_EQ(send("AT*END"), OK);
    EXPECT_EQ(readFile(onHandset("app3/picture/new.bin")), std::string("\x01\x02\x03\x04", 4));
}

TEST_F(FileCommands, DropsAnIncompletePutAtItsEnd) {
    // Six bytes are announced and three are sent. "*END" is answered "OK" all the same, so the
    // answer does not tell whether the file was stored; here the old contents remain.
    EXPECT_EQ(send("AT*STARTDL=/app3/picture/cat.jpg,6"), OK);
    EXPECT_EQ(send("AT*PUT=0,3,AQID,AA=="), OK);
    EXPECT_EQ(send("AT*END"), OK);
    EXPECT_EQ(readFile(onHandset("app3/picture/cat.jpg")), "0123456789");
}

// As a real handset: the put writes its file as the chunks come, so a put cut short leaves a
// part of the new file in place of the old one.
TEST_F(FileCommands, WritesAPutAsItComesWhenAsked) {
    ASSERT_TRUE(m_handset->control("variant partial-puts on"));
    EXPECT_EQ(send("AT*STARTDL=/app3/picture/cat.jpg,6"), OK);
    // In this variant the old contents are gone as soon as the start is accepted, before the first
    // chunk.
    EXPECT_EQ(readFile(onHandset("app3/picture/cat.jpg")), "");
    EXPECT_EQ(send("AT*PUT=0,3,AQID,AA=="), OK);
    EXPECT_EQ(send("AT*END"), OK);
    EXPECT_EQ(readFile(onHandset("app3/picture/cat.jpg")), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(send("AT*STARTDL=/app3/picture/new.bin,4"), OK);
    EXPECT_EQ(send("AT*PUT=0,3,AQID,AA=="), OK);
    EXPECT_EQ(send("AT*PUT=1,1,BA==,BA=="), OK);
    EXPECT_EQ(send("AT*END"), OK);
    EXPECT_EQ(readFile(onHandset("app3/picture/new.bin")), std::string("\x01\x02\x03\x04", 4));
}

TEST_F(FileCommands, ChecksEveryChunk) {
    ASSERT_EQ(send("AT*STARTDL=/app3/c.bin,4"), OK);
    // The rows share one open transfer of 4 bytes, so their order matters. Refused chunks do not
    // count: chunk 0 is still wanted until "good chunk" is taken, after which the same chunk is
    // answered with a request for 1. Error 3 means the fields do not fit together; error 2 means
    // too many bytes, as in the last row, where 3 + 2 is more than 4.
    const Exchange cases[] = {
        {"second start while open", "AT*STARTDL=/app3/d.bin,1", "\r\n+CME ERROR: 1\r\n"},
        {"chunk out of order", "AT*PUT=1,3,AQID,AA==", "\r\n+CME ERROR: 4,0\r\n"},
        {"wrong check byte", "AT*PUT=0,3,AQID,AQ==", "\r\n+CME ERROR: 3\r\n"},
        {"count not the data's", "AT*PUT=0,2,AQID,AA==", "\r\n+CME ERROR: 3\r\n"},
        {"not Base64", "AT*PUT=0,3,AQ#D,AA==", "\r\n+CME ERROR: 3\r\n"},
        {"check of two bytes", "AT*PUT=0,3,AQID,AAA=", "\r\n+CME ERROR: 3\r\n"},
        {"missing field", "AT*PUT=0,3,AQID", "\r\n+CME ERROR: 3\r\n"},
        {"beyond the announced size", "AT*PUT=0,6,AQIDBAUG,Bw==", "\r\n+CME ERROR: 2\r\n"},
        {"good chunk", "AT*PUT=0,3,AQID,AA==", OK.c_str()},
        {"resent chunk", "AT*PUT=0,3,AQID,AA==", "\r\n+CME ERROR: 4,1\r\n"},
        {"overflow by the second", "AT*PUT=1,2,BAU=,AQ==", "\r\n+CME ERROR: 2\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(send(c.command), c.answer) << c.name;
}

TEST_F(FileCommands, TakesAChunkOf108Bytes) {
    std::string bytes(108, '\0');
    // The values wrap at 256: i = 36 gives 252 and i = 37 gives 259, stored as 3. The chunk thus
    // holds zero and high bytes as well as printable ones.
    for (int i = 0; i < 108; ++i) bytes[i] = char(i * 7);
    // Base64 of 108 bytes (0, 7, 14, ...) and of its XOR.
    std::string b64 = "AAcOFRwjKjE4P0ZNVFtiaXB3foWMk5qhqK+2vcTL0tng5+71/AMKERgfJi00O0JJUFdeZWxzeoGIj5adpKuyucDHztXc4+rx+P8GDRQbIikwNz5FTFNaYWhvdn2Ei5KZoKeutbzDytHY3+bt";
    std::uint8_t check = 0;
    for (char c : bytes) check ^= std::uint8_t(c);
    // Ties the written-out check field to the data: "1A==" is the Base64 of 0xD4. If the byte
    // pattern is changed, this stops the test before a misleading refusal from the handset.
    ASSERT_EQ(check, 0xD4);
    EXPECT_EQ(send("AT*STARTDL=/app3/b.bin,108"), OK);
    EXPECT_EQ(send("AT*PUT=0,108," + b64 + ",1A=="), OK);
    EXPECT_EQ(send("AT*END"), OK);
    EXPECT_EQ(readFile(onHandset("app3/b.bin")), bytes);
}

TEST_F(FileCommands, SendsAFileInBlocks) {
    // The 10 bytes of cat.jpg then come as blocks of 4, 4 and 2.
    ASSERT_TRUE(m_handset->setGetBlockSize(4));
    EXPECT_EQ(send("AT*STARTUL=/app3/picture/cat.jpg"), "\r\n*STARTUL: 10\r\n" + OK);
    // A second start is refused, but the open transfer is not disturbed: the next "*GET" still
    // delivers the first block.
    EXPECT_EQ(send("AT*STARTUL=/app3/picture/cat.jpg"), "\r\n+CME ERROR: 1\r\n");
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 4,MDEyMw==,AA==\r\n" + OK);  // "0123", check 0
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 4,NDU2Nw==,AA==\r\n" + OK);  // "4567"
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 2,ODk=,AQ==\r\n" + OK);      // "89", check 1
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 0\r\n" + OK);
    // The end of the file can be asked for repeatedly. Only "*END" closes the transfer, and after
    // it "*GET" is an error again.
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 0\r\n" + OK);
    EXPECT_EQ(send("AT*END"), OK);
    EXPECT_EQ(send("AT*GET"), "\r\n+CME ERROR: 1\r\n");
}

TEST_F(FileCommands, SendsAnEmptyFileAsEndAtOnce) {
    EXPECT_EQ(send("AT*STARTUL=/app3/melody/empty.mid"), "\r\n*STARTUL: 0\r\n" + OK);
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 0\r\n" + OK);
    EXPECT_EQ(send("AT*END"), OK);
}

TEST_F(FileCommands, RefusesMissingFilesAndBadBlockSizes) {
    EXPECT_EQ(send("AT*STARTUL=/app3/picture/none.jpg"), "\r\n+CME ERROR: 2\r\n");
    // A folder cannot be fetched and is refused like a missing file.
    EXPECT_EQ(send("AT*STARTUL=/app3/picture/old"), "\r\n+CME ERROR: 2\r\n");
    EXPECT_FALSE(m_handset->setGetBlockSize(0));
    EXPECT_FALSE(m_handset->setGetBlockSize(4097));
    // 4096 is the upper limit; 0 and 4097 are turned down by the control channel.
    EXPECT_TRUE(m_handset->setGetBlockSize(4096));
}

TEST_F(FileCommands, RemovesFiles) {
    EXPECT_EQ(send("AT*REMOVE=/app3/picture/cat.jpg"), OK);
    EXPECT_FALSE(fs::exists(onHandset("app3/picture/cat.jpg")));
    EXPECT_EQ(send("AT*REMOVE=/app3/picture/cat.jpg"), "\r\n+CME ERROR: 2\r\n");
    // "*REMOVE" takes files only, so the folder is refused although it exists and is empty.
    EXPECT_EQ(send("AT*REMOVE=/app3/picture/old"), "\r\n+CME ERROR: 2\r\n");
}

TEST_F(FileCommands, AnswersWhatTheTestAsksFor) {
    // The pattern need not begin with "AT", and its case does not matter: the lower-case command
    // below uses up the second failure.
    ASSERT_TRUE(m_handset->failNext("*PUT", 2, "+CME ERROR: 3"));
    EXPECT_EQ(send("AT*STARTDL=/app3/f.bin,3"), OK);
    EXPECT_EQ(send("AT*PUT=0,3,AQID,AA=="), "\r\n+CME ERROR: 3\r\n");
    EXPECT_EQ(send("at*put=0,3,AQID,AA=="), "\r\n+CME ERROR: 3\r\n");
    // Chunk 0 is accepted now, so the two failed commands neither stored data nor moved the
    // expected chunk number on.
    EXPECT_EQ(send("AT*PUT=0,3,AQID,AA=="), OK) << "the failed chunks were not taken";

    ASSERT_TRUE(m_handset->failNext("AT*END", 1, "<silence>"));
    // The short limit of 300 ms keeps the wait for an answer that will not come from slowing the
    // test.
    EXPECT_EQ(m_line->exchange("AT*END\r", 300), "");
    EXPECT_FALSE(fs::exists(onHandset("app3/f.bin"))) << "a failed command does nothing";
    // The silence covered one command, so the repeated "*END" runs normally and closes the
    // transfer.
    EXPECT_EQ(send("AT*END"), OK);

    // The control text carries the line break as typed escapes; the handset turns them into real
    // ones and adds the usual frame around the whole answer.
    ASSERT_TRUE(m_handset->failNext("AT*CONNECT", 1, "*LINE1\\r\\nERROR"));
    EXPECT_EQ(send("AT*CONNECT"), "\r\n*LINE1\r\nERROR\r\n");
    // A count that is not a number and an unknown control word are both reported as false, so a
    // mistyped control shows up in the test that used it.
    EXPECT_FALSE(m_handset->control("fail AT*CONNECT x ERROR"));
    EXPECT_FALSE(m_handset->control("no-such-control"));

    ASSERT_TRUE(m_handset->control("model XY100 v2"));
    EXPECT_EQ(send("AT*GETVER"), "\r\n*GETVER: XY100 v2\r\n" + OK);
}

TEST_F(FileCommands, FailsACommandAfterSomeHaveRun) {
    // The first number is how many matching commands run normally, the second how many fail after
    // that.
    ASSERT_TRUE(m_handset->failAfter("AT*GET", 1, 1, "+CME ERROR: 3"));
    ASSERT_TRUE(m_handset->setGetBlockSize(4));
    EXPECT_EQ(send("AT*STARTUL=/app3/picture/cat.jpg"), "\r\n*STARTUL: 10\r\n" + OK);
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 4,MDEyMw==,AA==\r\n" + OK);
    EXPECT_EQ(send("AT*GET"), "\r\n+CME ERROR: 3\r\n");
    // The failed "*GET" did not advance the read position, so a client can ask again without
    // losing a block.
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 4,NDU2Nw==,AA==\r\n" + OK) << "the failed block is sent next";
    EXPECT_FALSE(m_handset->control("fail-after AT*GET x 1 ERROR"));
}

TEST_F(FileCommands, GoesSilentAndComesBack) {
    ASSERT_TRUE(m_handset->setSilent(true));
    EXPECT_EQ(m_line->exchange("AT*CONNECT\r", 300), "");
    ASSERT_TRUE(m_handset->setSilent(false));
    EXPECT_EQ(send("AT*CONNECT"), OK);
}

// A hang-up: the command is not run nor answered, and nothing is answered after it until the
// test turns silence off again.
TEST_F(FileCommands, HangsUpAtACommand) {
    // Unlike "<silence>", which swallows one command, this lasts: the later probe stays unanswered
    // too, until silence is turned off.
    ASSERT_TRUE(m_handset->failAfter("AT*PUT", 1, 1, "<hangup>"));
    EXPECT_EQ(send("AT*STARTDL=/app3/picture/new.bin,4"), OK);
    EXPECT_EQ(send("AT*PUT=0,3,AQID,AA=="), OK);
    EXPECT_EQ(m_line->exchange("AT*PUT=1,1,BA==,BA==\r", 300), "");
    EXPECT_EQ(m_line->exchange("AT*CONNECT\r", 300), "");
    ASSERT_TRUE(m_handset->setSilent(false));
    EXPECT_EQ(send("AT*CONNECT"), OK);
}

TEST_F(FileCommands, HoldsADelayedAnswerAndKeepsTheOrder) {
    ASSERT_TRUE(m_handset->delayNext("AT*CONNECT", 1, 400));
    // Both commands are written at once, so the second is already waiting while the first answer
    // is held back.
    m_line->write("AT*CONNECT\rAT*GETVER\r");
    // 100 ms is well inside the 400 ms delay, so a text seen here would be an answer that did not
    // wait.
    EXPECT_EQ(m_line->readFor(100), "") << "nothing before the delay is over";
    // The awaited text spans the end of the first answer and the start of the second, so finding
    // it proves that the quick second answer did not overtake the delayed first.
    std::string answers = m_line->readUntil("OK\r\n\r\n*GETVER", 3000);
    answers += m_line->readUntil("OK\r\n", 3000);
    EXPECT_EQ(answers.substr(0, 6), OK);
    EXPECT_NE(answers.find("*GETVER: CV7310"), std::string::npos);
}

TEST_F(FileCommands, InjectsUnsolicitedLines) {
    ASSERT_TRUE(m_handset->injectLine("RING"));
    EXPECT_EQ(m_line->readUntil("RING\r\n", 2000), "\r\nRING\r\n");
}

TEST_F(FileCommands, LogsEveryCommandLine) {
    send("AT*CONNECT");
    send("at*freesize");
    send("AT*NOSUCH");
    ASSERT_TRUE(m_handset->waitForCommand("AT*NOSUCH", 2000));
    // Lines are logged in order and as received: without the carriage return, in their original
    // case, and whether or not the handset knows the command.
    EXPECT_EQ(m_handset->receivedCommands(), (std::vector<std::string>{"AT*CONNECT", "at*freesize", "AT*NOSUCH"}));
    EXPECT_FALSE(m_handset->waitForCommand("AT*NEVER", 50));
}

TEST_F(FileCommands, SurvivesThePortBeingReopened) {
    EXPECT_EQ(send("AT*CONNECT"), OK);
    // Closes the old client before the new one opens. Assigning directly would build the new
    // client first, and the port would never be without a user, which is the case under test.
    m_line.reset();
    m_line = std::make_unique<SerialClient>(m_handset->devicePath());
    EXPECT_EQ(send("AT*CONNECT"), OK);
}

TEST_F(FileCommands, TransfersAtASetBaudRate) {
    ASSERT_TRUE(m_handset->setBaud(19200));
    EXPECT_EQ(send("AT*STARTUL=/app3/picture/cat.jpg"), "\r\n*STARTUL: 10\r\n" + OK);
    // The whole file fits into one block here. The check is 1 because the digits' common high bits
    // cancel out over ten bytes and 0 ^ 1 ^ ... ^ 9 is 1.
    EXPECT_EQ(send("AT*GET"), "\r\n*GET: 10,MDEyMzQ1Njc4OQ==,AQ==\r\n" + OK);
    EXPECT_EQ(send("AT*END"), OK);
    ASSERT_TRUE(m_handset->setBaud(0));
}

TEST(HandsetEcho, EchoesCommandsUntilEchoIsTurnedOff) {
    HandsetProcess handset;
    SerialClient line(handset.devicePath());
    // The echo includes the command's own carriage return, and the answer's leading line break
    // follows it, which gives "\r\r\n".
    EXPECT_EQ(line.exchange("AT*CONNECT\r"), "AT*CONNECT\r\r\nOK\r\n");
    // "ATE0" is itself still echoed; the change applies from the next command on.
    EXPECT_EQ(line.exchange("ATE0\r"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(line.exchange("AT*CONNECT\r"), "\r\nOK\r\n");
    ASSERT_TRUE(handset.control("echo on"));
    EXPECT_EQ(line.exchange("AT\r"), "AT\r\r\nOK\r\n");
}

TEST(HandsetEcho, StartsWithoutEchoWhenAsked) {
    HandsetOptions options;
    options.echo = false;
    HandsetProcess handset(options);
    SerialClient line(handset.devicePath());
    EXPECT_EQ(line.exchange("AT*CONNECT\r"), "\r\nOK\r\n");
}

}  // namespace
