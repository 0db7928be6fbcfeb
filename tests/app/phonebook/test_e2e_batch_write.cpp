// End to end: a CSV file of contacts goes into an emptied handset in one batch. Connect,
// Contact, Read (nothing there), Import the file, Save to handset: the one record the handset
// could not take is refused by the import with its line, every other row is written, and a
// fresh read shows the 30 contacts. Then the list is exported and the file compared with what was imported.
#include "../connection/E2eProgram.h"
#include "QtPrinters.h"
#include "HandsetProcess.h"
#include "TestPaths.h"

#include "files/PageSeams.h"
#include "phonebook/ExchangeFiles.h"
#include "phonebook/ImportCommand.h"
#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

extern std::string g_e2eFolder;

namespace {

using e2e::OneFileDialog;

// A handset with empty stores and an empty SIM card of 250 positions, made the way the sample
// handset is made.
bool makeEmptyHandset(const QString& folder) {
    QFile description(folder + "/empty.txt");
    if (!description.open(QIODevice::WriteOnly)) return false;
    description.write("[card]\nphonebook-capacity = 250\nmessage-capacity = 50\n");
    description.close();
    QProcess make;
    make.start(QString::fromStdString(testsupport::binDir() + "/corvane-handset"),
               {QStringLiteral("--make-sample"), description.fileName(), folder + "/root"});
    return make.waitForFinished(e2e::kEventMs) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
}

// 30 contacts: 10 on the SIM card, 20 in the handset, Chinese names, a note with a comma;
// and one SIM row without a number, which the import refuses.
struct Contact {
    QString name, number, note;
    bool sim;
    int group;
};

std::vector<Contact> contacts() {
    std::vector<Contact> out;
    const QStringList family = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
    for (int i = 0; i < 10; ++i)
        out.push_back({family[i] + QString::fromUtf8("卡%1").arg(i), QString("1390000%1").arg(1000 + i), {}, true, 0});
    for (int i = 0; i < 20; ++i) {
        const QString name = i % 2 ? QString("Contact %1").arg(i) : family[i / 2] + QString::fromUtf8("机主%1").arg(i);
        out.push_back({name, QString("1380000%1").arg(2000 + i), i == 3 ? "call after 6, not before" : "", false, i % 6});
    }
    return out;
}

QByteArray csvFile(const std::vector<Contact>& list) {
    QString text = corvane::pbCsvHeader() + "\r\n";
    for (const Contact& c : list) {
        QStringList fields(corvane::kPbCsvFieldCount);
        fields[0] = c.name;
        fields[1] = ">" + c.number;
        fields[7] = c.note;
        fields[12] = c.sim ? "" : " " + QString::number(c.group);
        fields[13] = c.sim ? "0" : "1";
        text += corvane::csvLine(fields) + "\r\n";
        if (&c == &list[4]) text += QString::fromUtf8("无号码,,,,,,,,,,,,,0\r\n");  // refused: no number
    }
    return corvane::toGbk(text);
}

TEST(E2eBatchWrite, ImportedContactsGoIntoAnEmptiedHandsetAndComeBackOnRead) {
    QTemporaryDir work;
    ASSERT_TRUE(makeEmptyHandset(work.path()));
    testsupport::HandsetOptions options;
    options.root = (work.path() + "/root").toStdString();
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    OneFileDialog dialog;

    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    QTreeWidget* list = e2e::listView(program);
    ASSERT_NE(list, nullptr);

    // Read first: the write checks the room the read measured.
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && program.state().pbListFilled; }, e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(e2e::columnTexts(list, 0).count(QString()), list->topLevelItemCount());

    // Import the file.
    const std::vector<Contact> wanted = contacts();
    dialog.name = work.path() + "/contacts.csv";
    QFile csv(dialog.name);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(csvFile(wanted));
    csv.close();
    corvane::shell().PictureButtons_Click(4);
    ASSERT_EQ(list->topLevelItemCount(), 30);
    EXPECT_TRUE(program.state().batchMode);
    EXPECT_EQ(program.messages.texts, QStringList{"1 record(s) were not imported:\nline 7, " + QString::fromUtf8("无号码") +
                                                  ": a SIM card entry has no number"});
    program.messages.texts.clear();

    // Save to handset: one batch, no editor window.
    const QString done = "Import phonebook completed";
    corvane::shell().PictureButtons_Click(9);
    EXPECT_TRUE(program.state().importWriteRunning);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(done); }, 3 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(program.messages.texts, QStringList{done});  // no message for each record
    EXPECT_FALSE(program.state().importWriteRunning);
    EXPECT_FALSE(program.state().batchMode);
    EXPECT_FALSE(program.state().operationBusy);
    EXPECT_TRUE(program.state().linkConnected);
    EXPECT_EQ(program.state().curPage, 1);

    // A fresh read shows the 30 contacts.
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().pbLoaded; }, e2e::kEventMs));
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && program.state().pbLoaded &&
                                            !e2e::columnTexts(list, 0).first().isEmpty(); },
                               e2e::kEventMs))
        << program.trace();
    QStringList names = e2e::columnTexts(list, 0);
    names.removeAll(QString());
    QStringList expected;
    for (const Contact& c : wanted) expected << c.name;
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    const QStringList info = e2e::columnTexts(list, 1);
    const QStringList storage = e2e::columnTexts(list, 3);
    int sims = 0;
    bool noteFound = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        sims += storage[i] == "SIM card";
        noteFound = noteFound || info[i].contains("Notes:call after 6, not before");
    }
    EXPECT_EQ(sims, 10);
    EXPECT_TRUE(noteFound) << info.join("\n").toStdString();

    // Export the read list and import it again: the same rows come back.
    const std::vector<corvane::PbListRow> read = corvane::phonebook().list1;
    dialog.name = work.path() + "/again.csv";
    corvane::shell().PictureButtons_Click(7);
    corvane::shell().PictureButtons_Click(4);
    const std::vector<corvane::PbListRow>& back = corvane::phonebook().list1;
    ASSERT_EQ(back.size(), 30u);
    size_t j = 0;
    for (const corvane::PbListRow& r : read) {
        if (!r.isSim() && !r.isHandset()) continue;
        ASSERT_LT(j, back.size());
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_EQ(back[j].name, r.name);
        EXPECT_EQ(back[j].storage, r.storage);
        if (r.isHandset()) {
            EXPECT_EQ(back[j].info, r.info);
            EXPECT_EQ(back[j].group, r.group);
        } else {
            EXPECT_EQ(corvane::firstItemValue(back[j].info), corvane::firstItemValue(r.info));
        }
        ++j;
    }
}

// The sample handset's phonebook, exported and imported again, gives the same rows back.
TEST(E2eBatchWrite, TheSamplePhonebookSurvivesExportAndImport) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    QTemporaryDir work;
    OneFileDialog dialog;

    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && program.state().pbLoaded &&
                                            !corvane::phonebook().list1.empty(); },
                               e2e::kEventMs))
        << program.trace();
    std::vector<corvane::PbListRow> read;
    for (const corvane::PbListRow& r : corvane::phonebook().list1)
        if (r.isSim() || r.isHandset()) read.push_back(r);
    ASSERT_EQ(read.size(), 10u);

    dialog.name = work.path() + "/sample.csv";
    corvane::shell().PictureButtons_Click(7);
    corvane::shell().PictureButtons_Click(4);
    const std::vector<corvane::PbListRow>& back = corvane::phonebook().list1;
    ASSERT_EQ(back.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(read[i].name.toStdString());
        EXPECT_EQ(back[i].name, read[i].name);
        EXPECT_EQ(back[i].storage, read[i].storage);
        EXPECT_EQ(back[i].group, read[i].group);
        // A SIM entry's number comes back as the first item, labelled as a mobile number.
        const QString wantedInfo =
            read[i].isSim() ? corvane::captions().CapMobilePhone + ":" + corvane::firstItemValue(read[i].info) + ";"
                            : read[i].info;
        EXPECT_EQ(back[i].info, wantedInfo);
    }
    EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join("|").toStdString();
}

}  // namespace

CORVANE_E2E_MAIN()
