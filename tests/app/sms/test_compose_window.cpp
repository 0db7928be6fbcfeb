// The compose window without a handset: drafts, the long-text rule, the recipient kept by name.
#include "ShellTestSupport.h"
#include "phonebook/PbListRow.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "sms/FrmAddSMS.h"
#include "sms/SmsCommands.h"
#include "sms/SmsPage.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

class ComposeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetProgramState();
        messages = std::make_unique<testsupport::ScriptedMessageBox>();
        appState().uiLanguage = 1;
        InitCaptions();
        initSMSBuffer();
        window = std::make_unique<FrmAddSMS>();
    }
    const OutboxRow* rowWithText(const QString& text) {
        for (const OutboxRow& r : smsPage().outbox)
            if (r.text == text) return &r;
        return nullptr;
    }
    std::unique_ptr<testsupport::ScriptedMessageBox> messages;
    std::unique_ptr<FrmAddSMS> window;
};

}  // namespace

TEST_F(ComposeWindow, CancelWithSaveStoresTheSameDraftAsSave) {
    for (const bool viaCancel : {false, true}) {
        SCOPED_TRACE(viaCancel ? "Cancel, then OK" : "Save");
        const QString text = viaCancel ? "by cancel" : "by save";
        window->openNew();
        window->numberBox()->setText("13800");
        window->CmdAdd_Click();
        window->textBox()->setPlainText(text);
        if (viaCancel) {
            messages->answers.push_back(MessageAnswer::Ok);
            window->Cancer_Click();
            EXPECT_TRUE(messages->texts.contains("Whether save this short message or not?"));
        } else {
            window->Save_Click();
        }
        const OutboxRow* row = rowWithText(text);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(*row, (OutboxRow{"13800", text, "Unsent", "PC", "0"}));
        // Its twin in the buffer keeps it when the outbox is rebuilt.
        EXPECT_GT(smsPage().buffer.GetItemIndexInSMSBuffer(*row), 0);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(appState().multiSendPending);
    }
    EXPECT_GE(smsPage().outbox.size(), 41u);
}

TEST_F(ComposeWindow, EditedDraftKeepsItsContactByName) {
    phonebook().list3.push_back(PbListRow{"Ann", captions().CapMobilePhone + ":555;", "", "Handset", "1", ""});
    window->openNew({{"Ann", "555"}});
    window->textBox()->setPlainText("draft");
    window->Save_Click();
    const OutboxRow* row = rowWithText("draft");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->recipient, "Ann");
    EXPECT_EQ(row->index, "1");

    window->openOutboxMessage(row->id, false);
    ASSERT_EQ(window->recipients().size(), 1u);
    EXPECT_EQ(window->recipients()[0].number, "555");
    window->textBox()->setPlainText("draft, edited");
    window->Save_Click();
    row = rowWithText("draft, edited");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->recipient, "Ann");
    EXPECT_EQ(row->index, "1");
    EXPECT_EQ(row->storage, "PC");
    EXPECT_GT(smsPage().buffer.GetItemIndexInSMSBuffer(*row), 0);
}

// A message the handset stores stays as the handset holds it: a saved edit of it is a new draft
// on the PC (kept by the buffer); a Save that changes nothing adds no row.
TEST_F(ComposeWindow, SavedEditOfAStoredMessageIsADraftOnThePc) {
    struct Case {
        const char* name;
        QString storage;
        QString number;  // the recipient in the window when saved
        QString text;
        bool newDraft;
    };
    const Case cases[] = {
        {"the handset's draft, text changed", "Handset,21", "150", "edited", true},
        {"the SIM card's draft, recipient changed", "SIM card, 3", "151", "stored", true},
        {"the handset's sent message, text changed", "Handset,2", "150", "again", true},
        {"the handset's draft, nothing changed", "Handset,21", "150", "stored", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outbox view shows the row read from the handset.
        appState().curPage = PageSms;
        appState().outboxFilled = true;
        smsPage().outbox.clear();
        initSMSBuffer();
        const OutboxRow row{"150", "stored", "Unsent", c.storage, "0", 0, "150"};
        const quint64 id = appendOutboxRow(row);
        window->openOutboxMessage(id, false);
        if (c.number != "150") {
            window->recipientList()->clear();
            window->numberBox()->setText(c.number);
            window->CmdAdd_Click();
        }
        window->textBox()->setPlainText(c.text);
        window->Save_Click();
        ASSERT_NE(outboxRowById(id), nullptr);
        EXPECT_EQ(*outboxRowById(id), row);
        const auto draft = std::find_if(smsPage().outbox.begin(), smsPage().outbox.end(),
                                        [](const OutboxRow& r) { return r.storage == "PC"; });
        ASSERT_EQ(draft != smsPage().outbox.end(), c.newDraft);
        if (!c.newDraft) continue;
        EXPECT_EQ(*draft, (OutboxRow{c.number, c.text, "Unsent", "PC", "0"}));
        EXPECT_GT(smsPage().buffer.GetItemIndexInSMSBuffer(*draft), 0);
    }
}

// Drafts of the outbox: Edit then Cancel offers to keep the edits; the toolbar's Send on a
// draft without recipients lets the user add one and keeps to that draft; a contact the
// phonebook no longer knows gives no recipient without a number.
TEST_F(ComposeWindow, OutboxDraftsKeepToTheirRow) {
    auto countWithText = [](const QString& text) {
        return std::count_if(smsPage().outbox.begin(), smsPage().outbox.end(),
                             [&](const OutboxRow& r) { return r.text == text; });
    };
    window->openNew();
    window->textBox()->setPlainText("no one yet");
    window->Save_Click();
    const quint64 draft = rowWithText("no one yet")->id;

    // Edit, change the text, Cancel: asked, and OK keeps the edit in the same row.
    window->openOutboxMessage(draft, false);
    window->textBox()->setPlainText("no one yet, edited");
    messages->answers.push_back(MessageAnswer::Ok);
    window->Cancer_Click();
    EXPECT_EQ(messages->texts.last(), "Whether save this short message or not?");
    EXPECT_EQ(outboxRowById(draft)->text, "no one yet, edited");
    EXPECT_EQ(countWithText("no one yet"), 0);

    // A double-click opens it to send again: Cancel asks nothing.
    const qsizetype asked = messages->texts.size();
    window->openOutboxMessage(draft, true);
    window->Cancer_Click();
    EXPECT_EQ(messages->texts.size(), asked);

    // Toolbar Send on the draft: no recipient, so the window shows for one to be added; Save
    // stores into the same draft.
    EXPECT_FALSE(window->resendOutboxRow(draft));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->button("CmdSend")->isEnabled());
    window->numberBox()->setText("10086");
    window->CmdAdd_Click();
    window->Save_Click();
    EXPECT_EQ(countWithText("no one yet, edited"), 1);
    EXPECT_EQ(outboxRowById(draft)->recipient, "10086");

    // A row naming a contact the phonebook does not know: no recipient, Send off.
    const quint64 stranger = appendOutboxRow(OutboxRow{"Nobody", "text", "Unsent", "PC", "1", 0});
    window->openOutboxMessage(stranger, true);
    EXPECT_TRUE(window->recipients().empty());
    EXPECT_FALSE(window->button("CmdSend")->isEnabled());
    window->addPickedRecipient("Nobody", "");
    EXPECT_TRUE(window->recipients().empty());
    EXPECT_EQ(messages->texts.last(), "No phone number in this item!");
}

// A long received message is forwarded whole: the counter shows how far over it is, typing
// cannot make it longer, Send says why it does not send it and leaves everything as it was,
// and once shortened to 70 it goes.
TEST_F(ComposeWindow, LongReceivedTextIsForwardedWholeAndSentOnlyWhenShortened) {
    const QString longText = QString(50, 'a') + QString(40, 'b');
    window->openInboxMessage(InboxRow{"555", longText, "Read", "26/12/01 09:30", "Handset,1", "0", "555"});
    EXPECT_EQ(window->textBox()->toPlainText(), longText);
    EXPECT_EQ(window->charactersLeftLabel()->text(), "-20");
    EXPECT_FALSE(window->button("CmdSend")->isEnabled());
    window->forward_Click();
    EXPECT_EQ(window->textBox()->toPlainText(), longText);
    EXPECT_EQ(window->charactersLeftLabel()->text(), "-20");
    EXPECT_TRUE(window->recipients().empty());
    window->textBox()->setPlainText(longText + "c");
    EXPECT_EQ(window->textBox()->toPlainText(), longText);
    window->numberBox()->setText("10010");
    window->CmdAdd_Click();
    const size_t rows = smsPage().outbox.size();
    window->CmdSend_Click();
    EXPECT_EQ(messages->texts,
              QStringList{"The SMS text is longer than 70 characters (it has 90); please shorten it before sending"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->textBox()->toPlainText(), longText);
    EXPECT_EQ(smsPage().outbox.size(), rows);
    window->textBox()->setPlainText(longText.left(70));
    EXPECT_EQ(window->charactersLeftLabel()->text(), "0");
}

TEST_F(ComposeWindow, NumberBoxTakesPhoneKeysOnly) {
    window->openNew();
    for (const char* key : {"+", "1", "x", "#", "-", "w"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(window->numberBox(), &press);
    }
    EXPECT_EQ(window->numberBox()->text(), "+1#w");
    EXPECT_EQ(messages->texts, (QStringList{"Please enter correct phone number!", "Please enter correct phone number!"}));
}

TEST_F(ComposeWindow, RecipientChecksLeaveTheWindowAsItWas) {
    window->openNew();
    window->CmdSend_Click();
    window->textBox()->setPlainText("hi");
    window->CmdSend_Click();
    for (int i = 0; i < 12; ++i) {
        window->numberBox()->setText(QString::number(100 + i));
        window->CmdAdd_Click();
    }
    window->numberBox()->setText("999");
    window->CmdAdd_Click();
    EXPECT_EQ(messages->texts, (QStringList{"SMS content can't be empty.", "Recipient can't be empty", "12 recipients maximum"}));
    EXPECT_EQ(window->recipients().size(), 12u);
    EXPECT_TRUE(window->isVisible());
}

// The phonebook's pop-up Send SMS: a contact whose first item holds no number says so.
TEST_F(ComposeWindow, PopUpSendNeedsANumberInTheFirstItem) {
    appState().linkConnected = true;
    const QString mobile = captions().CapMobilePhone;
    struct Case {
        const char* name;
        QString info;
        QString recipient;  // empty: "No phone number in this item!"
    };
    const Case cases[] = {
        {"no item at all", "", ""},
        {"e-mail first", captions().CapEmail + ":a@b.c;" + mobile + ":555;", ""},
        {"mobile label without digits", mobile + ":;", ""},
        {"mobile first", mobile + ":555;" + captions().CapOfficeNumber + ":666;", "555"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phonebook().list1 = {PbListRow{"Bob", c.info, "", "Handset", "1", ""}};
        phonebook().selected1 = 0;
        messages->texts.clear();
        frmAddSMS().hide();
        pmnusendSMS_Click();
        if (c.recipient.isEmpty()) {
            EXPECT_EQ(messages->texts, QStringList{"No phone number in this item!"});
            EXPECT_FALSE(frmAddSMS().isVisible());
        } else {
            EXPECT_TRUE(messages->texts.isEmpty());
            ASSERT_EQ(frmAddSMS().recipients().size(), 1u);
            EXPECT_EQ(frmAddSMS().recipients()[0].number, c.recipient);
        }
    }
    frmAddSMS().hide();
}

// The side bar's icons are delivered with the program, in the resource folder; the work folder
// never holds them.
TEST(SmsSideBar, IconsComeFromTheResourceFolder) {
    for (const char* icon : {"inbox.ico", "outbox.ico"}) {
        SCOPED_TRACE(icon);
        EXPECT_TRUE(QFileInfo::exists(smsIconPath(icon))) << smsIconPath(icon).toStdString();
        EXPECT_FALSE(QIcon(smsIconPath(icon)).pixmap(16, 16).isNull());
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A character the handset's code page cannot carry would reach the handset as "?": Send refuses
// the text, naming the first such character, and leaves the window, its text and the outbox as
// they were.
TEST_F(ComposeWindow, SendRefusesACharacterTheHandsetCannotCarry) {
    struct Case {
        QString text;
        QString named;
    };
    const Case cases[] = {
        {QString::fromUtf8("see you \xF0\x9F\x98\x80 soon"), QString::fromUtf8("\xF0\x9F\x98\x80")},
        {QString::fromUtf8("你好 \xE1\x90\x83\xF0\x9F\x98\x80"), QString::fromUtf8("\xE1\x90\x83")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages->texts.clear();
        window->openNew();
        window->numberBox()->setText("10010");
        window->CmdAdd_Click();
        window->textBox()->setPlainText(c.text);
        const size_t rows = smsPage().outbox.size();
        window->CmdSend_Click();
        EXPECT_EQ(messages->texts, QStringList{QString("The handset cannot send the character \"%1\"; please change it "
                                                       "before sending").arg(c.named)});
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->textBox()->toPlainText(), c.text);
        EXPECT_EQ(smsPage().outbox.size(), rows);
    }
}
