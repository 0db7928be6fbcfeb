// End to end: the real program with the sample handset. Read the messages (senders by name),
// reply to one, send to three recipients of whom the handset refuses the second, and a new
// message that arrives while the compose window is open; the read messages exported as a pair
// of message files and imported back.
#include "../connection/E2eProgram.h"
#include "QtPrinters.h"
#include "HandsetProcess.h"

#include "files/JavaIndexCheck.h"
#include "phonebook/ListViewEvents.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "phonebook/ExchangeFiles.h"
#include "sms/DeliveredSms.h"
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
        QFile::remove(corvane::deliveredSmsPath());  // the process's private folder: no message kept yet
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
    // One outbox row per recipient, each with its own status.
    QTreeWidget* outbox = e2e::listView(p, "ListView2");
    ASSERT_TRUE(outbox && outbox->isVisible());
    QStringList threeRows;
    for (const QString& r : listRows(p, "ListView2", 3))
        if (r.contains("|Three of you|")) threeRows << r;
    threeRows.sort();
    EXPECT_EQ(threeRows, (QStringList{"10010|Three of you|Sent", "10020|Three of you|Unsent", "10030|Three of you|Sent"}));
    const int row = static_cast<int>(listRows(p, "ListView2", 3).indexOf("10020|Three of you|Unsent"));
    ASSERT_GE(row, 0);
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
    EXPECT_TRUE(listRows(p, "ListView2", 3).contains("10020|Three of you|Sent"));
    EXPECT_EQ(sentLog(*handset).count("10020\t"), 1);
    EXPECT_EQ(sentLog(*handset).count("10010\t"), 1);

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

    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    ASSERT_TRUE(e2e::readPhonebook(p)) << p.trace();  // the senders show by name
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

    // The files hold numbers, not names; a reply to an imported message reaches its sender.
    QFile in(work.path() + "/box.in");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray inBytes = in.readAll();
    EXPECT_TRUE(inBytes.contains("13800138000")) << inBytes.left(200).toStdString();
    EXPECT_FALSE(inBytes.contains(QString("张伟").toLocal8Bit())) << "a name where the number belongs";
    ASSERT_TRUE(inbox[0].startsWith("张伟|"));
    QTreeWidget* list = e2e::listView(p);
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    corvane::ListView1_DblClick(0);
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    ASSERT_TRUE(compose.isVisible());
    compose.reply_Click();
    type(compose, "Got it");
    compose.CmdSend_Click();
    ASSERT_TRUE(messageShown("Send SMS successfully")) << p.messages.texts.join("|").toStdString();
    EXPECT_TRUE(sentLog(*handset).contains("13800138000\t")) << sentLog(*handset).toStdString();
}

// A message the handset delivers while connected is announced; after OK and the read it
// starts, it is in the inbox (unread, kept on the PC), and again after the program restarts.
TEST_F(SmsE2e, DeliveredMessageIsKeptThroughReadsAndARestart) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    auto readAndFind = [&](e2e::Program& p) -> QString {
        corvane::shell().menuItemClick(QStringLiteral("mnusms"));
        corvane::shell().PictureButtons_Click(8);
        if (!e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
            return "read did not end: " + QString::fromStdString(p.trace());
        for (const QString& row : listRows(p, "ListView1", 5))
            if (row.contains("are you there?")) return row;
        return "not in the inbox";
    };
    {
        e2e::Program& p = *program;
        ASSERT_TRUE(e2e::connect(p)) << p.trace();
        ASSERT_TRUE(handset->injectSms("+8613912345678", "26/12/17,10:00:00+32", "are you there?"));
        ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kQuestion); }, e2e::kEventMs)) << p.trace();
        // OK (the scripted answer) reads the messages.
        ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
            << p.trace();
        const QStringList rows = listRows(p, "ListView1", 5);
        EXPECT_TRUE(rows.contains("+8613912345678|are you there?|Unread|26/12/17 10:00|PC")) << rows.join("\n").toStdString();
        EXPECT_EQ(readAndFind(p), "+8613912345678|are you there?|Unread|26/12/17 10:00|PC");
    }
    program.reset();
    program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(*program)) << program->trace();
    EXPECT_EQ(readAndFind(*program), "+8613912345678|are you there?|Unread|26/12/17 10:00|PC");
}

// The handset refuses the send's set-up ("ERROR" to "AT+CMGF"): no text comes for that send,
// only its failed result block. The send still ends, its window closed, with a message naming
// the recipient, and goes on with the next.
TEST_F(SmsE2e, RefusedSetUpEndsTheSendWithItsWindowClosed) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    struct Case {
        const char* name;
        QStringList numbers;
        QString message;
        QString sent;  // the number the handset sent to, if any
    };
    const Case cases[] = {
        {"one recipient", {"10010"}, "Send SMS failed: 10010", ""},
        {"two recipients", {"10020", "10030"}, "Send SMS failed: 10020", "10030"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(handset->failNext("AT+CMGF", 1, "ERROR"));
        const qsizetype shown = p.messages.texts.size();
        corvane::shell().PictureButtons_Click(2);  // New
        ASSERT_TRUE(compose.isVisible());
        for (const QString& number : c.numbers) addNumber(compose, number);
        type(compose, QString("set-up refused, ") + c.name);
        compose.CmdSend_Click();
        EXPECT_TRUE(p.progressShown());
        ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.size() > shown; }, e2e::kEventMs)) << p.trace();
        EXPECT_EQ(p.messages.texts.last(), c.message);
        EXPECT_FALSE(p.progressShown());
        EXPECT_FALSE(p.state().modalOpen);
        EXPECT_FALSE(compose.isVisible());
        const QString log = sentLog(*handset);
        EXPECT_FALSE(log.contains(c.numbers[0] + "\t")) << log.toStdString();
        if (!c.sent.isEmpty()) {
            EXPECT_TRUE(log.contains(c.sent + "\t")) << log.toStdString();
        }
    }
}

// A send started while the game index check that follows a connect still has its listing and
// fetches out: their result blocks come first, and the send is judged by its own (the refused
// set-up), not by a fetch that went well.
TEST_F(SmsE2e, SendDuringTheConnectsIndexCheckTakesItsOwnAnswer) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(handset->delayNext("AT*LIST", 1, 2000));
    p.pressConnect();
    ASSERT_TRUE(e2e::waitUntil([] { return corvane::javaIndexCheckRunning(); }, e2e::kScanMs)) << p.trace();
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    ASSERT_TRUE(handset->failNext("AT+CMGF", 1, "ERROR"));
    const qsizetype shown = p.messages.texts.size();
    corvane::shell().PictureButtons_Click(2);  // New
    ASSERT_TRUE(compose.isVisible());
    addNumber(compose, "10060");
    type(compose, "sent while the game list is checked");
    compose.CmdSend_Click();
    ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.size() > shown; }, e2e::kEventMs)) << p.trace();
    EXPECT_EQ(p.messages.texts.last(), "Send SMS failed: 10060");
    EXPECT_FALSE(sentLog(*handset).contains("10060\t"));
    EXPECT_TRUE(e2e::waitUntil([] { return corvane::javaIndexCheckDone(); }, e2e::kEventMs));
}

// A recipient whose set-up takes longer than the progress window's idle close (10 s): the
// window stays up, the send waits for the handset's answer, and both recipients get it.
TEST_F(SmsE2e, SlowRecipientKeepsItsWindowUntilTheAnswer) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    // Each set-up command answered within the library's 6 s, together past 10 s.
    for (const char* command : {"AT+CMGF", "AT+CSMP", "AT+CSCS"}) ASSERT_TRUE(handset->delayNext(command, 1, 4000));
    corvane::shell().PictureButtons_Click(2);  // New
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    for (const char* number : {"10040", "10050"}) addNumber(compose, number);
    type(compose, "slow handset");
    compose.CmdSend_Click();
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.messages.texts.isEmpty(); }, e2e::kEventMs + 12000)) << p.trace();
    EXPECT_EQ(p.messages.texts.last(), "Send SMS successfully");
    const QString log = sentLog(*handset);
    EXPECT_TRUE(log.contains("10040\t") && log.contains("10050\t")) << log.toStdString();
    QStringList rows;
    for (const QString& r : listRows(p, "ListView2", 3))
        if (r.contains("|slow handset|")) rows << r;
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"10040|slow handset|Sent", "10050|slow handset|Sent"}));
    EXPECT_FALSE(p.progressShown());
    EXPECT_FALSE(p.state().modalOpen);
}

// Without a handset the double-clicks on either box say so and open nothing to send with.
TEST_F(SmsE2e, DoubleClicksWithoutAHandsetSaySo) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/offline.in";
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(writeFile(dialog.name, corvane::inboxFileBytes({{"10086", "hello", "Unread", "26/12/01 09:30"}})));
    ASSERT_TRUE(writeFile(work.path() + "/offline.out", corvane::outboxFileBytes({{"10010", "draft", "Unsent", {}}})));
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    corvane::shell().PictureButtons_Click(4);  // Import, the one command besides Empty offline
    ASSERT_TRUE(p.state().smsImported) << p.messages.texts.join("|").toStdString();
    for (const char* list : {"ListView1", "ListView2"}) {
        SCOPED_TRACE(list);
        QTreeWidget* view = e2e::listView(p, list);
        ASSERT_NE(view, nullptr);
        view->setCurrentItem(view->topLevelItem(0));
        view->topLevelItem(0)->setSelected(true);
        const qsizetype shown = p.messages.texts.size();
        if (QString(list) == "ListView1") corvane::ListView1_DblClick(0);
        else corvane::ListView2_DblClick(0);
        ASSERT_EQ(p.messages.texts.size(), shown + 1);
        EXPECT_EQ(p.messages.texts.last(), "Handset is not connected to PC！");
        EXPECT_FALSE(corvane::frmAddSMSExists() && corvane::frmAddSMS().isVisible());
    }
}

// Message files in the plain format (a value a line, as it stands: backslashes are text, a GBK
// first sender may begin like the byte-order mark) are imported as they are; exported again
// and imported, every row comes back unchanged.
TEST_F(SmsE2e, PlainMessageFilesReadAsTheyStandAndComeBackFromTheExport) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    dialog.name = work.path() + "/plain.in";
    ASSERT_TRUE(writeFile(dialog.name, corvane::toGbk(QString::fromUtf8("锘可\r\nC:\\new\\reports\r\nRead\r\n26/12/01 09:30\r\n"
                                                                         "10086\r\n第一行\\n第二行\r\nUnread\r\nt\r\n"))));
    ASSERT_TRUE(writeFile(work.path() + "/plain.out", corvane::toGbk(QString::fromUtf8("10010\r\na\\0b\\\\\r\nUnsent\r\n"))));
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    corvane::shell().PictureButtons_Click(4);  // import
    ASSERT_TRUE(p.state().smsImported) << p.messages.texts.join("|").toStdString();
    const QStringList inbox = listRows(p, "ListView1", 4);
    const QStringList outbox = outboxRows();
    EXPECT_EQ(inbox, (QStringList{QString::fromUtf8("锘可|C:\\new\\reports|Read|26/12/01 09:30"),
                                  QString::fromUtf8("10086|第一行\\n第二行|Unread|t")}));
    EXPECT_EQ(outbox, QStringList{"10010|a\\0b\\\\|Unsent"});

    dialog.name = work.path() + "/again.in";
    corvane::shell().PictureButtons_Click(7);  // export
    QFile again(dialog.name);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly)) << p.messages.texts.join("|").toStdString();
    EXPECT_TRUE(again.readAll().startsWith("\xEF\xBB\xBF")) << "the first sender's GBK would read as the mark";
    corvane::shell().PictureButtons_Click(4);  // import the export
    ASSERT_TRUE(p.state().smsImported);
    EXPECT_EQ(listRows(p, "ListView1", 4), inbox);
    EXPECT_EQ(outboxRows(), outbox);
}

}  // namespace

CORVANE_E2E_MAIN()
