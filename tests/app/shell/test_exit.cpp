// The exit command: work files removed by their exact names, the library told to quit without
// blocking it, the window unloaded on the second tick, and the refusal while the folder picker
// is open.
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/ExitCleanup.h"
#include "shell/ShellCore.h"
#include "shell/ShellDialogs.h"
#include "shell/Text1Box.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace corvane;

namespace {

// Drives the shell's exit with real files in temporary folders, a recording link API and a view
// that counts unloads. PictureClose_Click deletes the work files, ends the session and starts the
// quit runner, which waitForQuit polls until it can be joined; two calls of Timer1_Timer then
// unload the window. The file clean-up and the sweep of outside temporary files are also called
// directly, with near-miss names that must survive. The refusal tests check that an open folder
// picker stops the exit before any of this has happened.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write("x");
}

struct RecordingView : ShellView {
    int unloads = 0;
    void unloadMainWindow() override { ++unloads; }
};

class ExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        ASSERT_TRUE(work.isValid() && outside.isValid());
        // Ends in a slash here and in the direct calls of deleteExitCleanupFiles, while the
        // functions for outside temporary files are given the bare path.
        appState().appFolder = work.path() + "/";
        appState().linkSessionActive = true;
        shell().setView(&view);
    }
    void TearDown() override {
        // Lets a running quit finish before the view is detached and the fixture's members, the
        // link API among them, are destroyed.
        waitForQuit();
        shell().setView(nullptr);
    }
    // Returns at once when no quit was started, so tests without an exit cost no wait. Otherwise
    // it tries to join, handles events for at most 10 ms between tries, and gives up after 2000
    // ms; the result then tells whether the runner finished.
    bool waitForQuit() {
        if (!shell().quitRunner.started()) return shell().quitRunner.finished();
        QElapsedTimer t;
        t.start();
        while (!shell().quitRunner.joinIfFinished() && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return shell().quitRunner.finished();
    }
    bool exists(const QString& name) const { return QFile::exists(work.filePath(name)); }

    QTemporaryDir work;
    QTemporaryDir outside;
    testsupport::ScopedLinkApi link;
    RecordingView view;
};

TEST(ExitCleanupNames, HundredNumberedThenTwentyFixedNames) {
    const QStringList& names = exitCleanupFiles();
    EXPECT_EQ(names.mid(0, 4), (QStringList{"smpb0", "sms0000", "smpb1", "sms0001"}));
    // Number n sits at index 2n as smpb and at 2n + 1 as sms with four digits, so 49 gives 98 and
    // 99, and the fixed names start at 100.
    EXPECT_EQ(names[98], "smpb49");
    EXPECT_EQ(names[99], "sms0049");
    EXPECT_EQ(names[100], "sms.sim");
    EXPECT_EQ(names[119], "morv_jpeg.jpg");
    EXPECT_TRUE(names.contains("temp.bmp"));
}

TEST_F(ExitTest, DeletesOnlyTheExactNamesAsRegularFiles) {
    // Mixes listed names with near misses that a wildcard would catch: sms7 lacks the padding,
    // sms00012 has a digit too many and smpb50 is one past the last number.
    for (const char* name : {"smpb0", "smpb49", "sms0007", "sms0012", "sms7", "sms00012", "smpb50", "List.temp",
                             "temp.bmp", "SMS", "PB", "obut0.bmp", "notes.txt"})
        touch(work.filePath(name));
    // Neither this folder nor the link below is a regular file, so both must stay. The folder pb
    // can stand beside the file PB only where file names are case-sensitive.
    ASSERT_TRUE(QDir(work.path()).mkdir("pb"));
    touch(outside.filePath("FPB.txt"));
    ASSERT_TRUE(QFile::link(outside.filePath("FPB.txt"), work.filePath("FPB.txt")));

    const QStringList deleted = deleteExitCleanupFiles(work.path() + "/");

    for (const char* gone : {"smpb0", "smpb49", "sms0007", "sms0012", "List.temp", "temp.bmp", "SMS", "PB"})
        EXPECT_FALSE(exists(gone)) << gone;
    for (const char* kept : {"sms7", "sms00012", "smpb50", "obut0.bmp", "notes.txt", "pb", "FPB.txt"})
        EXPECT_TRUE(exists(kept)) << kept;
    EXPECT_TRUE(QFile::exists(outside.filePath("FPB.txt")));
    // Only names really removed are returned: eight of the thirteen files touched, and none of the
    // listed names that had no file.
    EXPECT_EQ(deleted.size(), 8);
    // With an empty folder a bare file name would resolve against the current directory, so
    // nothing may be deleted.
    EXPECT_TRUE(deleteExitCleanupFiles(QString()).isEmpty());
}

// A fetch's temporary file and the library's copies under its name, in a folder outside the
// work folder: a sweep (the exit's, the next start's) removes exactly those of listed names,
// never through a link; a name settled into its target leaves the list.
TEST_F(ExitTest, OutsideTemporaryFilesOfListedNamesAreSwept) {
    const QString cut = outside.filePath(".corvane-fetch-1-1");
    const QString settled = outside.filePath(".corvane-fetch-1-2");
    noteOutsideTemp(work.path(), cut);
    noteOutsideTemp(work.path(), settled);
    noteOutsideTemp(work.path(), cut);  // listed once
    // The one match: a listed name, then .part- and six characters. Five characters, a further
    // .bak, or the name ending in 1-10, which merely begins like 1-1, must not match.
    touch(cut + ".part-Ab3xY9");
    touch(cut + ".part-Ab3xY");          // not the library's name
    touch(cut + ".part-Ab3xY9.bak");
    touch(outside.filePath(".corvane-fetch-1-10.part-Ab3xY9"));  // another, unlisted name
    touch(outside.filePath("sun.jpg"));
    ASSERT_TRUE(QFile::link(outside.filePath("sun.jpg"), cut));  // a link is never followed
    forgetOutsideTemp(work.path(), settled);
    touch(settled);                      // became a target's content: not the program's to remove

    EXPECT_EQ(sweepOutsideTemps(work.path()), QStringList{cut + ".part-Ab3xY9"});
    // Hidden is required because these names begin with a dot, and entryList would otherwise leave
    // them out.
    const QStringList left = QDir(outside.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    EXPECT_EQ(left, (QStringList{".corvane-fetch-1-1", ".corvane-fetch-1-1.part-Ab3xY", ".corvane-fetch-1-1.part-Ab3xY9.bak",
                                 ".corvane-fetch-1-10.part-Ab3xY9", ".corvane-fetch-1-2", "sun.jpg"}));
    EXPECT_TRUE(QFile::exists(outside.filePath("sun.jpg")));
    // Nothing of the program's is left under the listed names: the list has gone.
    EXPECT_FALSE(QFile::exists(work.filePath("OutsideTemp.lst")));
    // The link still stands under a listed name, yet a second sweep has no list to work from and
    // returns nothing.
    EXPECT_TRUE(sweepOutsideTemps(work.path()).isEmpty());
}

TEST_F(ExitTest, ExitQuitsTheLibraryAndUnloadsOnTheSecondTick) {
    // Never handed to the shell, yet the exit must make it stop accepting, so it has to exist
    // before the click.
    Text1Box box;
    touch(work.filePath("pb.sim"));
    // Stopped first, so that finding it running after the click proves the exit started it.
    shell().stopTimer1();
    EXPECT_TRUE(shell().PictureClose_Click());
    EXPECT_FALSE(exists("pb.sim"));
    EXPECT_FALSE(appState().linkSessionActive);
    EXPECT_FALSE(box.accepting());
    EXPECT_EQ(appState().exitCountdown, 1);
    EXPECT_TRUE(shell().timer1Running);
    ASSERT_TRUE(waitForQuit());
    EXPECT_EQ(link.api().callsNamed("quit").size(), 1);

    // The ticks are called by hand: with the countdown at 1 the first must not unload yet, and the
    // second unloads once and stops the timer.
    shell().Timer1_Timer();
    EXPECT_EQ(view.unloads, 0);
    shell().Timer1_Timer();
    EXPECT_EQ(view.unloads, 1);
    EXPECT_FALSE(shell().timer1Running);
}

TEST_F(ExitTest, QuitDoesNotBlockALibraryWaitingOnTheUiThread) {
    Text1Box box;
    std::atomic<int> handlerRuns{0};
    box.setChangeHandler([&](const QString&) { ++handlerRuns; });
    // The communication thread is inside a set when the user exits; VBQuit waits for it.
    std::atomic<bool> libraryDone{false};
    std::thread library([&] {
        box.sink()->set_text(box.sink()->context, "W_CMD_UPLOAD_FILE");
        libraryDone.store(true);
    });
    // Gives the other thread time to enter set_text while this one handles no events, so the
    // change is still pending when the exit comes.
    QThread::msleep(50);
    // Holds the quit until the set has returned, for at most 200 rounds of 10 ms, about 2 seconds.
    link.api().onQuit = [&] {
        for (int i = 0; i < 200 && !libraryDone.load(); ++i) QThread::msleep(10);
    };
    shell().PictureClose_Click();
    ASSERT_TRUE(waitForQuit());
    library.join();
    EXPECT_TRUE(libraryDone.load());
    // The pending set is released by the exit without its text reaching the change handler.
    EXPECT_EQ(handlerRuns.load(), 0);
}

// Tries to exit from inside pickFolder, the moment at which Selectpath has the picker open, and
// then returns an empty path, which counts as a cancel.
class PickerThatTriesToExit : public FolderPicker {
public:
    QString pickFolder() override {
        refusedExit = !shell().PictureClose_Click();
        return {};
    }
    void raise() override { ++raised; }
    bool refusedExit = false;
    int raised = 0;
};

TEST_F(ExitTest, ExitIsRefusedWhileTheFolderPickerIsOpen) {
    testsupport::ScriptedMessageBox box;
    PickerThatTriesToExit picker;
    setFolderPicker(&picker);
    touch(work.filePath("sms.temp"));
    appState().chosenFolder = "/home/user/Downloads";

    Selectpath();

    EXPECT_TRUE(picker.refusedExit);
    EXPECT_EQ(picker.raised, 1);
    EXPECT_EQ(box.texts, QStringList{QStringLiteral("请先关闭路浏览文件夹窗口，然后退出程序.")});
    // The file, the session, the countdown and the library are all untouched, so the refusal has
    // to come before the first step of the exit.
    EXPECT_TRUE(exists("sms.temp"));
    EXPECT_TRUE(appState().linkSessionActive);
    EXPECT_EQ(appState().exitCountdown, 0);
    EXPECT_TRUE(link.api().callsNamed("quit").isEmpty());
    EXPECT_FALSE(appState().frmSelectPathOpen);
    // A cancelled pick sets this to 1 and keeps the folder chosen earlier.
    EXPECT_EQ(appState().folderPickCancelled, 1);
    EXPECT_EQ(appState().chosenFolder, "/home/user/Downloads");
}

TEST_F(ExitTest, RefusalTextInEnglish) {
    testsupport::ScriptedMessageBox box;
    appState().uiLanguage = 1;
    // The flag alone brings about the refusal; no picker is opened in this test.
    appState().frmSelectPathOpen = true;
    EXPECT_FALSE(shell().PictureClose_Click());
    EXPECT_EQ(box.texts, QStringList{"Close the folder browser dialog first, then exit Lintora!"});
}

}  // namespace
