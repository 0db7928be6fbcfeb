// The edition table: what each edition sets and shows.
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/EditionTable.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Runs applyEdition on a fresh AppState for each expected row, so nothing set by one edition can
// carry into the next. The call writes the roots, title and capacities into the state it is given
// and returns a row with the menu items and the colour flag, and both sides are compared. The
// remaining tests start from non-default values, which shows what a call leaves alone: everything
// checked for an unknown code, and the capacities for an edition that has none.
struct EditionCase {
    int edition;
    const char* pbSmsRoot;
    const char* handsetRoot;
    const char* title;  // nullptr: a brand title " Vandrel <model> Lintora "
    int smsTotal;
    int pbTotal;
    QStringList hidden;
    QStringList shown;
    bool frameColour;
};

class EditionTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgramState(); }
};

TEST_F(EditionTest, EachEditionSetsItsRow) {
    const EditionCase cases[] = {
        {1, "/app/", "/app/", " Tuvo Lintora ", 500, 500, {"PictureGame", "mnugame"}, {}, false},
        {2, "/app/", "/app3/", nullptr, 1000, 1000, {}, {}, true},
        {3, "/app/", "/app3/", nullptr, 1000, 1000, {}, {"mnuModem"}, false},
        {4, "/app/m400/", "/app3/", "", 0, 0, {}, {}, false},
        {5, "/app/m500/", "/app3/", "", 0, 0, {}, {}, false},
        {6, "/app/", "/app/", "Qenta Lintora ", 500, 500,
         {"PictureGame", "mnugame", "mnuBakup", "mnuToutlook", "mnuFoutlook", "mnuRestore"}, {}, false},
        {7, "/app/", "/app2/", nullptr, 1000, 500, {}, {}, true},
    };
    QStringList brandTitles;
    for (const EditionCase& c : cases) {
        AppState state;  // handsetRoot "/app3/" as start-up leaves it
        const auto row = applyEdition(c.edition, state);
        // Must stop the test here, because row is dereferenced further down.
        ASSERT_TRUE(row) << c.edition;
        EXPECT_EQ(state.pbSmsRoot, c.pbSmsRoot) << c.edition;
        EXPECT_EQ(state.handsetRoot, c.handsetRoot) << c.edition;
        // An empty string is still a non-null pointer, so editions 4 and 5 come this way and need
        // an exactly empty title. Only the nullptr rows 2, 3 and 7 take the prefix and suffix
        // check.
        if (c.title) {
            EXPECT_EQ(state.appTitle, QString::fromUtf8(c.title)) << c.edition;
        } else {
            EXPECT_TRUE(state.appTitle.startsWith(" Vandrel ")) << c.edition;
            EXPECT_TRUE(state.appTitle.endsWith(" Lintora ")) << c.edition;
            brandTitles << state.appTitle;
        }
        EXPECT_EQ(state.handsetSmsTotal, c.smsTotal) << c.edition;
        EXPECT_EQ(state.handsetPbTotal, c.pbTotal) << c.edition;
        EXPECT_EQ(row->hiddenItems, c.hidden) << c.edition;
        EXPECT_EQ(row->shownItems, c.shown) << c.edition;
        EXPECT_EQ(row->labelMenusInFrameColour, c.frameColour) << c.edition;
    }
    // Guards the indexing below; the three titles are those of editions 2, 3 and 7, in that order.
    ASSERT_EQ(brandTitles.size(), 3);
    EXPECT_NE(brandTitles[0], brandTitles[1]);
    EXPECT_NE(brandTitles[1], brandTitles[2]);
    EXPECT_NE(brandTitles[0], brandTitles[2]);
}

TEST_F(EditionTest, OtherCodesChangeNothing) {
    for (int code : {0, 8, -1}) {
        AppState state;
        state.appTitle = "kept";
        state.handsetSmsTotal = 7;
        EXPECT_FALSE(applyEdition(code, state));
        EXPECT_EQ(state.appTitle, "kept");
        EXPECT_EQ(state.handsetRoot, "/app3/");
        EXPECT_EQ(state.handsetSmsTotal, 7);
    }
}

TEST_F(EditionTest, EditionsWithoutCapacitiesKeepThePreviousOnes) {
    AppState state;
    state.handsetSmsTotal = 1000;
    state.handsetPbTotal = 1000;
    // The 0 in the table for edition 4 is just what a fresh state holds; starting from 1000, both
    // totals stay at 1000.
    applyEdition(4, state);
    EXPECT_EQ(state.handsetSmsTotal, 1000);
    EXPECT_EQ(state.handsetPbTotal, 1000);
    EXPECT_TRUE(state.appTitle.isEmpty());
}

}  // namespace
