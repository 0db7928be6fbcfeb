// End to end: the real program syncs the sample handset's phonebook into a vCard folder and back.
// Connect, Contact, Read; "Outlook sync from handset" makes one card per contact; cards edited
// and added in the folder go into the handset record by record with "Handset sync from outlook";
// a read shows them; a second sync each way writes no file and sends no record.
#include "../connection/E2eProgram.h"
#include "QtPrinters.h"
#include "HandsetProcess.h"
#include "VCardTools.h"

#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <map>

extern std::string g_e2eFolder;

namespace {

std::map<QString, QDateTime> cardTimes(const QString& folder) {
    std::map<QString, QDateTime> times;
    for (const QFileInfo& f : QDir(folder).entryInfoList({"*.vcf"}, QDir::Files)) times[f.fileName()] = f.lastModified();
    return times;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString rowInfo(const QString& name) {
    for (const corvane::PbListRow& row : corvane::phonebook().list1)
        if (row.name == name) return row.storage + "|" + row.info;
    return {};
}

class E2eContactSync : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(contacts.isValid());
        qputenv("CORVANE_CONTACTS_DIR", contacts.path().toUtf8());
    }
    void TearDown() override { qunsetenv("CORVANE_CONTACTS_DIR"); }

    QTemporaryDir contacts;
};

TEST_F(E2eContactSync, PhonebookToFolderAndBackThroughTheSimulatedHandset) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    size_t named = 0;
    for (const corvane::PbListRow& row : corvane::phonebook().list1) named += !row.name.isEmpty();
    ASSERT_EQ(named, 10u);

    // Phonebook to the folder: one card per contact.
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    ASSERT_EQ(program.messages.texts.last(), "Outlook sync from handset completed.") << program.messages.texts.join("|").toStdString();
    ASSERT_EQ(QDir(contacts.path()).entryList({"*.vcf"}).size(), 10);

    // A second sync to the folder rewrites no file.
    const auto times = cardTimes(contacts.path());
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    EXPECT_EQ(program.messages.texts.last(), "Outlook sync from handset completed.");
    EXPECT_EQ(cardTimes(contacts.path()), times);

    // Other tools read the folder: khard lists every contact, python3-vobject parses every card.
    const outlooktest::Khard khard(contacts.path());
    const outlooktest::ToolRun listed = khard.run({"list", "--parsable"});
    ASSERT_EQ(listed.exitCode, 0) << listed.out.toStdString();
    for (const corvane::PbListRow& row : corvane::phonebook().list1) {
        if (!row.name.isEmpty()) {
            EXPECT_TRUE(listed.out.contains(row.name)) << row.name.toStdString();
        }
    }
    QStringList files;
    for (const QFileInfo& f : QDir(contacts.path()).entryInfoList({"*.vcf"}, QDir::Files)) files << f.filePath();
    const outlooktest::ToolRun parsed = outlooktest::vobjectParse(files);
    EXPECT_EQ(parsed.exitCode, 0) << parsed.out.toStdString();

    // Edited there: Tom's pager changes in khard; a handset contact and a SIM contact are added.
    const outlooktest::ToolRun edit = khard.edit("Tom Miller", "12345p678", "999");
    ASSERT_EQ(edit.exitCode, 0) << edit.out.toStdString();
    writeFile(contacts.path() + "/nina.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:nina\r\nFN:Nina Holm\r\nN:Holm;Nina;;;\r\n"
                                             "TEL;TYPE=CELL:0172 4711\r\nEMAIL:nina@example.net\r\nEND:VCARD\r\n");
    writeFile(contacts.path() + "/olaf.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:olaf\r\nFN:Olaf Sim\r\nN:Sim;Olaf;;;\r\n"
                                             "TEL;TYPE=CELL:0170 123\r\nX-CORVANE-STORAGE:1\r\nEND:VCARD\r\n");

    const size_t syphBefore = e2e::countCommands(handset, "AT*SYPH");
    program.messages.texts.clear();
    corvane::shell().menuItemClick(QStringLiteral("mnuFoutlook"));
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains("Handset update from outlook completed."); },
                               e2e::kEventMs))
        << program.trace() << " / " << program.messages.texts.join("|").toStdString();
    // The last take-in is queued on the library's thread when the message shows: wait until
    // the handset has it.
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*SYPH") - syphBefore >= 3; }, e2e::kEventMs));
    EXPECT_EQ(e2e::countCommands(handset, "AT*SYPH") - syphBefore, 3u);
    // The page is built again, its whole toolbar with it.
    EXPECT_TRUE(e2e::waitUntil([&] { return program.state().curPage == 1 && corvane::shell().toolbar.visibleCount() == 9; },
                               e2e::kEventMs));
    EXPECT_FALSE(program.state().operationBusy);
    EXPECT_FALSE(program.state().outlookWriteActive);
    EXPECT_FALSE(program.texts.contains("W_CountOK") && program.messages.texts.contains("Download file completed."));

    // The handset holds the changes.
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    EXPECT_EQ(rowInfo("Tom Miller"),
              "Handset|Office number:+14155550100;Pager number:999;Notes:Ask for extension 678;");
    EXPECT_EQ(rowInfo("Nina Holm"), "Handset|Mobile phone:01724711;Email:nina@example.net;");
    EXPECT_EQ(rowInfo("Olaf Sim"), "SIM card|Phone:0170123");

    // The folder takes the handset's form of the new entries (numbers without blanks, the
    // default group) once; after that nothing differs either way.
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    const auto timesAfter = cardTimes(contacts.path());
    const size_t syphAfter = e2e::countCommands(handset, "AT*SYPH");
    const int putsAfter = program.texts.count("W_CMD_DWLOAD_FILE");
    corvane::shell().menuItemClick(QStringLiteral("mnuFoutlook"));
    EXPECT_EQ(program.messages.texts.last(), "Content in outlook and handset already in sync");
    EXPECT_EQ(e2e::countCommands(handset, "AT*SYPH"), syphAfter);
    EXPECT_EQ(program.texts.count("W_CMD_DWLOAD_FILE"), putsAfter);
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    EXPECT_EQ(cardTimes(contacts.path()), timesAfter);
}

}  // namespace

CORVANE_E2E_MAIN()
