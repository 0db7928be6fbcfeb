// The Linux layer of the library: port table, port record, converters, process start, the
// dial-up check and the checks on command texts and file names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "CommandText.h"
#include "ConvertedCopy.h"
#include "LinkHarness.h"
#include "LinkRequest.h"
#include "PortRecord.h"
#include "PortTable.h"
#include "ProcessStart.h"
#include "ravhelm.h"

namespace fs = std::filesystem;
using namespace ravhelm;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// Runs the library's Linux helpers without a handset, against real files, processes and
// environment variables. Each ScratchFolder makes its own folder under /tmp and deletes it with
// its content when the test's scope ends, so file tests do not meet each other's leftovers.
// waitForFile polls for what a detached process does later. Environment variables, the application
// folder and the handset platform belong to the whole process, so a value set in one test stays
// until something changes it.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/ravhelm-platform-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

bool waitForFile(const std::string& path, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Catches a file that appeared during the last sleep. With ms at 0 the loop is skipped and
    // this is the one look.
    return fs::exists(path);
}

TEST(PortTableTest, DefaultListRunsFromCom2ToCom96) {
    auto table = defaultPortTable();
    ASSERT_EQ(table.size(), 95u);
    // Numbers start at 2, so the last of the 95 entries, index 94, is 2 + 94 = 96.
    EXPECT_EQ(table.front().number, 2);
    EXPECT_EQ(table.front().path, "/dev/ttyACM0");
    EXPECT_EQ(table[16].path, "/dev/ttyUSB0");
    EXPECT_EQ(table[48].path, "/dev/rfcomm0");
    EXPECT_EQ(table[64].path, "/dev/ttyS0");
    EXPECT_EQ(table.back().number, 96);
}

TEST(PortTableTest, EnvironmentListReplacesIt) {
    ::setenv("RAVHELM_PORTS", "/dev/pts/7::/tmp/x", 1);
    auto table = portTable();
    // The empty entry between the two colons is dropped and uses up no number: "/tmp/x" becomes 3,
    // not 4.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].number, 2);
    EXPECT_EQ(table[0].path, "/dev/pts/7");
    EXPECT_EQ(table[1].number, 3);
    EXPECT_EQ(table[1].path, "/tmp/x");
    ::unsetenv("RAVHELM_PORTS");
}

TEST(PortRecordTest, CreatedWithOneAndOverwritten) {
    ScratchFolder config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    EXPECT_FALSE(readPortRecord());
    ensurePortRecord();
    EXPECT_EQ(readFileBytes(config.path() + "/R7310K/Kelmorbay/port"), "1\n");
    // A number other than 1 goes in first, so that a second ensurePortRecord writing its default
    // again would show.
    writePortRecord(5);
    ensurePortRecord();
    EXPECT_EQ(readPortRecord(), 5) << "an existing record is kept";
}

TEST(CommandTextTest, FieldsAndNames) {
    // The UTF-8 bytes of the two Chinese characters are all above 0x7F and pass; CR, 0x1A and 0x7F
    // itself are refused.
    EXPECT_TRUE(isSafeCommandField("/app3/picture/天空.jpg"));
    EXPECT_FALSE(isSafeCommandField("/a\rAT*REMOVE=/b"));
    EXPECT_FALSE(isSafeCommandField(std::string("/a\x1A", 3)));
    EXPECT_FALSE(isSafeCommandField("/a\x7F"));
    // A line needs exactly one CR, at its end and with text before it. The three refused lines
    // have none, two, and one with nothing before it.
    EXPECT_TRUE(isSafeCommandLine("AT*MASKCALL=1\r"));
    EXPECT_FALSE(isSafeCommandLine("AT*MASKCALL=1"));
    EXPECT_FALSE(isSafeCommandLine("AT\rAT\r"));
    EXPECT_FALSE(isSafeCommandLine("\r"));
    // Dots matter when they are the whole name, as in "." and ".."; a slash or backslash is
    // refused wherever it stands.
    for (const char* good : {"a.jpg", "天空.jpg", "..a", "a..b"}) EXPECT_TRUE(isOnePathComponent(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "../a", "/etc/passwd", "a\\b"})
        EXPECT_FALSE(isOnePathComponent(bad)) << bad;
}

TEST(ConvertedCopyTest, WritesTheZeroTwinAndWaitsForTheSource) {
    ScratchFolder folder;
    // The length is given because the text holds a 0 byte: 22 bytes up to the line end, the 0,
    // "tail", and the literal's own closing 0 make 28.
    writeFileBytes(folder.path() + "/idx.txt", std::string("game,game,g.jar,Main\r\n\0tail", 28));
    EXPECT_EQ(VBUtf8ToAscFile("", "idx.txt", folder.path().c_str()), 1);
    EXPECT_EQ(readFileBytes(folder.path() + "/0idx.txt"), "game,game,g.jar,Main\r\n")
        << "the text up to its first 0 byte, without a final 0";
    writeFileBytes(folder.path() + "/idx.txt", "second");
    EXPECT_EQ(VBAscToUtf8File("", "idx.txt", (folder.path() + "/").c_str()), 1);
    EXPECT_EQ(readFileBytes(folder.path() + "/0idx.txt"), "second") << "the copy is overwritten";

    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Whole at once: a reader must not catch the file between its creation and its bytes.
        writeFileBytes(folder.path() + "/late.part", "late");
        fs::rename(folder.path() + "/late.part", folder.path() + "/late.txt");
    });
    // An EXPECT and not an ASSERT: returning here would destroy a thread that is not yet joined,
    // which ends the program. The 3000 ms limit leaves ample room for the 200 ms delay.
    EXPECT_TRUE(writeConvertedCopy(folder.path(), "late.txt", CopyDirection::Utf8ToGbk, 3000));
    late.join();
    EXPECT_EQ(readFileBytes(folder.path() + "/0late.txt"), "late");
}

TEST(ConvertedCopyTest, ConvertsBetweenUtf8AndGbk) {
    ScratchFolder folder;
    // Each Chinese character takes three bytes here and two in GBK, while the ASCII tail is the
    // same in both. The comma also ends the \xBA escape; a hex digit in its place would be read
    // into it.
    const std::string utf8 = "\xE5\xA4\xA9\xE7\xA9\xBA,a\r\n";  // "天空,a"
    const std::string gbk = "\xCC\xEC\xBF\xD5,a\r\n";
    writeFileBytes(folder.path() + "/jaridx.txt", utf8);
    EXPECT_EQ(VBUtf8ToAscFile("", "jaridx.txt", folder.path().c_str()), 1);
    EXPECT_EQ(readFileBytes(folder.path() + "/0jaridx.txt"), gbk);
    writeFileBytes(folder.path() + "/new.txt", gbk);
    EXPECT_EQ(VBAscToUtf8File("", "new.txt", folder.path().c_str()), 1);
    EXPECT_EQ(readFileBytes(folder.path() + "/0new.txt"), utf8);
}

TEST(ConvertedCopyTest, GivesUpOnAMissingSourceOrABadName) {
    ScratchFolder folder;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(writeConvertedCopy(folder.path(), "never.txt", CopyDirection::Utf8ToGbk, 100));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The source exists, so the name alone causes the refusal. Putting the 0 before the whole name
    // would have given "0sub/x.txt", hence the look for "0sub".
    writeFileBytes(folder.path() + "/sub/x.txt", "x");
    EXPECT_EQ(VBUtf8ToAscFile("", "sub/x.txt", folder.path().c_str()), 0);
    EXPECT_FALSE(fs::exists(folder.path() + "/0sub"));
}

TEST(ProcessStartTest, ArgumentsGoAsTheyAreWithoutAShell) {
    ScratchFolder folder;
    // Through a shell this would touch "a" and run "b"; as one argument it names one file.
    std::string odd = folder.path() + "/a;b $(c)";
    ASSERT_TRUE(spawnDetached("touch", {odd}, true));
    EXPECT_TRUE(waitForFile(odd, 3000));
    EXPECT_FALSE(fs::exists(folder.path() + "/a"));
    EXPECT_FALSE(spawnDetached("/nonexistent/program", {}, false));
    // A run of blanks or tabs counts as one separator, and blanks at either end give no empty
    // argument.
    EXPECT_EQ(splitAtBlanks("  -c  MobileModemEntry\t-q "),
              (std::vector<std::string>{"-c", "MobileModemEntry", "-q"}));
    EXPECT_EQ(VBStartDialerProcess("-x"), 1) << "answers 1 whether or not the dialer exists";
    EXPECT_FALSE(programFolder().empty());
}

TEST(ModemLinkTest, ActivePppLinkByNameWithoutRegardToCase) {
    ScratchFolder run;
    // The test's own process id stands for a running link, since that process is sure to exist.
    // The id in the stale file is above the highest one Linux hands out.
    writeFileBytes(run.path() + "/ppp-other.pid", std::to_string(::getpid()) + "\n");
    writeFileBytes(run.path() + "/ppp-MobileModemEntry.pid", std::to_string(::getpid()) + "\nppp0\n");
    writeFileBytes(run.path() + "/ppp-stale.pid", "999999999\n");
    EXPECT_TRUE(pppLinkActiveIn(run.path(), "mobilemodementry"));
    EXPECT_TRUE(pppLinkActiveIn(run.path(), "OTHER"));
    EXPECT_FALSE(pppLinkActiveIn(run.path(), "stale")) << "the pid file of a link that ended";
    EXPECT_FALSE(pppLinkActiveIn(run.path(), "absent"));
    EXPECT_FALSE(pppLinkActiveIn(run.path(), "../ppp-other"));
    EXPECT_EQ(VBIsModemLinkOn(nullptr), 0);
}

TEST(ExportsTest, AppFolderAndPlatform) {
    uint8_t out[3] = {0, 0, 0};
    EXPECT_EQ(SendAppPath("/tmp/work/", out), 1);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 8);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(appFolder(), "/tmp/work/");
    // One slash, 251 letters and one slash make 253 characters, which is refused.
    std::string tooLong = "/" + std::string(251, 'x') + "/";
    EXPECT_EQ(SendAppPath(tooLong.c_str(), out), 0);
    EXPECT_EQ(SendAppPath(nullptr, out), 0);
    EXPECT_EQ(appFolder(), "/tmp/work/") << "a refused folder changes nothing";
    // The output array may be null, and a folder given without its final slash gets one.
    EXPECT_EQ(SendAppPath("/tmp/other", nullptr), 1);
    EXPECT_EQ(appFolder(), "/tmp/other/");
    // The 0 is no refusal, as the next line finds platform 2 in force.
    EXPECT_EQ(VBChoiceMobile(2), 0);
    EXPECT_EQ(handsetPlatform(), 2);
    VBChoiceMobile(1);
}

TEST(ExportsTest, RequestsWithoutAThreadAreDropped) {
    // The exported call answers 1 even though nothing takes the request; postRequest is the one
    // that tells.
    EXPECT_EQ(VBMaskCall(), 1);
    LinkRequest request;
    request.id = CMD_AT;
    EXPECT_FALSE(postRequest(std::move(request)));
    EXPECT_EQ(VBQuit(), 1);
}

}  // namespace
