// End to end: messages holding characters GBK lacks (Latin letters, Hangul, a symbol and one
// beyond the basic plane) arrive whole: a message the handset delivers while connected (it
// keeps no copy, so the program's store holds the only one), one on the SIM card and one in the
// handset's memory. The lists, the read window, the program's store of delivered messages and
// the exported message file all hold them as the handset gave them; the export is UTF-8 behind
// the byte-order mark.
#include "../connection/E2eProgram.h"
#include "HandsetFileSystem.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"
#include "SmsStore.h"
#include "TextCodec.h"

#include "phonebook/ListViewEvents.h"
#include "shell/CaptionTable.h"
#include "sms/DeliveredSms.h"
#include "sms/FrmAddSMS.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

const QString kQuestion = "Incoming SMS, stop current operation and read new SMS?";
const std::string kWide = "Grüße aus Köln ö ß ñ ł 한국 ♥ 😀 € ok";

struct Arrival {
    const char* where;
    const char* number;
    std::string text;
};

const std::vector<Arrival>& arrivals() {
    static const std::vector<Arrival> table = {
        {"SIM card", "+8613700000001", "sim " + kWide},
        {"handset memory", "+8613700000002", "memory " + kWide},
        {"delivered while connected", "+8613700000003", "delivered " + kWide},
    };
    return table;
}

// The sample handset with the SIM and the memory message alone in its stores.
void prepare(const testsupport::HandsetProcess& handset) {
    const Arrival& sim = arrivals()[0];
    const Arrival& memory = arrivals()[1];
    std::ofstream(handset.rootPath() + "/sim/messages.txt", std::ios::binary | std::ios::trunc)
        << "capacity 50\n"
        << "1\tREC READ\t" << sim.number << "\t26/12/01,09:30:00+32\t" << handset::escapeLine(sim.text) << "\n";
    handset::HandsetFileSystem files(handset.rootPath());
    handset::SmsStore store(files);
    for (int slot : store.usedSlots()) store.remove(slot);
    ASSERT_TRUE(store.put(1, {1, {2026, 12, 2, 8, 15}, memory.number, memory.text}));
}

// The inbox row of a sender: its row number and text, or -1.
std::pair<int, QString> inboxRow(e2e::Program& p, const char* number) {
    QTreeWidget* view = e2e::listView(p, "ListView1");
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == QLatin1String(number)) return {i, view->topLevelItem(i)->text(1)};
    return {-1, QString()};
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(SmsWideCharactersE2e, DeliveredSimAndMemoryMessagesArriveWhole) {
    QFile::remove(corvane::deliveredSmsPath());
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    prepare(handset);
    e2e::Program p(g_e2eFolder, handset);
    ASSERT_TRUE(p.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(p)) << p.trace();

    // The delivered message is announced; OK (the scripted answer) reads the messages.
    const Arrival& delivered = arrivals()[2];
    ASSERT_TRUE(handset.injectSms(delivered.number, "26/12/17,10:00:00+32", delivered.text));
    ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kQuestion); }, e2e::kEventMs)) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
        << p.trace();

    for (const Arrival& a : arrivals()) {
        SCOPED_TRACE(a.where);
        EXPECT_EQ(inboxRow(p, a.number).second, QString::fromStdString(a.text));
    }

    // The program's store keeps the delivered message whole.
    const QString stored = QString::fromUtf8(fileBytes(corvane::deliveredSmsPath()));
    EXPECT_TRUE(stored.contains(QString::fromStdString(delivered.text))) << stored.toStdString();

    // The read window shows it whole.
    const int row = inboxRow(p, delivered.number).first;
    ASSERT_GE(row, 0);
    QTreeWidget* list = e2e::listView(p, "ListView1");
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
    corvane::ListView1_DblClick(row);
    corvane::FrmAddSMS& window = corvane::frmAddSMS();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.textBox()->toPlainText(), QString::fromStdString(delivered.text));
    window.close();

    // The export: UTF-8 behind the byte-order mark, every text whole.
    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/wide.in";
    shell().PictureButtons_Click(7);
    const QByteArray in = fileBytes(work.path() + "/wide.in");
    ASSERT_TRUE(in.startsWith("\xEF\xBB\xBF")) << in.left(64).toStdString() << p.messages.texts.join('|').toStdString();
    const QString text = QString::fromUtf8(in.mid(3));
    for (const Arrival& a : arrivals())
        EXPECT_TRUE(text.contains(QString::fromStdString(a.text) + "\r\n")) << a.where << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains('?'));
}

}  // namespace

CORVANE_E2E_MAIN()
