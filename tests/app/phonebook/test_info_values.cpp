// A value that holds ";" and an item word, or a line break, on every way into and out of a
// handset record's info text: the CSV import, the editor, an edit that changes nothing, the
// export and the contact sync. Each either carries it whole or refuses it where it enters,
// naming it; none splits it or changes it without a word.
#include "QtPrinters.h"
#include "ShellTestSupport.h"

#include "outlook/ContactFieldMap.h"
#include "phonebook/ExchangeFiles.h"
#include "phonebook/FrmEdit2Model.h"
#include "phonebook/FrmEditModel.h"
#include "phonebook/PhonebookReaders.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

struct Item {
    int code;
    int csvField;
    int editorCategory;
    ContactField contactField;
};
constexpr Item kEmail{CodeEmail, 6, 5, ContactField::Email1};
constexpr Item kNotes{CodeNotes, 7, 6, ContactField::Notes};
constexpr Item kAddress{CodeAddress, 8, 7, ContactField::HomeAddress};

struct Case {
    const char* what;
    Item item;
    QString value;
    const char* refusal;  // empty: carried whole
};

class InfoValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        messages = std::make_unique<testsupport::ScriptedMessageBox>();
        appState().uiLanguage = 1;
        InitCaptions();
    }
    std::unique_ptr<testsupport::ScriptedMessageBox> messages;
};

TEST_F(InfoValuesTest, ASemicolonBeforeAnItemWordOrALineBreakIsCarriedWholeOrRefusedWhereItEnters) {
    const std::vector<Case> cases = {
        {"an address holding a postal code item", kAddress, "Road 1;Postal code:999",
         "\"Road 1;Postal code:999\": its \";Postal code:\" would read as another item"},
        {"the library's words in an address", kAddress, QString::fromUtf8("北京路1号;邮编:100000"),
         "\"北京路1号;邮编:100000\": its \";邮编:\" would read as another item"},
        {"an e-mail holding a notes item", kEmail, "a@b.c; Notes:x", "\"a@b.c; Notes:x\": its \"; Notes:\" would read as another item"},
        {"an address holding \";\" and no item word", kAddress, "Road 1; Gate 2", ""},
        {"an address ending with \";\"", kAddress, "Road 1;", ""},
        {"a note holding item words", kNotes, "x; Email:y;Postal code:1", ""},
        {"a line break in a note", kNotes, "line one\nline two",
         "\"line one<U+000A>line two\" holds a line break, which the handset's phonebook reads back as a blank"},
        {"a line break in an address", kAddress, "Road 1\nGate 2",
         "\"Road 1<U+000A>Gate 2\" holds a line break, which the handset's phonebook reads back as a blank"},
    };
    const CaptionTable& cap = captions();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString refusal = QString::fromUtf8(k.refusal);
        const QString label = pbFieldWord(k.item.code);

        // The CSV import.
        QStringList fields(kPbCsvFieldCount);
        fields[0] = "Case";
        fields[1] = ">1";
        fields[k.item.csvField] = k.value;
        fields[12] = " 0";
        fields[13] = "1";
        EXPECT_EQ(csvRowFault(fields), refusal);

        // The editor's value box.
        messages->texts.clear();
        FrmEdit2Model& editor = frmEdit2Model();
        editor.initForm();
        editor.selectCategory(k.item.editorCategory);
        editor.setValue(k.value);
        editor.addClick();
        EXPECT_EQ(editor.lines(), refusal.isEmpty() ? QStringList{label + ":" + k.value} : QStringList{});
        EXPECT_EQ(messages->texts, refusal.isEmpty() ? QStringList{} : QStringList{refusal});

        // The contact sync to the handset.
        ContactItem contact{QString()};
        contact.set(ContactField::Mobile, "1");
        contact.set(k.item.contactField, k.value);
        EXPECT_EQ(contactValueFault(contact), refusal);
        if (!refusal.isEmpty()) continue;

        // Carried whole: the imported row, an edit of it without a change, its export and the
        // sync of its entry back to a contact all give the value as it was.
        const PbListRow row = *rowFromCsvFields(fields);
        const QStringList lines = editorLinesFromInfo(row.info);
        EXPECT_TRUE(lines.contains(label + ":" + k.value)) << lines.join("|").toStdString();
        const RecordPlan plan = planRecord({row.name, cap.CapDefault, lines}, 0);
        EXPECT_EQ(plan.infoString, row.info);
        size_t carrying = 0;
        for (const RecordCall& call : plan.calls) carrying += call.code == k.item.code && call.value == k.value;
        EXPECT_EQ(carrying, 1u);
        EXPECT_EQ(pbCsvFields(row)->at(k.item.csvField), k.value);
        const PbCsvContents back = parsePbCsv(pbCsvBytes({row}));
        ASSERT_EQ(back.rows.size(), 1u);
        EXPECT_EQ(back.rows[0].info, row.info);
        const QString entryInfo = ContactToPBString(contact);
        EXPECT_TRUE(editorLinesFromInfo(entryInfo).contains(label + ":" + k.value)) << "the record the sync writes";
        ContactItem fromEntry{QString()};
        PBStringToContact(entryInfo, fromEntry);
        EXPECT_EQ(fromEntry.get(k.item.contactField), k.value);
        EXPECT_EQ(fromEntry.get(ContactField::Email1).isEmpty(), k.item.code != CodeEmail);
    }
}

// The library's phonebook file names the items in Chinese: the English UI translates the
// labels that begin items, up to the note, whose text is its own.
TEST_F(InfoValuesTest, TheTranslationLeavesANoteAsItIs) {
    EXPECT_EQ(TransPBString2Eng(QString::fromUtf8("移动电话:1;地址:Road;记事:x;邮编:1;")),
              QString::fromUtf8("Mobile phone:1;Address:Road;Notes:x;邮编:1;"));
}

}  // namespace
