// End to end: the contact window over the real program and the simulated handset. Delete
// removes the card of the row shown even after the folder changed under the list; Download
// writes the listed contacts into the handset through the phonebook's batch write, and a read
// shows them.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "outlook/FrmOutlook.h"
#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

extern std::string g_e2eFolder;

namespace {

void writeCard(const QString& path, const QByteArray& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n");
}

corvane::FrmOutlook* contactWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmOutlook")) return dynamic_cast<corvane::FrmOutlook*>(w);
    return nullptr;
}

void click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

bool inPhonebook(const QString& name, const QString& info) {
    for (const corvane::PbListRow& row : corvane::phonebook().list1)
        if (row.name == name && row.info == info) return true;
    return false;
}

}  // namespace

TEST(E2eContactWindow, DeleteByTheRowShownAndDownloadIntoTheHandset) {
    QTemporaryDir contacts;
    ASSERT_TRUE(contacts.isValid());
    qputenv("CORVANE_CONTACTS_DIR", contacts.path().toUtf8());
    writeCard(contacts.path() + "/b.vcf", "UID:b\r\nFN:Greta Lund\r\nN:Lund;Greta;;;\r\nTEL;TYPE=CELL:0301234\r\n"
                                          "EMAIL:greta@example.org\r\n");
    writeCard(contacts.path() + "/c.vcf", "UID:c\r\nFN:Hans Berg\r\nN:Berg;Hans;;;\r\nTEL;TYPE=VOICE:0405678\r\n");
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();

    corvane::procShowOutlookForm();
    corvane::FrmOutlook* window = contactWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(window->list()->topLevelItemCount(), 2);
    // A card dropped in after the list was read sorts first; the row shown is still Greta.
    writeCard(contacts.path() + "/a.vcf", "UID:a\r\nFN:Anton Aal\r\nN:Aal;Anton;;;\r\nTEL;TYPE=CELL:1\r\n");
    window->list()->setCurrentItem(window->list()->topLevelItem(0));
    ASSERT_EQ(window->list()->currentItem()->text(0), "Greta Lund");
    click(window, "DeleteItem");
    EXPECT_EQ(QDir(contacts.path()).entryList({"*.vcf"}, QDir::Files, QDir::Name), (QStringList{"a.vcf", "c.vcf"}));
    ASSERT_EQ(window->list()->topLevelItemCount(), 1);

    // Download: the listed contact goes into the handset as a new entry.
    const size_t syph = e2e::countCommands(handset, "AT*SYPH");
    click(window, "DownPB");
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains("Import phonebook completed"); }, e2e::kEventMs))
        << program.trace() << " / " << program.messages.texts.join("|").toStdString();
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*SYPH") == syph + 1; }, e2e::kEventMs));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().curPage == corvane::PagePhonebook; }, e2e::kEventMs));
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    EXPECT_TRUE(inPhonebook("Hans Berg", "Mobile phone:0405678;")) << "an untyped number in the first free field";
    EXPECT_FALSE(inPhonebook("Greta Lund", "Mobile phone:0301234;Email:greta@example.org;"));
    qunsetenv("CORVANE_CONTACTS_DIR");
}

CORVANE_E2E_MAIN()
