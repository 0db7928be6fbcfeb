// End to end with the real library and the simulated handset: connect, heartbeat, free size,
// link loss.
#include "E2eProgram.h"
#include "HandsetProcess.h"

extern std::string g_e2eFolder;

namespace {

TEST(E2eConnect, ConnectHeartbeatFreeSizeAndLinkLoss) {
    testsupport::HandsetProcess handset;
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder + "/work");
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;

    corvane::procConnect();
    // The progress window is up with the connect text while the library scans.
    EXPECT_TRUE(program.progressShown());
    EXPECT_EQ(program.window->progressWindow()->labelText(), "Connecting to handset...");
    EXPECT_TRUE(program.window->progressWindow()->isModal());
    EXPECT_TRUE(program.window->timer1Active());

    // Found, then the first heartbeat ends the connect.
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().linkConnected; }, 15000)) << program.trace();
    EXPECT_TRUE(program.state().linkSessionActive);
    EXPECT_FALSE(program.state().connectPending);
    EXPECT_FALSE(program.progressShown());
    EXPECT_FALSE(program.window->timer1Active());
    EXPECT_EQ(program.status->text(), "Handset and PC connected already");

    // The free size is asked for once the window has closed, and read from its answer.
    EXPECT_TRUE(handset.waitForCommand("at*freesize", 5000));
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().freeSize >= 0; }, 5000));

    // Heartbeats keep the link up.
    const auto before = handset.receivedCommands().size();
    ASSERT_TRUE(e2e::waitUntil([&] { return handset.receivedCommands().size() >= before + 2; }, 5000));
    EXPECT_TRUE(program.state().linkConnected);
    EXPECT_EQ(program.state().watchdogTicks, 0);

    // The handset is pulled: the library's link check fails and the program shows it.
    ASSERT_TRUE(handset.setSilent(true));
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().linkSessionActive; }, 15000)) << program.trace();
    EXPECT_FALSE(program.state().linkConnected);
    EXPECT_EQ(program.status->text(), "PC and handset disconnected");
    EXPECT_GE(program.connectOnlyCount, 1);
}

}  // namespace

CORVANE_E2E_MAIN()
