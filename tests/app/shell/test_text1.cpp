// Text1, the notification box: changes only, carried to the user-interface thread and waited
// for, and closed to the library once exit begins.
#include "ShellTestSupport.h"

#include "shell/Text1Box.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace corvane;

namespace {

// Drives a Text1Box from both of its sides: the shell's setText and the function pointers in the
// sink that a library gets. The fixture's change handler records each text and the thread it ran
// on, and the tests compare those records with what the caller saw. Where a second thread makes
// the call, the test thread has to serve the event loop, because an accepted set returns only
// after the handler ran there.
class Text1Test : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        box.setChangeHandler([this](const QString& text) {
            seen << text;
            handlerThreads << QThread::currentThread();
            // Stored after the two lists are filled and atomic, because a library thread reads it
            // to learn whether the handler has run.
            handled.store(true);
        });
    }
    // Serves the event loop until done or two seconds passed.
    bool serveUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asks once more, so a condition met in the last round of events still counts when the
        // time is up.
        return done();
    }
    void setFromLibrary(const char* text) { box.sink()->set_text(box.sink()->context, text); }

    Text1Box box;
    QStringList seen;
    QList<QThread*> handlerThreads;
    std::atomic<bool> handled{false};
};

TEST_F(Text1Test, OnlyChangesRunTheHandler) {
    // The box starts empty, so the first "" is no change, and neither are the second W_CONNECTOK
    // and the "" after the other. Seven sets leave four handler runs.
    for (const char* text : {"", "W_CONNECTOK", "W_CONNECTOK", "", "", "W_DEFAULT_PROCESS", "W_CONNECTOK"}) setFromLibrary(text);
    EXPECT_EQ(seen, (QStringList{"W_CONNECTOK", "", "W_DEFAULT_PROCESS", "W_CONNECTOK"}));
    EXPECT_EQ(box.text(), "W_CONNECTOK");
}

TEST_F(Text1Test, TheProgramsOwnSetsRunNested) {
    box.setChangeHandler([this](const QString& text) {
        seen << text;
        // The inner set is a change only because the box already holds W_CONNECTOK when the
        // handler runs. It must also run directly, since nothing serves events here.
        if (text == "W_CONNECTOK") box.setText(QString());
    });
    box.setText("W_CONNECTOK");
    EXPECT_EQ(seen, (QStringList{"W_CONNECTOK", ""}));
}

TEST_F(Text1Test, ALibraryThreadWaitsUntilTheHandlerRanOnTheUiThread) {
    std::atomic<bool> returned{false};
    bool handledBeforeReturn = false;
    std::thread library([&] {
        setFromLibrary("W_FOUND_MOBILE");
        handledBeforeReturn = handled.load();
        returned.store(true);
    });
    ASSERT_TRUE(serveUntil([&] { return returned.load(); }));
    library.join();
    EXPECT_TRUE(handledBeforeReturn);
    EXPECT_EQ(seen, QStringList{"W_FOUND_MOBILE"});
    ASSERT_EQ(handlerThreads.size(), 1);
    EXPECT_EQ(handlerThreads[0], QCoreApplication::instance()->thread());
}

TEST_F(Text1Test, PostedMessagesReachTheHandlerWithTheirBlock) {
    unsigned message = 0;
    unsigned commandId = 0;
    int status = -1;
    box.setPostHandler([&](unsigned m, unsigned id, int, const void* block) {
        message = m;
        commandId = id;
        status = static_cast<const RavhelmLinkResult*>(block)->status;
    });
    RavhelmLinkResult result{};
    result.status = 1;
    std::atomic<bool> returned{false};
    std::thread library([&] {
        box.sink()->post(box.sink()->context, RAVHELM_WM_LINK_RESULT, RAVHELM_CMD_SEND_SMS, 0, &result);
        returned.store(true);
    });
    ASSERT_TRUE(serveUntil([&] { return returned.load(); }));
    library.join();
    EXPECT_EQ(message, unsigned(RAVHELM_WM_LINK_RESULT));
    EXPECT_EQ(commandId, unsigned(RAVHELM_CMD_SEND_SMS));
    EXPECT_EQ(status, 1);
}

TEST_F(Text1Test, AfterExitBeginsSetsReturnAtOnce) {
    box.stopAccepting();
    // The user-interface thread serves no events here: an accepted set would block.
    auto library = std::async(std::launch::async, [this] {
        setFromLibrary("W_DISCONNECT");
        box.sink()->post(box.sink()->context, RAVHELM_WM_LINK_LOST, RAVHELM_CMD_IDLE, 0, nullptr);
    });
    ASSERT_EQ(library.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    // Runs anything queued in spite of the stop, so the empty list also rules out a late handler
    // call.
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(Text1Test, ASetWaitingWhenExitBeginsEndsWithoutRunningTheHandler) {
    std::atomic<bool> returned{false};
    std::thread library([&] {
        setFromLibrary("W_NO_FOUND_MOBILE");
        returned.store(true);
    });
    QThread::msleep(50);  // let the set queue up behind the user-interface thread
    // No event has been served up to here, so the waiting set cannot have reached the handler
    // before acceptance ends.
    box.stopAccepting();
    ASSERT_TRUE(serveUntil([&] { return returned.load(); }));
    library.join();
    EXPECT_TRUE(seen.isEmpty());
}

}  // namespace
