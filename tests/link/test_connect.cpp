// Port scan, set-up and heartbeat against simulated handsets.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "LinkHarness.h"
#include "LinkRequest.h"
#include "PortRecord.h"
#include "ravhelm.h"

using testsupport::HandsetOptions;
using testsupport::HandsetProcess;
using testsupport::LinkHarness;

namespace {

using Texts = std::vector<std::string>;

const Texts kSetUpCommands = {"ATE0",           "AT+CMGF=1", "AT+CSMP=,,,8", "AT+CSCS=\"UCS2\"",
                              "AT+CSDH=1",      "AT+CNMI=2,2,0,0"};

int threadCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ++count;
        ::closedir(dir);
    }
    return count;
}

int openDescriptorCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ++count;
        ::closedir(dir);
    }
    return count;
}

Texts withoutHeartbeats(const Texts& texts) {
    Texts kept;
    for (const auto& t : texts)
        if (t != "W_CONNECTOK") kept.push_back(t);
    return kept;
}

TEST(ConnectTest, FindsTheHandsetEchoingAndSetsItUp) {
    HandsetProcess handset;  // echo on until ATE0, as a handset after power-on
    LinkHarness link({handset.devicePath()});
    ASSERT_TRUE(link.connect());

    EXPECT_EQ(withoutHeartbeats(link.sink().texts()),
              (Texts{"W_RESERCH_MOBILE", "W_0", "W_FOUND_MOBILE"}));
    Texts commands = handset.receivedCommands();
    ASSERT_GE(commands.size(), 7u);
    EXPECT_EQ(commands[0], "AT*CONNECT");
    EXPECT_EQ(Texts(commands.begin() + 1, commands.begin() + 7), kSetUpCommands);
    EXPECT_EQ(ravhelm::readPortRecord(), 2);

    auto results = link.sink().results();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back().status, 1);
    auto progress = link.sink().progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().done, 288);
    EXPECT_EQ(progress.back().total, 288);
}

TEST(ConnectTest, PassesOverMissingAndSilentPortsAndRecordsTheFoundOne) {
    HandsetProcess silent;
    ASSERT_TRUE(silent.setSilent(true));
    HandsetProcess handset;
    LinkHarness link({"/nonexistent/ttyACM9", silent.devicePath(), handset.devicePath()});
    ASSERT_TRUE(link.connect());

    EXPECT_EQ(withoutHeartbeats(link.sink().texts()),
              (Texts{"W_RESERCH_MOBILE", "W_0", "W_RESERCH_MOBILE", "W_0", "W_RESERCH_MOBILE",
                     "W_0", "W_FOUND_MOBILE"}));
    EXPECT_EQ(ravhelm::readPortRecord(), 4);
    auto progress = link.sink().progress();
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[0].done, 3 * 3 + 0);
    EXPECT_EQ(progress[1].done, 3 * 3 + 1);
}

TEST(ConnectTest, NoPortAnswersGivesNoFoundAndRecordsOne) {
    LinkHarness link({"/nonexistent/ttyUSB0"});
    ravhelm::writePortRecord(7);
    ConnectInit();
    ASSERT_TRUE(link.sink().waitForText("W_NO_FOUND_MOBILE", 5000));
    EXPECT_EQ(link.sink().texts(), Texts{"W_NO_FOUND_MOBILE"});
    EXPECT_EQ(ravhelm::readPortRecord(), 1);
    // The final progress block follows the text.
    ASSERT_TRUE(link.sink().waitForProgress(1, 5000));
    auto progress = link.sink().progress();
    EXPECT_EQ(progress.back().status, 0);
    EXPECT_EQ(progress.back().total, 288);
}

TEST(ConnectTest, PortAnsweringErrorGivesWError) {
    HandsetProcess device;
    ASSERT_TRUE(device.failNext("AT*CONNECT", 2, "ERROR"));
    LinkHarness link({device.devicePath()});
    ConnectInit();
    ASSERT_TRUE(link.sink().waitForText("W_ERROR", 8000));
    EXPECT_EQ(link.sink().texts(),
              (Texts{"W_RESERCH_MOBILE", "W_0", "W_RESERCH_MOBILE", "W_0", "W_ERROR"}));
    EXPECT_EQ(ravhelm::readPortRecord(), 1);
}

TEST(ConnectTest, UnansweredEchoOffClosesThePortWithoutText) {
    HandsetProcess handset;
    ASSERT_TRUE(handset.failNext("ATE0", 1, "<silence>"));
    LinkHarness link({handset.devicePath()});
    ConnectInit();
    ASSERT_TRUE(link.sink().waitForResults(1, 12000));
    EXPECT_EQ(link.sink().results().back().status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(link.sink().texts(), (Texts{"W_RESERCH_MOBILE", "W_0"}))
        << "no heartbeat and no text on a link that never came up";
}

TEST(ConnectTest, HeartbeatThenOneDisconnectWhenTheHandsetFallsSilent) {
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

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The handset unplugged: its device hangs up. The link is reported lost once, and the thread
// does not spin on the dead device afterwards.
TEST(ConnectTest, HandsetThatHangsUpIsLostOnceWithoutSpinning) {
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

TEST(ConnectTest, ScanWhileConnectedStartsOver) {
    HandsetProcess handset;
    LinkHarness link({handset.devicePath()});
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(link.connect()) << "the port is closed and found again";
}

TEST(ConnectTest, SecondSendhWndStartsNoSecondThread) {
    HandsetProcess handset;
    LinkHarness link({handset.devicePath()});
    int threads = threadCount();
    EXPECT_EQ(SendhWnd(link.sink().sink()), 1);
    EXPECT_EQ(threadCount(), threads);
    ASSERT_TRUE(link.connect());
}

// Requests that would keep the thread busy for a long time do not hold the program's exit:
// past its grace period VBQuit cuts every wait short and ends the thread.
TEST(ConnectTest, QuitIsBoundedWhileRequestsWait) {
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

// A scan over a port that answers nothing, a connect, a transfer and the quit: every port,
// file and wake-up descriptor the library opened is closed again.
TEST(ConnectTest, QuitLeavesNoDescriptorOpen) {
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

TEST(ConnectTest, SendhWndRefusesAMissingSink) {
    EXPECT_EQ(SendhWnd(nullptr), 0);
    RavhelmSink noText{};
    EXPECT_EQ(SendhWnd(&noText), 0);
    EXPECT_EQ(StartCommThread(0, &noText), nullptr);
}

}  // namespace
