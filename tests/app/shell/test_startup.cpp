// Start-up of the main window against a recording stand-in of the link library: order of the
// steps and library calls, settings, window, toolbar, splash by ticks, languages, resolutions,
// missing artwork, and the commands reached through the real widgets.
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/HelpFrame.h"
#include "shell/MainWindow.h"
#include "shell/ShellCommands.h"
#include "shell/SingleInstance.h"
#include "shell/SkinPicture.h"
#include "shell/SkinSlicer.h"
#include "shell/SplashWindow.h"
#include "shell/Text1Box.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

QString builtResources() { return qEnvironmentVariable("CORVANE_BIN_DIR", ".") + "/res/"; }

// Gives each test reset program state, its own work folder and its own lock file, so one test's
// window cannot be refused because of another's lock.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        // Cleared here and again in TearDown, so neither the caller's environment nor a test that
        // sets the language can affect the next one.
        qunsetenv("CORVANE_LANGUAGE");
        ASSERT_TRUE(temp.isValid());
        QDir(temp.path()).mkpath("work");
        // An existing resource folder with no artwork in it, for the missing-artwork test.
        QDir(temp.path()).mkpath("emptyres");
        options.resourceFolder = builtResources();
        options.workFolder = temp.path() + "/work/";
        options.lockPath = temp.path() + "/corvane.lock";
    }
    void TearDown() override { qunsetenv("CORVANE_LANGUAGE"); }
    // Stores the result of Form_Load in loaded and does not assert it, because some tests expect
    // start-up to refuse. The window is returned in either case, so its log and failed() can still
    // be read.
    std::unique_ptr<mainWindow> start() {
        auto window = std::make_unique<mainWindow>(options);
        loaded = window->Form_Load();
        return window;
    }
    QWidget* w(mainWindow& window, const char* name) { return window.control(QString::fromLatin1(name)); }

    QTemporaryDir temp;
    StartupOptions options;
    // As a fixture member it exists before a test builds its window and outlives it, so calls made
    // while the window is destroyed still find it.
    testsupport::ScopedLinkApi link;
    bool loaded = false;
};

TEST_F(StartupTest, CallsTheLibraryInOrderWithTheWorkFolder) {
    auto window = start();
    ASSERT_TRUE(loaded);
    // The whole list is compared, so an extra call fails the test just as a missing or misplaced
    // one does.
    EXPECT_EQ(link.api().calls(), (QStringList{"sendhWnd", "choiceMobile(1)", "sendAppPath(" + options.workFolder + ")"}));
    ASSERT_NE(window->text1(), nullptr);
    EXPECT_EQ(link.api().sink(), window->text1()->sink());
}

TEST_F(StartupTest, RunsItsStepsInOrder) {
    auto window = start();
    // The order matters to later steps: scaling needs the controls, and the library gets its
    // window and folder before the splash and skin appear. A step added to Form_Load has to be
    // added here too.
    const QStringList expected{"settings", "scale", "window size", "controls", "ScaleControls", "InitCaptions",
                               "EditionTable", "SendhWnd", "VBChoiceMobile", "SendAppPath", "splash", "skin",
                               "ShowTitleBar", "CutToolButtons", "procConnectOnly", "initSMSBar", "clearMnuCheck",
                               "status", "initSMSBuffer"};
    EXPECT_EQ(window->startupLog(), expected);
}

// What start-up has already done, and not yet done, when it hands the library the text box and
// the work folder: words, captions, edition, title, folders and capacities come before; the
// splash, the skin and the toolbar after.
TEST_F(StartupTest, TheLibraryIsBoundAfterTheSettingsAndBeforeTheSkin) {
    qputenv("CORVANE_LANGUAGE", "1");
    // These values are set wrong on purpose: flags=0 and link=0 below can then come only from
    // start-up clearing them.
    appState().smsLoaded = appState().outboxFilled = appState().smsReadIssued = appState().pbLoaded = true;
    appState().linkConnected = true;
    appState().timer1ProgressMode = true;
    std::unique_ptr<mainWindow> window = std::make_unique<mainWindow>(options);
    mainWindow* raw = window.get();
    QStringList seen;
    // Runs inside each library call, while Form_Load is still under way, and so records the
    // half-started state at that moment.
    link.api().onCall = [&](const QString& call) {
        const AppState& s = appState();
        auto* close = static_cast<SkinPicture*>(raw->control("PictureClose"));
        auto* status = static_cast<QLabel*>(raw->control("LabelStatus"));
        // The first arg call fills %1 to %9 together, which is why its numbers are turned into
        // strings; the next calls fill the lowest places left, %10 and then %11 to %14. The flags
        // are added up, so 0 means that all four are clear.
        seen << QStringLiteral("%1 title=%2 words=%3 menus=%4 chosen=%5 sim=%6 pb=%7 flags=%8 link=%9 mode=%10 splash=%11 "
                               "skin=%12 status=%13 lists=%14")
                    .arg(call.section('(', 0, 0), raw->windowTitle() == s.appTitle && !s.appTitle.isEmpty() ? "y" : "n",
                         captions().CapMobilePhone, raw->findChild<QAction*>("mnuExit")->text(),
                         s.chosenFolder.isEmpty() ? "n" : "y", QString::number(s.simPbTotal),
                         QString::number(s.handsetPbTotal),
                         QString::number(s.smsLoaded + s.outboxFilled + s.smsReadIssued + s.pbLoaded),
                         QString::number(s.linkConnected))
                    .arg(s.timer1ProgressMode ? 1 : 0)
                    .arg(raw->splash() ? "y" : "n", close->pixmap().isNull() ? "n" : "y",
                         status->text().isEmpty() ? "n" : "y",
                         raw->control("ListView2")->geometry() == raw->control("ListView1")->geometry() ? "y" : "n");
    };
    loaded = window->Form_Load();
    // The callback refers to locals such as seen, which are destroyed before the window is, so it
    // must be gone before the test ends.
    link.api().onCall = nullptr;
    ASSERT_TRUE(loaded);
    const QString before = "title=y words=Mobile phone menus=Exit chosen=y sim=100 pb=1000 flags=0 link=0";
    // Only mode changes between the calls: it is still 1 at choiceMobile and 0 at sendAppPath, so
    // progress mode is switched off between those two.
    EXPECT_EQ(seen, (QStringList{"sendhWnd " + before + " mode=1 splash=n skin=n status=n lists=y",
                                 "choiceMobile " + before + " mode=1 splash=n skin=n status=n lists=y",
                                 "sendAppPath " + before + " mode=0 splash=n skin=n status=n lists=y"}));
}

TEST_F(StartupTest, FixesTheSettingsOfThisBuild) {
    auto window = start();
    const AppState& s = appState();
    EXPECT_EQ(s.editionCode, 2);
    EXPECT_EQ(s.uiLanguage, 0);
    EXPECT_FALSE(s.diskMode);
    EXPECT_TRUE(s.driveReady);
    // The spaces at both ends belong to the title, and the comparison is exact.
    EXPECT_EQ(s.appTitle, " Vandrel VM-200 Lintora ");
    EXPECT_EQ(window->windowTitle(), s.appTitle);
    EXPECT_EQ(s.pbSmsRoot, "/app/");
    EXPECT_EQ(s.handsetRoot, "/app3/");
    EXPECT_EQ(s.handsetSmsTotal, 1000);
    EXPECT_EQ(s.handsetPbTotal, 1000);
    EXPECT_EQ(s.simPbTotal, 100);
    EXPECT_EQ(s.appFolder, options.workFolder);
    EXPECT_FALSE(s.chosenFolder.isEmpty());
    // Unlike appFolder, which ends in a slash, chosenFolder has none, so code that appends a file
    // name must add it.
    EXPECT_FALSE(s.chosenFolder.endsWith('/'));
    EXPECT_EQ(s.modemEntryName, "MobileModemEntry");
    EXPECT_FALSE(s.timer1ProgressMode);
    EXPECT_EQ(shell().toolbar.pressedButton, kNoButton);
    EXPECT_EQ(s.navHighlight, 0);
}

TEST_F(StartupTest, WindowIsFixedFramelessAndHiddenWithOnlyConnect) {
    // Must be set before start(), which hands options to the window's constructor.
    options.dpiX = options.dpiY = 96;
    auto window = start();
    EXPECT_EQ(window->size(), QSize(784, 534));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->isVisible());
    // The saved size is in twips: at 96 dpi a pixel is 1440 / 96 = 15 twips, so 784 pixels are
    // 11760.
    EXPECT_DOUBLE_EQ(window->savedWidth(), 784 * 15);
    EXPECT_DOUBLE_EQ(window->savedHeight(), 534 * 15);
    // Asks isHidden and not isVisible, because the window itself is not shown yet and isVisible
    // would be false for its children in any case.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(window->control(QStringLiteral("PictureButtons%1").arg(i))->isHidden()) << i;
    QWidget* connect = w(*window, "PictureButtons10");
    EXPECT_FALSE(connect->isHidden());
    EXPECT_EQ(connect->geometry(), QRect(724, 4, 50, 40));
    EXPECT_EQ(connect->toolTip(), QStringLiteral("连接电脑与手机"));
    EXPECT_EQ(w(*window, "PictureClose")->x(), 757);
    EXPECT_EQ(w(*window, "PictureHide")->x(), 735);
    // Navigation pictures are 78 pixels wide; SMS is the fourth, so it starts at 3 * 78 = 234.
    EXPECT_EQ(w(*window, "PictureSMS")->geometry(), QRect(3 * 78, 0, 78, 66));
    EXPECT_TRUE(w(*window, "ActiveBar21")->isHidden());
    EXPECT_TRUE(w(*window, "Label1")->isHidden());
    EXPECT_TRUE(w(*window, "ProgressBar1")->isHidden());
    // The two lists share one rectangle, so they cover each other when both are shown.
    EXPECT_EQ(w(*window, "ListView2")->geometry(), w(*window, "ListView1")->geometry());
    EXPECT_EQ(static_cast<QLabel*>(w(*window, "LabelStatus"))->text(), QStringLiteral("未连接手机"));
    EXPECT_TRUE(window->timer("Timer3")->isActive());
    EXPECT_EQ(window->timer("Timer3")->interval(), 1000);
    // Timer1 already runs and will pace the splash; the timers in the loop below must wait until
    // something needs them.
    EXPECT_TRUE(window->timer("Timer1")->isActive());
    EXPECT_EQ(window->timer("Timer1")->interval(), 300);
    for (const char* stopped : {"Timer2", "Timer4ReadNewSMS", "Timer3ShowBakProgress", "TimerRestoreMsFile"})
        EXPECT_FALSE(window->timer(stopped)->isActive()) << stopped;
    EXPECT_FALSE(window->findChild<QAction*>("mnuModem")->isVisible());
    EXPECT_TRUE(window->findChild<QAction*>("mnugame")->isVisible());
    for (const QString& file : skinImageFiles()) EXPECT_TRUE(QFileInfo::exists(options.workFolder + file)) << qPrintable(file);
}

TEST_F(StartupTest, SplashGrowsAndTheWindowShowsOnTheSeventhTick) {
    auto window = start();
    SplashWindow* splash = window->splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isVisible());  // zero size
    // Read before the first tick, because the splash starts at zero size and the later checks
    // compare it with this goal.
    const QSize full = splash->fullSize();
    shell().Timer1_Timer();  // step 0
    EXPECT_FALSE(splash->isVisible());
    shell().Timer1_Timer();  // step 1: a third
    EXPECT_TRUE(splash->isVisible());
    // 480 / 3 = 160; one pixel of tolerance allows for rounding.
    EXPECT_NEAR(splash->width(), full.width() / 3.0, 1);
    shell().Timer1_Timer();
    shell().Timer1_Timer();  // step 3: full size
    // The third step brings the full size; the next two ticks only hold it, and step 6 swaps the
    // splash for the window and stops the timer.
    EXPECT_EQ(splash->size(), full);
    shell().Timer1_Timer();
    shell().Timer1_Timer();
    EXPECT_FALSE(window->isVisible());
    shell().Timer1_Timer();  // step 6
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(window->timer("Timer1")->isActive());
}

TEST_F(StartupTest, AKeyHidesTheSplashEarlyAndTheWindowStillShowsOnItsTick) {
    auto window = start();
    SplashWindow* splash = window->splash();
    shell().Timer1_Timer();
    shell().Timer1_Timer();  // a third of the size
    ASSERT_TRUE(splash->isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // sendEvent delivers the key at once, so the splash must already be hidden when it returns.
    QCoreApplication::sendEvent(splash, &key);
    EXPECT_FALSE(splash->isVisible());
    shell().Timer1_Timer();
    // Steps 2 and 3 would normally enlarge the splash; they must not bring it back once a key has
    // hidden it.
    shell().Timer1_Timer();  // full size: the splash stays hidden
    EXPECT_FALSE(splash->isVisible());
    shell().Timer1_Timer();
    shell().Timer1_Timer();
    EXPECT_FALSE(window->isVisible());
    shell().Timer1_Timer();  // the seventh tick
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(StartupTest, ASecondCopyEndsWithoutTouchingTheLibrary) {
    SingleInstance first(options.lockPath);
    // The lock is held by this same process, so it has to refuse a second holder even there. The
    // local first keeps it until the test ends.
    ASSERT_TRUE(first.acquire());
    auto window = start();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(link.api().calls().isEmpty());
    // The only log entry: start-up stops before it reads its settings.
    EXPECT_EQ(window->startupLog(), QStringList{"second instance"});
}

TEST_F(StartupTest, AWorkFolderThatCannotBeMadeEndsWithAMessage) {
    testsupport::ScriptedMessageBox box;
    QFile blocker(temp.path() + "/blocker");
    // A plain file stands where the parent folder would have to be. This makes creation fail even
    // for a root user, whom permission bits would not stop.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("CORVANE_WORK_DIR", QFile::encodeName(temp.path() + "/blocker/work"));
    // An empty option makes the program take its folder from CORVANE_WORK_DIR.
    options.workFolder.clear();
    auto window = start();
    // Removed before the checks, since TearDown clears only the language variable and a later test
    // would otherwise inherit this one.
    qunsetenv("CORVANE_WORK_DIR");
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(window->failed());
    EXPECT_EQ(box.texts.size(), 1);
    // Start-up must give up before the library hears of it.
    EXPECT_TRUE(link.api().calls().isEmpty());
}

TEST_F(StartupTest, TheWorkFolderIsPrivate) {
    // Neither private nor corvane exists yet, so the program has to create both levels.
    qputenv("CORVANE_WORK_DIR", QFile::encodeName(temp.path() + "/private/corvane"));
    options.workFolder.clear();
    auto window = start();
    qunsetenv("CORVANE_WORK_DIR");
    ASSERT_TRUE(loaded);
    // The variable has no final slash; the program adds it.
    EXPECT_EQ(appState().appFolder, temp.path() + "/private/corvane/");
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    // The test is on any shared bit, so a single group or other permission makes it fail.
    EXPECT_FALSE(QFileInfo(temp.path() + "/private/corvane").permissions() & others);
}

TEST_F(StartupTest, KeepsPixelsAt120Dpi) {
    options.dpiX = options.dpiY = 120;
    auto window = start();
    EXPECT_DOUBLE_EQ(appState().xScale, 0.8);
    EXPECT_DOUBLE_EQ(appState().yScale, 0.8);
    // The same pixel sizes and places as at 96 dpi, since the factor 0.8 cancels the denser
    // screen: a 50-pixel button is 750 twips, scaled to 600, and 600 * 120 / 1440 = 50.
    EXPECT_EQ(window->size(), QSize(784, 534));
    EXPECT_EQ(w(*window, "PictureButtons10")->geometry(), QRect(724, 4, 50, 40));
    EXPECT_EQ(w(*window, "PictureSMS")->geometry(), QRect(3 * 78, 0, 78, 66));
    EXPECT_EQ(w(*window, "ListView1")->geometry(), QRect(166, 190, 610, 306));
    EXPECT_EQ(w(*window, "PictureClose")->x(), 757);
}

// The splash is designed at 96 dots per inch; scaled by the factors it keeps its picture's size
// in pixels at either resolution, so the grown splash shows the whole picture.
TEST_F(StartupTest, TheGrownSplashShowsTheWholePictureAt96And120Dpi) {
    for (double dpi : {96.0, 120.0}) {
        // SetUp runs once for the whole test, so the second round needs its own reset.
        testsupport::resetProgramState();
        options.dpiX = options.dpiY = dpi;
        // A lock file for each round keeps the second start independent of the first.
        options.lockPath = temp.path() + QStringLiteral("/corvane-%1.lock").arg(dpi);
        auto window = start();
        ASSERT_TRUE(loaded) << dpi;
        SplashWindow* splash = window->splash();
        const QSize full = splash->fullSize();
        EXPECT_EQ(full, QSize(480, 240)) << dpi;
        for (int tick = 0; tick < 4; ++tick) shell().Timer1_Timer();  // steps 0 to 3
        EXPECT_EQ(splash->size(), full) << dpi;
    }
}

TEST_F(StartupTest, EnglishCaptionsAndStatus) {
    // Read during start-up, so it must be set before start(); 1 selects English.
    qputenv("CORVANE_LANGUAGE", "1");
    auto window = start();
    EXPECT_EQ(appState().uiLanguage, 1);
    EXPECT_EQ(static_cast<QLabel*>(w(*window, "LabelStatus"))->text(), "Handset not connected");
    // The menu titles are label widgets in the window, while their items are actions, hence the
    // two ways of looking them up.
    EXPECT_EQ(static_cast<QLabel*>(w(*window, "mnuFile"))->text(), "File");
    EXPECT_EQ(window->findChild<QAction*>("mnuFoutlook")->text(), "Handset sync from outlook");
    EXPECT_EQ(window->findChild<QAction*>("pmnusendSMS")->text(), "Send SMS");
    EXPECT_EQ(w(*window, "PictureButtons10")->toolTip(), "Connect PC and handset");
}

TEST_F(StartupTest, MissingArtworkLeavesPlainPicturesAndTheProgramRunsOn) {
    options.resourceFolder = temp.path() + "/emptyres/";
    auto window = start();
    ASSERT_TRUE(loaded);
    for (const QString& file : skinImageFiles()) EXPECT_TRUE(QFileInfo::exists(options.workFolder + file)) << qPrintable(file);
    auto* button = static_cast<QLabel*>(w(*window, "PictureButtons10"));
    // The slicer writes plain cells in place of missing artwork, so the button still gets a
    // picture of its usual 50 by 40 pixels.
    EXPECT_EQ(button->pixmap().size(), QSize(50, 40));
    for (int i = 0; i < 7; ++i) shell().Timer1_Timer();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(StartupTest, WidgetsReachTheirCommands) {
    auto window = start();
    QStringList reached;
    commands().procConnect = [&] { reached << "procConnect"; };
    commands().procSMS = [&] { reached << "procSMS"; };
    commands().procGame = [&] { reached << "procGame"; };
    commands().procSyncToOutlook = [&] { reached << "procSyncToOutlook"; };
    // Emitting the signal tests the connection itself, with no need for the window to be shown or
    // for a mouse position.
    emit static_cast<SkinPicture*>(w(*window, "PictureButtons10"))->clicked();
    emit static_cast<SkinPicture*>(w(*window, "PictureSMS"))->clicked();
    window->findChild<QAction*>("mnugame")->trigger();
    window->findChild<QAction*>("mnuToutlook")->trigger();
    EXPECT_EQ(reached, (QStringList{"procConnect", "procSMS", "procGame", "procSyncToOutlook"}));
}

// Every real widget, not only the shell's dispatch: each toolbar button, navigation picture and
// menu item of the window reaches exactly its own procedure, and each label opens its own pop-up.
TEST_F(StartupTest, EveryButtonPictureAndMenuItemOfTheWindowReachesItsProcedure) {
    auto window = start();
    QStringList reached;
    // Pairs a place in the command table with the name to record, so that one loop can replace all
    // the procedures.
    struct Entry {
        Command CommandTable::*member;
        const char* name;
    };
    const Entry entries[] = {
        {&CommandTable::procPBdelall, "procPBdelall"}, {&CommandTable::procDelItem, "procDelItem"},
        {&CommandTable::procNewRec, "procNewRec"}, {&CommandTable::procPBEditRec, "procPBEditRec"},
        {&CommandTable::procImport, "procImport"}, {&CommandTable::procCapacity, "procCapacity"},
        {&CommandTable::procSendSMS, "procSendSMS"}, {&CommandTable::procUpPic, "procUpPic"},
        {&CommandTable::procUpload, "procUpload"}, {&CommandTable::procDownPic, "procDownPic"},
        {&CommandTable::procConnect, "procConnect"}, {&CommandTable::procWallPaper, "procWallPaper"},
        {&CommandTable::procMiDi, "procMiDi"}, {&CommandTable::ProcPhoneBook, "ProcPhoneBook"},
        {&CommandTable::procSMS, "procSMS"}, {&CommandTable::procPhoto, "procPhoto"},
        {&CommandTable::procGame, "procGame"}, {&CommandTable::procSyncToOutlook, "procSyncToOutlook"},
        {&CommandTable::procSyncFromOutlook, "procSyncFromOutlook"}, {&CommandTable::mnuBakup_Click, "mnuBakup_Click"},
        {&CommandTable::mnuRestore_Click, "mnuRestore_Click"}, {&CommandTable::mnuModem_Click, "mnuModem_Click"},
        {&CommandTable::mnuBook_Click, "mnuBook_Click"}, {&CommandTable::mnuabout_Click, "mnuabout_Click"},
        {&CommandTable::pmnusendSMS_Click, "pmnusendSMS_Click"}, {&CommandTable::procInBox, "procInBox"},
        {&CommandTable::procOutBox, "procOutBox"},
    };
    for (const Entry& e : entries) {
        const QString name = QString::fromLatin1(e.name);
        // name is captured by value because it ends with each turn of the loop; reached must be
        // the shared list and is captured by reference.
        commands().*e.member = [&reached, name] { reached << name; };
    }
    testsupport::ScriptedMessageBox box;  // the Empty list warning on an unread phonebook

    const char* toolbar[] = {"procPBdelall", "procDelItem", "procNewRec", "procPBEditRec", "procImport", "procCapacity",
                             "procSendSMS", "procUpPic", "procUpload", "procDownPic", "procConnect"};
    // The position in toolbar is the number in the widget's name, so the order of that array is
    // part of the check. Buttons 0 to 9 are hidden now, but their signals work all the same.
    for (int i = 0; i < 11; ++i) {
        reached.clear();
        emit static_cast<SkinPicture*>(w(*window, qPrintable(QStringLiteral("PictureButtons%1").arg(i))))->clicked();
        // Comparing the whole list shows that the expected procedure ran once and that no other
        // ran with it.
        EXPECT_EQ(reached, QStringList{toolbar[i]}) << "button " << i;
    }
    const char* pictures[][2] = {{"PictureWallPaper", "procWallPaper"}, {"PictureMiDi", "procMiDi"},
                                 {"PicturePhoneBook", "ProcPhoneBook"}, {"PictureSMS", "procSMS"},
                                 {"PicturePhoto", "procPhoto"},         {"PictureGame", "procGame"}};
    for (const auto& picture : pictures) {
        reached.clear();
        emit static_cast<SkinPicture*>(w(*window, picture[0]))->clicked();
        EXPECT_EQ(reached, QStringList{picture[1]}) << picture[0];
    }
    const char* items[][2] = {
        {"mnuToutlook", "procSyncToOutlook"}, {"mnuFoutlook", "procSyncFromOutlook"}, {"mnuModem", "mnuModem_Click"},
        {"mnuBakup", "mnuBakup_Click"},       {"mnuRestore", "mnuRestore_Click"},     {"mnuLink", "procConnect"},
        {"mnuwallpaper", "procWallPaper"},    {"mnumidi", "procMiDi"},                {"mnuphonebook", "ProcPhoneBook"},
        {"mnusms", "procSMS"},                {"mnuphoto", "procPhoto"},              {"mnugame", "procGame"},
        {"mnuBook", "mnuBook_Click"},         {"mnuabout", "mnuabout_Click"},         {"pmnusendSMS", "pmnusendSMS_Click"},
    };
    for (const auto& item : items) {
        reached.clear();
        QAction* action = window->findChild<QAction*>(item[0]);
        // A renamed or missing item must stop the test here, before the null pointer is used.
        ASSERT_NE(action, nullptr) << item[0];
        action->trigger();
        EXPECT_EQ(reached, QStringList{item[1]}) << item[0];
    }

    // Each label opens its own pop-up, with the label framed sunken while it is open.
    const char* labels[][2] = {{"mnuFile", "mnufile00"}, {"mnuView", "mnuview00"}, {"mnuHelp", "mnuhelp00"}};
    for (const auto& label : labels) {
        QString opened;
        bool framed = false;
        // Queued before the click, because the click returns only when the pop-up has closed. The
        // timer therefore fires while the pop-up is open, where both it and the sunken frame can
        // be seen.
        QTimer::singleShot(0, [&] {
            framed = shell().border.visible && shell().border.lines[0].dark;
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->objectName();
                // Without this the pop-up would stay open and the click below would never return.
                popup->close();
            }
        });
        emit static_cast<SkinPicture*>(w(*window, label[0]))->clicked();
        EXPECT_EQ(opened, label[1]) << label[0];
        EXPECT_TRUE(framed) << label[0];
    }

    // Exit from the File menu runs the exit command itself.
    reached.clear();
    window->findChild<QAction*>("mnuExit")->trigger();
    // Exit is not one of the replaced procedures, so nothing is recorded; the countdown and the
    // quit runner show that it ran.
    EXPECT_TRUE(reached.isEmpty());
    EXPECT_EQ(appState().exitCountdown, 1);
    EXPECT_TRUE(shell().quitRunner.started());
}

TEST_F(StartupTest, HoverLoadsTheLitPictureFromTheWorkFolder) {
    auto window = start();
    auto* sms = static_cast<SkinPicture*>(w(*window, "PictureSMS"));
    const QImage normal = sms->pixmap().toImage();
    emit sms->mouseMoved();
    // The highlight counts from 1, with 0 for none, so the fourth picture, SMS, is 4.
    EXPECT_EQ(appState().navHighlight, 4);
    // Converted to the pixmap's own format, since images in different formats never compare equal.
    EXPECT_EQ(sms->pixmap().toImage(), QImage(options.workFolder + "sms.bmp").convertToFormat(normal.format()));
    // Without this check the test would also pass if both pictures were the same and nothing had
    // changed.
    EXPECT_NE(sms->pixmap().toImage(), normal);
}

TEST_F(StartupTest, HelpOpensOneBrowserPerLanguage) {
    auto window = start();
    window->findChild<QAction*>("mnuBook")->trigger();
    // The second request must reuse the open frame, which the count of windows named MDIForm1
    // shows.
    window->findChild<QAction*>("mnuBook")->trigger();
    int frames = 0;
    HelpFrame* frame = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "MDIForm1") {
            ++frames;
            frame = static_cast<HelpFrame*>(top);
        }
    }
    // Being an ASSERT, this also guards the pointer, which is still null when no frame was found.
    ASSERT_EQ(frames, 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("使用说明"))) << qPrintable(frame->windowTitle());
    frame->close();
}

TEST_F(StartupTest, TheHelpFrameTakesTheLabelFrameAwayEachTimeItOpens) {
    auto window = start();
    QAction* manual = window->findChild<QAction*>("mnuBook");
    shell().ShowBorder(1710, 555, 690, 300, true);
    manual->trigger();
    EXPECT_FALSE(shell().border.visible);  // the first opening

    // Puts the label frame back, so the next check can tell opening the help from navigating in
    // it.
    shell().ShowBorder(1710, 555, 690, 300, true);
    manual->trigger();
    EXPECT_TRUE(shell().border.visible);  // already open: the same frame only navigates again

    QWidget* frame = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "MDIForm1") frame = top;
    ASSERT_NE(frame, nullptr);
    frame->close();
    // The same window object is shown again after closing, which is why the pointer found earlier
    // is still used below.
    manual->trigger();
    EXPECT_FALSE(shell().border.visible);  // opened again after it was closed
    EXPECT_TRUE(frame->isVisible());
    frame->close();
}

TEST_F(StartupTest, AboutBoxSetsModalOpenWhileItIsUp) {
    auto window = start();
    bool modalWhileOpen = false;
    // The about box blocks inside trigger(), so the flag has to be read by a timer queued
    // beforehand. Closing the box there lets trigger() return.
    QTimer::singleShot(0, [&] {
        modalWhileOpen = appState().modalOpen;
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    shell().ShowBorder(200, 500, 600, 300, true);
    window->findChild<QAction*>("mnuabout")->trigger();
    EXPECT_TRUE(modalWhileOpen);
    // The flag must drop again once the box is closed.
    EXPECT_FALSE(appState().modalOpen);
    EXPECT_FALSE(shell().border.visible);
}

TEST_F(StartupTest, RightButtonOnTheTitleHidesTheFrameWithoutMoving) {
    auto window = start();
    window->move(40, 50);
    const QPoint before = window->pos();
    shell().ShowBorder(210, 555, 690, 300, true);
    // A left press on the title may start a move; with the right button only the label frame goes
    // and the position stays.
    emit static_cast<SkinPicture*>(w(*window, "PictureTitle"))->pressed(Qt::RightButton);
    EXPECT_FALSE(shell().border.visible);
    EXPECT_EQ(window->pos(), before);
}

TEST_F(StartupTest, MinimisePicture) {
    auto window = start();
    // The first seven ticks bring the window on screen, so there is something to minimise.
    for (int i = 0; i < 7; ++i) shell().Timer1_Timer();
    emit static_cast<SkinPicture*>(w(*window, "PictureHide"))->clicked();
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
}

TEST_F(StartupTest, TheNormalWindowKeepsItsSizeAndTheGuardLeavesMinimiseAlone) {
    auto window = start();
    for (int i = 0; i < 7; ++i) shell().Timer1_Timer();
    ASSERT_TRUE(window->isVisible());
    const QPoint corner = window->pos();
    // Smaller, larger, and wrong in height alone: each must be turned back to 784 by 534.
    for (QSize asked : {QSize(500, 300), QSize(1000, 700), QSize(784, 300)}) {
        window->resize(asked);
        // Lets a correction that arrives through the event queue take effect before the size is
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), QSize(784, 534)) << asked.width() << "x" << asked.height();
        // Restoring the size must not shift the window either.
        EXPECT_EQ(window->pos(), corner);
    }
    // The size guard must not mistake minimising for a resize and undo it.
    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
}

TEST_F(StartupTest, ExitRemovesWorkFilesAndUnloadsTheWindow) {
    auto window = start();
    for (int i = 0; i < 7; ++i) shell().Timer1_Timer();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(QFileInfo::exists(options.workFolder + "temp.bmp"));
    emit static_cast<SkinPicture*>(w(*window, "PictureClose"))->clicked();
    // Work files go at the click itself, before the window is unloaded.
    EXPECT_FALSE(QFileInfo::exists(options.workFolder + "temp.bmp"));
    EXPECT_TRUE(QFileInfo::exists(options.workFolder + "obut0.bmp"));  // button images stay
    // The seventh tick had stopped Timer1; exit starts it again to count down.
    EXPECT_TRUE(window->timer("Timer1")->isActive());
    shell().Timer1_Timer();
    // One tick is not enough; the second unloads the window.
    EXPECT_FALSE(window->unloaded());
    shell().Timer1_Timer();
    EXPECT_TRUE(window->unloaded());
    EXPECT_FALSE(window->isVisible());
    // The library is told to quit exactly once in the whole exit.
    EXPECT_EQ(link.api().callsNamed("quit").size(), 1);
}

}  // namespace
