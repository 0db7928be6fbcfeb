// The contact field map in both directions: which contact fields become which info items, how
// store values that would break an info string are made safe, the address and postal code, the
// phonebook name of a contact and the double-byte test.
#include "OutlookTestSupport.h"
#include "outlook/ContactFieldMap.h"

using namespace corvane;
using outlooktest::card;
using outlooktest::ScratchContacts;

namespace {

// The parse result is dereferenced without a check, so the given lines must form a card that
// VCard::parse accepts.
ContactItem contactOf(std::initializer_list<const char*> lines) {
    return ContactItem(QString(), QString(), *VCard::parse(card(lines)));
}

}  // namespace

TEST(FieldMap, ContactToPBStringTakesTheFieldsInTheFixedOrder) {
    // The argument picks the language of the item labels, 1 for English and 0 for Chinese. The
    // object has to live as long as the test reads or builds info strings, because its language
    // goes with it.
    ScratchContacts english(1);
    struct Row {
        const char* name;
        std::initializer_list<const char*> lines;
        const char* info;
    };
    // The first row lists its fields in the reverse of the expected order, and its numbers 1 to 5
    // show the place each must take, so output that merely followed the card would fail. For the
    // postal code rule, "Haidian, 100080" has 15 characters; taking off the 6 of the code and the
    // 2 of the separator leaves the 7 of "Haidian".
    const Row rows[] = {
        {"every field, trimmed, in order",
         {"X-CORVANE-NOTES: note ", "ADR;TYPE=HOME:;;Road 1;;;;", "EMAIL: a@b.c", "TEL;TYPE=PAGER:5",
          "TEL;TYPE=WORK,FAX:4", "TEL;TYPE=HOME:3", "TEL;TYPE=WORK:2", "TEL;TYPE=CELL: 1 "},
         "Mobile phone:1;Office number:2;Family number:3;Fax number:4;Pager number:5;Email:a@b.c;"
         "Address:Road 1;Notes:note;"},
        {"a field of blanks gives an empty item", {"TEL;TYPE=WORK:   "}, "Office number:;"},
        {"no fields", {"FN:x"}, ""},
        {"\";\" stays, line breaks compare as blanks",
         {"X-CORVANE-NOTES:x\\;Mobile phone:123\\nnext\ttab"}, "Notes:x;Mobile phone:123 next tab;"},
        {"address ending with its postal code loses it and two separators",
         {"ADR;TYPE=HOME:;;Haidian\\, 100080;;;100080;"}, "Address:Haidian;Postal code:100080;"},
        {"16 characters, 6 of them the code: the first 8 stay",
         {"ADR;TYPE=HOME:;;Zhongguan\\, 100080;;;100080;"}, "Address:Zhongguan;Postal code:100080;"},
        {"address not ending with its code keeps its end",
         {"ADR;TYPE=HOME:;;1 Main St;Springfield;;12345;"}, "Address:1 Main St, Springfield;Postal code:12345;"},
        {"address shorter than the code is kept", {"ADR;TYPE=HOME:;;ab;;;123456;"}, "Address:ab;Postal code:123456;"},
    };
    // The whole string is compared, so a wrong order, a stray blank or an extra item fails the row
    // as surely as a wrong value.
    for (const Row& row : rows)
        EXPECT_EQ(ContactToPBString(contactOf(row.lines)), QString::fromUtf8(row.info)) << row.name;
}

TEST(FieldMap, PBStringToContactWritesTheItemsItFinds) {
    ScratchContacts english(1);
    struct Row {
        const char* name;
        const char* info;
        ContactField field;
        const char* value;
    };
    // The note is the last item and takes everything after its label, with one closing ";"
    // removed. That is why "Email:x" inside a note must leave the contact's e-mail empty, and why
    // a second mobile label there is plain text.
    const Row rows[] = {
        {"plain item", "Mobile phone:138;Email:a@b.c;", ContactField::Email1, "a@b.c"},
        {"first of two mobile items", "Mobile phone:1;Mobile phone:2;", ContactField::Mobile, "1"},
        {"a label inside the note is the note's text", "Mobile phone:1;Notes:see Email:x; Mobile phone:2;",
         ContactField::Notes, "see Email:x; Mobile phone:2"},
        {"so it gives no e-mail", "Mobile phone:1;Notes:see Email:x;", ContactField::Email1, ""},
        {"an item without its \";\" runs to the end", "Mobile phone:1;Notes:last words", ContactField::Notes,
         "last words"},
        {"a missing label keeps the old value", "Mobile phone:1;", ContactField::Pager, "old pager"},
        {"empty value", "Office number:;", ContactField::Business, ""},
        {"address and code", "Address:Road 1;Postal code:100080;", ContactField::HomeAddress, "Road 1"},
    };
    for (const Row& row : rows) {
        // Each row starts from a new contact that already holds a pager and an office number. This
        // separates the two cases that look alike: a label absent from the string leaves "old
        // pager" standing, while "Office number:;" is present with no value and clears "old
        // office".
        ContactItem c = contactOf({"TEL;TYPE=PAGER:old pager", "TEL;TYPE=WORK:old office"});
        PBStringToContact(QString::fromUtf8(row.info), c);
        EXPECT_EQ(c.get(row.field), QString::fromUtf8(row.value)) << row.name;
    }
}

TEST(FieldMap, InfoStringsSurviveTheRoundTripInBothLanguages) {
    for (int language : {0, 1}) {
        ScratchContacts words(language);
        // The labels are read after the language is set, since the same string must be built with
        // the words that the parser will look for.
        const CaptionTable& cap = captions();
        // The items stand in the order ContactToPBString writes them, because the result is
        // compared with this very string. The blank in "010 1234" has to survive as well: removing
        // blanks from numbers is a separate step, done by numberBlanksRemoved.
        const QString info = cap.CapMobilePhone + ":13800138000;" + cap.CapFaxNumber + ":010 1234;" + cap.CapEmail +
                             ":li@example.cn;" + cap.CapAddress + QString::fromUtf8(":北京 海淀区;") + cap.CapPostalCode +
                             ":100080;" + cap.CapNotes + QString::fromUtf8(":生日 五月;");
        ContactItem c{QString()};
        PBStringToContact(info, c);
        EXPECT_EQ(ContactToPBString(c), info) << language;
    }
}

// A handset entry may hold two numbers of one kind: the contact holds them as two numbers of
// that type, the fuller info string gives them back, and a string holding fewer keeps the rest.
TEST(FieldMap, ASecondNumberOfAKindBecomesASecondNumberOfTheContact) {
    ScratchContacts english(1);
    const QString info = "Mobile phone:1;Mobile phone:2;Office number:3;Office number:4;Email:a@b.c;";
    ContactItem c{QString()};
    PBStringToContact(info, c);
    // Counting the typed lines in the card text shows that the two mobiles are stored as separate
    // properties and not joined in one value.
    EXPECT_EQ(c.card().serialize().count("TEL;TYPE=CELL:"), 2) << c.card().serialize().constData();
    EXPECT_EQ(c.numbers(ContactField::Business), (QStringList{"3", "4"}));
    // With Every, each number of a kind is written next to the others of its kind, so the import
    // can be reversed in full. The default call on the next line gives the first number of each
    // kind.
    EXPECT_EQ(ContactToPBString(c, NumbersOfAKind::Every), info);
    EXPECT_EQ(ContactToPBString(c), "Mobile phone:1;Office number:3;Email:a@b.c;") << "what a record write keeps";
    const QByteArray written = c.card().serialize();
    // Importing again must not pile up numbers. The full list finds both mobiles present and adds
    // none, and the shorter string does not remove the 2 it fails to mention. Both passes use the
    // same contact, so the card text must stay equal byte for byte throughout.
    for (const char* again : {"Mobile phone:1;Mobile phone:2;Office number:3;Office number:4;", "Mobile phone:1;"}) {
        PBStringToContact(again, c);
        EXPECT_EQ(c.card().serialize(), written) << again;
    }
    // A number typed for no field that stood as the mobile stays its first number.
    ContactItem loose = contactOf({"TEL:5", "TEL;TYPE=HOME:7"});
    // The untyped 5 equals the first mobile item, so it is counted as that number and only 6 is
    // added. The home number 7 has a type of its own and must not be drawn in.
    PBStringToContact("Mobile phone:5;Mobile phone:6;", loose);
    EXPECT_EQ(loose.numbers(ContactField::Mobile), (QStringList{"5", "6"}));
    EXPECT_EQ(loose.get(ContactField::Home), "7");
}

TEST(FieldMap, NumberBlanksGoOnlyFromNumberItems) {
    ScratchContacts english(1);
    // The label decides whether blanks go: the mobile and pager values lose theirs, inside and at
    // the ends, while the e-mail, address and note keep them.
    EXPECT_EQ(numberBlanksRemoved("Mobile phone:138 0013 8000;Email:a b@c;Address:1 Main St;Pager number: 5 ;Notes:a b;"),
              "Mobile phone:13800138000;Email:a b@c;Address:1 Main St;Pager number:5;Notes:a b;");
    // The cut is made at the first colon only, so a colon within the number stays. Text without a
    // colon is returned whole.
    EXPECT_EQ(simNumberOf("Phone:123:4"), "123:4");
    EXPECT_EQ(simNumberOf("123"), "123");
}

TEST(FieldMap, ContactToPBNameNamesOrSkips) {
    ScratchContacts chinese(0);
    struct Row {
        const char* name;
        std::initializer_list<const char*> lines;
        const char* pbName;
    };
    // An empty result tells the caller to skip the contact. The full name must be present but does
    // not supply the text: "FN:X" with blank name parts still gives nothing. The order of the
    // parts follows the characters of the name and not the language in use, as John Smith stays
    // given name first although the labels here are Chinese.
    const Row rows[] = {
        {"ASCII: given, blank, family", {"FN:John Smith", "N:Smith;John;;;"}, "John Smith"},
        {"Chinese: family then given, no blank", {"FN:王小明", "N:王;小明;;;"}, "王小明"},
        {"empty given name: the family name", {"FN:Smith", "N:Smith;;;;"}, "Smith"},
        {"empty full name skips", {"N:Smith;John;;;"}, ""},
        {"given of blanks and no family skips", {"FN:X", "N:;  ;;;"}, ""},
        {"line breaks in a name become blanks", {"FN:Ann Lee", "N:Lee\\n;Ann;;;"}, "Ann Lee"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ContactToPBName(contactOf(row.lines)), QString::fromUtf8(row.pbName)) << row.name;
}

TEST(FieldMap, IsAscStringAndStorageWords) {
    // Empty text counts as ASCII, and a single character outside that range, such as the "é" of
    // "café", is enough to make the answer false.
    EXPECT_TRUE(IsAscString(""));
    EXPECT_TRUE(IsAscString("Plain ASCII 123"));
    EXPECT_FALSE(IsAscString(QString::fromUtf8("Li 李")));
    EXPECT_FALSE(IsAscString(QString::fromUtf8("café")));
    // The storage word is recognised in either language at any time; no language is set up in this
    // test.
    EXPECT_TRUE(isSimRowWord(QString::fromUtf8("SIM卡")));
    EXPECT_TRUE(isSimRowWord("SIM card"));
    EXPECT_FALSE(isSimRowWord("Handset"));
}

TEST(FieldMap, WhatTheContactHoldsGoesIntoTheEntryAndNothingElseChanges) {
    ScratchContacts english(1);
    struct Row {
        const char* name;
        const char* entry;
        const char* contact;
        const char* merged;
    };
    // The entry is the base and the contact's items are laid over it by label. With "Mobile
    // phone:1;Mobile phone:2;Email:a;" and a contact holding mobile 7 and e-mail b, the 7 replaces
    // the 1 in place, the 2 stays, and b replaces a. Nothing is ever dropped from the entry, so
    // items such as the QQ number outlive a rewrite.
    const Row rows[] = {
        {"nothing held differs", "Mobile phone:1;Mobile phone:2;QQ number:9;", "Mobile phone:1;",
         "Mobile phone:1;Mobile phone:2;QQ number:9;"},
        {"the first item of a label takes the value, in its place", "Mobile phone:1;Mobile phone:2;Email:a;",
         "Mobile phone:7;Email:b;", "Mobile phone:7;Mobile phone:2;Email:b;"},
        {"an item the entry lacks goes at the end", "Office number:5;QQ number:9;", "Notes:hi;",
         "Office number:5;QQ number:9;Notes:hi;"},
        {"an item the contact lacks stays", "Mobile phone:1;Notes:keep;", "Mobile phone:1;",
         "Mobile phone:1;Notes:keep;"},
        {"empty entry", "", "Mobile phone:1;", "Mobile phone:1;"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(mergeContactIntoEntry(row.entry, row.contact), QString::fromUtf8(row.merged)) << row.name;
    // The two numbers need not be neighbours: an e-mail between the mobiles makes no difference.
    // Two QQ numbers do not count.
    EXPECT_TRUE(holdsSecondNumberOfAKind("Mobile phone:1;Email:a;Mobile phone:2;"));
    EXPECT_FALSE(holdsSecondNumberOfAKind("Mobile phone:1;Office number:2;QQ number:3;QQ number:4;"));
}
