// End to end: a handset record whose group byte is none of the six groups (a handset's own menus
// can leave one) keeps that byte when the record is edited through the editor and saved, and the
// list shows the group as its number. Choosing one of the six groups then changes it.
#include "RecordE2e.h"

#include <fstream>

using namespace recorde2e;

namespace {

const QString kUpdated = "Phone list update completed";

// The group byte of the handset record named name in the simulator's record files, -1 for none.
int groupByteOf(const testsupport::HandsetProcess& handset, const std::string& name) {
    constexpr std::size_t kRecord = 403, kName = 61, kGroupAt = 400;
    const std::filesystem::path dir = std::filesystem::path(handset.rootPath()) / "app/dir";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("smpb", 0) != 0 || file == "smpbtab") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = 0; at + kRecord <= bytes.size(); at += kRecord) {
            const std::string field = bytes.substr(at, kName);
            if (field.substr(0, field.find('\0')) == name) return static_cast<unsigned char>(bytes[at + kGroupAt]);
        }
    }
    return -1;
}

// Double-clicks the row, notes what the group box offers, then chooses group item (or leaves
// the box alone for -1), adds a note line when there is one and saves.
struct GroupBox {
    QString current;
    int items = 0;
};
GroupBox editWithNote(e2e::Program& program, const QString& name, int group, const QString& note) {
    GroupBox seen;
    whenShown(program, "FrmEdit", [&program, &seen, group, note](QDialog* edit) {
        auto* box = control<QComboBox>(edit, "Combo2");
        seen = {box->currentText(), box->count()};
        if (group >= 0) choose(edit, "Combo2", group);
        whenShown(program, "FrmEdit2", [note](QDialog* items) {
            if (!note.isEmpty()) {
                choose(items, "Combo1", 6);  // notes
                type(items, "Text1", note);
                press(items, "AddBn");
            }
            press(items, "OKBn");
        });
        press(edit, "Nstep");
    });
    doubleClick(program, name);
    return seen;
}

TEST(E2eRecordGroupByte, AGroupNoneOfTheSixIsKeptUntilTheUserChoosesAnother) {
    testsupport::HandsetProcess handset(sampleOptions());
    ASSERT_TRUE(handset.control("pb-group 1 7"));  // record 1 is 张伟
    ASSERT_EQ(groupByteOf(handset, "张伟"), 7);
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    ASSERT_EQ(rowTexts(program, "张伟").value(2), "7");

    const GroupBox kept = editWithNote(program, "张伟", -1, "kept group");
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(kUpdated); }, 2 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(kept.current, "7");
    EXPECT_EQ(kept.items, 7);
    EXPECT_EQ(program.messages.texts, QStringList{kUpdated});
    EXPECT_TRUE(handsetStoreHolds(handset, "kept group"));
    EXPECT_EQ(groupByteOf(handset, "张伟"), 7);
    EXPECT_EQ(rowTexts(program, "张伟").value(2), "7");
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, "张伟").value(2), "7");

    // Family, one of the six, replaces it; the box then offers the six only.
    program.messages.texts.clear();
    editWithNote(program, "张伟", 1, QString());
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(kUpdated); }, 2 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(groupByteOf(handset, "张伟"), 1);
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, "张伟").value(2), "Family");
    GroupBox six;
    whenShown(program, "FrmEdit", [&six](QDialog* edit) {
        auto* box = control<QComboBox>(edit, "Combo2");
        six = {box->currentText(), box->count()};
        press(edit, "CancelBn");
    });
    doubleClick(program, "张伟");
    ASSERT_TRUE(e2e::waitUntil([&] { return six.items > 0; }, e2e::kEventMs));
    EXPECT_EQ(six.current, "Family");
    EXPECT_EQ(six.items, 6);
}

}  // namespace

CORVANE_E2E_MAIN()
