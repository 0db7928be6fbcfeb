// End to end with the real program, the real library and a slow handset: while a ringtone's put
// runs behind its progress window, every way of closing the program, as the window system
// delivers it, asks the quit question (No the default), which names the handset file; No
// keeps the program and the put, which completes.
#include "../files/FilePagesE2e.h"

#include "WindowSystemEvents.h"
#include "connection/RunningOperations.h"

namespace {

using filese2e::bytesOf;
using filese2e::filler;
using filese2e::writePcFile;

TEST(E2eQuitDuringPut, EveryWayOfClosingAsksAndNoKeepsThePut) {
    struct Case {
        const char* what;
        std::function<void(e2e::Program&)> close;
    };
    const Case cases[] = {
        {"the program's close button",
         [](e2e::Program& p) { testsupport::windowSystemClick(p.window->control("PictureClose")); }},
        {"the main window's close box", [](e2e::Program& p) { testsupport::windowSystemClose(p.window.get()); }},
        // A window manager turns Alt+F4 into a close of the active window: the progress window.
        {"Alt+F4 through the window manager", [](e2e::Program& p) { testsupport::windowSystemClose(p.progressWindow()); }},
        {"Alt+F4 without a window manager",
         [](e2e::Program& p) { testsupport::windowSystemKey(p.progressWindow(), Qt::Key_F4, Qt::AltModifier); }},
    };
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    ASSERT_TRUE(handset.setBaud(2400));
    filese2e::ScriptedSendDialogs dialogs;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("slow%1.wav").arg(++n);
        const QByteArray song = filler(1500, static_cast<char>('a' + n));
        dialogs.paths = {writePcFile(name, song)};
        program.messages.texts.clear();
        program.messages.buttons.clear();
        corvane::shell().PictureButtons_Click(9);
        ASSERT_TRUE(program.progressShown());
        // Once the handset takes chunks, the user closes.
        const size_t putsBefore = e2e::countCommands(handset, "AT*PUT=");
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*PUT=") > putsBefore; }, e2e::kEventMs));
        ASSERT_TRUE(corvane::runningOperations().running(corvane::OperationKind::FilePut));
        program.messages.answers = {corvane::MessageAnswer::Cancel};
        c.close(program);
        // The question names the handset file the put writes.
        EXPECT_EQ(program.messages.texts,
                  QStringList{QString("The program is sending the file to the handset; if it quits now, the file "
                                      "/app3/melody/%1 on the handset may be left incomplete. Quit anyway?")
                                  .arg(name)});
        EXPECT_EQ(program.messages.buttons, std::vector<corvane::MessageButtons>{corvane::MessageButtons::YesNo});
        EXPECT_TRUE(program.window->isVisible());
        EXPECT_TRUE(program.progressShown());
        ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() == 2; }, 60000)) << program.trace();
        EXPECT_EQ(program.messages.texts.value(1), "Download file completed.");
        EXPECT_EQ(bytesOf(handset.rootPath() + "/app3/melody/" + name.toStdString()), song);
        EXPECT_TRUE(program.state().linkConnected);
    }
}

}  // namespace

CORVANE_E2E_MAIN()
