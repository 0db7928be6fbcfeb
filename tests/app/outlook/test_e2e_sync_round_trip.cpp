// End to end through the real main window: the contact sync ends with its window gone and the
// program taking input, in both directions; handset -> folder -> handset with nothing edited
// sends no record and changes no file, for entries a contact cannot carry whole (a second
// mobile number, a QQ item, a default other than the first number); an edited card goes into
// the handset without touching what its contact cannot carry; an address-book export dropped
// into the folder keeps every one of its cards. khard and python3-vobject read the folder.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"
#include "TestPaths.h"
#include "VCardTools.h"

#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"
#include "shell/ShellCore.h"
#include "shell/ShellServices.h"
#include "shell/ToolbarLogic.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <map>
#include <memory>

extern std::string g_e2eFolder;

namespace {

// The handset of the test: its own entries as the handset stores them.
constexpr char kHandset[] = R"([card]
phonebook-capacity = 250
message-capacity = 50

[contact]
name = Ann Lee
mobile = 13900000111
slot2 = 1:13900000222
email = ann@example.org
group = 2
default = 1

[contact]
name = Bo Wong
mobile = 13800000001
fax = 075588886666
group = 3
default = 4

[contact]
name = 李娜
mobile = 13912345678
home = 02155501234
notes = 周末打网球
address = 北京市海淀区中关村大街1号
postal = 100080
group = 1
default = 1

[sim-contact]
index = 1
number = 10086
name = Olaf
)";

std::string makeHandset(const QString& folder) {
    const QString description = folder + "/handset.txt";
    QFile f(description);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(kHandset);
    f.close();
    const QString root = folder + "/handset";
    QProcess maker;
    maker.start(QString::fromStdString(testsupport::binDir() + "/corvane-handset"), {"--make-sample", description, root});
    if (!maker.waitForFinished(30000) || maker.exitCode() != 0) return {};
    return root.toStdString();
}

std::map<QString, QByteArray> folderBytes(const QString& folder) {
    std::map<QString, QByteArray> bytes;
    for (const QFileInfo& info : QDir(folder).entryInfoList({"*.vcf"}, QDir::Files)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly)) bytes[info.fileName()] = f.readAll();
    }
    return bytes;
}

QByteArray allCards(const QString& folder) {
    QByteArray all;
    for (const auto& [name, bytes] : folderBytes(folder)) all += bytes;
    return all;
}

corvane::PbListRow* rowNamed(const QString& name) {
    for (corvane::PbListRow& row : corvane::phonebook().list1)
        if (row.name == name) return &row;
    return nullptr;
}

QWidget* mainControl(const char* name) { return corvane::mainWindowControl(QString::fromLatin1(name)); }

// The program takes input again: no modal window is up and a read from the handset runs.
bool usable(e2e::Program& program) {
    return QApplication::activeModalWidget() == nullptr && !program.progressShown() && e2e::readPhonebook(program);
}

// The phonebook page's toolbar as shown: Connect and the page's eight buttons.
bool wholeToolbar() {
    const QList<int> whole = {0, 1, 2, 3, 4, 5, 7, 8, 10};
    QList<int> shown;
    for (int i = 0; i < corvane::kToolButtonCount; ++i)
        if (corvane::shell().toolbar.buttons[static_cast<size_t>(i)].visible) shown << i;
    return shown == whole;
}

}  // namespace

TEST(E2eSyncRoundTrip, NothingEditedChangesNothingAndBothDirectionsEndUsable) {
    ASSERT_TRUE(outlooktest::Khard::installed()) << "khard is missing (scripts/install-deps.sh)";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString contacts = work.path() + "/contacts";
    qputenv("CORVANE_CONTACTS_DIR", contacts.toUtf8());
    testsupport::HandsetOptions options;
    options.root = makeHandset(work.path());
    ASSERT_FALSE(options.root.empty());
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    ASSERT_NE(rowNamed("Ann Lee"), nullptr);
    ASSERT_EQ(rowNamed("Ann Lee")->info, "Mobile phone:13900000111;Mobile phone:13900000222;Email:ann@example.org;");
    // The list row of an entry written in this run with a QQ item: the handset stores no QQ, the
    // list shows what was written.
    rowNamed("Bo Wong")->info += "QQ number:12345;";

    // Handset -> folder: the progress window shows while the sync runs, and goes.
    auto sawWindow = std::make_shared<bool>(false);
    corvane::progressWindow().addChangedObserver([sawWindow, &program] { *sawWindow = *sawWindow || program.progressShown(); });
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    EXPECT_TRUE(*sawWindow);
    ASSERT_EQ(program.messages.texts.last(), "Outlook sync from handset completed.");
    EXPECT_FALSE(program.progressShown());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const auto synced = folderBytes(contacts);
    ASSERT_EQ(synced.size(), 4u);
    // The entry's second mobile is the card's second mobile.
    EXPECT_TRUE(allCards(contacts).contains("TEL;TYPE=CELL:13900000111\r\nTEL;TYPE=CELL:13900000222\r\n"));

    // Folder -> handset with nothing edited: no record, no file changed.
    const size_t syph = e2e::countCommands(handset, "AT*SYPH"), puts = e2e::countCommands(handset, "AT*PUT");
    const int completions = program.texts.count("W_CMD_DWLOAD_FILE");
    corvane::shell().menuItemClick(QStringLiteral("mnuFoutlook"));
    EXPECT_EQ(program.messages.texts.last(), "Content in outlook and handset already in sync");
    EXPECT_TRUE(wholeToolbar());
    EXPECT_TRUE(mainControl("ListView1")->isVisible());
    EXPECT_FALSE(mainControl("ProgressBar1")->isVisible());
    ASSERT_TRUE(usable(program)) << program.trace();
    EXPECT_EQ(e2e::countCommands(handset, "AT*SYPH"), syph);
    EXPECT_EQ(e2e::countCommands(handset, "AT*PUT"), puts);
    EXPECT_EQ(program.texts.count("W_CMD_DWLOAD_FILE"), completions);
    EXPECT_EQ(folderBytes(contacts), synced);
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    EXPECT_EQ(folderBytes(contacts), synced) << "a second sync to the folder writes nothing";

    // Other tools read the note and the group where they look for them.
    const outlooktest::Khard khard(contacts);
    const outlooktest::ToolRun shown = khard.run({"show", "--format", "yaml", QString::fromUtf8("李娜")});
    EXPECT_TRUE(shown.out.contains(QString::fromUtf8("周末打网球"))) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("Family")) << shown.out.toStdString();

    // An edit in khard goes into the handset; the entry keeps its second number and default.
    ASSERT_EQ(khard.edit(QString::fromUtf8("李娜"), QString::fromUtf8("周末打网球"), QString::fromUtf8("周日游泳")).exitCode, 0);
    corvane::shell().menuItemClick(QStringLiteral("mnuFoutlook"));
    EXPECT_TRUE(mainControl("ProgressBar1")->isVisible()) << "the record is on its way";
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.last() == "Handset update from outlook completed."; },
                               e2e::kEventMs))
        << program.trace() << " / " << program.messages.texts.join("|").toStdString();
    EXPECT_TRUE(e2e::waitUntil([] { return wholeToolbar(); }, e2e::kEventMs));
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*SYPH") == syph + 1; }, e2e::kEventMs));
    EXPECT_FALSE(mainControl("ProgressBar1")->isVisible());
    ASSERT_TRUE(usable(program)) << program.trace();
    ASSERT_NE(rowNamed(QString::fromUtf8("李娜")), nullptr);
    EXPECT_EQ(rowNamed(QString::fromUtf8("李娜"))->info,
              QString::fromUtf8("Mobile phone:13912345678;Family number:02155501234;"
                                "Address:北京市海淀区中关村大街1号;Postal code:100080;Notes:周日游泳;"));
    EXPECT_EQ(rowNamed("Ann Lee")->info, "Mobile phone:13900000111;Mobile phone:13900000222;Email:ann@example.org;");

    // An address-book export dropped into the folder: one of its cards changes and moves into a
    // file of its own; the others stay in the export, byte for byte.
    // Its 2.1 cards carry a quoted-printable note on one line far longer than 75 octets.
    QByteArray longNote;
    for (const char c : QString::fromUtf8("会议纪要：周一上午十点在三楼会议室讨论新产品的发布计划。").toUtf8())
        longNote += '=' + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper();
    const QByteArray noteLine = "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + longNote + "\r\n";
    QFile exported(contacts + "/export.vcf");
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    const QByteArray greta = "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:exp-1\r\n" + noteLine +
                             "FN:Greta Lund\r\nN:Lund;Greta;;;\r\nTEL:030 1234\r\nEND:VCARD\r\n";
    const QByteArray nina = "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:exp-3\r\nN:Holm;Nina\r\nFN:Nina Holm\r\n" + noteLine +
                            "END:VCARD\r\n";
    exported.write(greta +
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:exp-2\r\nFN:Olaf\r\nN:;Olaf;;;\r\nTEL;TYPE=CELL:999\r\n"
                   "X-CORVANE-STORAGE:1\r\nEND:VCARD\r\n" +
                   nina);
    exported.close();
    // Olaf's card now comes from the export alone; the handset's number differs from it.
    for (const auto& [name, bytes] : folderBytes(contacts))
        if (bytes.contains("FN:Olaf") && name != "export.vcf") QFile::remove(contacts + '/' + name);
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    EXPECT_EQ(program.messages.texts.last(), "Outlook sync from handset completed.\nChanged contacts of these files of "
                                             "several contacts were moved into files of their own; the rest of each "
                                             "file is as it was: export.vcf");
    EXPECT_EQ(folderBytes(contacts)["export.vcf"], greta + nina);
    const QByteArray all = allCards(contacts);
    EXPECT_TRUE(all.contains("UID:exp-2\r\nFN:Olaf\r\nN:;Olaf;;;\r\nTEL;TYPE=CELL:10086\r\n"));
    for (const char* uid : {"UID:exp-1", "UID:exp-2", "UID:exp-3"}) EXPECT_EQ(all.count(uid), 1) << uid;
    EXPECT_EQ(all.count(noteLine), 2) << "the notes keep their bytes";
    const outlooktest::ToolRun listed = khard.run({"list", "--parsable"});
    EXPECT_EQ(listed.exitCode, 0) << listed.out.toStdString();
    // khard reads the first card of a file: Greta's of the export, Olaf's own file.
    for (const char* name : {"Greta Lund", "Olaf", "Ann Lee", "Bo Wong"})
        EXPECT_TRUE(listed.out.contains(name)) << name << " / " << listed.out.toStdString();
    QStringList files;
    for (const QFileInfo& f : QDir(contacts).entryInfoList({"*.vcf"}, QDir::Files)) files << f.filePath();
    const outlooktest::ToolRun parsed = outlooktest::vobjectParse(files);
    EXPECT_EQ(parsed.exitCode, 0) << parsed.out.toStdString();
    EXPECT_TRUE(parsed.out.contains("Nina Holm"));
    qunsetenv("CORVANE_CONTACTS_DIR");
}

CORVANE_E2E_MAIN()
