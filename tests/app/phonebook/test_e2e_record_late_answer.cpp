// End to end: a handset that answers a record's take-in only after the library gave up on it.
// The link stays up; the program says the outcome is not known and keeps the row, and Read,
// which would only refill the list as it stands, reads the handset and says what it holds.
#include "RecordE2e.h"

using namespace recorde2e;

namespace {

TEST(E2eRecordUnanswered, LateAnswerLeavesTheOutcomeUnknownUntilTheHandsetIsRead) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();

    ASSERT_TRUE(handset.delayNext("AT*SYPH", 1, 25000));
    newSimEntry(program, "Slow", "13955550000");
    ASSERT_TRUE(e2e::waitUntil([&] { return shownContaining(program, unknownText("Slow")); }, 3 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(rowsNamed(program, "Slow"), 1);
    ASSERT_TRUE(program.state().linkConnected);

    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return shownContaining(program, onHandsetText("Slow")) && !program.progressShown(); },
                               2 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(rowsNamed(program, "Slow"), 1);
    EXPECT_EQ(occurrences(simStore(handset), "\t13955550000\tSlow"), 1);
    EXPECT_EQ(e2e::countCommands(handset, "AT*SYPH="), 1u);
}

}  // namespace

CORVANE_E2E_MAIN()
