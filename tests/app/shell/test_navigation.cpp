// Navigation pictures, their hover look, the menus and the label frame.
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/NavigationLogic.h"
#include "shell/ShellCommands.h"
#include "shell/ShellCore.h"
#include "shell/ShellServices.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Covers navigation at two levels. NavFixture drives a NavigationLogic whose callback records
// image names instead of loading pictures, so the expected lists are the exact order of repaints,
// and the highlight is the fixture's own variable, updated by the calls. MenuTest goes through the
// shared shell with recorders in the command table; each notes the highlight, frame and busy flag
// at the moment it is reached, which reveals the steps taken before the command. The last test
// puts the regular commands back and follows a click through to the page, toolbar and menu checks.
struct NavFixture : ::testing::Test {
    QStringList loads;  // "sms0.bmp", "game.bmp", ...
    int navHighlight = 0;
    NavigationLogic nav{[this](int number, bool lit) { loads << navImageFile(number, lit); }};
};

TEST_F(NavFixture, HoverLightsThePictureAndDimsThePreviousOne) {
    // Picture 2 is lit at the start, so it is dimmed first and 6 is lit after it. A 0 before the
    // extension marks the normal look: midi0.bmp, then game.bmp.
    navHighlight = 2;
    nav.hover(6, navHighlight);
    EXPECT_EQ(loads, (QStringList{"midi0.bmp", "game.bmp"}));
    EXPECT_EQ(navHighlight, 6);
    EXPECT_EQ(nav.navHoverState, 1);
}

TEST_F(NavFixture, HoverOnTheLitPictureOnlyArmsTheReset) {
    navHighlight = 4;
    // Starts unarmed, so the 1 below can only come from the hover, which loads nothing when the
    // picture is already lit.
    nav.navHoverState = 0;
    nav.hover(4, navHighlight);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(nav.navHoverState, 1);
}

TEST_F(NavFixture, TwoBackgroundMovesRestoreTheCurrentPage) {
    navHighlight = 4;
    nav.hover(3, navHighlight);  // SMS page open, mouse over the phonebook picture
    loads.clear();
    // The hover left the state at 1. The first tick only raises it to 2; the second loads all six
    // normal pictures, lights the one of the current page, here 4, and returns the state to 0. At
    // 0 a further tick does nothing, so an idle mouse causes no repaints.
    nav.timer2Tick(PageSms, navHighlight);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(nav.navHoverState, 2);
    nav.timer2Tick(PageSms, navHighlight);
    EXPECT_EQ(loads, (QStringList{"wallpaper0.bmp", "midi0.bmp", "phonebook0.bmp", "sms0.bmp", "photo0.bmp",
                                  "game0.bmp", "sms.bmp"}));
    EXPECT_EQ(navHighlight, 4);
    EXPECT_EQ(nav.navHoverState, 0);
    loads.clear();
    nav.timer2Tick(PageSms, navHighlight);
    EXPECT_TRUE(loads.isEmpty());
}

TEST_F(NavFixture, WithoutAPageTheResetLeavesAllNormal) {
    nav.hover(5, navHighlight);
    loads.clear();
    // Page 0 has no picture, so the second tick stops after the six normal ones, and the highlight
    // keeps the 5 of the last hover.
    nav.timer2Tick(0, navHighlight);
    nav.timer2Tick(0, navHighlight);
    EXPECT_EQ(loads.size(), 6);
    for (const QString& file : loads) EXPECT_TRUE(file.endsWith("0.bmp")) << qPrintable(file);
    EXPECT_EQ(navHighlight, 5);
}

TEST(NavigationTable, PagesAndFilesOfTheSixPictures) {
    const int pages[] = {PagePictures, PageRingtones, PagePhonebook, PageSms, PagePhotos, PageJava};
    // The array is ordered by picture number, so picture n belongs to pages[n - 1]; a page without
    // a picture gives 0.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(navNumberForPage(pages[n - 1]), n);
    EXPECT_EQ(navNumberForPage(0), 0);
    EXPECT_EQ(navImageFile(1, false), "wallpaper0.bmp");
    EXPECT_EQ(navImageFile(6, true), "game.bmp");
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetProgramState();
        CommandTable& c = commands();
        auto rec = [this](const char* name) {
            // The state is read when the command runs, not when it is registered, so the text
            // shows what the caller had already done by then.
            return [this, name] {
                reached << QStringLiteral("%1 nav=%2 border=%3 busy=%4")
                               .arg(QString::fromLatin1(name))
                               .arg(appState().navHighlight)
                               .arg(int(shell().border.visible))
                               .arg(int(appState().operationBusy));
            };
        };
        c.procSyncToOutlook = rec("procSyncToOutlook");
        c.procSyncFromOutlook = rec("procSyncFromOutlook");
        c.mnuModem_Click = rec("mnuModem_Click");
        c.mnuBakup_Click = rec("mnuBakup_Click");
        c.mnuRestore_Click = rec("mnuRestore_Click");
        c.procConnect = rec("procConnect");
        c.procWallPaper = rec("procWallPaper");
        c.procMiDi = rec("procMiDi");
        c.ProcPhoneBook = rec("ProcPhoneBook");
        c.procSMS = rec("procSMS");
        c.procPhoto = rec("procPhoto");
        c.procGame = rec("procGame");
        c.mnuBook_Click = rec("mnuBook_Click");
        c.mnuabout_Click = rec("mnuabout_Click");
        c.pmnusendSMS_Click = rec("pmnusendSMS_Click");
    }
    void openFrame() { shell().ShowBorder(150, 540, 600, 300, true); }
    QStringList reached;
};

TEST_F(MenuTest, EachItemReachesItsCommandWithItsOwnOrderOfSteps) {
    struct Case {
        const char* item;
        const char* expected;  // name nav= border= busy= as seen inside the command
        int navAfter;
    };
    // The order differs by item. The phonebook and SMS items set the highlight before their
    // command, so it sees 3 or 4, while mnugame sets it afterwards: 0 inside, 6 at the end. Only
    // mnuFoutlook is already busy when its command starts, and the items with border=1 leave the
    // label frame open.
    const Case cases[] = {
        {"mnuToutlook", "procSyncToOutlook nav=0 border=0 busy=0", 0},
        {"mnuFoutlook", "procSyncFromOutlook nav=0 border=0 busy=1", 0},
        {"mnuModem", "mnuModem_Click nav=0 border=1 busy=0", 0},
        {"mnuBakup", "mnuBakup_Click nav=0 border=1 busy=0", 0},
        {"mnuRestore", "mnuRestore_Click nav=0 border=1 busy=0", 0},
        {"mnuLink", "procConnect nav=0 border=0 busy=0", 0},
        {"mnuwallpaper", "procWallPaper nav=0 border=0 busy=0", 0},
        {"mnumidi", "procMiDi nav=0 border=0 busy=0", 0},
        {"mnuphonebook", "ProcPhoneBook nav=3 border=0 busy=0", 3},
        {"mnusms", "procSMS nav=4 border=0 busy=0", 4},
        {"mnuphoto", "procPhoto nav=0 border=0 busy=0", 0},
        {"mnugame", "procGame nav=0 border=0 busy=0", 6},
        {"mnuBook", "mnuBook_Click nav=0 border=1 busy=0", 0},
        {"mnuabout", "mnuabout_Click nav=0 border=1 busy=0", 0},
        {"pmnusendSMS", "pmnusendSMS_Click nav=0 border=1 busy=0", 0},
    };
    for (const Case& c : cases) {
        // Highlight and busy flag live in shared state and would leak from one item to the next.
        // The frame is opened again each time, so border=0 proves that this item closed it.
        appState().navHighlight = 0;
        appState().operationBusy = false;
        reached.clear();
        openFrame();
        EXPECT_TRUE(shell().menuItemClick(QString::fromLatin1(c.item)));
        EXPECT_EQ(reached, QStringList{QString::fromLatin1(c.expected)}) << c.item;
        EXPECT_EQ(appState().navHighlight, c.navAfter) << c.item;
    }
    EXPECT_FALSE(shell().menuItemClick("mnuNothing"));
}

TEST_F(MenuTest, SideBarToolsAreMatchedExactly) {
    commands().procInBox = [this] { reached << "procInBox"; };
    commands().procOutBox = [this] { reached << "procOutBox"; };
    // Differences in case, a trailing space and an empty name must all miss, leaving two commands
    // from six calls.
    for (const char* tool : {"inbox", "outbox", "Inbox", "OUTBOX", "inbox ", ""}) shell().ActiveBar21_ToolEvent(tool);
    EXPECT_EQ(reached, (QStringList{"procInBox", "procOutBox"}));
}

TEST_F(MenuTest, NavigationPicturesCallOnlyTheirPage) {
    const char* expected[] = {"procWallPaper", "procMiDi", "ProcPhoneBook", "procSMS", "procPhoto", "procGame"};
    for (int n = 1; n <= 6; ++n) {
        reached.clear();
        shell().navPictureClick(n);
        // Exactly one command per click, checked before reached[0] is read.
        ASSERT_EQ(reached.size(), 1);
        EXPECT_TRUE(reached[0].startsWith(expected[n - 1])) << n;
        // Unlike the menu items for the same pages, the click leaves the highlight alone; mnusms,
        // for example, sets it to 4 itself.
        EXPECT_EQ(appState().navHighlight, 0);
    }
}

TEST_F(MenuTest, ClearMnuCheckUnchecksTheSixPageItemsInItsOrder) {
    struct Recorder : ShellView {
        QStringList changes;
        void menuCheckChanged(const QString& item, bool checked) override {
            changes << item + (checked ? "+" : "-");
        }
    } view;
    shell().setView(&view);
    checkMenuItem("mnusms");
    shell().clearMnuCheck();
    // Each of the six is reported as unchecked, although only mnusms had been checked.
    EXPECT_EQ(view.changes, (QStringList{"mnusms+", "mnusms-", "mnuwallpaper-", "mnumidi-", "mnuphonebook-", "mnuphoto-",
                                         "mnugame-"}));
    // The view is a local object, so the shell must let go of it before the test returns.
    shell().setView(nullptr);
}

TEST_F(MenuTest, LabelFrameIsSunkenWhileOpenAndRaisedAfterHide) {
    // The arguments are left, top, width and height, and the frame lies 10 outside them: 210 - 10
    // = 200, 555 - 10 = 545, 210 + 690 + 10 = 910 and 555 + 300 + 10 = 865. Some line ends run
    // further, such as 925 = 910 + 15, 930 = 910 + 20 and 880 = 865 + 15.
    shell().ShowBorder(210, 555, 690, 300, true);
    // A reference, so the checks after HideBorder and the second ShowBorder see the changed frame.
    const BorderFrame& f = shell().border;
    EXPECT_TRUE(f.visible);
    // L = 200, R = 910, T = 545, B = 865
    EXPECT_DOUBLE_EQ(f.lines[0].x1, 200);
    EXPECT_DOUBLE_EQ(f.lines[0].x2, 925);
    EXPECT_DOUBLE_EQ(f.lines[0].y1, 545);
    EXPECT_DOUBLE_EQ(f.lines[1].y1, 865);
    EXPECT_DOUBLE_EQ(f.lines[1].x2, 930);
    EXPECT_DOUBLE_EQ(f.lines[2].y2, 880);
    EXPECT_DOUBLE_EQ(f.lines[3].x1, 910);
    EXPECT_TRUE(f.lines[0].dark);
    EXPECT_FALSE(f.lines[1].dark);
    EXPECT_TRUE(f.lines[2].dark);
    EXPECT_FALSE(f.lines[3].dark);
    shell().HideBorder();
    EXPECT_FALSE(f.visible);
    // Hiding swaps the shades as well as the visibility, giving the same look as ShowBorder with
    // false as its last argument.
    EXPECT_FALSE(f.lines[0].dark);
    EXPECT_TRUE(f.lines[1].dark);
    shell().ShowBorder(210, 555, 690, 300, false);
    EXPECT_FALSE(f.lines[0].dark);
    EXPECT_TRUE(f.lines[3].dark);
}

TEST_F(MenuTest, OpeningAPageFrameResetsToolbarPicturesAndChecks) {
    // Replaces the recorders from SetUp; with them in place the click would only be noted and no
    // page would open.
    resetCommands();
    shell().toolbar.placeButtons(10860, 60, 750, 600);
    // Gives the toolbar a hovered button beforehand, so that opening the page has something to
    // reset.
    shell().toolbar.hover(3);
    shell().navPictureClick(4);  // the SMS page opens its frame
    EXPECT_EQ(appState().curPage, PageSms);
    EXPECT_EQ(shell().toolbar.pressedButton, kNoButton);
    // Without a handset: Connect, Import from file and Empty list.
    EXPECT_EQ(shell().toolbar.visibleCount(), 3);
    EXPECT_TRUE(shell().menuChecks["mnusms"]);
    EXPECT_FALSE(shell().menuChecks["mnuphonebook"]);
}

}  // namespace
