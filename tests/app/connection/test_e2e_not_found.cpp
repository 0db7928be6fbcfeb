// End to end with the real program and library: connecting with no handset shows the
// not-found message.
#include "E2eProgram.h"

extern std::string g_e2eFolder;

namespace {

TEST(E2eNotFound, ConnectWithoutHandset) {
    setenv("RAVHELM_PORTS", (g_e2eFolder + "/no-such-port").c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);

    program.pressConnect();
    EXPECT_TRUE(program.progressShown());
    const QString notFound = "Handset not found, please check whether connected correctly.";
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(notFound); }, e2e::kScanMs)) << program.trace();
    EXPECT_FALSE(program.progressShown());
    EXPECT_FALSE(program.state().linkSessionActive);
    EXPECT_FALSE(program.state().linkConnected);
    EXPECT_FALSE(program.timer1Running());
    EXPECT_FALSE(program.state().modalOpen);
    EXPECT_EQ(program.messages.titles.last(), program.state().appTitle);

    // The connect can be given again at once, and the same result is reported again.
    program.pressConnect();
    EXPECT_TRUE(program.progressShown());
    EXPECT_TRUE(program.state().linkSessionActive);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.count(notFound) == 2; }, e2e::kScanMs)) << program.trace();
    EXPECT_FALSE(program.progressShown());
    EXPECT_FALSE(program.state().linkSessionActive);
}

}  // namespace

CORVANE_E2E_MAIN()
