// Port scan, set-up and heartbeat against simulated handsets.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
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

// In the order in which they follow the probe; the test compares the sequence, not just the set.
const Texts kSetUpCommands = {"ATE0",           "AT+CMGF=1", "AT+CSMP=,,,8", "AT+CSCS=\"UCS2\"",
                              "AT+CSDH=1",      "AT+CNMI=2,2,0,0"};

// Linux lists each thread of the process as a directory in /proc/self/task; the entries . and ..
// are passed over. If the directory cannot be opened, the count is 0.
int threadCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ++count;
        ::closedir(dir);
    }
    return count;
}

// Heartbeat texts come by time, at places in the sequence that a test cannot foresee. Taking them
// out leaves the rest in order for an exact comparison.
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
    // The range below ends at begin() + 7, so fewer commands must stop the test here.
    ASSERT_GE(commands.size(), 7u);
    EXPECT_EQ(commands[0], "AT*CONNECT");
    EXPECT_EQ(Texts(commands.begin() + 1, commands.begin() + 7), kSetUpCommands);
    // The record is the port's place in the list, counted from 1, plus 1: 2 for the first port, 4
    // for the third. The value 1 is left for a scan that found nothing.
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

    // The missing port gives no text. The silent one is tried twice and the handset answers its
    // first probe, which makes three pairs.
    EXPECT_EQ(withoutHeartbeats(link.sink().texts()),
              (Texts{"W_RESERCH_MOBILE", "W_0", "W_RESERCH_MOBILE", "W_0", "W_RESERCH_MOBILE",
                     "W_0", "W_FOUND_MOBILE"}));
    EXPECT_EQ(ravhelm::readPortRecord(), 4);
    auto progress = link.sink().progress();
    ASSERT_GE(progress.size(), 2u);
    // The silent port, second in the list, has the number 3 in the record's counting. Times 3,
    // plus the try counted from 0, that gives 9 and 10.
    EXPECT_EQ(progress[0].done, 3 * 3 + 0);
    EXPECT_EQ(progress[1].done, 3 * 3 + 1);
}

TEST(ConnectTest, NoPortAnswersGivesNoFoundAndRecordsOne) {
    LinkHarness link({"/nonexistent/ttyUSB0"});
    // Differs from the expected 1, so that the check below shows the scan wrote the record anew.
    ravhelm::writePortRecord(7);
    ConnectInit();
    ASSERT_TRUE(link.sink().waitForText("W_NO_FOUND_MOBILE", 5000));
    // Compared unfiltered: without a handset no heartbeat may come either.
    EXPECT_EQ(link.sink().texts(), Texts{"W_NO_FOUND_MOBILE"});
    EXPECT_EQ(ravhelm::readPortRecord(), 1);
    // The final progress block follows the text.
    ASSERT_TRUE(link.sink().waitForProgress(1, 5000));
    auto progress = link.sink().progress();
    EXPECT_EQ(progress.back().status, 0);
    EXPECT_EQ(progress.back().total, 288);
}

// A device that echoes the probe but never answers it is no handset: the scan moves on.
TEST(ConnectTest, PortThatOnlyEchoesIsPassedOver) {
    HandsetProcess echoing;  // echo on until ATE0
    // Two silences use up both tries of the probe, so the scan goes on to the next port.
    ASSERT_TRUE(echoing.failNext("AT*CONNECT", 2, "<silence>"));
    HandsetProcess handset;
    LinkHarness link({echoing.devicePath(), handset.devicePath()});
    ASSERT_TRUE(link.connect());
    EXPECT_EQ(withoutHeartbeats(link.sink().texts()),
              (Texts{"W_RESERCH_MOBILE", "W_0", "W_RESERCH_MOBILE", "W_0", "W_RESERCH_MOBILE",
                     "W_0", "W_FOUND_MOBILE"}));
    EXPECT_EQ(ravhelm::readPortRecord(), 3);
    auto commands = echoing.receivedCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "ATE0"), 0)
        << "nothing but the probes went to the echoing device";
}

TEST(ConnectTest, PortAnsweringErrorGivesWError) {
    HandsetProcess device;
    // Both tries get ERROR. A port that answers wrongly gives W_ERROR, where a missing one gives
    // W_NO_FOUND_MOBILE.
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
    // No text marks this end, so the test waits for the result block.
    ASSERT_TRUE(link.sink().waitForResults(1, 12000));
    EXPECT_EQ(link.sink().results().back().status, 0);
    // Leaves time for a heartbeat or a late text to arrive before their absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(link.sink().texts(), (Texts{"W_RESERCH_MOBILE", "W_0"}))
        << "no heartbeat and no text on a link that never came up";
}

// A connect whose SMS set-up is refused ends with one final block, as every request does. A
// second connect, queued behind it and answered in full, ends with its own: every block of the
// first came before it.
TEST(ConnectTest, RefusedSmsSetUpEndsTheConnectWithOneFinalBlock) {
    for (const char* refused : {"AT+CMGF", "AT+CSCS", "AT+CNMI"}) {
        SCOPED_TRACE(refused);
        HandsetProcess handset;
        // The refusal is used up by one command, so it hits the first connect and the second gets
        // through on the same handset.
        ASSERT_TRUE(handset.failNext(refused, 1, "ERROR"));
        LinkHarness link({handset.devicePath()});
        ConnectInit();
        ConnectInit();
        ASSERT_TRUE(link.sink().waitForText("W_FOUND_MOBILE", 30000));
        std::vector<int> finals;
        // Blocks with another status do not end a request and are passed over; 0 and 1 do.
        for (const auto& r : link.sink().results())
            if (r.commandId == RAVHELM_CMD_CONNECT && (r.status == 0 || r.status == 1)) finals.push_back(r.status);
        EXPECT_EQ(finals, (std::vector<int>{0, 1}));
    }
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
    // Counted after the harness is up, so that its own threads are in the number.
    int threads = threadCount();
    EXPECT_EQ(SendhWnd(link.sink().sink()), 1);
    EXPECT_EQ(threadCount(), threads);
    // The repeated call must also leave the link able to connect.
    ASSERT_TRUE(link.connect());
}

TEST(ConnectTest, SendhWndRefusesAMissingSink) {
    EXPECT_EQ(SendhWnd(nullptr), 0);
    // Value-initialized, so its members are null or 0: a sink that exists but has nothing to call
    // is refused like a null one.
    RavhelmSink noText{};
    EXPECT_EQ(SendhWnd(&noText), 0);
    EXPECT_EQ(StartCommThread(0, &noText), nullptr);
}

}  // namespace
