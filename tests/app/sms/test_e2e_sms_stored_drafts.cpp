// End to end: the drafts the handset stores (in its memory and on the SIM card). Sent from the
// outbox, a draft reads Sent after the next read, though the handset's copy is still marked
// unsent; an edit of one, saved, is a draft on the PC that survives the outbox's rebuilds and
// records what was sent.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "phonebook/ListViewEvents.h"
#include "shell/CaptionTable.h"
#include "sms/DeliveredSms.h"
#include "sms/FrmAddSMS.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTreeWidget>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

// The sample handset's two drafts: slot 21 of its memory, and index 3 of the SIM card.
const QString kHandsetDraft = "15000001234|周六一起去爬山吗？";
const QString kSimDraft = "13512345678|我到了，在门口等你。";

// The messages the handset sent: number TAB type TAB text, one a line.
QString sentLog(const testsupport::HandsetProcess& handset) {
    QFile log(QString::fromStdString(handset.rootPath() + "/sent.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// An outbox row as recipient|text|status|storage; the storage's index as a number.
QString rowText(const QTreeWidgetItem* item) {
    const QString storage = item->text(3).section(',', 0, 0) +
                            (item->text(3).contains(',') ? "," + item->text(3).section(',', 1).trimmed() : QString());
    return QStringList{item->text(0), item->text(1), item->text(2), storage}.join('|');
}

// The outbox's non-empty rows.
QStringList outboxRows(e2e::Program& p) {
    QStringList rows;
    QTreeWidget* view = e2e::listView(p, "ListView2");
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (!view->topLevelItem(i)->text(1).isEmpty()) rows << rowText(view->topLevelItem(i));
    return rows;
}

int outboxRowStarting(e2e::Program& p, const QString& start) {
    QTreeWidget* view = e2e::listView(p, "ListView2");
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (rowText(view->topLevelItem(i)).startsWith(start)) return i;
    return -1;
}

class StoredDraftsE2e : public ::testing::Test {
protected:
    void start() {
        QFile::remove(corvane::deliveredSmsPath());
        program.reset();
        handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        ASSERT_TRUE(program->started);
        corvane::InitCaptions();
        ASSERT_TRUE(e2e::connect(*program)) << program->trace();
    }
    // SMS page, Read from handset, then the outbox.
    bool readSms() {
        const bool read = e2e::readSms(*program);
        showOutbox();
        return read;
    }
    void showInbox() { shell().ActiveBar21_ToolEvent(QStringLiteral("inbox")); }
    void showOutbox() { shell().ActiveBar21_ToolEvent(QStringLiteral("outbox")); }
    // Selects the outbox row that starts with start, as the user clicks it.
    int select(const QString& start) {
        const int row = outboxRowStarting(*program, start);
        if (row < 0 || !e2e::clickRow(*program, "ListView2", row)) return -1;
        return row;
    }
    // Waits for the next message box; answers its text.
    QString nextMessage(qsizetype shownBefore) {
        e2e::Program& p = *program;
        if (!e2e::waitUntil([&] { return p.messages.texts.size() > shownBefore; }, e2e::kEventMs)) return "none";
        return p.messages.texts.last();
    }
    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
};

// A stored draft sent from the outbox, with either opener: Sent at once, and again after the next
// read, though the handset still marks its copy unsent; sent once.
TEST_F(StoredDraftsE2e, StoredDraftSentReadsSentAfterTheNextRead) {
    struct Case {
        const char* name;
        QString draft;       // recipient|text
        QString storage;
        bool doubleClick;    // opened with a double-click and sent with Start sending; else toolbar Send
    };
    const Case cases[] = {
        {"the handset's draft, toolbar Send", kHandsetDraft, "Handset,21", false},
        {"the SIM card's draft, double-click", kSimDraft, "SIM card,3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start());
        e2e::Program& p = *program;
        ASSERT_TRUE(readSms()) << p.trace();
        const QString unsent = c.draft + "|Unsent|" + c.storage;
        const QString sent = c.draft + "|Sent|" + c.storage;
        ASSERT_TRUE(outboxRows(p).contains(unsent)) << outboxRows(p).join("\n").toStdString();
        const int row = select(c.draft);
        ASSERT_GE(row, 0);
        const qsizetype shown = p.messages.texts.size();
        if (c.doubleClick) {
            corvane::ListView2_DblClick(row);
            ASSERT_TRUE(corvane::frmAddSMS().isVisible());
            corvane::frmAddSMS().CmdSend_Click();
        } else {
            shell().PictureButtons_Click(6);
        }
        EXPECT_EQ(nextMessage(shown), "Send SMS successfully") << p.trace();
        showOutbox();
        EXPECT_TRUE(outboxRows(p).contains(sent)) << outboxRows(p).join("\n").toStdString();

        // The handset's copy is still marked unsent; the program knows it sent it.
        ASSERT_TRUE(readSms()) << p.trace();
        EXPECT_TRUE(outboxRows(p).contains(sent)) << outboxRows(p).join("\n").toStdString();
        EXPECT_FALSE(outboxRows(p).contains(unsent));
        showInbox();
        showOutbox();
        EXPECT_TRUE(outboxRows(p).contains(sent)) << outboxRows(p).join("\n").toStdString();
        EXPECT_EQ(sentLog(*handset).count(c.draft.section('|', 1)), 1) << sentLog(*handset).toStdString();
    }
}

// An edit of the handset's draft, saved: a draft on the PC beside the handset's copy, which stays
// as the handset holds it. It survives Inbox -> Outbox and a read; sent, its row reads Sent with the
// text sent.
TEST_F(StoredDraftsE2e, EditedStoredDraftIsKeptAndRecordsWhatWasSent) {
    struct Case {
        const char* name;
        bool cancelAndOk;  // opened with Edit and kept with Cancel -> OK; else double-click and Save
    };
    const Case cases[] = {{"Save", false}, {"Cancel, OK", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start());
        e2e::Program& p = *program;
        ASSERT_TRUE(readSms()) << p.trace();
        const int row = select(kHandsetDraft);
        ASSERT_GE(row, 0) << outboxRows(p).join("\n").toStdString();
        corvane::FrmAddSMS& compose = corvane::frmAddSMS();
        if (c.cancelAndOk) shell().PictureButtons_Click(3);  // Edit
        else corvane::ListView2_DblClick(row);
        ASSERT_TRUE(compose.isVisible());
        const QString edited = QString("去爬山吗？(%1)").arg(c.name);
        compose.textBox()->setPlainText(edited);
        if (c.cancelAndOk) {
            p.messages.answers.push_back(corvane::MessageAnswer::Ok);
            compose.Cancer_Click();
        } else {
            compose.Save_Click();
        }
        EXPECT_FALSE(compose.isVisible());
        const QString handsetCopy = kHandsetDraft + "|Unsent|Handset,21";
        const QString draft = "15000001234|" + edited + "|Unsent|PC";
        EXPECT_TRUE(outboxRows(p).contains(draft)) << outboxRows(p).join("\n").toStdString();
        EXPECT_TRUE(outboxRows(p).contains(handsetCopy));
        showInbox();
        showOutbox();
        EXPECT_TRUE(outboxRows(p).contains(draft)) << outboxRows(p).join("\n").toStdString();
        EXPECT_TRUE(outboxRows(p).contains(handsetCopy));

        // Sent from the outbox: its row reads Sent with the text sent, also after a read.
        ASSERT_GE(select("15000001234|" + edited), 0);
        const qsizetype shown = p.messages.texts.size();
        shell().PictureButtons_Click(6);
        EXPECT_EQ(nextMessage(shown), "Send SMS successfully") << p.trace();
        const QString sentDraft = "15000001234|" + edited + "|Sent|PC";
        showOutbox();
        EXPECT_TRUE(outboxRows(p).contains(sentDraft)) << outboxRows(p).join("\n").toStdString();
        ASSERT_TRUE(readSms()) << p.trace();
        EXPECT_TRUE(outboxRows(p).contains(sentDraft)) << outboxRows(p).join("\n").toStdString();
        EXPECT_TRUE(outboxRows(p).contains(handsetCopy));  // never sent
        const QString log = sentLog(*handset);
        EXPECT_EQ(log.count("15000001234\t"), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(edited)) << log.toStdString();
    }
}

}  // namespace

CORVANE_E2E_MAIN()
