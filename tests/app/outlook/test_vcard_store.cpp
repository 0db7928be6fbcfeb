// The vCard codec and the contact store: what other address books wrote survives a save, long
// and non-ASCII lines fold and unfold intact, the fields map onto the right properties, and the
// folder rules (random names, size limit, damaged files, atomic and idempotent writes) hold.
#include "OutlookTestSupport.h"
#include "outlook/ContactFieldMap.h"
#include "outlook/VCard.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace corvane;
using outlooktest::card;
using outlooktest::ScratchContacts;

// Checks the contact store from the text of a card up to the folder of files. VCard turns text
// into a list of properties and back; ContactItem lays named fields over one such card, reading
// and writing them through get and set; ContactApplication and ContactItems bind a folder and list
// its contacts, numbered from 1. Set changes a card in memory, save writes it, and for a card that
// shared its file with others a flush must follow before the old file is checked. Tests of fields
// build an item from parsed text with empty path strings, while tests of files use a
// ScratchContacts folder and read the bytes back.
TEST(VCardCodec, UnknownPropertiesGroupsAndParametersRoundTripByteForByte) {
    const QByteArray text = card({"UID:abc", "FN:Ann Lee", "N:Lee;Ann;;;", "item1.X-ABLABEL:_$!<Other>!$_",
                                  "PHOTO;ENCODING=b;TYPE=JPEG:AAAA", "X-SOCIALPROFILE;TYPE=\"x:y\":http://a",
                                  "NOTE:one\\, two\\; three\\nfour"});
    const auto parsed = VCard::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->serialize(), text);
    // The prefix before the dot is a group, not a property name, so looking it up as a name finds
    // nothing.
    EXPECT_EQ(parsed->find("ITEM1") , nullptr);
    // Two properties come ahead of the listed lines, so the fourth listed line has index 5 and the
    // sixth has index 7.
    EXPECT_EQ(parsed->properties[5].group, "item1");
    // Parameters keep their leading semicolon and their quotes, and the colon inside the quotes
    // does not end them. Byte-for-byte output depends on this.
    EXPECT_EQ(parsed->properties[7].params, ";TYPE=\"x:y\"");
    EXPECT_EQ(vcardUnescape(parsed->find("NOTE")->value), "one, two; three\nfour");
}

TEST(VCardCodec, FoldsAt75OctetsWithoutSplittingUtf8AndUnfoldsBack) {
    // Sixty characters of three bytes plus "xyz" make 183 bytes, and 186 with "FN:". Since a
    // continuation line has room for 74 after its blank, at least two folds are needed.
    const QString longName = QString::fromUtf8("张三丰") .repeated(20) + "xyz";
    VCard c = *VCard::parse(card({}));
    c.append("FN", {}, vcardEscape(longName));
    const QByteArray bytes = c.serialize();
    for (const QByteArray& line : bytes.split('\n')) {
        EXPECT_LE(line.size(), 76);  // 75 octets and the CR
        if (line.startsWith(' ')) {
            // In UTF-8 a byte of the form 10xxxxxx continues a character. The first byte after the
            // fold's blank must therefore not have that form.
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << "cut inside a character";
        }
    }
    EXPECT_GT(bytes.count("\r\n "), 1);
    const auto back = VCard::parse(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(vcardUnescape(back->find("FN")->value), longName);
    // Folding written by others: LF only, tab continuation.
    const auto other = VCard::parse("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n\t Lee\nEND:VCARD\n");
    // Unfolding drops the line break and exactly one blank or tab. Here the tab goes and the space
    // after it stays, which gives "Ann Lee".
    ASSERT_TRUE(other);
    EXPECT_EQ(other->find("FN")->value, "Ann Lee");
}

// The inputs are an empty text, a text without the frame, a card without its END, another kind of
// object and a line without a colon. Each refusal must also fill in the reason.
TEST(VCardCodec, RefusesTextsThatAreNoCard) {
    for (const char* text : {"", "hello", "BEGIN:VCARD\r\nFN:x\r\n", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n",
                             "BEGIN:VCARD\r\nno colon here\r\nEND:VCARD\r\n"}) {
        QString why;
        EXPECT_FALSE(VCard::parse(text, &why)) << text;
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(ContactStore, FieldsReadFromTheirProperties) {
    // The argument picks the language of the words the fields return; 1 is English, so the group
    // reads "Friend".
    ScratchContacts english(1);
    ContactItem c(QString(), QString(), *VCard::parse(card({
        "FN:Ann Lee", "N:Lee;Ann;;;", "TEL;TYPE=HOME,FAX:1", "TEL;TYPE=WORK,VOICE:2", "TEL;TYPE=CELL:3",
        "TEL;HOME:4", "TEL;TYPE=WORK;TYPE=FAX:5", "TEL;TYPE=PAGER:6", "EMAIL;TYPE=INTERNET:a@b.c",
        "ADR;TYPE=WORK:;;Work St;;;;", "ADR;TYPE=HOME:;;1 Main St;Springfield;;12345;USA", "X-CORVANE-STORAGE:1",
        "X-CORVANE-GROUP:Friend", "X-CORVANE-NOTES:n\\;x", "NOTE:the user's own note\\; more"})));
    // Types may be listed with commas, repeated, or given as a bare word such as HOME. The number
    // typed HOME,FAX appears in no field here because the five number fields are taken by better
    // matches. The home address joins street, town and country, and the postal code is read
    // through its own field. A NOTE is preferred to X-CORVANE-NOTES.
    const std::pair<ContactField, const char*> rows[] = {
        {ContactField::FullName, "Ann Lee"}, {ContactField::FirstName, "Ann"}, {ContactField::LastName, "Lee"},
        {ContactField::Mobile, "3"}, {ContactField::Business, "2"}, {ContactField::Home, "4"},
        {ContactField::BusinessFax, "5"}, {ContactField::Pager, "6"}, {ContactField::Email1, "a@b.c"},
        {ContactField::HomeAddress, "1 Main St, Springfield, USA"}, {ContactField::MailingPostalCode, "12345"},
        {ContactField::Storage, "1"}, {ContactField::Group, "Friend"},
        {ContactField::Notes, "the user's own note; more"},
    };
    for (const auto& [field, value] : rows) EXPECT_EQ(c.get(field), QString::fromUtf8(value)) << int(field);
}

TEST(ContactStore, WritesNewCardsUnderRandomNamesAndKeepsForeignPropertiesOnSave) {
    ScratchContacts store;
    store.writeCard("given.vcf", card({"UID:given", "FN:Bob Stone", "N:Stone;Bob;;;", "X-FOREIGN;A=b:keep me",
                                       "TEL;TYPE=CELL:111"}));
    ContactApplication app = ContactApplication::create();
    ContactItems items = app.getNamespace("MAPI").getDefaultFolder(10).items();
    ASSERT_EQ(items.count(), 1);
    ContactItem& bob = items.item(1);
    // Setting a field changes the card in memory; the file keeps its old bytes until save.
    bob.set(ContactField::Mobile, "222");
    bob.set(ContactField::HomeAddress, "North Road 5; Flat 2");
    bob.set(ContactField::MailingPostalCode, "100080");
    bob.set(ContactField::Email1, "");  // nothing to remove: stays absent
    EXPECT_TRUE(bob.save());
    const QByteArray saved = store.readCard("given.vcf");
    EXPECT_TRUE(saved.contains("X-FOREIGN;A=b:keep me\r\n"));
    EXPECT_TRUE(saved.contains("TEL;TYPE=CELL:222\r\n"));
    // The semicolon typed by the user is escaped and stays within the street part, while the plain
    // ones separate the parts. The postal code, set separately, lands in the same property.
    EXPECT_TRUE(saved.contains("ADR;TYPE=HOME:;;North Road 5\\; Flat 2;;;100080;\r\n"));
    EXPECT_FALSE(bob.save()) << "an unchanged card is not written again";

    ContactItem& added = items.add();
    // No full name is set, so FN has to be derived from the given name when the card is written.
    added.set(ContactField::FirstName, QString::fromUtf8("张三"));
    added.set(ContactField::Storage, "0");
    added.save();
    const QStringList names = store.cards();
    ASSERT_EQ(names.size(), 2);
    // The pattern asks for 36 hexadecimal digits and hyphens before the extension, which
    // "given.vcf" does not fit. If nothing matches, value(0) is empty and the next check stops the
    // test.
    const QString fresh = names.filter(QRegularExpression("^[0-9a-f-]{36}\\.vcf$")).value(0);
    ASSERT_FALSE(fresh.isEmpty()) << names.join(',').toStdString();
    const QByteArray made = store.readCard(fresh);
    // Cutting the four characters of ".vcf" off the file name leaves the UID of the card.
    EXPECT_TRUE(made.contains(("UID:" + fresh.chopped(4)).toUtf8()));
    EXPECT_TRUE(made.contains(QString::fromUtf8("FN:张三\r\n").toUtf8())) << "a name from the given name";
    EXPECT_TRUE(store.cards().filter(QRegularExpression("^\\.")).isEmpty()) << "no temporary file left";
}

// The last word becomes the family name and the words before it the given name. A single Latin
// word is a given name, and a Chinese name without spaces goes whole into the family name.
TEST(ContactStore, FullNameFillsTheNamePartsSoTheNameComesBack) {
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"John Smith", "John", "Smith"}, {"Mary Ann Smith", "Mary Ann", "Smith"}, {"Alice", "Alice", ""},
        {"王小明", "", "王小明"},
    };
    for (const auto& [full, given, family] : rows) {
        // The braces matter: with parentheses this line would declare a function instead of an
        // item.
        ContactItem c{QString()};
        c.set(ContactField::FullName, QString::fromUtf8(full));
        EXPECT_EQ(c.get(ContactField::FirstName), QString::fromUtf8(given));
        EXPECT_EQ(c.get(ContactField::LastName), QString::fromUtf8(family));
    }
    // Splitting "Smith John" by the usual rule would make "John" the family name. Since the value
    // set equals the one already there, the split in N is left alone.
    ContactItem kept(QString(), QString(), *VCard::parse(card({"FN:Smith John", "N:Smith;John;;;"})));
    kept.set(ContactField::FullName, "Smith John");
    EXPECT_EQ(kept.get(ContactField::LastName), "Smith") << "an unchanged name keeps the user's own split";
}

TEST(ContactStore, SkipsLargeAndDamagedFilesAndMakesTheFolder) {
    ScratchContacts store;
    // The helper does not make the folder itself, so its existence below is the work of create().
    EXPECT_FALSE(QFileInfo::exists(store.path()));
    ContactApplication::create();
    EXPECT_TRUE(QFileInfo(store.path()).isDir());
    // Contacts are personal data, so the new folder must give neither the group nor others read
    // access.
    EXPECT_EQ(QFileInfo(store.path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    store.writeCard("a.vcf", card({"FN:A"}));
    store.writeCard("b.vcf", "garbage");
    store.writeCard("c.vcf", card({"FN:C"}));
    QFile large(store.path() + "/c.vcf");
    ASSERT_TRUE(large.resize(kMaxContactFileBytes + 1));  // sparse: no time spent writing it
    // This is a good card under another extension. It is neither listed as a contact nor reported
    // as skipped.
    store.writeCard("d.txt", card({"FN:D"}));
    ContactItems items(store.path());
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.item(1).get(ContactField::FullName), "A");
    // The garbage file and the oversized one are both named, so the user can learn what was left
    // out.
    EXPECT_EQ(items.skippedNames(), (QStringList{"b.vcf", "c.vcf"}));
    // One contact was read, so 2 is past the end and must throw rather than return an item.
    EXPECT_THROW(items.item(2), ContactStoreError);
}

// A plain file occupies the path, so the folder can be neither made nor used, and create must
// report that by throwing.
TEST(ContactStore, APathThatIsNoFolderCannotBeBound) {
    ScratchContacts store;
    QDir().mkpath(QFileInfo(store.path()).path());
    QFile f(store.path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_THROW(ContactApplication::create(), ContactStoreError);
}

TEST(ContactStore, FolderFromTheEnvironment) {
    // The environment belongs to the whole process, so the old values are kept to avoid steering
    // later tests to these paths.
    const QByteArray oldOwn = qgetenv("CORVANE_CONTACTS_DIR"), oldData = qgetenv("XDG_DATA_HOME");
    qunsetenv("CORVANE_CONTACTS_DIR");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    // XDG_DATA_HOME is a base for many programs, so a subfolder is added to it.
    // CORVANE_CONTACTS_DIR names the folder itself and wins when both are set.
    EXPECT_EQ(contactsFolderPath(), "/tmp/xdg-data/corvane/contacts");
    qputenv("CORVANE_CONTACTS_DIR", "/tmp/own");
    EXPECT_EQ(contactsFolderPath(), "/tmp/own");
    // qgetenv returns an empty array for an unset variable, so an empty old value is restored by
    // unsetting.
    oldOwn.isEmpty() ? qunsetenv("CORVANE_CONTACTS_DIR") : qputenv("CORVANE_CONTACTS_DIR", oldOwn);
    oldData.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldData);
}

TEST(VCardCodec, ReadsEveryCardOfAMultiCardText) {
    // The extra line break between the first two cards must not be taken for content or end the
    // reading.
    const QByteArray text = card({"FN:One"}) + "\r\n" + card({"FN:Two"}) + card({"FN:Three"});
    const auto cards = VCard::parseAll(text);
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->size(), 3u);
    EXPECT_EQ((*cards)[2].find("FN")->decoded(), "Three");
    // parse stops at the first card and ignores the rest of the text.
    EXPECT_EQ(VCard::parse(text)->find("FN")->decoded(), "One");
    QString why;
    // One incomplete card makes parseAll refuse the whole text, unlike ContactItems, which passes
    // over the broken card and keeps its neighbours.
    EXPECT_FALSE(VCard::parseAll(card({"FN:One"}) + "BEGIN:VCARD\r\nFN:cut\r\n", &why)) << "a cut-off last card";
    EXPECT_FALSE(why.isEmpty());
}

// An export with a card another program broke (a NOTE folded without its blank, a card cut
// short): the broken cards are named and passed over, their neighbours read, and when a
// neighbour is saved into a file of its own the broken cards keep their bytes in the export.
TEST(ContactStore, AMalformedCardIsPassedOverAndKeptWhenANeighbourMovesOut) {
    ScratchContacts store;
    // The second line of the note has no leading blank and no colon, so it is neither a
    // continuation nor a property.
    const QByteArray folded = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:b\r\nFN:Bob\r\nNOTE:first line\r\nsecond line\r\nEND:VCARD\r\n";
    // This card has no END line and stands last in the file, so the text simply stops.
    const QByteArray cut = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:d\r\nFN:Dee\r\n";
    const QByteArray ann = card({"UID:a", "FN:Ann"});
    store.writeCard("export.vcf", ann + folded + card({"UID:c", "FN:Cy"}) + cut);
    {
        ContactItems items(store.path());
        ASSERT_EQ(items.count(), 2);
        // Broken cards take no item number, so Cy is item 2 although hers is the third card of the
        // file.
        EXPECT_EQ(items.item(2).get(ContactField::FullName), "Cy");
        EXPECT_TRUE(items.skippedNames().isEmpty());
        // These numbers do count broken cards, so a user can find the card in the file. The name
        // comes from the FN line that is still legible.
        EXPECT_EQ(items.skippedCards(), (QStringList{"export.vcf #2 (Bob)", "export.vcf #4 (Dee)"}));
        items.item(2).set(ContactField::Mobile, "1");
        ASSERT_TRUE(items.item(2).save());
        // The save put Cy into a file of her own; the flush settles the export she left.
        items.flush();
    }
    EXPECT_EQ(store.cards().size(), 2);
    EXPECT_EQ(store.readCard("export.vcf"), ann + folded + cut);
    ContactItems again(store.path());
    EXPECT_EQ(again.count(), 2);
    // With Cy's card gone, Dee's moves from place 4 to place 3.
    EXPECT_EQ(again.skippedCards(), (QStringList{"export.vcf #2 (Bob)", "export.vcf #3 (Dee)"}));
}

TEST(ContactStore, AnExportOfThousandsOfCardsIsReadWhole) {
    ScratchContacts store;
    // The byte arrays built inside each card() call are temporaries. Their constData() pointers
    // stay valid until the end of the statement, which is after card() has returned its text.
    QByteArray text;
    for (int i = 1; i <= 5000; ++i)
        text += card({QByteArray("UID:export-" + QByteArray::number(i)).constData(),
                      QByteArray("FN:Contact " + QByteArray::number(i)).constData(), "N:;Contact;;;",
                      QByteArray("TEL;TYPE=CELL:+86139" + QByteArray::number(10000000 + i)).constData(),
                      "EMAIL;TYPE=INTERNET:someone@example.com", "ADR;TYPE=HOME:;;Road 1;Town;;12345;Country",
                      "NOTE:an address-book export with a few fields on every card"});
    // Makes sure the sample really exceeds 1 MiB, so that a read limit of that size would be
    // noticed.
    ASSERT_GT(text.size(), 1024 * 1024);
    store.writeCard("export.vcf", text);
    ContactItems items(store.path());
    ASSERT_EQ(items.count(), 5000);
    // Contacts keep the order of the file, so the last one carries 10000000 + 5000 = 10005000
    // after the prefix.
    EXPECT_EQ(items.item(5000).get(ContactField::Mobile), "+8613910005000");
    EXPECT_TRUE(items.skippedNames().isEmpty());
}

TEST(VCardCodec, DecodesQuotedPrintableValuesOfOlderCards) {
    struct Row {
        const char* name;
        QByteArray lines;
        const char* property;
        const char* value;
    };
    // A "=" at the end of a line joins it to the next one, and the space before it stays. The
    // charset decides what the bytes mean: =E9 alone is "é" in Latin-1. In "a=3Db =x" the =3D
    // becomes "=", while =x is no pair of hexadecimal digits and is kept as text.
    const Row rows[] = {
        {"UTF-8 with a soft break", "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0=E4=B8=89 =\r\n=E5=91=A8=E6=9C=AB\r\n",
         "NOTE", "张三 周末"},
        {"the bare 2.1 word, Latin-1", "FN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:Ren=E9 M=FCller\r\n", "FN", "René Müller"},
        {"no charset: UTF-8", "FN;ENCODING=QUOTED-PRINTABLE:Zo=C3=AB\r\n", "FN", "Zoë"},
        {"a lone \"=\" stays", "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db =x\r\n", "NOTE", "a=b =x"},
        {"not encoded: left alone", "NOTE:=E5=BC\r\n", "NOTE", "=E5=BC"},
    };
    for (const Row& row : rows) {
        const QByteArray text = "BEGIN:VCARD\r\nVERSION:2.1\r\n" + row.lines + "END:VCARD\r\n";
        const auto parsed = VCard::parse(text);
        ASSERT_TRUE(parsed) << row.name;
        // decoded() applies the encoding and charset parameters; the property's value stays in the
        // form in which it was read.
        EXPECT_EQ(parsed->find(row.property)->decoded(), QString::fromUtf8(row.value)) << row.name;
        // Saved unchanged, the value keeps its encoding and reads back the same.
        const auto again = VCard::parse(parsed->serialize());
        ASSERT_TRUE(again) << row.name;
        EXPECT_EQ(again->find(row.property)->decoded(), QString::fromUtf8(row.value)) << row.name;
    }
    // A long encoded value the program leaves alone is written back as it was read.
    const QByteArray encoded = QByteArray("=E5=BC=A0").repeated(30);
    const auto longCard = VCard::parse("BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:" + encoded + "\r\nEND:VCARD\r\n");
    const QByteArray saved = longCard->serialize();
    EXPECT_FALSE(saved.contains("\r\n ")) << saved.constData();
    EXPECT_EQ(VCard::parse(saved)->find("NOTE")->decoded(), QString::fromUtf8("张").repeated(30));
    // A value the program writes is plain text: the encoding parameters go with the old value.
    ContactItem c(QString(), QString(), *VCard::parse("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\n"
                                                      "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0\r\nEND:VCARD\r\n"));
    // Were the old parameters kept, a reader would try to decode the plain text as
    // quoted-printable.
    c.set(ContactField::Notes, QString::fromUtf8("李四"));
    EXPECT_TRUE(c.card().serialize().contains(QString::fromUtf8("\r\nNOTE:李四\r\n").toUtf8()));
}

TEST(VCardCodec, AByteOrderMarkInANameNeverStopsASavedCardFromReadingBack) {
    // These three bytes are the UTF-8 form of U+FEFF. They are invisible in most editors but would
    // make a property name compare unequal.
    const QByteArray bom = "\xEF\xBB\xBF";
    // The mark stands in turn before BEGIN, before VERSION and END, inside a grouped and an X-
    // name, and between a name and its parameters.
    const QByteArray texts[] = {
        bom + card({"FN:Ann"}),
        "BEGIN:VCARD\r\n" + bom + "VERSION:3.0\r\nFN:Ann\r\n" + bom + "END:VCARD\r\n",
        card({"FN:Ann", ("item1." + bom + "TEL;TYPE=CELL:1").constData(), ("X-" + bom + "A:b").constData()}),
        card({"FN:Ann", ("TEL" + bom + ";TYPE=CELL:1").constData()}),
    };
    for (const QByteArray& text : texts) {
        const auto parsed = VCard::parse(text);
        ASSERT_TRUE(parsed) << text.constData();
        ContactItem c(QString(), QString(), *parsed);
        EXPECT_EQ(c.get(ContactField::FullName), "Ann");
        // Adding a field gives the card new content, so what is serialized below is a changed
        // card, not an echo of the input.
        c.set(ContactField::Email1, "a@b.c");
        const auto back = VCard::parse(c.card().serialize());
        ASSERT_TRUE(back) << c.card().serialize().constData();
        EXPECT_FALSE(c.card().serialize().contains(bom));
        // Equal counts show that no property was lost or split on the way through the text.
        EXPECT_EQ(back->properties.size(), c.card().properties.size());
    }
}

// Numbers that fit a field by type are placed first. The loose ones then fill what is free in the
// order mobile, home, office, pager, fax.
TEST(ContactStore, NumbersTypedForNoFieldTakeTheFreeFieldsInOrder) {
    struct Row {
        const char* name;
        std::initializer_list<const char*> lines;
        const char* mobile;
        const char* home;
        const char* office;
        const char* pager;
        const char* fax;
    };
    // In the third row 1 is the mobile and 3 the office by type, so the loose 9 takes home, the
    // first free field. With six loose numbers the sixth is read by no field. A second CELL number
    // is not loose, so it does not slide into home.
    const Row rows[] = {
        {"untyped: the mobile", {"TEL:1"}, "1", "", "", "", ""},
        {"VOICE, MAIN, OTHER in file order", {"TEL;TYPE=VOICE:1", "TEL;TYPE=MAIN:2", "TEL;TYPE=OTHER:3"}, "1", "2", "3", "", ""},
        {"typed fields first, the rest fill what is free",
         {"TEL;VOICE:9", "TEL;TYPE=CELL:1", "TEL;TYPE=WORK:3"}, "1", "9", "3", "", ""},
        {"five loose numbers fill all five", {"TEL:1", "TEL:2", "TEL:3", "TEL:4", "TEL:5", "TEL:6"}, "1", "2", "3", "4", "5"},
        {"a second mobile belongs to no field", {"TEL;TYPE=CELL:1", "TEL;TYPE=CELL:2"}, "1", "", "", "", ""},
        {"a home fax is typed for no field", {"TEL;TYPE=HOME,FAX:7"}, "7", "", "", "", ""},
    };
    for (const Row& row : rows) {
        ContactItem c(QString(), QString(), *VCard::parse(card(row.lines)));
        EXPECT_EQ(c.get(ContactField::Mobile), row.mobile) << row.name;
        EXPECT_EQ(c.get(ContactField::Home), row.home) << row.name;
        EXPECT_EQ(c.get(ContactField::Business), row.office) << row.name;
        EXPECT_EQ(c.get(ContactField::Pager), row.pager) << row.name;
        EXPECT_EQ(c.get(ContactField::BusinessFax), row.fax) << row.name;
    }
    // Written back, a loose number stays where it is, with its own type: no second copy.
    ContactItem c(QString(), QString(), *VCard::parse(card({"TEL;TYPE=VOICE:1", "TEL;TYPE=MAIN:2"})));
    // Home is read from the MAIN number, because the VOICE number already fills the mobile. The
    // new value must therefore replace that property in place.
    c.set(ContactField::Home, "22");
    EXPECT_EQ(c.card().serialize().count("TEL"), 2);
    EXPECT_TRUE(c.card().serialize().contains("TEL;TYPE=MAIN:22\r\n"));
}

// A field can be backed by several properties. If clearing removed just the first, the next one
// would show through: with CELL:1 and CELL:3, the mobile would turn from 1 into 3.
TEST(ContactStore, ClearingAFieldRemovesEveryPropertyItReads) {
    struct Row {
        ContactField field;
        std::initializer_list<const char*> lines;
    };
    const Row rows[] = {
        {ContactField::Mobile, {"TEL;TYPE=CELL:1", "TEL;TYPE=WORK:2", "TEL;TYPE=CELL:3"}},
        {ContactField::Email1, {"EMAIL:a@b.c", "EMAIL;TYPE=WORK:d@e.f"}},
        {ContactField::Notes, {"NOTE:one", "NOTE:two", "X-CORVANE-NOTES:old"}},
        {ContactField::HomeAddress, {"ADR;TYPE=HOME:;;Road 1;;;;", "ADR:;;Road 2;;;;", "ADR;TYPE=WORK:;;Office;;;;"}},
        {ContactField::Group, {"CATEGORIES:Friend,golf", "X-CORVANE-GROUP:Family"}},
    };
    for (const Row& row : rows) {
        ContactItem c(QString(), QString(), *VCard::parse(card(row.lines)));
        // The field must hold something first, or the check after clearing would prove nothing.
        ASSERT_FALSE(c.get(row.field).isEmpty()) << int(row.field);
        c.set(row.field, QString());
        EXPECT_EQ(c.get(row.field), QString()) << int(row.field) << c.card().serialize().constData();
    }
}

// A change to one number field leaves every other field reading what it read: a number typed
// for no field keeps its field (taking that field's type when it must), never moving into the
// field that changed.
TEST(ContactStore, ChangingOneNumberLeavesEveryOtherField) {
    struct Row {
        const char* name;
        std::initializer_list<const char*> lines;
        ContactField field;
        const char* value;
        const char* mobile;
        const char* home;
        const char* office;
    };
    // In the second row 2 is read as home because 1 is the mobile. Once the mobile is cleared,
    // filling free fields afresh would pull 2 into the mobile, yet it must stay home. In the third
    // row 2 is the mobile and 3 the office, and clearing home must move neither.
    const Row rows[] = {
        {"typed numbers", {"TEL;TYPE=CELL:1", "TEL;TYPE=WORK:2"}, ContactField::Mobile, "", "", "", "2"},
        {"clearing the mobile, a loose second number stays home", {"TEL;TYPE=CELL:1", "TEL:2"}, ContactField::Mobile, "",
         "", "2", ""},
        {"clearing the home, a loose number stays office", {"TEL;TYPE=HOME:1", "TEL:2", "TEL:3"}, ContactField::Home, "",
         "2", "", "3"},
        {"clearing the mobile, a VOICE number stays home", {"TEL;TYPE=WORK:3", "TEL;TYPE=VOICE:2", "TEL;TYPE=CELL:1"},
         ContactField::Mobile, "", "", "2", "3"},
        {"a new office number", {"TEL:1", "TEL:2"}, ContactField::Business, "9", "1", "2", "9"},
    };
    for (const Row& row : rows) {
        ContactItem c(QString(), QString(), *VCard::parse(card(row.lines)));
        c.set(row.field, QString::fromUtf8(row.value));
        EXPECT_EQ(c.get(ContactField::Mobile), row.mobile) << row.name;
        EXPECT_EQ(c.get(ContactField::Home), row.home) << row.name;
        EXPECT_EQ(c.get(ContactField::Business), row.office) << row.name;
        // The text read back knows nothing of the earlier placing. A number can keep its field
        // only if the card itself now says where it belongs.
        const auto back = VCard::parse(c.card().serialize());
        ASSERT_TRUE(back) << row.name;
        ContactItem reread(QString(), QString(), *back);
        EXPECT_EQ(reread.get(ContactField::Home), row.home) << row.name << " after a save";
    }
}

TEST(ContactStore, NoteAndCategoriesCarryTheHandsetNoteAndGroup) {
    // The argument 0 selects Chinese, so the stored word "Friend" is returned as its Chinese
    // counterpart.
    ScratchContacts chinese(0);
    ContactItem c(QString(), QString(), *VCard::parse(card({"FN:A", "CATEGORIES:golf,Friend", "X-CORVANE-NOTES:old"})));
    EXPECT_EQ(c.get(ContactField::Group), QString::fromUtf8("朋友")) << "either language's word, in the UI's";
    EXPECT_EQ(c.get(ContactField::Notes), "old") << "an older card's own property";
    // The group shares CATEGORIES with the user's own words. Setting it replaces the old group
    // word, puts the new one first and leaves "golf" in place.
    c.set(ContactField::Group, QString::fromUtf8("家庭"));
    c.set(ContactField::Notes, QString::fromUtf8("周末"));
    const QByteArray saved = c.card().serialize();
    EXPECT_TRUE(saved.contains(QString::fromUtf8("CATEGORIES:家庭,golf\r\n").toUtf8())) << saved.constData();
    EXPECT_TRUE(saved.contains(QString::fromUtf8("NOTE:周末\r\n").toUtf8()));
    // The new note went into NOTE. The older property is removed, so the card does not carry two
    // versions of the note.
    EXPECT_FALSE(saved.contains("X-CORVANE-NOTES"));
    c.set(ContactField::Group, QString::fromUtf8("默认"));
    EXPECT_TRUE(c.card().serialize().contains("CATEGORIES:golf\r\n")) << "the default group is no category";
    EXPECT_EQ(c.get(ContactField::Group), QString());
}

// The phonebook holds an address as one line, from which the seven parts of ADR cannot be
// recovered. Writing the same line back must therefore leave the property untouched, or the flat,
// apartment and region would be merged into the street.
TEST(ContactStore, AStructuredAddressKeepsItsPartsWhenItsTextIsWrittenUnchanged) {
    ScratchContacts english(1);
    const QByteArray text = card({"FN:Ann", "ADR;TYPE=HOME:;Apt 4;1 Main St;Springfield;IL;62701;USA", "NOTE:old"});
    ContactItem c(QString(), QString(), *VCard::parse(text));
    // The text is complete before PBStringToContact starts changing c. Just the note differs in
    // it, while the address makes the whole round trip.
    PBStringToContact(ContactToPBString(c).replace("Notes:old", "Notes:new"), c);
    const QByteArray saved = c.card().serialize();
    EXPECT_TRUE(saved.contains("ADR;TYPE=HOME:;Apt 4;1 Main St;Springfield;IL;62701;USA\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("NOTE:new\r\n"));
}

// A saved card of a multi-card file moves into a file of its own, keeping its UID byte for
// byte (one without gets one); the file keeps its other cards and bytes, is rewritten once for
// all the cards that left it, and goes when none is left. A file another program changed
// meanwhile is not rewritten, and the flush says so.
TEST(ContactStore, ASavedCardOfAMultiCardFileMovesOutAndTheRestStays) {
    ScratchContacts store;
    const QByteArray a = card({"UID:a", "FN:Ann"}), b = card({"UID:b", "FN:Bob"}), c = card({"FN:Cy"});
    // The extra line break between the first two cards belongs to no card and must survive when
    // the cards behind it leave.
    store.writeCard("export.vcf", a + "\r\n" + b + c);
    store.writeCard("broken.vcf", "BEGIN:VCARD\r\nFN:cut");
    {
        ContactItems items(store.path());
        ASSERT_EQ(items.count(), 3);
        // No card of this file can be read, so the file as a whole is named instead of a single
        // card.
        EXPECT_EQ(items.skippedNames(), QStringList{"broken.vcf"});
        EXPECT_FALSE(items.item(2).save()) << "an unchanged card writes nothing";
        EXPECT_EQ(store.cards(), (QStringList{"broken.vcf", "export.vcf"}));
        items.item(2).set(ContactField::Mobile, "123");
        items.item(3).set(ContactField::Mobile, "456");
        EXPECT_TRUE(items.item(2).save());
        EXPECT_TRUE(items.item(3).save());
        // Two cards left the export, yet it is named once.
        EXPECT_EQ(items.splitFiles(), QStringList{"export.vcf"});
        items.flush();
        EXPECT_EQ(store.readCard("export.vcf"), a + "\r\n") << "the rest of the file, byte for byte";
        // After the save the item refers to its new file, and the card in memory equals the bytes
        // there.
        EXPECT_EQ(items.item(2).card().serialize(), store.readCard(QFileInfo(items.item(2).filePath()).fileName()));
    }
    // The new files have random names, so they are found by excluding the two known ones.
    QByteArray moved;
    for (const QString& file : store.cards())
        if (file != "export.vcf" && file != "broken.vcf") moved += store.readCard(file);
    // The four files are the export, the broken one and one for each moved card.
    EXPECT_EQ(store.cards().size(), 4);
    EXPECT_TRUE(moved.contains("UID:b\r\nFN:Bob\r\nTEL;TYPE=CELL:123\r\n")) << moved.constData();
    EXPECT_EQ(moved.count("UID:"), 2) << "Cy got a UID";

    // Deleting the cards of a multi-card file one by one: each goes alone, then the file.
    store.writeCard("two.vcf", card({"UID:x", "FN:Xu"}) + card({"UID:y", "FN:Yi"}));
    {
        ContactItems again(store.path());
        for (const char* name : {"Xu", "Yi"}) {
            for (int i = 1; i <= again.count(); ++i)
                if (again.item(i).get(ContactField::FullName) == name) again.item(i).remove();
            // In the first round Xu is removed and Yi must still be there; in the second Yi goes
            // too. No flush is called, so each removal has to show in the file at once.
            EXPECT_EQ(store.readCard("two.vcf").contains("UID:y"), QByteArray(name) == "Xu") << name;
            EXPECT_FALSE(store.readCard("two.vcf").contains("UID:x")) << name;
        }
    }
    EXPECT_FALSE(store.cards().contains("two.vcf"));

    // Another program changed the file after it was read: it is left as that program wrote it.
    store.writeCard("three.vcf", card({"UID:p", "FN:Pia"}) + card({"UID:q", "FN:Qin"}));
    ContactItems third(store.path());
    for (int i = 1; i <= third.count(); ++i) {
        if (third.item(i).get(ContactField::FullName) != "Pia") continue;
        third.item(i).set(ContactField::Mobile, "7");
        ASSERT_TRUE(third.item(i).save());
    }
    // The other program's version arrives between save and flush, and it adds Ro. Rewriting the
    // file from what was read earlier would lose that card.
    const QByteArray edited = card({"UID:p", "FN:Pia"}) + card({"UID:q", "FN:Qin"}) + card({"UID:r", "FN:Ro"});
    store.writeCard("three.vcf", edited);
    // Pia already has her own file, so refusing the rewrite loses nothing. It leaves her old copy
    // in the shared file for the time being.
    EXPECT_THROW(third.flush(), ContactStoreError);
    EXPECT_EQ(store.readCard("three.vcf"), edited);
    // The next read lists Pia once (her own file) and drops the old copy; Ro stays.
    {
        ContactItems next(store.path());
        int pia = 0;
        for (int i = 1; i <= next.count(); ++i)
            if (next.item(i).get(ContactField::FullName) == "Pia") {
                ++pia;
                // The 7 shows that the copy kept is the saved one, since the old copy has no
                // number.
                EXPECT_EQ(next.item(i).get(ContactField::Mobile), "7");
            }
        EXPECT_EQ(pia, 1);
        // The read itself completes the move left open by the failed flush, and reports which file
        // it changed.
        EXPECT_EQ(next.finishedMoves(), QStringList{"three.vcf"});
    }
    EXPECT_EQ(store.readCard("three.vcf"), card({"UID:q", "FN:Qin"}) + card({"UID:r", "FN:Ro"}));
}
