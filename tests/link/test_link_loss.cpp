// The link's end: heartbeat and link loss, a handset that hangs up, and the quit.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "LinkHarness.h"
#include "LinkRequest.h"
#include "ravhelm.h"

using testsupport::HandsetProcess;
using testsupport::LinkHarness;

namespace {

using Texts = std::vector<std::string>;

int openDescriptorCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ++count;
        ::closedir(dir);
    }
    return count;
}

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST(LinkLossTest, HeartbeatThenOneDisconnectWhenTheHandsetFallsSilent) {
    HandsetProcess handset;
    LinkHarness link({handset.devicePath()});
    ASSERT_TRUE(link.connect());
    size_t from = link.sink().textCount();
    ASSERT_TRUE(link.sink().waitForText("W_CONNECTOK", 10000, from));

    ASSERT_TRUE(handset.setSilent(true));
    ASSERT_TRUE(link.sink().waitForText("W_DISCONNECT", 12000, from));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    Texts after = link.sink().textsFrom(from);
    auto lost = std::find(after.begin(), after.end(), "W_DISCONNECT");
    EXPECT_EQ(std::count(after.begin(), after.end(), "W_DISCONNECT"), 1);
    EXPECT_EQ(lost + 1, after.end()) << "nothing after the link is lost";
    EXPECT_EQ(link.sink().linkLostCount(), 1);
}

// The handset unplugged: its device hangs up. The link is reported lost once, and the thread
// does not spin on the dead device afterwards.
TEST(LinkLossTest, HandsetThatHangsUpIsLostOnceWithoutSpinning) {
    auto handset = std::make_unique<HandsetProcess>();
    LinkHarness link({handset->devicePath()});
    ASSERT_TRUE(link.connect());
    size_t from = link.sink().textCount();
    handset.reset();
    ASSERT_TRUE(link.sink().waitForText("W_DISCONNECT", 20000, from));
    double cpuBefore = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_LT(processCpuSeconds() - cpuBefore, 1.0) << "nobody polls a dead device in a loop";
    EXPECT_EQ(link.sink().countText("W_DISCONNECT"), 1);
    EXPECT_EQ(link.sink().linkLostCount(), 1);
}

// Requests that would keep the thread busy for a long time do not hold the program's exit:
// past its grace period VBQuit cuts every wait short and ends the thread.
TEST(LinkLossTest, QuitIsBoundedWhileRequestsWait) {
    HandsetProcess handset;
    LinkHarness link({handset.devicePath()});
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(handset.setSilent(true));
    for (int i = 0; i < 6; ++i) VBMaskCall();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VBQuit(), 1);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(16));
    EXPECT_GE(took, std::chrono::seconds(9)) << "the queued requests had their grace period";
    ravhelm::LinkRequest late;
    late.id = ravhelm::CMD_AT;
    EXPECT_FALSE(ravhelm::postRequest(std::move(late)));
}

// A file transfer does not hold the quit: a get or a put under way on a slow line is cut short
// within its half second (the quit would otherwise wait for minutes of line time), a cut get
// leaves no temporary file beside its target, and the transfer queued behind it never begins.
TEST(LinkLossTest, QuitCutsATransferUnderWayAndDropsTheOneQueuedBehindIt) {
    struct Case {
        const char* what;
        bool get;
    };
    const std::string bytes(20000, 'x');  // about 80 s of a 2400 baud line
    for (const Case& c : {Case{"a get", true}, Case{"a put", false}}) {
        SCOPED_TRACE(c.what);
        HandsetProcess handset;
        std::filesystem::create_directories(handset.rootPath() + "/a");
        testsupport::writeFileBytes(handset.rootPath() + "/a/big.bin", bytes);
        LinkHarness link({handset.devicePath()});
        ASSERT_TRUE(link.connect());
        ASSERT_TRUE(handset.setBaud(2400));
        const std::string source = link.pcFolder() + "/source.bin";
        testsupport::writeFileBytes(source, bytes);
        if (c.get) {
            VBGetFile("/a/big.bin", "first.bin", link.pcFolder().c_str());
            VBGetFile("/a/big.bin", "second.bin", link.pcFolder().c_str());
        } else {
            VBPutFile("/a/first.bin", source.c_str());
            VBPutFile("/a/second.bin", source.c_str());
        }
        ASSERT_TRUE(handset.waitForCommand(c.get ? "AT*GET" : "AT*PUT", 30000));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(VBQuit(), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(link.pcFolder()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"source.bin"});
        const auto commands = handset.receivedCommands();
        EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                                [](const std::string& line) { return line.rfind("AT*START", 0) == 0; }),
                  1)
            << "the second transfer was begun";
    }
}

// A scan over a port that answers nothing, a connect, a transfer and the quit: every port,
// file and wake-up descriptor the library opened is closed again.
TEST(LinkLossTest, QuitLeavesNoDescriptorOpen) {
    HandsetProcess silent;
    ASSERT_TRUE(silent.setSilent(true));
    HandsetProcess handset;
    testsupport::writeFileBytes(handset.rootPath() + "/a/f.txt", "hello");
    int before = openDescriptorCount();
    {
        LinkHarness link({silent.devicePath(), handset.devicePath()});
        ASSERT_TRUE(link.connect());
        size_t from = link.sink().textCount();
        VBGetFile("/a/f.txt", "f.txt", link.pcFolder().c_str());
        VBGetList(0, "/a");
        ASSERT_TRUE(link.sink().waitForText("W_CMD_GET_DIR_LIST", 15000, from));
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

}  // namespace
