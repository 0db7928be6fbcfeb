// End to end: Delete on the phonebook and SMS pages through the real main window against the
// sample handset. A SIM contact, a handset contact, an inbox message and an outbox message are
// deleted (toolbar button and Delete key, the question answered OK) and are gone when the
// handset is read again; a delete the handset refuses keeps its row and says so.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"
#include "sms/SmsPage.h"

#include <QKeyEvent>
#include <QMouseEvent>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

const QString kRefused = "The handset did not delete the entry; it stays in the list";

class DeleteE2e : public ::testing::Test {
protected:
    void SetUp() override {
        handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
    }

    // A click on a row with the mouse, as a user selects it.
    void clickRow(const char* listName, int row) {
        ASSERT_TRUE(e2e::clickRow(*program, listName, row)) << listName << " " << row;
    }
    void pressDeleteKey(const char* listName) { e2e::pressDeleteKey(*program, listName); }
    // The texts of column 0 and column of every row, joined.
    QStringList rows(const char* listName, int column) const {
        QTreeWidget* list = e2e::listView(*program, listName);
        QStringList out;
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->text(0).isEmpty())
                out << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(column);
        return out;
    }
    // The first row whose column holds text (a storage word).
    int rowWith(const char* listName, int column, const QString& text) const {
        QTreeWidget* list = e2e::listView(*program, listName);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->text(0).isEmpty() && list->topLevelItem(i)->text(column).startsWith(text)) return i;
        return -1;
    }
    QString rowKey(const char* listName, int row, int column) const {
        QTreeWidgetItem* item = e2e::listView(*program, listName)->topLevelItem(row);
        return item->text(0) + "|" + item->text(column);
    }
    // Deletes the row (a click, then the toolbar's Delete or the Delete key, the question
    // answered OK) and waits for the handset's answer to reach the list or a message.
    bool deleteRow(const char* listName, int row, bool key, size_t handsetDeletes, const std::string& command) {
        const int messagesBefore = program->messages.texts.size();
        clickRow(listName, row);
        if (key) pressDeleteKey(listName);
        else shell().PictureButtons_Click(1);
        const bool asked = program->messages.texts.size() > messagesBefore &&
                           program->messages.texts[messagesBefore] == "Whether conduct delete operation or not?";
        return asked && e2e::waitUntil([&] { return e2e::countCommands(*handset, command) == handsetDeletes; }, e2e::kEventMs);
    }

    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
};

TEST_F(DeleteE2e, ContactsGoFromSimAndHandsetARefusedOneStays) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    ASSERT_TRUE(e2e::readPhonebook(p)) << p.trace();
    const int simUsed = corvane::phonebook().simPbUsed;
    const int handsetUsed = corvane::phonebook().handsetPbUsed;

    // A SIM contact with the toolbar button: the row goes once the handset answered.
    int row = rowWith("ListView1", 3, "SIM card");
    ASSERT_GE(row, 0);
    const QString simContact = rowKey("ListView1", row, 1);
    ASSERT_TRUE(deleteRow("ListView1", row, false, 1, "AT*SYPH=2,0,")) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !rows("ListView1", 1).contains(simContact); }, e2e::kEventMs));
    EXPECT_EQ(corvane::phonebook().simPbUsed, simUsed - 1);

    // A handset contact with the Delete key.
    row = rowWith("ListView1", 3, "Handset");
    ASSERT_GE(row, 0);
    const QString handsetContact = rowKey("ListView1", row, 1);
    ASSERT_TRUE(deleteRow("ListView1", row, true, 1, "AT*SYPH=2,1,")) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !rows("ListView1", 1).contains(handsetContact); }, e2e::kEventMs));
    EXPECT_EQ(corvane::phonebook().handsetPbUsed, handsetUsed - 1);

    // The handset refuses the next one: its row stays and the user is told.
    ASSERT_TRUE(handset->failNext("AT*SYPH", 1, "+CME ERROR: 21"));
    row = rowWith("ListView1", 3, "Handset");
    ASSERT_GE(row, 0);
    const QString refused = rowKey("ListView1", row, 1);
    ASSERT_TRUE(deleteRow("ListView1", row, false, 2, "AT*SYPH=2,1,")) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kRefused); }, e2e::kEventMs)) << p.trace();
    EXPECT_TRUE(rows("ListView1", 1).contains(refused));
    EXPECT_EQ(corvane::phonebook().handsetPbUsed, handsetUsed - 1);

    // Read again (the page reads the changed phonebook when it is shown next): the two deleted
    // contacts are gone from the handset, the refused one is there.
    shell().menuItemClick(QStringLiteral("mnusms"));
    shell().menuItemClick(QStringLiteral("mnuphonebook"));
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().pbLoaded && !p.progressShown() && !rows("ListView1", 1).isEmpty(); },
                               e2e::kEventMs)) << p.trace();
    const QStringList after = rows("ListView1", 1);
    EXPECT_FALSE(after.contains(simContact)) << after.join("\n").toStdString();
    EXPECT_FALSE(after.contains(handsetContact));
    EXPECT_TRUE(after.contains(refused));
    EXPECT_EQ(corvane::phonebook().simPbUsed, simUsed - 1);
    EXPECT_EQ(corvane::phonebook().handsetPbUsed, handsetUsed - 1);
}

TEST_F(DeleteE2e, InboxAndOutboxMessagesGoARefusedOneStays) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    shell().menuItemClick(QStringLiteral("mnusms"));
    ASSERT_EQ(p.state().curPage, corvane::PageSms);
    shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
        << p.trace();

    // An inbox message kept in the handset, with the Delete key (column 4: storage word, index).
    int row = rowWith("ListView1", 4, "Handset");
    ASSERT_GE(row, 0);
    const QString inboxMessage = rowKey("ListView1", row, 1);
    ASSERT_TRUE(deleteRow("ListView1", row, true, 1, "AT*SYSM=6,")) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !rows("ListView1", 1).contains(inboxMessage); }, e2e::kEventMs));
    EXPECT_TRUE(corvane::smsPage().inboxChanged);

    // A refused inbox delete keeps its row.
    ASSERT_TRUE(handset->failNext("AT*SYSM", 1, "ERROR"));
    row = rowWith("ListView1", 4, "SIM card");
    ASSERT_GE(row, 0);
    const QString refused = rowKey("ListView1", row, 1);
    ASSERT_TRUE(deleteRow("ListView1", row, false, 2, "AT*SYSM=6,")) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kRefused); }, e2e::kEventMs)) << p.trace();
    EXPECT_TRUE(rows("ListView1", 1).contains(refused));

    // An outbox message, with the toolbar button (column 3: storage word, index).
    shell().menuItemClick(QStringLiteral("mnusms"));
    corvane::procOutBox();
    QTreeWidget* outbox = e2e::listView(p, "ListView2");
    ASSERT_TRUE(outbox && outbox->isVisible());
    row = rowWith("ListView2", 3, "Handset");
    if (row < 0) row = rowWith("ListView2", 3, "SIM card");
    ASSERT_GE(row, 0) << "the sample handset keeps a stored message";
    const QString outboxMessage = rowKey("ListView2", row, 1);
    ASSERT_TRUE(deleteRow("ListView2", row, false, 3, "AT*SYSM=6,")) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !rows("ListView2", 1).contains(outboxMessage); }, e2e::kEventMs));
    EXPECT_TRUE(corvane::smsPage().outboxChanged);

    // Read again: the two deleted messages are gone from the handset, the refused one is there.
    shell().menuItemClick(QStringLiteral("mnuphonebook"));
    shell().menuItemClick(QStringLiteral("mnusms"));
    shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
        << p.trace();
    corvane::procInBox();
    const QStringList inbox = rows("ListView1", 1);
    EXPECT_FALSE(inbox.contains(inboxMessage)) << inbox.join("\n").toStdString();
    EXPECT_TRUE(inbox.contains(refused));
    corvane::procOutBox();
    EXPECT_FALSE(rows("ListView2", 1).contains(outboxMessage));
}

}  // namespace

CORVANE_E2E_MAIN()
