// End to end: numbers whose "p" comes before any "w" are told as the rule says and saved as
// typed, through the real editor windows: the sample's pager number 12345p678 of a handset
// record, completed unchanged in the second step, and a new SIM entry typed key by key.
#include "RecordE2e.h"

using namespace recorde2e;

namespace {

const QString kPauseRule = "p can only be behind w";
const QString kUpdated = "Phone list update completed";

TEST(E2eRecordNumbers, PauseBeforeAnyWaitIsToldAndSavedAsTyped) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();

    // 1. Tom Miller's pager line is edited and completed unchanged; OK writes the record.
    QString valueShown, lineCompleted;
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        whenShown(program, "FrmEdit2", [&](QDialog* items) {
            clickLine(items, 1);
            press(items, "EditBn");
            valueShown = control<QLineEdit>(items, "Text1")->text();
            press(items, "EditBn");  // Complete
            lineCompleted = control<QListWidget>(items, "List1")->item(1)->text();
            press(items, "OKBn");
            if (items->isVisible()) items->close();  // refused: the user closes the window
        });
        press(edit, "Nstep");
    });
    doubleClick(program, "Tom Miller");
    ASSERT_TRUE(waitForCommandsDone(program, handset, {"AT*SYPH=1,1,"})) << program.trace();
    EXPECT_EQ(valueShown, "12345p678");
    EXPECT_EQ(lineCompleted, "Pager number:12345p678");
    EXPECT_EQ(program.messages.texts, (QStringList{kPauseRule, kUpdated}));
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, "Tom Miller")[1],
              "Office number:+14155550100;Pager number:12345p678;Notes:Ask for extension 678;");

    // 2. A new SIM entry typed key by key: told once when the "p" comes, OK saves it as typed.
    program.messages.texts.clear();
    whenShown(program, "FrmEdit", [](QDialog* edit) {
        choose(edit, "Combo1", 1);
        type(edit, "Text1", "Pause");
        const QString number = "10086p1";
        for (int n = 1; n <= number.size(); ++n) type(edit, "Text2", number.left(n));
        press(edit, "Nstep");
        if (edit->isVisible()) edit->close();  // refused: the user closes the window
    });
    corvane::shell().PictureButtons_Click(2);
    ASSERT_TRUE(waitForCommandsDone(program, handset, {"AT*SYPH=0,0,"})) << program.trace();
    EXPECT_EQ(program.messages.texts, (QStringList{kPauseRule, kUpdated}));
    EXPECT_EQ(occurrences(simStore(handset), "\t10086p1\tPause"), 1) << simStore(handset).toStdString();
    EXPECT_EQ(rowTexts(program, "Pause")[1], "Phone:10086p1");
}

}  // namespace

CORVANE_E2E_MAIN()
