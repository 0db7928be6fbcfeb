// End to end: every answer reaches the row that asked it. A delete answered late while the user
// has moved to the other page; a two-recipient send cut by a lost link, its outbox rows kept
// across reconnect and read; each opener of an outbox row sending to the row's number; the
// export keeping the messages delivered to the PC.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "files/DeleteCommand.h"
#include "phonebook/ListViewEvents.h"
#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"
#include "sms/DeliveredSms.h"
#include "sms/FrmAddSMS.h"
#include "sms/SmsCommands.h"
#include "sms/SmsPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

// The messages the handset sent: number TAB type TAB text, one a line.
QString sentLog(const testsupport::HandsetProcess& handset) {
    QFile log(QString::fromStdString(handset.rootPath() + "/sent.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Each non-empty row of a list as its first columns joined with '|'.
QStringList shownRows(e2e::Program& p, const char* list, int columns) {
    QStringList rows;
    QTreeWidget* view = e2e::listView(p, list);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        if (view->topLevelItem(i)->text(0).isEmpty()) continue;
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << view->topLevelItem(i)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

int rowStarting(e2e::Program& p, const char* list, const QString& start, int columns = 2) {
    QTreeWidget* view = e2e::listView(p, list);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << view->topLevelItem(i)->text(c);
        if (cells.join('|').startsWith(start)) return i;
    }
    return -1;
}

class SmsRowsE2e : public ::testing::Test {
protected:
    // delivered: the file of messages delivered to the PC that the program finds; none when empty.
    void start(const QByteArray& delivered = {}) {
        QFile::remove(corvane::deliveredSmsPath());
        if (!delivered.isEmpty()) {
            QDir().mkpath(QFileInfo(corvane::deliveredSmsPath()).absolutePath());
            QFile file(corvane::deliveredSmsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(delivered);
        }
        program.reset();
        handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        ASSERT_TRUE(program->started);
        corvane::InitCaptions();
        ASSERT_TRUE(e2e::connect(*program)) << program->trace();
    }
    // SMS page, Read from handset.
    bool readSms() {
        return e2e::readSms(*program);
    }
    void showOutbox() { shell().ActiveBar21_ToolEvent(QStringLiteral("outbox")); }
    bool messageShown(const QString& start) {
        return e2e::waitUntil([&] {
            for (const QString& t : program->messages.texts)
                if (t.startsWith(start)) return true;
            return false;
        }, e2e::kEventMs);
    }
    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
};

// The handset's delete command for a shown row of either page, from the entry it shows.
std::string deleteCommandFor(e2e::Program& p, bool smsPage, int row) {
    QTreeWidgetItem* item = e2e::listView(p)->topLevelItem(row);
    if (smsPage) {
        for (const corvane::InboxRow& r : corvane::smsPage().inbox)
            if (r.sender == item->text(0) && r.text == item->text(1)) {
                const bool sim = r.storage.startsWith("SIM");
                return QString("AT*SYSM=6,%1,%2").arg(sim ? 0 : 1).arg(r.storage.section(',', 1).trimmed()).toStdString();
            }
    } else {
        for (const corvane::PbListRow& r : corvane::phonebook().list1)
            if (r.name == item->text(0) && r.info == item->text(1))
                return QString("AT*SYPH=2,%1,%2").arg(r.isSim() ? 0 : 1).arg(r.index.trimmed()).toStdString();
    }
    return "no such entry";
}

// A delete answered 3 s late, after the user moved to the other page: the list now shown keeps
// its rows, and its next Delete removes the entry it shows, nothing else.
TEST_F(SmsRowsE2e, DeleteAnsweredAfterAPageChangeKeepsToItsOwnPage) {
    struct Case {
        const char* name;
        bool fromSms;       // the late delete is the SMS page's (else the phonebook's)
        const char* word;   // its command, answered late
        QString first;      // the row it deletes, by its first column
        QString next;       // the row deleted next on the other page
    };
    const Case cases[] = {
        {"SMS delete, then the phonebook", true, "AT*SYSM", "张伟", "Tom Miller"},
        {"phonebook delete, then SMS", false, "AT*SYPH", "Tom Miller", "Service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start());
        e2e::Program& p = *program;
        ASSERT_TRUE(e2e::readPhonebook(p)) << p.trace();
        ASSERT_TRUE(readSms()) << p.trace();
        const char* fromMenu = c.fromSms ? "mnusms" : "mnuphonebook";
        const char* toMenu = c.fromSms ? "mnuphonebook" : "mnusms";
        shell().menuItemClick(QString::fromLatin1(fromMenu));
        const int row = rowStarting(p, "ListView1", c.first + "|");
        ASSERT_GE(row, 0);
        const std::string lateCommand = deleteCommandFor(p, c.fromSms, row);
        ASSERT_TRUE(handset->delayNext(c.word, 1, 3000));
        ASSERT_TRUE(e2e::clickRow(p, "ListView1", row));
        e2e::pressDeleteKey(p, "ListView1");
        ASSERT_TRUE(corvane::handsetDeleteWaiting());

        shell().menuItemClick(QString::fromLatin1(toMenu));
        const QStringList otherRows = shownRows(p, "ListView1", 2);
        ASSERT_FALSE(otherRows.isEmpty());
        ASSERT_TRUE(e2e::waitUntil([] { return !corvane::handsetDeleteWaiting(); }, e2e::kEventMs));
        e2e::waitUntil([] { return false; }, 0);  // the answer's list work runs from the event loop
        EXPECT_EQ(shownRows(p, "ListView1", 2), otherRows);

        // The next Delete on the page now shown removes the entry it shows.
        const int next = rowStarting(p, "ListView1", c.next + "|");
        ASSERT_GE(next, 0);
        const std::string nextCommand = deleteCommandFor(p, !c.fromSms, next);
        const QString nextRow = e2e::listView(p)->topLevelItem(next)->text(0) + "|" + e2e::listView(p)->topLevelItem(next)->text(1);
        ASSERT_TRUE(e2e::clickRow(p, "ListView1", next));
        e2e::pressDeleteKey(p, "ListView1");
        ASSERT_TRUE(e2e::waitUntil([&] { return !shownRows(p, "ListView1", 2).contains(nextRow); }, e2e::kEventMs))
            << p.messages.texts.join("|").toStdString();
        QStringList expected = otherRows;
        expected.removeAll(nextRow);
        EXPECT_EQ(shownRows(p, "ListView1", 2), expected);
        const std::string deletes = c.fromSms ? "AT*SYSM=6," : "AT*SYPH=2,";
        const std::string otherDeletes = c.fromSms ? "AT*SYPH=2," : "AT*SYSM=6,";
        EXPECT_EQ(e2e::countCommands(*handset, deletes), 1u);
        EXPECT_EQ(e2e::countCommands(*handset, lateCommand), 1u) << lateCommand;
        EXPECT_EQ(e2e::countCommands(*handset, otherDeletes), 1u);
        EXPECT_EQ(e2e::countCommands(*handset, nextCommand), 1u) << nextCommand;
    }
}

// Two recipients; the link is lost once the handset took the second text. The first is Sent,
// the second unknown (it is in the handset's sent log): both rows stay through the reconnect
// and a read, and sending the unknown one again asks first.
TEST_F(SmsRowsE2e, SendCutByALostLinkKeepsItsRows) {
    ASSERT_NO_FATAL_FAILURE(start());
    e2e::Program& p = *program;
    ASSERT_TRUE(readSms()) << p.trace();
    ASSERT_TRUE(handset->failAfter("SMS-BODY", 1, 1, "<done-hangup>"));
    shell().PictureButtons_Click(2);  // New
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    for (const char* number : {"10010", "10020"}) {
        compose.numberBox()->setText(number);
        compose.CmdAdd_Click();
    }
    compose.textBox()->setPlainText("cut short");
    compose.CmdSend_Click();
    ASSERT_TRUE(messageShown("Not known whether the SMS was sent")) << p.messages.texts.join("|").toStdString();
    EXPECT_EQ(p.messages.texts.last(), "Not known whether the SMS was sent: 10020");
    const QStringList expected{"10020|cut short|Unknown", "10010|cut short|Sent"};
    auto cutRows = [&] {
        QStringList rows;
        for (const QString& r : shownRows(p, "ListView2", 3))
            if (r.contains("|cut short|")) rows << r;
        return rows;
    };
    EXPECT_EQ(cutRows(), expected);
    const QString log = sentLog(*handset);
    EXPECT_TRUE(log.contains("10010\t") && log.contains("10020\t")) << log.toStdString();

    // The link is found lost; the handset answers again; connect and read.
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.state().linkConnected; }, 3 * e2e::kEventMs)) << p.trace();
    ASSERT_TRUE(handset->setSilent(false));
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.progressShown(); }, e2e::kEventMs));
    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    ASSERT_TRUE(readSms()) << p.trace();
    showOutbox();
    EXPECT_EQ(cutRows(), expected) << shownRows(p, "ListView2", 3).join("\n").toStdString();

    // Toolbar Send on the unknown row asks first; Cancel sends nothing.
    const int row = rowStarting(p, "ListView2", "10020|cut short");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(e2e::clickRow(p, "ListView2", row));
    p.messages.answers.push_back(corvane::MessageAnswer::Cancel);
    const qsizetype shown = p.messages.texts.size();
    shell().PictureButtons_Click(6);
    ASSERT_EQ(p.messages.texts.size(), shown + 1);
    EXPECT_EQ(p.messages.texts.last(), "This SMS may already have been sent. Send it again?");
    EXPECT_FALSE(p.progressShown());
    EXPECT_EQ(sentLog(*handset).count("10020\t"), 1);
}

// Each opener of an outbox row - double-click, toolbar Edit, toolbar Send - sends a draft to a
// contact to the row's number, after a read rebuilt the outbox, and the row records the text
// sent and the outcome.
TEST_F(SmsRowsE2e, EveryOutboxOpenerSendsToTheRowsNumber) {
    enum class Opener { DoubleClick, Edit, Send };
    struct Case {
        const char* draft;
        Opener opener;
        const char* sent;  // the text sent (the window's openers change it first)
    };
    const Case cases[] = {
        {"draft one", Opener::DoubleClick, "changed by double-click"},
        {"draft two", Opener::Edit, "changed by Edit"},
        {"draft three", Opener::Send, "draft three"},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    e2e::Program& p = *program;
    ASSERT_TRUE(e2e::readPhonebook(p)) << p.trace();
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    // Drafts to a contact, picked on the phonebook page.
    for (const Case& c : cases) {
        shell().menuItemClick(QStringLiteral("mnuphonebook"));
        const int contact = rowStarting(p, "ListView1", "张伟|");
        ASSERT_TRUE(e2e::clickRow(p, "ListView1", contact));
        corvane::pmnusendSMS_Click();
        ASSERT_TRUE(compose.isVisible());
        ASSERT_EQ(compose.recipients().size(), 1u);
        ASSERT_EQ(compose.recipients()[0].number, "13800138000");
        compose.textBox()->setPlainText(c.draft);
        compose.Save_Click();
    }
    ASSERT_TRUE(readSms()) << p.trace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft);
        showOutbox();
        const int row = rowStarting(p, "ListView2", QString("张伟|") + c.draft);
        ASSERT_GE(row, 0) << shownRows(p, "ListView2", 3).join("\n").toStdString();
        ASSERT_TRUE(e2e::clickRow(p, "ListView2", row));
        const qsizetype shown = p.messages.texts.size();
        if (c.opener == Opener::Send) {
            shell().PictureButtons_Click(6);
        } else {
            if (c.opener == Opener::DoubleClick) corvane::ListView2_DblClick(row);
            else shell().PictureButtons_Click(3);
            ASSERT_TRUE(compose.isVisible());
            ASSERT_EQ(compose.recipients().size(), 1u);
            compose.textBox()->setPlainText(c.sent);
            compose.CmdSend_Click();
        }
        ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.size() > shown; }, e2e::kEventMs)) << p.trace();
        EXPECT_EQ(p.messages.texts.last(), "Send SMS successfully");
        EXPECT_TRUE(sentLog(*handset).contains(QString("13800138000\t")) && sentLog(*handset).contains(c.sent))
            << sentLog(*handset).toStdString();
        showOutbox();
        EXPECT_TRUE(shownRows(p, "ListView2", 3).contains(QString("张伟|%1|Sent").arg(c.sent)))
            << shownRows(p, "ListView2", 3).join("\n").toStdString();
    }
    EXPECT_FALSE(sentLog(*handset).contains("张伟\t"));
}

// A message delivered to the PC: opened, it reads Read after a read; Cancel in the import's file
// dialog changes nothing; the export copies it and keeps it.
TEST_F(SmsRowsE2e, ExportKeepsTheDeliveredMessages) {
    ASSERT_NO_FATAL_FAILURE(start());
    e2e::Program& p = *program;
    shell().menuItemClick(QStringLiteral("mnusms"));
    ASSERT_TRUE(handset->injectSms("+8613912345678", "26/12/17,10:00:00+32", "kept on the PC"));
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown() &&
                                            !shownRows(p, "ListView1", 1).isEmpty(); }, e2e::kEventMs))
        << p.trace();
    const QString unread = "+8613912345678|kept on the PC|Unread";
    ASSERT_TRUE(shownRows(p, "ListView1", 3).contains(unread)) << shownRows(p, "ListView1", 3).join("\n").toStdString();

    // Opened, then read again: Read.
    const int row = rowStarting(p, "ListView1", unread, 3);
    ASSERT_TRUE(e2e::clickRow(p, "ListView1", row));
    corvane::ListView1_DblClick(row);
    ASSERT_TRUE(corvane::frmAddSMS().isVisible());
    corvane::frmAddSMS().Cancer_Click();
    const QString read = "+8613912345678|kept on the PC|Read";
    EXPECT_TRUE(shownRows(p, "ListView1", 3).contains(read));
    ASSERT_TRUE(readSms()) << p.trace();
    const QStringList inbox = shownRows(p, "ListView1", 3);
    EXPECT_TRUE(inbox.contains(read)) << inbox.join("\n").toStdString();

    // Import, the file dialog cancelled: the lists stay.
    e2e::OneFileDialog dialog;
    shell().PictureButtons_Click(4);
    EXPECT_EQ(shownRows(p, "ListView1", 3), inbox);

    // Export: the file holds the message, the inbox and the store keep it, a read shows it.
    QTemporaryDir work;
    dialog.name = work.path() + "/kept.in";
    shell().PictureButtons_Click(7);
    QFile in(dialog.name);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << p.messages.texts.join("|").toStdString();
    EXPECT_TRUE(in.readAll().contains("kept on the PC"));
    EXPECT_EQ(shownRows(p, "ListView1", 3), inbox);
    ASSERT_EQ(corvane::deliveredSms().messages().size(), 1u);
    ASSERT_TRUE(readSms()) << p.trace();
    EXPECT_TRUE(shownRows(p, "ListView1", 3).contains(read));
}

// The file of delivered messages holds one entry that cannot be read between two that can: the
// inbox shows the two after a read, the user is told once, the whole file is kept as a copy.
// Their texts - a line break, a zero character, backslashes - go through the export and the
// import whole, and the rows after them are all there.
TEST_F(SmsRowsE2e, AnUnreadableDeliveredEntryLeavesTheOthersInTheInboxAndTheirTextsSurviveExport) {
    const QByteArray delivered =
        R"({"messages": [{"id": "1", "number": "+8613912345678", "time": "26/12/17 10:00:00", "text": "first", "read": true},
                         {"id": "2", "number": "10086" "text": "unreadable"},
                         {"id": "3", "number": "10010", "time": "26/12/17 11:00:00",
                          "text": "line one\nline two\\0 C:\\new \u0000 tail", "read": false}], "nextId": "4"})";
    ASSERT_NO_FATAL_FAILURE(start(delivered));
    e2e::Program& p = *program;
    const QString damaged = "The file of messages delivered to the PC was damaged: 1 message(s) in it could not be read";
    auto toldDamaged = [&] { return p.messages.texts.filter(damaged).size(); };
    ASSERT_TRUE(readSms()) << p.trace();
    ASSERT_TRUE(messageShown(damaged)) << p.messages.texts.join("|").toStdString();
    const QString third = QString("line one\nline two\\0 C:\\new ") + QChar(0) + " tail";
    const QStringList inbox = shownRows(p, "ListView1", 3);
    EXPECT_TRUE(inbox.contains("+8613912345678|first|Read")) << inbox.join("\n").toStdString();
    EXPECT_TRUE(inbox.contains("10010|" + third + "|Unread")) << inbox.join("\n").toStdString();
    EXPECT_TRUE(inbox.filter("unreadable").isEmpty());
    const QStringList copies = QDir(QFileInfo(corvane::deliveredSmsPath()).absolutePath())
                                   .entryList({"delivered-sms.json.damaged-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QFileInfo(corvane::deliveredSmsPath()).absolutePath() + "/" + copies[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), delivered);
    ASSERT_TRUE(readSms()) << p.trace();
    shell().menuItemClick(QStringLiteral("mnuphonebook"));
    shell().menuItemClick(QStringLiteral("mnusms"));
    EXPECT_EQ(toldDamaged(), 1) << "told once";

    // Exported and imported again: the same rows, every character of the texts kept.
    const QStringList before = shownRows(p, "ListView1", 4);
    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    dialog.name = work.path() + "/box.in";
    shell().PictureButtons_Click(7);
    ASSERT_TRUE(messageShown("SMS have been exported to:")) << p.messages.texts.join("|").toStdString();
    QFile in(dialog.name);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray inBytes = in.readAll();
    // The line break and the zero character as the file's marks, the backslashes as they stand.
    EXPECT_TRUE(QString::fromUtf8(inBytes).contains(
        QString::fromUtf16(u"\r\nline one\u240Aline two\\0 C:\\new \u2400 tail\r\n")))
        << inBytes.toStdString();
    shell().PictureButtons_Click(0);  // the lists emptied
    EXPECT_TRUE(shownRows(p, "ListView1", 4).isEmpty());
    shell().PictureButtons_Click(4);
    ASSERT_TRUE(p.state().smsImported) << p.messages.texts.join("|").toStdString();
    EXPECT_EQ(shownRows(p, "ListView1", 4), before);
    EXPECT_EQ(toldDamaged(), 1);
}

// A delivered message of 149 characters, forwarded: the window keeps it whole and says why
// Start sending does not send it; the handset gets nothing. Shortened to 70, it goes whole.
TEST_F(SmsRowsE2e, ForwardOfALongMessageSendsNothingCutAndSaysWhy) {
    const QString longText = QString("0123456789").repeated(14) + "abcdefghi";
    ASSERT_EQ(longText.size(), 149);
    ASSERT_NO_FATAL_FAILURE(start(QString(R"({"messages": [{"id": "1", "number": "10086", "time": "26/12/17 10:00:00", "text": "%1", "read": true}], "nextId": "2"})")
                                      .arg(longText)
                                      .toUtf8()));
    e2e::Program& p = *program;
    ASSERT_TRUE(readSms()) << p.trace();
    const int row = rowStarting(p, "ListView1", "10086|" + longText);
    ASSERT_GE(row, 0) << shownRows(p, "ListView1", 2).join("\n").toStdString();
    ASSERT_TRUE(e2e::clickRow(p, "ListView1", row));
    corvane::ListView1_DblClick(row);
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    ASSERT_TRUE(compose.isVisible());
    compose.forward_Click();
    EXPECT_EQ(compose.textBox()->toPlainText(), longText);
    EXPECT_EQ(compose.charactersLeftLabel()->text(), "-79");
    compose.numberBox()->setText("10010");
    compose.CmdAdd_Click();
    p.messages.texts.clear();
    compose.CmdSend_Click();
    EXPECT_EQ(p.messages.texts,
              QStringList{"The SMS text is longer than 70 characters (it has 149); please shorten it before sending"});
    EXPECT_TRUE(compose.isVisible());
    EXPECT_FALSE(p.progressShown());
    EXPECT_EQ(compose.textBox()->toPlainText(), longText);

    // Shortened to its first 70 characters by the user, it is sent as it stands.
    compose.textBox()->setPlainText(longText.left(70));
    compose.CmdSend_Click();
    ASSERT_TRUE(messageShown("Send SMS successfully")) << p.messages.texts.join("|").toStdString();
    EXPECT_EQ(sentLog(*handset).count(QString("10010\t")), 1);
    EXPECT_TRUE(sentLog(*handset).contains(longText.left(70) + "\n")) << sentLog(*handset).toStdString();
    EXPECT_FALSE(sentLog(*handset).contains(longText.left(71)));
}

// An empty outbox row opened by double-click, Edit or the toolbar's Send holds no message: what
// the user writes there is a new one. Saved it is a draft on the PC, sent it is recorded Sent;
// either way the row is there after Inbox -> Outbox and after a read, and a sent text is in the
// handset's log once.
TEST_F(SmsRowsE2e, AnEmptyOutboxRowOpensANewMessage) {
    enum class Opener { DoubleClick, Edit, Send };
    struct Case {
        const char* text;
        Opener opener;
        bool send;  // Start sending, else Save
    };
    const Case cases[] = {
        {"empty row, double-click, save", Opener::DoubleClick, false},
        {"empty row, double-click, send", Opener::DoubleClick, true},
        {"empty row, edit, save", Opener::Edit, false},
        {"empty row, edit, send", Opener::Edit, true},
        {"empty row, send button, save", Opener::Send, false},
        {"empty row, send button, send", Opener::Send, true},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    e2e::Program& p = *program;
    ASSERT_TRUE(readSms()) << p.trace();
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    auto expectedRow = [](const Case& c) { return QString("10010|%1|%2|PC").arg(c.text, c.send ? "Sent" : "Unsent"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A saved draft fills the outbox up with empty rows (a rebuilt outbox shows none).
        shell().PictureButtons_Click(2);
        compose.numberBox()->setText("10086");
        compose.CmdAdd_Click();
        compose.textBox()->setPlainText("seed draft");
        compose.Save_Click();
        QTreeWidget* outbox = e2e::listView(p, "ListView2");
        int row = -1;
        for (int i = 0; outbox && i < outbox->topLevelItemCount() && row < 0; ++i)
            if (outbox->topLevelItem(i)->text(0).isEmpty() && outbox->topLevelItem(i)->text(2).isEmpty()) row = i;
        ASSERT_GE(row, 0);
        ASSERT_TRUE(e2e::clickRow(p, "ListView2", row));
        if (c.opener == Opener::DoubleClick) corvane::ListView2_DblClick(row);
        else shell().PictureButtons_Click(c.opener == Opener::Edit ? 3 : 6);
        ASSERT_TRUE(compose.isVisible());
        EXPECT_TRUE(compose.recipients().empty());
        compose.numberBox()->setText("10010");
        compose.CmdAdd_Click();
        compose.textBox()->setPlainText(c.text);
        const qsizetype shown = p.messages.texts.size();
        if (c.send) {
            compose.CmdSend_Click();
            ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.size() > shown; }, e2e::kEventMs)) << p.trace();
            EXPECT_EQ(p.messages.texts.last(), "Send SMS successfully");
        } else {
            compose.Save_Click();
        }
        EXPECT_FALSE(compose.isVisible());
        shell().ActiveBar21_ToolEvent(QStringLiteral("inbox"));
        showOutbox();
        EXPECT_TRUE(shownRows(p, "ListView2", 4).contains(expectedRow(c))) << shownRows(p, "ListView2", 4).join("\n").toStdString();
    }
    ASSERT_TRUE(readSms()) << p.trace();
    showOutbox();
    const QString log = sentLog(*handset);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shownRows(p, "ListView2", 4).count(expectedRow(c)), 1) << shownRows(p, "ListView2", 4).join("\n").toStdString();
        EXPECT_EQ(log.count(QString(c.text)), c.send ? 1 : 0) << log.toStdString();
    }
}

}  // namespace

CORVANE_E2E_MAIN()
