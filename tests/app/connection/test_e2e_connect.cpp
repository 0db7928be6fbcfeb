// End to end with the real program, the real library and the simulated handset: start-up,
// Connect, heartbeat, free size, link loss.
#include "E2eProgram.h"
#include "HandsetProcess.h"
#include "shell/ModalToProgram.h"

extern std::string g_e2eFolder;

namespace {

TEST(E2eConnect, ConnectHeartbeatFreeSizeAndLinkLoss) {
    testsupport::HandsetProcess handset;
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.visibleToolButtons(), 1); // Connect only
    program.state().freeSize = -1;

    program.pressConnect();
    // The progress window is up with the connect text while the library scans.
    ASSERT_TRUE(program.progressShown());
    EXPECT_EQ(program.progressWindow()->labelText(), "Connecting to handset...");
    EXPECT_EQ(corvane::windowHoldingProgram(), program.progressWindow()); // the rest of the program takes no input
    EXPECT_TRUE(program.timer1Running());
    EXPECT_EQ(program.state().timer1ProgressMode, 1);

    // Found, then the first heartbeat ends the connect.
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().linkConnected; }, e2e::kScanMs)) << program.trace();
    EXPECT_TRUE(program.state().linkSessionActive);
    EXPECT_FALSE(program.state().connectPending);
    EXPECT_FALSE(program.progressShown());
    EXPECT_FALSE(program.timer1Running());
    EXPECT_EQ(program.status(), "Handset and PC connected already");
    EXPECT_TRUE(program.messages.texts.isEmpty());

    // The free size is asked for once the window has closed, and read from its answer.
    // (The event loop runs meanwhile: the request is made from it, and the library's thread
    // waits for each heartbeat to be handled.)
    EXPECT_TRUE(e2e::waitUntil([&] { return handset.waitForCommand("at*freesize", 0); }, e2e::kEventMs));
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().freeSize >= 0; }, e2e::kEventMs)) << program.trace();

    // Heartbeats keep the link up.
    const qsizetype before = program.texts.count("W_CONNECTOK");
    ASSERT_TRUE(e2e::waitUntil([&] { return program.texts.count("W_CONNECTOK") >= before + 2; }, e2e::kEventMs)) << program.trace();
    EXPECT_TRUE(program.state().linkConnected);

    // The handset is pulled: the library's link check fails and the program shows it.
    program.pressConnect(); // connected: the command does nothing
    EXPECT_FALSE(program.progressShown());
    ASSERT_TRUE(handset.setSilent(true));
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().linkSessionActive; }, e2e::kEventMs)) << program.trace();
    EXPECT_FALSE(program.state().linkConnected);
    EXPECT_EQ(program.status(), "PC and handset disconnected");
    EXPECT_EQ(program.visibleToolButtons(), 1);
}

}  // namespace

CORVANE_E2E_MAIN()
