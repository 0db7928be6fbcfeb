// End to end: a new SMS arrives while connected, with and without a modal window of the
// program open.
#include "E2eProgram.h"
#include "HandsetProcess.h"

#include <QDialog>
#include <algorithm>

extern std::string g_e2eFolder;

namespace {

const QString kQuestion = "Incoming SMS, stop current operation and read new SMS?";

TEST(E2eNewSms, ArrivesWithAndWithoutAModalWindow) {
    testsupport::HandsetProcess handset;
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    int smsPageOpened = 0, readRequested = 0;
    corvane::commands().procSMS = [&] { ++smsPageOpened; };
    corvane::commands().procUpload = [&] { ++readRequested; };

    program.pressConnect();
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().linkConnected; }, e2e::kScanMs)) << program.trace();
    // The connect ends with the free-space query; the messages come once it has been answered.
    auto freeSizeAnswered = [&] {
        return std::any_of(program.texts.begin(), program.texts.end(),
                           [](const QString& text) { return text.startsWith("WT_FREE_SIZE"); });
    };
    ASSERT_TRUE(e2e::waitUntil(freeSizeAnswered, e2e::kEventMs)) << program.trace();

    // No modal window: the question comes once the handler has returned. The message text
    // looks like a notification but is only data.
    program.messages.answers.push_back(corvane::MessageAnswer::Cancel);
    ASSERT_TRUE(handset.injectSms("+8613800000001", "26/12/17,10:00:00+32", "W_DISCONNECT"));
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(kQuestion); }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(program.state().newSmsNumber, "+8613800000001");
    EXPECT_EQ(program.state().newSmsBody, "W_DISCONNECT");
    EXPECT_TRUE(program.state().linkConnected);
    EXPECT_TRUE(program.state().linkSessionActive);
    EXPECT_EQ(program.status(), "Handset and PC connected already");
    EXPECT_FALSE(program.state().newSmsPending);
    EXPECT_FALSE(program.state().modalOpen);
    EXPECT_EQ(smsPageOpened, 0);

    // A modal window of the program is up: the message is kept and the question waits.
    QDialog modal(program.window.get());
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    program.state().modalOpen = true;
    ASSERT_TRUE(handset.injectSms("+8613800000002", "26/12/17,10:05:00+32", "second"));
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().newSmsPending; }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(program.state().newSmsBody, "second");
    e2e::waitUntil([] { return false; }, 1500); // Timer3 ticks meanwhile
    EXPECT_EQ(program.messages.texts.count(kQuestion), 1);

    // The window closes; the one-second timer then asks, and OK reads the new message.
    program.messages.answers.push_back(corvane::MessageAnswer::Ok);
    modal.hide();
    program.state().modalOpen = false;
    ASSERT_TRUE(e2e::waitUntil([&] { return readRequested == 1; }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(program.messages.texts.count(kQuestion), 2);
    EXPECT_EQ(smsPageOpened, 1);
    EXPECT_TRUE(program.state().newSmsBreak);
    EXPECT_FALSE(program.state().newSmsPending);
    EXPECT_TRUE(program.state().linkConnected);
}

}  // namespace

CORVANE_E2E_MAIN()
