// End to end: SIM messages whose texts hold the characters GSM 03.38, GBK and UTF-8 give
// different bytes are read on the SMS page, shown as the handset holds them, and exported to
// the message files byte for byte as GBK gives them.
#include "../connection/E2eProgram.h"
#include "HandsetFileSystem.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"
#include "SmsStore.h"
#include "TextCodec.h"

#include "shell/CaptionTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

const char* const kNumber = "+8613712345678";
const char* const kText = "Mail a@b.cn, pay $5 to x_y [ok] \\^{|}~` 你好 €¤";
// The text in GBK, from the code page's own table: ASCII as itself, 你好 C4E3 BAC3, the euro
// sign the single byte 80, the currency sign A1E8.
const QByteArray kTextGbk("Mail a@b.cn, pay $5 to x_y [ok] \\^{|}~` \xC4\xE3\xBA\xC3 \x80\xA1\xE8");

// The sample handset with one received and one unsent SIM message of that text, and no
// messages in the handset's own memory, so the message files hold them alone.
void prepare(const testsupport::HandsetProcess& handset) {
    const std::string text = handset::escapeLine(kText);
    std::ofstream(handset.rootPath() + "/sim/messages.txt", std::ios::binary | std::ios::trunc)
        << "capacity 50\n"
        << "1\tREC READ\t" << kNumber << "\t26/12/01,09:30:00+32\t" << text << "\n"
        << "2\tSTO UNSENT\t" << kNumber << "\t\t" << text << "\n";
    handset::HandsetFileSystem files(handset.rootPath());
    handset::SmsStore store(files);
    for (int slot : store.usedSlots()) store.remove(slot);
}

// The row of a list whose first column is the number, as its first columns joined with '|'.
QString rowOf(e2e::Program& p, const char* list, int columns) {
    QTreeWidget* view = e2e::listView(p, list);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        if (view->topLevelItem(i)->text(0) != QLatin1String(kNumber)) continue;
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << view->topLevelItem(i)->text(c);
        return cells.join('|');
    }
    return {};
}

// The file's bytes (as a std::string, so that a failure prints them escaped).
std::string fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
}

TEST(SmsCharactersE2e, ShownAndExportedAsTheHandsetHoldsThem) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    prepare(handset);
    e2e::Program p(g_e2eFolder, handset);
    ASSERT_TRUE(p.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(p)) << p.trace();

    ASSERT_TRUE(e2e::readSms(p))
        << p.trace();
    const QString shown = QString::fromUtf8(kText);
    EXPECT_EQ(rowOf(p, "ListView1", 4), QString("%1|%2|Read|26/12/01 09:30").arg(kNumber, shown));
    shell().ActiveBar21_ToolEvent(QStringLiteral("outbox"));
    EXPECT_EQ(rowOf(p, "ListView2", 3), QString("%1|%2|Unsent").arg(kNumber, shown));

    // Export: each list row is its lines in GBK, CR LF after each; the empty rows that pad the
    // lists give empty lines.
    const int inboxRows = e2e::listView(p, "ListView1")->topLevelItemCount();
    const int outboxRows = e2e::listView(p, "ListView2")->topLevelItemCount();
    QByteArray expectedIn = QByteArray(kNumber) + "\r\n" + kTextGbk + "\r\nRead\r\n26/12/01 09:30\r\n";
    QByteArray expectedOut = QByteArray(kNumber) + "\r\n" + kTextGbk + "\r\nUnsent\r\n";
    expectedIn += QByteArray("\r\n\r\n\r\n\r\n").repeated(inboxRows - 1);
    expectedOut += QByteArray("\r\n\r\n\r\n").repeated(outboxRows - 1);

    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/characters.in";
    shell().PictureButtons_Click(7);
    EXPECT_EQ(fileBytes(work.path() + "/characters.in"), expectedIn.toStdString())
        << p.messages.texts.join('|').toStdString();
    EXPECT_EQ(fileBytes(work.path() + "/characters.out"), expectedOut.toStdString());
}

}  // namespace

CORVANE_E2E_MAIN()
