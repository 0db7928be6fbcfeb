// End to end on the sample handset: what the handset already holds is never written a second
// time. The phonebook exported and imported again and saved leaves the handset's stores as they
// were; a contact edited and confirmed without a change is written back byte for byte, its
// default number kept.
#include "RecordE2e.h"

#include "phonebook/ExchangeFiles.h"
#include "shell/MessageBox.h"

#include <QTemporaryDir>

namespace {

using namespace recorde2e;

QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The handset's phonebook store and its SIM card, as the simulator keeps them.
QList<QByteArray> stores(const testsupport::HandsetProcess& handset) {
    const std::string root = handset.rootPath();
    return {fileBytes(root + "/app/dir/smpbtab"), fileBytes(root + "/app/dir/smpb0"), fileBytes(root + "/sim/phonebook.txt")};
}

std::vector<corvane::PbListRow> contactRows() {
    std::vector<corvane::PbListRow> rows;
    for (const corvane::PbListRow& r : corvane::phonebook().list1)
        if (r.isSim() || r.isHandset()) rows.push_back(r);
    return rows;
}

// The program's message box, noting whether ModalOpen was set while each message was up.
class ModalNotingBox final : public testsupport::ScriptedMessageBox {
public:
    corvane::MessageAnswer show(const QString& title, const QString& text, corvane::MessageButtons buttons) override {
        modalWhileShown << corvane::appState().modalOpen;
        return ScriptedMessageBox::show(title, text, buttons);
    }
    QList<bool> modalWhileShown;
};

TEST(E2eImportRoundTrip, ExportImportAndSaveLeavesTheHandsetUnchanged) {
    testsupport::HandsetProcess handset(sampleOptions());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const std::vector<corvane::PbListRow> before = contactRows();
    ASSERT_EQ(before.size(), 10u);
    const QList<QByteArray> storesBefore = stores(handset);

    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/phonebook.csv";
    corvane::shell().PictureButtons_Click(7);  // export
    corvane::shell().PictureButtons_Click(4);  // import the same file
    ASSERT_TRUE(program.state().batchMode);
    ASSERT_EQ(corvane::phonebook().list1.size(), 10u);

    ModalNotingBox box;
    corvane::setMessageBox(&box);
    const size_t takeInsBefore = e2e::countCommands(handset, "AT*SYPH");
    corvane::shell().PictureButtons_Click(9);  // save to handset
    const QString done = "Import phonebook completed, 10 record(s) already on the handset were not written again";
    ASSERT_TRUE(e2e::waitUntil([&] { return box.texts.contains(done); }, e2e::kEventMs))
        << program.trace() << "\n" << box.texts.join("|").toStdString();
    corvane::setMessageBox(&program.messages);
    EXPECT_EQ(box.texts, QStringList{done});
    EXPECT_EQ(box.modalWhileShown, QList<bool>{true});  // the new-SMS question waits for it
    EXPECT_EQ(e2e::countCommands(handset, "AT*SYPH"), takeInsBefore);
    EXPECT_EQ(stores(handset), storesBefore);

    // Read back: the same contacts, each once.
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().pbLoaded && program.state().curPage == 1; }, e2e::kEventMs));
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && rowOf(program, "张伟") >= 0; }, e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(contactRows(), before);
}

// 王芳's default number is her fax, 张伟's his mobile, Tom Miller's his office number: each is
// opened in the editor, shown with its default marked, and confirmed as it is.
TEST(E2eImportRoundTrip, AnEditWithoutAChangeWritesTheRecordBackByteForByte) {
    testsupport::HandsetProcess handset(sampleOptions());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const QList<QByteArray> storesBefore = stores(handset);

    struct Case {
        const char* name;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"王芳", {"Mobile phone:+8613700001111", "Fax number:075588886666 (Default)"}},
        {"张伟",
         {"Mobile phone:13800138000 (Default)", "Office number:01062345678", "Email:zhang.wei@example.com",
          "Address:" + QString::fromUtf8("北京市海淀区中关村大街1号"), "Postal code:100080"}},
        {"Tom Miller", {"Office number:+14155550100 (Default)", "Pager number:12345p678", "Notes:Ask for extension 678"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.messages.texts.clear();
        QStringList shown;
        whenShown(program, "FrmEdit", [&](QDialog* edit) {
            whenShown(program, "FrmEdit2", [&](QDialog* items) {
                auto* list = control<QListWidget>(items, "List1");
                for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
                press(items, "OKBn");
            });
            press(edit, "Nstep");
        });
        const size_t takeIns = e2e::countCommands(handset, "AT*SYPH=1,1,");
        doubleClick(program, QString::fromUtf8(c.name));
        EXPECT_EQ(shown, c.lines);
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*SYPH=1,1,") > takeIns &&
                                                !program.messages.texts.isEmpty(); },
                                   e2e::kEventMs))
            << program.trace();
        EXPECT_EQ(program.messages.texts, QStringList{"Phone list update completed"});
        EXPECT_EQ(stores(handset), storesBefore);
    }
}

}  // namespace

CORVANE_E2E_MAIN()
