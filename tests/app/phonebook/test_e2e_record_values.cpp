// End to end: the value boxes of the record editor are as wide as the handset's fields. A note
// of the full 72 bytes is written through the editor, read back, opened in the value box whole,
// changed by one character and written again: the handset keeps the other 71 bytes.
#include "RecordE2e.h"

using namespace recorde2e;

namespace {

const QString kUpdated = "Phone list update completed";

// The line of the item list (FrmEdit2's List1) that starts with label, -1 for none.
int lineStarting(QDialog* items, const QString& label) {
    auto* list = control<QListWidget>(items, "List1");
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(label)) return i;
    return -1;
}

TEST(E2eRecordValues, AFullWidthNoteIsEditedWhole) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const QString note = QString("note-").repeated(14) + "72";  // 72 bytes
    ASSERT_EQ(note.toUtf8().size(), 72);

    // New handset entry: a number and the note.
    whenShown(program, "FrmEdit", [&program, note](QDialog* edit) {
        choose(edit, "Combo1", 0);
        type(edit, "Text1", "Long Note");
        whenShown(program, "FrmEdit2", [note](QDialog* items) {
            choose(items, "Combo1", 0);
            type(items, "Text1", "13911112222");
            press(items, "AddBn");
            choose(items, "Combo1", 6);  // notes
            type(items, "Text1", note);
            press(items, "AddBn");
            press(items, "OKBn");
        });
        press(edit, "Nstep");
    });
    corvane::shell().PictureButtons_Click(2);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(kUpdated); }, 2 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(program.messages.texts, QStringList{kUpdated});
    EXPECT_TRUE(handsetStoreHolds(handset, note));

    // Read again, open it, change the note's first character.
    ASSERT_TRUE(freshRead(program)) << program.trace();
    ASSERT_TRUE(rowTexts(program, "Long Note").join("|").contains(note)) << rowTexts(program, "Long Note").join("|").toStdString();
    program.messages.texts.clear();
    QString shownInBox;
    const QString changed = "N" + note.mid(1);
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        whenShown(program, "FrmEdit2", [&](QDialog* items) {
            const int line = lineStarting(items, "Notes:");
            ASSERT_GE(line, 0);
            clickLine(items, line);
            press(items, "EditBn");
            shownInBox = control<QLineEdit>(items, "Text1")->text();
            type(items, "Text1", changed);
            press(items, "EditBn");  // Complete
            press(items, "OKBn");
        });
        press(edit, "Nstep");
    });
    doubleClick(program, "Long Note");
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(kUpdated); }, 2 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(shownInBox, note);
    EXPECT_EQ(program.messages.texts, QStringList{kUpdated});
    EXPECT_TRUE(handsetStoreHolds(handset, changed));
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_TRUE(rowTexts(program, "Long Note").join("|").contains(changed)) << rowTexts(program, "Long Note").join("|").toStdString();
}

}  // namespace

CORVANE_E2E_MAIN()
