// End to end: contacts whose names and notes hold characters GBK lacks (Latin letters, Hangul, a
// symbol and one beyond the basic plane), on the SIM card and in the handset's phonebook, are
// listed whole by the real program and exported whole, as UTF-8 behind the byte-order mark.
#include "../connection/E2eProgram.h"
#include "HandsetFileSystem.h"
#include "HandsetProcess.h"
#include "PhonebookRecord.h"
#include "PhonebookStore.h"
#include "QtPrinters.h"

#include "shell/CaptionTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>

extern std::string g_e2eFolder;

namespace {

const std::string kSimName = "Köln ß ł 한 ♥ 😀";
const std::string kHandsetName = "Jörg Łukasz 한국";
const std::string kHandsetNote = "Grüße ♥ 😀";

// The sample handset with one more SIM entry and one more handset record holding them.
void prepare(const testsupport::HandsetProcess& handset) {
    std::ofstream(handset.rootPath() + "/sim/phonebook.txt", std::ios::binary | std::ios::app)
        << "40\t+8613700009999\t" << kSimName << "\n";
    handset::HandsetFileSystem files(handset.rootPath());
    handset::PhonebookStore store(files);
    int id = 1;
    while (store.contains(id)) ++id;
    handset::HandsetPbRecord record;
    record.name = kHandsetName;
    record.notes = kHandsetNote;
    record.numbers[0] = {"13700008888", 1};
    record.defaultItem = 1;
    record.defaultType = 1;
    ASSERT_TRUE(store.put(id, handset::buildHandsetPbRecord(record)));
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(E2ePhonebookWideCharacters, ListedAndExportedWhole) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    prepare(handset);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();

    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    QTreeWidget* list = e2e::listView(program);
    ASSERT_NE(list, nullptr);
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && list->topLevelItemCount() > 0; },
                               e2e::kEventMs))
        << program.trace();
    ASSERT_TRUE(program.state().pbLoaded) << program.trace();

    const QStringList names = e2e::columnTexts(list, 0);
    const QString simName = QString::fromStdString(kSimName), handsetName = QString::fromStdString(kHandsetName);
    const QString note = QString::fromStdString(kHandsetNote);
    EXPECT_TRUE(names.contains(simName)) << names.join('|').toStdString();
    const qsizetype row = names.indexOf(handsetName);
    ASSERT_GE(row, 0) << names.join('|').toStdString();
    EXPECT_TRUE(e2e::columnTexts(list, 1)[row].contains(note)) << e2e::columnTexts(list, 1)[row].toStdString();

    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/phonebook.csv";
    corvane::shell().PictureButtons_Click(7);
    const QByteArray csv = fileBytes(dialog.name);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"))
        << csv.left(80).toStdString() << program.messages.texts.join('|').toStdString();
    const QString text = QString::fromUtf8(csv.mid(3));
    for (const QString& whole : {simName, handsetName, note}) EXPECT_TRUE(text.contains(whole)) << whole.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("张伟")));  // the GBK names beside them
}

}  // namespace

CORVANE_E2E_MAIN()
