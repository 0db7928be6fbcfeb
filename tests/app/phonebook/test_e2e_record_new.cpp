// End to end: a new handset contact typed into the two editor windows of the real program,
// with three numbers (the office one as default), an e-mail and a note, written into the
// simulated handset and read back.
#include "RecordE2e.h"

using namespace recorde2e;

namespace {

TEST(E2eRecordEditor, NewHandsetContactIsWrittenAndReadBack) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const QString name = QString::fromUtf8("孙悟空");

    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        choose(edit, "Combo1", 0);  // handset
        type(edit, "Text1", name);
        choose(edit, "Combo2", 2);  // Friend
        whenShown(program, "FrmEdit2", [&](QDialog* items) {
            const std::pair<int, const char*> typed[] = {
                {0, "13912345678"}, {1, "01087654321"}, {2, "0755123456"}, {5, "sun@example.com"}, {6, "花果山水帘洞"}};
            for (const auto& [category, value] : typed) {
                choose(items, "Combo1", category);
                type(items, "Text1", QString::fromUtf8(value));
                press(items, "AddBn");
            }
            clickLine(items, 1);
            press(items, "SetDefaulBn");
            press(items, "OKBn");
        });
        press(edit, "Nstep");
    });
    corvane::shell().PictureButtons_Click(2);  // new record
    EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join("|").toStdString();

    // The list shows the record at once; the handset takes it in after its put.
    const QString info = "Mobile phone:13912345678;Office number:01087654321;Family number:0755123456;"
                         "Email:sun@example.com;Notes:" + QString::fromUtf8("花果山水帘洞") + ";";
    EXPECT_EQ(rowTexts(program, name).mid(1, 3), (QStringList{info, "Friend", "Handset"}));
    ASSERT_TRUE(waitForCommandsDone(program, handset, {"AT*SYPH=0,1,"})) << program.trace();
    EXPECT_TRUE(handsetStoreHolds(handset, name));
    EXPECT_TRUE(handsetStoreHolds(handset, QStringLiteral("sun@example.com")));
    EXPECT_TRUE(corvane::phonebook().pbReloadNeeded);

    // A fresh read brings the record back from the handset, the office number as default.
    ASSERT_TRUE(freshRead(program)) << program.trace();
    const QStringList row = rowTexts(program, name);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row[1], "Mobile phone:13912345678;Office number:01087654321;Family number:0755123456;"
                      "Email:sun@example.com;Notes:" + QString::fromUtf8("花果山水帘洞") + ";");
    EXPECT_EQ(row[2], "Friend");
    EXPECT_EQ(row[3], "Handset");
    EXPECT_EQ(row[5], QString::fromUtf8("办公电话"));  // the default word as the handset file names it
    EXPECT_EQ(rowTexts(program, "张伟")[3], "Handset");  // the others are still there
    EXPECT_EQ(corvane::phonebook().handsetPbUsed, 7);
}

// An address holding ";" before an item word would read back as two items: the editor refuses
// it, naming it, and keeps the box as typed. A note may hold it (its text runs to the end of the
// info) and comes back from the handset whole.
TEST(E2eRecordEditor, AValueThatWouldSplitIsRefusedAndANoteKeepsItWhole) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const QString name = "Semi Colon";
    const QString note = "call first; Email:none; Postal code:1";
    QString boxAfterRefusal;

    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        choose(edit, "Combo1", 0);  // handset
        type(edit, "Text1", name);
        whenShown(program, "FrmEdit2", [&](QDialog* items) {
            choose(items, "Combo1", 0);
            type(items, "Text1", "13900001111");
            press(items, "AddBn");
            choose(items, "Combo1", 7);  // address
            type(items, "Text1", "Road 1;Postal code:999");
            press(items, "AddBn");
            boxAfterRefusal = control<QLineEdit>(items, "Text1")->text();
            choose(items, "Combo1", 6);  // notes
            type(items, "Text1", note);
            press(items, "AddBn");
            press(items, "OKBn");
        });
        press(edit, "Nstep");
    });
    corvane::shell().PictureButtons_Click(2);  // new record
    EXPECT_EQ(program.messages.texts,
              QStringList{"\"Road 1;Postal code:999\": its \";Postal code:\" would read as another item"});
    EXPECT_EQ(boxAfterRefusal, "Road 1;Postal code:999");
    const QString info = "Mobile phone:13900001111;Notes:" + note + ";";
    EXPECT_EQ(rowTexts(program, name).value(1), info);
    ASSERT_TRUE(waitForCommandsDone(program, handset, {"AT*SYPH=0,1,"})) << program.trace();

    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, name).value(1), info);
}

}  // namespace

CORVANE_E2E_MAIN()
