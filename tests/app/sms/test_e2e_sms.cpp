// End to end: the real program with the sample handset. Read the messages (senders by name),
// reply to one, send to three recipients of whom the handset refuses the second, and a new
// message that arrives while the compose window is open; the read messages exported as a pair
// of message files and imported back.
#include "../connection/E2eProgram.h"
#include "QtPrinters.h"
#include "HandsetProcess.h"

#include "phonebook/ListViewEvents.h"
#include "shell/CaptionTable.h"
#include "sms/FrmAddSMS.h"
#include "sms/SmsPage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

extern std::string g_e2eFolder;

namespace {

const QString kQuestion = "Incoming SMS, stop current operation and read new SMS?";

using e2e::columnTexts;

// The messages the handset sent: number TAB type TAB text, one a line.
QString sentLog(const testsupport::HandsetProcess& handset) {
    QFile log(QString::fromStdString(handset.rootPath() + "/sent.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void type(corvane::FrmAddSMS& window, const QString& text) { window.textBox()->setPlainText(text); }

void addNumber(corvane::FrmAddSMS& window, const QString& number) {
    window.numberBox()->setText(number);
    window.CmdAdd_Click();
}

// Each row of a list as its first columns joined: sender or recipient, text, status (and time).
QStringList listRows(e2e::Program& program, const QString& list, int columns) {
    QStringList rows;
    auto* view = qobject_cast<QTreeWidget*>(program.window->control(list));
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << view->topLevelItem(i)->text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList outboxRows() {
    QStringList rows;
    for (const corvane::OutboxRow& r : corvane::smsPage().outbox) rows << r.recipient + "|" + r.text + "|" + r.status;
    return rows;
}

class SmsE2e : public ::testing::Test {
protected:
    void SetUp() override {
        handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
    }
    bool messageShown(const QString& start) {
        return e2e::waitUntil([&] {
            return std::any_of(program->messages.texts.begin(), program->messages.texts.end(),
                               [&](const QString& t) { return t.startsWith(start); });
        }, e2e::kEventMs);
    }
    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
};

TEST_F(SmsE2e, ReadReplySendToThreeAndANewMessageWhileComposing) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(e2e::connect(p)) << p.trace();

    // The phonebook is read first, so that the senders show by name.
    ASSERT_TRUE(e2e::readPhonebook(p)) << p.trace();

    // SMS page, Read from handset.
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    ASSERT_EQ(p.state().curPage, corvane::PageSms);
    corvane::shell().PictureButtons_Click(8);
    EXPECT_TRUE(p.progressShown());
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
        << p.trace();
    EXPECT_FALSE(p.state().modalOpen);
    QTreeWidget* inbox = e2e::listView(p);
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->topLevelItemCount(), 41);
    const QStringList senders = columnTexts(inbox, 0).mid(0, 5);
    const QStringList texts = columnTexts(inbox, 1).mid(0, 5);
    EXPECT_EQ(senders, (QStringList{"张伟", "李娜", "Service", "Anna Berg", "刘洋"})) << texts.join("|").toStdString();
    EXPECT_EQ(texts[0], "明天上午十点开会，别忘了带资料。");
    EXPECT_EQ(texts[2], "Your balance is 58.20.");
    EXPECT_TRUE(texts[3].startsWith("Hi! Landing at 14:05,"));
    EXPECT_EQ(columnTexts(inbox, 2).mid(0, 2), (QStringList{"Unread", "Read"}));
    EXPECT_EQ(p.state().simSmsUsed, 3);
    EXPECT_EQ(p.state().handsetSmsUsed, 5);

    // Reply to the newest message: it goes to the number it came from.
    inbox->setCurrentItem(inbox->topLevelItem(0));
    inbox->topLevelItem(0)->setSelected(true);
    corvane::ListView1_DblClick(0);
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    ASSERT_TRUE(compose.isVisible());
    EXPECT_EQ(compose.windowTitle(), "Edit SMS");
    EXPECT_TRUE(compose.textBox()->isReadOnly());
    compose.reply_Click();
    type(compose, "OK, see you at ten");
    compose.CmdSend_Click();
    ASSERT_TRUE(messageShown("Send SMS successfully")) << p.trace();
    EXPECT_TRUE(sentLog(*handset).contains("13800138000\t")) << sentLog(*handset).toStdString();
    EXPECT_FALSE(compose.isVisible());
    EXPECT_FALSE(p.progressShown());

    // A message to three recipients; the handset refuses the second.
    ASSERT_TRUE(handset->failAfter("SMS-BODY", 1, 1, "+CMS ERROR: 304"));
    corvane::shell().PictureButtons_Click(2);  // New
    ASSERT_TRUE(compose.isVisible());
    EXPECT_EQ(compose.windowTitle(), "New SMS");
    for (const char* number : {"10010", "10020", "10030"}) addNumber(compose, number);
    type(compose, "Three of you");
    compose.CmdSend_Click();
    ASSERT_TRUE(messageShown("Send SMS failed")) << p.trace();
    EXPECT_TRUE(p.messages.texts.contains("Send SMS failed: 10020")) << p.messages.texts.join("|").toStdString();
    const QString log = sentLog(*handset);
    EXPECT_TRUE(log.contains("10010\t") && log.contains("10030\t")) << log.toStdString();
    EXPECT_FALSE(log.contains("10020\t"));
    EXPECT_FALSE(p.progressShown());
    EXPECT_FALSE(p.state().modalOpen);
    QTreeWidget* outbox = e2e::listView(p, "ListView2");
    ASSERT_TRUE(outbox && outbox->isVisible());
    const int row = static_cast<int>(columnTexts(outbox, 1).indexOf("Three of you"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(outbox->topLevelItem(row)->text(0), "10010");
    EXPECT_EQ(outbox->topLevelItem(row)->text(2), "Unsent");
    // The reply is there too, sent.
    const int reply = static_cast<int>(columnTexts(outbox, 1).indexOf("OK, see you at ten"));
    ASSERT_GE(reply, 0);
    EXPECT_EQ(outbox->topLevelItem(reply)->text(2), "Sent");

    // Toolbar Send SMS sends the unsent row again, to its recipient, without the window.
    outbox->setCurrentItem(outbox->topLevelItem(row));
    outbox->topLevelItem(row)->setSelected(true);
    corvane::ListView2_ItemClick(row);
    const qsizetype shown = p.messages.texts.size();
    corvane::shell().PictureButtons_Click(6);
    ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.size() > shown; }, e2e::kEventMs)) << p.trace();
    EXPECT_EQ(p.messages.texts.last(), "Send SMS successfully");
    EXPECT_FALSE(compose.isVisible());
    const int again = static_cast<int>(columnTexts(outbox, 1).indexOf("Three of you"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(outbox->topLevelItem(again)->text(2), "Sent");
    EXPECT_EQ(sentLog(*handset).count("10010\t"), 2);

    // A message arrives while the compose window is open: the question waits until it closes.
    corvane::shell().PictureButtons_Click(2);
    ASSERT_TRUE(compose.isVisible());
    EXPECT_TRUE(p.state().modalOpen);
    ASSERT_TRUE(handset->injectSms("+8613912345678", "26/12/17,10:00:00+32", "are you there?"));
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().newSmsPending; }, e2e::kEventMs)) << p.trace();
    e2e::waitUntil([] { return false; }, 1500);  // Timer3 ticks meanwhile
    EXPECT_FALSE(p.messages.texts.contains(kQuestion));
    p.messages.answers.push_back(corvane::MessageAnswer::Cancel);
    compose.Cancer_Click();
    EXPECT_FALSE(compose.isVisible());
    ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kQuestion); }, e2e::kEventMs)) << p.trace();
    EXPECT_FALSE(p.state().newSmsPending);
}

// Read the messages, export the inbox and outbox as a pair of message files, import the pair
// back: the lists show the same rows.
TEST_F(SmsE2e, ReadMessagesSurviveExportAndImport) {
    ASSERT_TRUE(program->started);
    e2e::Program& p = *program;
    corvane::InitCaptions();
    QTemporaryDir work;
    e2e::OneFileDialog dialog;

    p.pressConnect();
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().linkConnected; }, e2e::kScanMs)) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.progressShown(); }, e2e::kEventMs));
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    ASSERT_EQ(p.state().curPage, corvane::PageSms);
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
        << p.trace();
    const QStringList inbox = listRows(p, "ListView1", 4);
    ASSERT_EQ(inbox.size(), 41);
    ASSERT_FALSE(inbox[0].startsWith('|')) << "the sample's messages are read";

    // Export: the pair of files holds both lists (the outbox is filled from the read first).
    dialog.name = work.path() + "/box.in";
    corvane::shell().PictureButtons_Click(7);
    ASSERT_TRUE(QFileInfo::exists(work.path() + "/box.in")) << p.messages.texts.join("|").toStdString();
    ASSERT_TRUE(QFileInfo::exists(work.path() + "/box.out"));
    ASSERT_EQ(p.messages.texts.size(), 1);
    const QStringList outbox = outboxRows();
    ASSERT_FALSE(outbox.isEmpty());

    // Import: the lists are emptied and filled from the files, the inbox in front.
    corvane::shell().PictureButtons_Click(4);
    EXPECT_TRUE(p.state().smsImported);
    EXPECT_EQ(p.messages.texts.size(), 1) << p.messages.texts.join("|").toStdString();
    EXPECT_EQ(listRows(p, "ListView1", 4), inbox);
    EXPECT_EQ(outboxRows(), outbox);
    EXPECT_EQ(listRows(p, "ListView2", 3), outbox);
    EXPECT_TRUE(p.window->control(QStringLiteral("ListView1"))->isVisible());
    EXPECT_FALSE(corvane::smsPage().outboxView);
}

}  // namespace

CORVANE_E2E_MAIN()
