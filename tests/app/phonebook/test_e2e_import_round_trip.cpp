// End to end on the sample handset: what the handset already holds is never written a second
// time. The phonebook exported and imported again and saved leaves the handset's stores as they
// were; a contact edited and confirmed without a change is written back byte for byte, its
// default number kept.
#include "RecordE2e.h"

#include "PhonebookStore.h"
#include "phonebook/ExchangeFiles.h"
#include "shell/MessageBox.h"

#include <QTemporaryDir>
#include <filesystem>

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

// A file from another program (UTF-8, lines ended by a CR alone, numbers without the ">"):
// every digit of a number reaches the handset, a note holding "; Email:" is one note, a name
// holding a zero character is refused by its line. Read back, exported, imported and saved, the
// contacts are found on the handset as they are.
TEST(E2eImportRoundTrip, NumbersAndANoteHoldingLabelsSurviveExportAndImport) {
    testsupport::HandsetProcess handset(sampleOptions());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    ASSERT_EQ(program.state().uiLanguage, 1);

    auto record = [](const QString& name, const QString& mobile, const QString& note, const char* storage) {
        QStringList fields(corvane::kPbCsvFieldCount);
        fields[0] = name;
        fields[1] = mobile;
        fields[7] = note;
        fields[12] = storage == QLatin1String("1") ? " 0" : "";
        fields[13] = QString::fromLatin1(storage);
        return corvane::csvLine(fields);
    };
    const QString note = "x; Email:y; Mobile phone:9";
    const QStringList lines = {corvane::pbCsvHeader(1), record("Note Keeper", "13933334444", note, "1"),
                               record("Card Nine", "13922225555", {}, "0"),
                               record(QString("Ze") + QChar(0) + "ro", ">1", {}, "1")};
    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/other.csv";
    {
        QFile file(dialog.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join('\r') + '\r').toUtf8());
    }
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(4);
    ASSERT_TRUE(program.state().batchMode) << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(program.messages.texts,
              QStringList{"1 record(s) were not imported:\nline 4, Ze<U+0000>ro: it holds a zero character (U+0000), "
                          "which would cut the text on its way to the handset"});
    ASSERT_EQ(corvane::phonebook().list1.size(), 2u);
    EXPECT_EQ(corvane::phonebook().list1[0].info, "Mobile phone:13933334444;Notes:" + note + ";");

    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);  // save to handset
    const QString done = "Import phonebook completed";
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(done); }, 3 * e2e::kEventMs))
        << program.trace() << program.messages.texts.join("|").toStdString();
    EXPECT_TRUE(fileBytes(handset.rootPath() + "/sim/phonebook.txt").contains("\t13922225555\tCard Nine\n"));
    EXPECT_TRUE(fileBytes(handset.rootPath() + "/app/dir/smpb0").contains(note.toUtf8() + '\0'));

    // Read back: the record as it was imported.
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().pbLoaded && program.state().curPage == 1; }, e2e::kEventMs));
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && rowOf(program, "Note Keeper") >= 0; }, e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(rowTexts(program, "Note Keeper").value(1), "Mobile phone:13933334444;Notes:" + note + ";");
    const std::vector<corvane::PbListRow> before = contactRows();
    ASSERT_EQ(before.size(), 12u);
    const QList<QByteArray> storesBefore = stores(handset);

    // Exported: the note is one field, the e-mail field empty.
    dialog.name = work.path() + "/phonebook.csv";
    corvane::shell().PictureButtons_Click(7);
    const QByteArray exported = fileBytes(dialog.name.toStdString());
    EXPECT_TRUE(exported.contains("\r\nNote Keeper,>13933334444,,,,,,x; Email:y; Mobile phone:9,,,,, 0,1\r\n"))
        << exported.toStdString();
    EXPECT_TRUE(exported.contains("\r\nCard Nine,>13922225555,,,,,,,,,,,,0\r\n"));

    // Imported again and saved: every contact is already on the handset, as it is.
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(4);
    ASSERT_TRUE(program.state().batchMode);
    EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join("|").toStdString();
    corvane::shell().PictureButtons_Click(9);
    const QString unchanged = "Import phonebook completed, 12 record(s) already on the handset were not written again";
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(unchanged); }, 3 * e2e::kEventMs))
        << program.trace() << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(stores(handset), storesBefore);
}

// The English UI's export of names whose GBK bytes are UTF-8 too (叶元, 卢同, 小些) is written so
// that the import cannot take it for other text: the same file imported gives every row back.
TEST(E2eImportRoundTrip, NamesWhoseGbkReadsAsUtf8ComeBackFromTheEnglishExport) {
    QTemporaryDir seed;
    ASSERT_TRUE(seed.isValid());
    std::filesystem::copy(sampleFolder(), seed.path().toStdString(), std::filesystem::copy_options::recursive);
    // Only these three names and ASCII ones: no other name's bytes make the file GBK-only.
    {
        QFile sim(seed.path() + "/sim/phonebook.txt");
        ASSERT_TRUE(sim.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sim.write(QString::fromUtf8("capacity 250\n1\t13911110006\t叶元\n2\t13911110007\t卢同\n3\t13911110008\t小些\n"
                                    "4\t10086\tService\n").toUtf8());
        QFile index(seed.path() + "/app/dir/smpbtab");  // no handset records
        ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const std::string empty = handset::buildPbIndex({});
        index.write(empty.data(), static_cast<qint64>(empty.size()));
    }
    testsupport::HandsetOptions options;
    options.root = seed.path().toStdString();
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    program.pressConnect();
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().linkConnected; }, e2e::kScanMs)) << program.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && corvane::javaIndexCheckDone(); }, e2e::kEventMs));
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && rowOf(program, QString::fromUtf8("小些")) >= 0; },
                               e2e::kEventMs))
        << program.trace();
    ASSERT_EQ(program.state().uiLanguage, 1);
    const std::vector<corvane::PbListRow> before = contactRows();
    ASSERT_EQ(before.size(), 4u);

    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/phonebook.csv";
    corvane::shell().PictureButtons_Click(7);  // export
    const QByteArray exported = fileBytes(dialog.name.toStdString());
    EXPECT_TRUE(exported.startsWith("\xEF\xBB\xBF" "Name,Mobile phone,")) << exported.left(40).toHex().toStdString();

    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(4);  // import the same file
    ASSERT_TRUE(program.state().batchMode) << program.messages.texts.join("|").toStdString();
    EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join("|").toStdString();
    const std::vector<corvane::PbListRow> back = contactRows();
    ASSERT_EQ(back.size(), before.size());
    for (const char* name : {"叶元", "卢同", "小些"}) {
        SCOPED_TRACE(name);
        const QStringList texts = rowTexts(program, QString::fromUtf8(name));
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.value(1).startsWith("Mobile phone:1391111000")) << texts.value(1).toStdString();
        EXPECT_EQ(texts.value(3), "SIM card");
    }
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
