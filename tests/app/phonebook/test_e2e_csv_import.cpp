// End to end on the sample handset: a contacts file saved by another program (UTF-8, with or
// without the byte-order mark) reads as well as one of this program's own (GBK), in either UI
// language, and the names reach the handset's stores byte for byte. A file that is text of
// neither encoding, records the handset cannot hold and fields it will not keep are named by
// their lines before anything is written; a record beside a same-named contact is said to be a
// second contact; a Save refused for room leaves the page's toolbar whole.
#include "RecordE2e.h"

#include "phonebook/ExchangeFiles.h"
#include "shell/LinkApi.h"
#include "shell/ShellServices.h"
#include "shell/ToolbarLogic.h"

#include <QTemporaryDir>

namespace {

using namespace recorde2e;

const QString kHandsetName = QString::fromUtf8("欧阳明");
const QString kSimName = QString::fromUtf8("李娜娜");

QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One record line: name, mobile number, note, storage ("1" handset, "0" SIM).
QString record(const QString& name, const QString& number, const QString& note, const char* storage,
               const QString& email = {}) {
    QStringList fields(corvane::kPbCsvFieldCount);
    fields[0] = name;
    fields[1] = ">" + number;
    fields[6] = email;
    fields[7] = note;
    fields[12] = storage == QLatin1String("1") ? " 0" : "";
    fields[13] = QString::fromLatin1(storage);
    return corvane::csvLine(fields) + "\r\n";
}

QString fileText(int language, const QStringList& records) {
    return corvane::pbCsvHeader(language) + "\r\n" + records.join(QString());
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.path() + "/" + name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// Save to handset pressed; answers the message that ends the write.
QString saveAndWait(e2e::Program& program, const QString& startsWith) {
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    e2e::waitUntil([&] { return !program.messages.texts.filter(startsWith).isEmpty(); }, 3 * e2e::kEventMs);
    return program.messages.texts.join(" | ");
}

struct EncodingCase {
    const char* what;
    int language;
    QByteArray (*encode)(const QString&);
};

TEST(E2eCsvImport, NamesReachTheHandsetByteForByteWhateverTheFileEncoding) {
    const EncodingCase cases[] = {
        {"UTF-8 without the mark, English UI", 1, [](const QString& t) { return t.toUtf8(); }},
        {"UTF-8 with the mark, Chinese UI", 0, [](const QString& t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); }},
        {"GBK, English UI", 1, [](const QString& t) { return corvane::toGbk(t); }},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HandsetProcess handset(sampleOptions());
        e2e::Program program(g_e2eFolder, handset);
        ASSERT_TRUE(program.started);
        program.state().uiLanguage = c.language;
        ASSERT_TRUE(connectAndRead(program)) << program.trace();

        QTemporaryDir work;
        e2e::OneFileDialog dialog;
        dialog.name = writeFile(work, "contacts.csv",
                                c.encode(fileText(c.language, {record(kHandsetName, "13911112222", "café, 2楼", "1"),
                                                               record(kSimName, "13933334444", {}, "0")})));
        corvane::shell().PictureButtons_Click(0);
        corvane::shell().PictureButtons_Click(4);
        ASSERT_TRUE(program.state().batchMode) << program.messages.texts.join("|").toStdString();
        EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join("|").toStdString();
        EXPECT_GE(rowOf(program, kHandsetName), 0);
        EXPECT_GE(rowOf(program, kSimName), 0);

        const QString done = c.language == 1 ? "Import phonebook completed" : QString::fromUtf8("电话簿导入完成");
        EXPECT_EQ(saveAndWait(program, done), done) << program.trace();
        // The handset record keeps its name in UTF-8, zero-padded; the card keeps the entry.
        const QByteArray records = fileBytes(handset.rootPath() + "/app/dir/smpb0");
        EXPECT_TRUE(records.contains(kHandsetName.toUtf8() + '\0'));
        EXPECT_TRUE(records.contains(QString::fromUtf8("café, 2楼").toUtf8() + '\0'));
        EXPECT_TRUE(fileBytes(handset.rootPath() + "/sim/phonebook.txt").contains("\t13933334444\t" + kSimName.toUtf8() + "\n"));
    }
}

// Every refusal of the import names its line and leaves the list as it was; what is taken is
// written, and a record beside a same-named contact is said to be a second one.
TEST(E2eCsvImport, RefusalsNameTheirLinesAndTheEndMessageNamesSecondContacts) {
    testsupport::HandsetProcess handset(sampleOptions());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const int rowsRead = list1(program)->topLevelItemCount();
    QTemporaryDir work;
    e2e::OneFileDialog dialog;

    // Line 3 holds bytes that are text in neither encoding: the file is refused by that line.
    QByteArray broken = corvane::toGbk(fileText(1, {record("Good", "1", {}, "1")}));
    broken += QByteArray("Bad \xFF\xFE,>2,,,,,,,,,,, 0,1\r\n");
    dialog.name = writeFile(work, "broken.csv", broken);
    corvane::shell().PictureButtons_Click(4);
    EXPECT_EQ(program.messages.texts,
              QStringList{"Failed to read file: line 3 holds bytes that are neither UTF-8 nor GBK text. The list is unchanged."});
    EXPECT_FALSE(program.state().batchMode);
    EXPECT_EQ(list1(program)->topLevelItemCount(), rowsRead);

    // A note and a name too long for their stores are refused; a SIM row's e-mail is named as
    // not kept; 张伟 with another number is taken.
    program.messages.texts.clear();
    const QString zhang = QString::fromUtf8("张伟");
    dialog.name = writeFile(work, "mixed.csv",
                            fileText(1, {record(zhang, "13800009999", {}, "1"),
                                         record("Long Note", "1", QString(100, 'n'), "1"),
                                         record("Card Name Too Long", "2", {}, "0"),
                                         record("Card", "3", {}, "0", "card@example.com")})
                                .toUtf8());
    corvane::shell().PictureButtons_Click(4);
    ASSERT_TRUE(program.state().batchMode);
    EXPECT_EQ(program.messages.texts,
              QStringList{"2 record(s) were not imported:"
                          "\nline 3, Long Note: Notes is longer than the 72 bytes (UTF-8) the handset holds"
                          "\nline 4, Card Name Too Long: the name is longer than the SIM card holds (12 characters, 6 "
                          "with a Chinese one)"
                          "\n\n1 record(s) were imported without some of their fields:"
                          "\nline 5, Card: Email not kept: a SIM card entry holds a name and one number"});
    EXPECT_EQ(corvane::phonebook().list1.size(), 2u);

    const QString done = "Import phonebook completed";
    EXPECT_EQ(saveAndWait(program, done),
              done + ", 1 record(s) differ from the handset's contact of the same name and were written as new contacts: " +
                  zhang)
        << program.trace();
    EXPECT_TRUE(fileBytes(handset.rootPath() + "/sim/phonebook.txt").contains("\t3\tCard\n"));
}

// A Save refused for room refuses before the write begins: the toolbar stays whole, Save to
// handset included, and a click on the page shows it whole again.
TEST(E2eCsvImport, SaveRefusedForRoomKeepsTheWholeToolbar) {
    testsupport::HandsetProcess handset(sampleOptions());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    QStringList records;
    for (int i = 0; i < program.state().handsetPbTotal; ++i)
        records << record(QString("Contact %1").arg(i), QString("1390000%1").arg(i), {}, "1");
    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = writeFile(work, "many.csv", corvane::toGbk(fileText(1, records)));
    corvane::shell().PictureButtons_Click(0);
    corvane::shell().PictureButtons_Click(4);
    ASSERT_TRUE(program.state().batchMode);

    auto shownButtons = [] {
        QList<int> shown;
        for (int i = 0; i < corvane::kToolButtonCount; ++i)
            if (corvane::shell().toolbar.buttons[static_cast<size_t>(i)].visible) shown << i;
        return shown;
    };
    const QList<int> whole = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10};
    EXPECT_EQ(shownButtons(), whole);
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    EXPECT_EQ(program.messages.texts, QStringList{"Items to download to handset exceed capacity."});
    EXPECT_FALSE(corvane::phonebook().pbWriting);
    EXPECT_EQ(shownButtons(), whole);

    // Reduced by anything else, a click on the page it shows brings it back.
    corvane::procConnectOnly();
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    EXPECT_EQ(shownButtons(), whole);
}

}  // namespace

CORVANE_E2E_MAIN()
