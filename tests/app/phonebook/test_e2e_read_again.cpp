// End to end: a phonebook read whose handset part fails, followed by a good one, shows every
// contact of the sample once; the arrow keys then select a row for the page's commands.
#include "RecordE2e.h"

#include <QKeyEvent>

namespace {

using namespace recorde2e;

TEST(E2eReadAgain, AFailedReadFollowedByAGoodOneShowsEachContactOnce) {
    testsupport::HandsetProcess handset(sampleOptions());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));

    // The handset refuses the fetch of its phonebook index: the read ends with the SIM part only.
    ASSERT_TRUE(handset.failNext("AT*STARTUL", 1, "ERROR"));
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && !corvane::phonebook().readInFlight; },
                               e2e::kEventMs))
        << program.trace();
    ASSERT_FALSE(program.state().pbLoaded) << program.trace();  // not done: the next press reads again
    EXPECT_FALSE(program.state().pbListFilled);  // and no save to the handset counts on it
    EXPECT_EQ(rowOf(program, "张伟"), -1);
    const QString partial = "The phonebook was not read in full; the list shows only the records read. Please read again.";
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.messages.texts.isEmpty(); }, e2e::kEventMs));
    EXPECT_EQ(program.messages.texts, QStringList{partial});

    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && rowOf(program, "张伟") >= 0; }, e2e::kEventMs))
        << program.trace();
    QStringList names = e2e::columnTexts(list1(program), 0);
    names.removeAll(QString());
    EXPECT_EQ(names.size(), 10) << names.join(",").toStdString();
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(",").toStdString();
    EXPECT_EQ(corvane::phonebook().list1.size(), 41u);  // ten contacts and their filler rows
    EXPECT_EQ(program.messages.texts, QStringList{partial});  // the good read says nothing

    // Rows reached with the arrow keys count as selected: Edit opens the editor on the row.
    QTreeWidget* list = list1(program);
    std::vector<int> edited;
    corvane::phonebookHooks().openRecordEditor = [&](int row, bool) { edited.push_back(row); };
    list->setFocus();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &down);
    }
    const int row = list->indexOfTopLevelItem(list->currentItem());
    ASSERT_GE(row, 0);
    EXPECT_TRUE(program.state().itemSelected);
    corvane::shell().PictureButtons_Click(3);  // edit
    EXPECT_EQ(edited, std::vector<int>{row});
    EXPECT_EQ(program.messages.texts, QStringList{partial});  // no "No one is selected."
    corvane::phonebookHooks().openRecordEditor = nullptr;
}

}  // namespace

CORVANE_E2E_MAIN()
