// The small dialogs: the name prompt, the folder pick, the about box's content and the help pages.
#include "ShellTestSupport.h"

#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/Dialog1.h"
#include "shell/DialogPlacement.h"
#include "shell/HelpFrame.h"
#include "shell/ShellDialogs.h"
#include "shell/TitleBar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Drives the small shell windows by calling their handlers directly, then reads the result from
// the shared AppState or from the window itself. The fixture resets that state before each of its
// tests, so a language or folder set by one does not reach the next. SettingsStoreTest builds on
// it with private settings files, a recording program starter and scripted messages for the code
// that starts other programs. The help pages are read from the res folder under CORVANE_BIN_DIR,
// or under the current folder when that is not set. The placement test needs no widgets and stays
// outside the fixture.
class DialogsTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, so this precedes every
    // window a test makes.
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
    }
};

TEST_F(DialogsTest, NamePromptKeepsTwentyCharactersAndReportsOk) {
    Dialog1 prompt;
    // 9 stands for a prompt that no button has answered; OK turns it into 1 and Cancel into 0.
    EXPECT_EQ(appState().namePromptResult, 9);
    EXPECT_EQ(prompt.Work_mode, 0);
    prompt.Text1->setText("abcdefghijklmnopqrstu");  // 21 characters
    // The box itself cuts the text: the 21st character, u, is gone before OK is pressed, so the
    // stored name cannot be longer than 20.
    EXPECT_EQ(prompt.Text1->text(), "abcdefghijklmnopqrst");
    prompt.OKButton_Click();
    EXPECT_EQ(appState().namePromptResult, 1);
    EXPECT_EQ(appState().namePromptOK, 1);
    EXPECT_EQ(appState().newFileName, "abcdefghijklmnopqrst");
    EXPECT_EQ(prompt.Work_mode, 1);
}

TEST_F(DialogsTest, NamePromptOkWithAnEmptyBox) {
    // Seeded so that the check below proves OK overwrites the old name even with an empty text,
    // rather than keeping it.
    appState().newFileName = "old";
    Dialog1 prompt;
    prompt.OKButton_Click();
    EXPECT_EQ(appState().namePromptResult, 1);
    EXPECT_TRUE(appState().newFileName.isEmpty());
}

TEST_F(DialogsTest, NamePromptCancelAndClose) {
    appState().newFileName = "kept";
    {
        Dialog1 prompt;
        prompt.Text1->setText("typed");
        prompt.CancelButton_Click();
        EXPECT_EQ(appState().namePromptResult, 0);
        EXPECT_EQ(appState().namePromptOK, 0);
        EXPECT_EQ(prompt.Work_mode, 0);
        // Cancel leaves the earlier name alone although something was typed, so callers must look
        // at the result before they use the name.
        EXPECT_EQ(appState().newFileName, "kept");
    }
    Dialog1 closed;
    closed.show();
    closed.reject();  // closed without a button
    // The first prompt left 0 here, so 9 shows that a new prompt does not inherit the answer of
    // the one before it.
    EXPECT_EQ(appState().namePromptResult, 9);
    EXPECT_EQ(closed.Work_mode, 0);
}

TEST_F(DialogsTest, NamePromptButtonsFollowTheLanguage) {
    Dialog1 chinese;
    EXPECT_EQ(chinese.OKButton->text(), QStringLiteral("确认"));
    // Set before the second prompt is built, because the texts are checked right after
    // construction: 0 gives Chinese and 1 English.
    appState().uiLanguage = 1;
    Dialog1 english;
    EXPECT_EQ(english.OKButton->text(), "OK");
    EXPECT_EQ(english.CancelButton->text(), "Cancel");
}

// Registers itself as the folder picker for exactly as long as it lives. The tests therefore keep
// it in a block of its own around Selectpath, and only one may exist at a time, since the
// destructor clears the registration whoever holds it.
class ScriptedPicker : public FolderPicker {
public:
    explicit ScriptedPicker(QString answer) : m_answer(std::move(answer)) { setFolderPicker(this); }
    ~ScriptedPicker() override { setFolderPicker(nullptr); }
    QString pickFolder() override {
        // Copied at the moment of the call, because the flag is down again once Selectpath returns
        // and could not be checked afterwards.
        openWhilePicking = appState().frmSelectPathOpen;
        return m_answer;
    }
    bool openWhilePicking = false;

private:
    QString m_answer;
};

TEST_F(DialogsTest, FolderPickChoosesOrCancels) {
    appState().chosenFolder = "/before";
    {
        // The blanks around the answer are there to be trimmed: the chosen folder must come out as
        // "/home/user/Pictures".
        ScriptedPicker picker("  /home/user/Pictures ");
        Selectpath();
        EXPECT_TRUE(picker.openWhilePicking);
    }
    EXPECT_EQ(appState().chosenFolder, "/home/user/Pictures");
    EXPECT_EQ(appState().folderPickCancelled, 0);
    EXPECT_FALSE(appState().frmSelectPathOpen);
    {
        // An empty answer counts as a cancel: the mark becomes 1 and the folder of the previous
        // pick stays.
        ScriptedPicker picker("");
        Selectpath();
    }
    EXPECT_EQ(appState().chosenFolder, "/home/user/Pictures");
    EXPECT_EQ(appState().folderPickCancelled, 1);
    EXPECT_FALSE(appState().frmSelectPathOpen);
}

TEST_F(DialogsTest, AboutContentByEdition) {
    EXPECT_TRUE(aboutContent(2, 0).notice.contains(QStringLiteral("版权所有")));
    EXPECT_TRUE(aboutContent(7, 1).notice.contains("All rights reserved"));
    EXPECT_EQ(aboutContent(3, 0).logoFile, "logo-32.bmp");
    EXPECT_EQ(aboutContent(2, 0).logoFile, "about-logo.bmp");
    // Edition 6 has one notice for both languages, as do 1, 4 and 5 below, while editions 2 and 7
    // are checked in one language each.
    EXPECT_EQ(aboutContent(6, 0).notice, aboutContent(6, 1).notice);
    EXPECT_NE(aboutContent(6, 0).notice, aboutContent(2, 0).notice);
    for (int edition : {1, 4, 5}) EXPECT_EQ(aboutContent(edition, 0).notice, aboutContent(edition, 1).notice);
}

// The settings store in a private folder (both scopes), and the programs started instead of
// being run.
class SettingsStoreTest : public DialogsTest {
protected:
    void SetUp() override {
        // The base goes first because it resets the program state; run later, it could undo the
        // language set at the end of this method.
        DialogsTest::SetUp();
        // Both scopes are redirected before any store is opened, so the tests neither read nor
        // change the settings of the machine they run on.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.filePath("user"));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, store.filePath("system"));
        setMessageBox(&messages);
        setProgramStarter([this](const QString& program, const QStringList& arguments) {
            // Noted before success is decided, so the list also holds attempts that fail. The
            // starter then reports success for xdg-open or for a file with its execute permission
            // set.
            started << (QStringList{program} + arguments).join(' ');
            return QFileInfo(program).isExecutable() || program == "xdg-open";
        });
        appState().uiLanguage = 1;
    }
    void TearDown() override {
        // The starter captures this fixture and the message box is one of its members, so both
        // must be unregistered before the fixture is destroyed.
        setProgramStarter(nullptr);
        setMessageBox(nullptr);
    }
    static void set(QSettings::Scope scope, const QString& key, const QString& value) {
        // The temporary store writes its file when it is destroyed at the end of the statement, so
        // the value is on disk before the tested code looks for it. The slashes in a key make
        // groups in the ini file.
        QSettings(QSettings::IniFormat, scope, "corvane", "registry").setValue(key, value);
    }
    QString makeProgram(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.close();
        // The execute permission is what the recording starter looks at; the script's content is
        // never run.
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir store;
    QTemporaryDir programs;
    testsupport::ScriptedMessageBox messages;
    QStringList started;
};

// StartSysInfo, through the about box's private procedure that runs it: the program the
// system-wide settings name, else MSINFO32.EXE in the folder they name; none, or one that
// cannot be started, is said.
TEST_F(SettingsStoreTest, StartSysInfoByTheSettingsStore) {
    const QString path = "SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH";
    const QString location = "SOFTWARE/Microsoft/Shared Tools Location/MSINFO";
    const QString sysinfo = makeProgram(programs.filePath("bin/sysinfo"));
    const QString msinfo = makeProgram(programs.filePath("tools/MSINFO32.EXE"));
    const QString unavailable = "System Information Is Unavailable At This Time";
    // The rows fix the order of the search. With the path set, the folder is not used; with the
    // folder alone, MSINFO32.EXE is looked for in it, so "tools" succeeds and "bin" fails. The
    // last row shows there is no second try: its path names a missing program, and the good one in
    // "tools" is still not started.
    struct Case {
        const char* what;
        QString path;      // empty: no such value
        QString location;
        QString started;   // empty: nothing started
    } cases[] = {
        {"the path set", sysinfo, programs.filePath("tools"), sysinfo},
        {"the folder set, the program in it", {}, programs.filePath("tools"), msinfo},
        {"the folder set, no program in it", {}, programs.filePath("bin"), {}},
        {"nothing set", {}, {}, {}},
        {"the path of a program that is not there", programs.filePath("bin/gone"), programs.filePath("tools"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This is the file that set writes for the system scope. Left in place, it would carry the
        // path of one row into the next row, which expects none.
        QFile::remove(store.filePath("system/corvane/registry.ini"));
        if (!c.path.isEmpty()) set(QSettings::SystemScope, path, c.path);
        if (!c.location.isEmpty()) set(QSettings::SystemScope, location, c.location);
        started.clear();
        messages.texts.clear();
        AboutBox box(QString{});
        // The procedure is private, so it is called by name through Qt's meta-object; the assert
        // catches a name that no longer resolves.
        ASSERT_TRUE(QMetaObject::invokeMethod(&box, "cmdSysInfo_Click"));
        const bool starts = !c.started.isEmpty();
        // The list is compared only where a start should succeed, since a failed attempt may be
        // recorded too. The message check below covers the other rows.
        if (starts) {
            EXPECT_EQ(started, QStringList{c.started});
        }
        EXPECT_EQ(messages.texts, starts ? QStringList{} : QStringList{unavailable});
    }
    // The same text in Chinese.
    QFile::remove(store.filePath("system/corvane/registry.ini"));
    appState().uiLanguage = 0;
    messages.texts.clear();
    AboutBox(QString{}).StartSysInfo();
    EXPECT_EQ(messages.texts, QStringList{unavailable});
}

// The download page opens in the desktop's browser at the address the user's settings give,
// else at the built-in one; a browser that cannot be started is said with the address.
TEST_F(SettingsStoreTest, DownloadPageAddressIsASetting) {
    procOpenDownloadPage();
    EXPECT_EQ(started, QStringList{"xdg-open " + kDefaultDownloadPage});
    set(QSettings::UserScope, "Software/corvane/Settings/DownloadPage", "https://example.org/setup/");
    started.clear();
    procOpenDownloadPage();
    EXPECT_EQ(started, QStringList{"xdg-open https://example.org/setup/"});
    EXPECT_TRUE(messages.texts.isEmpty());
    // Replaces the recording starter, so from here only the message can be checked. The user's
    // address set above is still stored and must appear in it.
    setProgramStarter([](const QString&, const QStringList&) { return false; });
    procOpenDownloadPage();
    EXPECT_EQ(messages.texts,
              QStringList{"The web browser could not be opened; the download page is at https://example.org/setup/"});
}

TEST_F(DialogsTest, HelpPageByLanguageOnly) {
    EXPECT_EQ(helpPageFile(0), QStringLiteral("Lintora使用说明.HTM"));
    EXPECT_EQ(helpPageFile(1), "Lintora.HTM");
    EXPECT_EQ(helpPageFile(2), "Lintora.HTM");
}

// The guide says of the pictures what the page's buttons do: upload is handset to PC, download
// is PC to handset, in the words of the toolbar's tips.
TEST_F(DialogsTest, HelpPagesNameTheTransferDirectionsAsTheToolbarDoes) {
    // Both lists matter: said holds the wording the row must contain, never the wording that would
    // swap the directions.
    struct Case {
        const char* page;
        const char* row;  // the start of the pictures row
        QStringList said;
        QStringList never;
    };
    const Case cases[] = {
        {"Lintora使用说明.HTM", "<tr><td><b>墙纸</b></td><td>", {"上传到电脑", "下载到手机"}, {"下载到电脑", "上传到手机"}},
        {"Lintora.HTM", "<tr><td><b>Picture</b></td><td>", {"upload them to the PC", "download a picture from the PC to the handset"},
         {"download to the PC", "upload to the handset", "fetch", "put into"}},
    };
    const QString res = qEnvironmentVariable("CORVANE_BIN_DIR", ".") + "/res/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        QFile file(res + QString::fromUtf8(c.page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        const qsizetype at = page.indexOf(QString::fromUtf8(c.row));
        ASSERT_GE(at, 0);
        // Cuts out the one table row, from its start to the first closing tag after it, so the
        // same words elsewhere on the page can neither satisfy nor break the checks. Subtracting
        // at turns the end position into a length.
        const QString row = page.mid(at, page.indexOf(QStringLiteral("</tr>"), at) - at);
        for (const QString& words : c.said) EXPECT_TRUE(row.contains(words)) << row.toStdString();
        for (const QString& words : c.never) EXPECT_FALSE(row.contains(words)) << row.toStdString();
    }
}

TEST_F(DialogsTest, HelpBrowserShowsThePageTitleAndNavigatesOnEnter) {
    const QString res = qEnvironmentVariable("CORVANE_BIN_DIR", ".") + "/res/";
    HelpFrame frame;
    frame.openAddress(res + "Lintora.HTM");
    EXPECT_EQ(frame.windowTitle(), "Lintora user guide");
    frame.addressBox()->setEditText(res + QStringLiteral("Lintora使用说明.HTM"));
    // Emitting the signal stands for the Enter key without needing keyboard focus; setting the
    // text above does not count as navigation by itself.
    emit frame.addressBox()->lineEdit()->returnPressed();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Lintora 使用说明"));
    // A missing file must still leave a readable page in the browser, not an empty one.
    frame.openAddress(res + "missing.HTM");
    EXPECT_TRUE(frame.browser()->toPlainText().contains("The page cannot be displayed"));
}

}  // namespace

namespace {

TEST_F(DialogsTest, TitleBarStylesKeepWhatEachWindowKeeps) {
    QWidget main;
    // Placed before the style changes, so the check below shows that losing the frame neither
    // moves nor resizes the window.
    main.setGeometry(30, 40, 300, 200);
    ShowTitleBar(&main, TitleBarStyle::None);
    EXPECT_TRUE(main.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main.geometry(), QRect(30, 40, 300, 200));

    QWidget editor;
    ShowTitleBar(&editor, TitleBarStyle::NoMaximiseMinimise);
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMinimizeButtonHint);

    QWidget sms;
    ShowTitleBar(&sms, TitleBarStyle::NoMaximise);
    EXPECT_TRUE(sms.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(sms.windowFlags() & Qt::WindowMaximizeButtonHint);
}

}  // namespace

namespace {

// Where a dialog opens: centred over its opener, then pushed inside the screen.
TEST(DialogPlacement, CentredOverTheOpenerAndKeptOnTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    struct Case {
        const char* what;
        QRect anchor;
        QSize frame;
        QPoint corner;
    };
    // In the first row x is 100 + (784 - 372) / 2 = 306 and y is 100 + (534 - 120) / 2 = 307. At
    // the right edge 600 + 206 = 806 would overrun, so x becomes 1024 - 372 = 652. Above the top,
    // -400 + 167 = -233 becomes 0. An empty anchor means no opener, and the screen takes its
    // place: (1024 - 200) / 2 = 412. In the odd row 206.5 is cut to 206.
    const Case cases[] = {
        {"centred over the main window", {100, 100, 784, 534}, {372, 120}, {306, 307}},
        {"main window at the right edge: pushed left", {600, 100, 784, 534}, {372, 120}, {652, 307}},
        {"main window above the top: pushed down", {100, -400, 784, 534}, {372, 200}, {306, 0}},
        {"larger than the screen: the screen's top-left", {100, 100, 784, 534}, {1200, 900}, {0, 0}},
        {"no opener: centred on the screen", {}, {200, 100}, {412, 334}},
        {"odd sizes round the same way each time", {0, 0, 785, 535}, {372, 121}, {206, 207}},
    };
    // The last check after this loop has its own screen: 700 + (784 - 400) / 2 = 892 lies left of
    // that screen's edge, so x becomes 1024, while y stays at (534 - 100) / 2 = 217.
    for (const Case& c : cases) EXPECT_EQ(centredPosition(c.anchor, c.frame, screen), c.corner) << c.what;
    // A screen that does not start at 0 (a second monitor): pushed right onto it.
    EXPECT_EQ(centredPosition(QRect(700, 0, 784, 534), QSize(400, 100), QRect(1024, 0, 1280, 1024)), QPoint(1024, 217));
}

}  // namespace
