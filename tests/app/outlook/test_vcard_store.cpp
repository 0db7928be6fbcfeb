// The vCard codec and the contact store: what other address books wrote survives a save, long
// and non-ASCII lines fold and unfold intact, the fields map onto the right properties, and the
// folder rules (random names, size limit, damaged files, atomic and idempotent writes) hold.
#include "OutlookTestSupport.h"
#include "outlook/VCard.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace corvane;
using outlooktest::card;
using outlooktest::ScratchContacts;

TEST(VCardCodec, UnknownPropertiesGroupsAndParametersRoundTripByteForByte) {
    const QByteArray text = card({"UID:abc", "FN:Ann Lee", "N:Lee;Ann;;;", "item1.X-ABLABEL:_$!<Other>!$_",
                                  "PHOTO;ENCODING=b;TYPE=JPEG:AAAA", "X-SOCIALPROFILE;TYPE=\"x:y\":http://a",
                                  "NOTE:one\\, two\\; three\\nfour"});
    const auto parsed = VCard::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->serialize(), text);
    EXPECT_EQ(parsed->find("ITEM1") , nullptr);
    EXPECT_EQ(parsed->properties[5].group, "item1");
    EXPECT_EQ(parsed->properties[7].params, ";TYPE=\"x:y\"");
    EXPECT_EQ(vcardUnescape(parsed->find("NOTE")->value), "one, two; three\nfour");
}

TEST(VCardCodec, FoldsAt75OctetsWithoutSplittingUtf8AndUnfoldsBack) {
    const QString longName = QString::fromUtf8("张三丰") .repeated(20) + "xyz";
    VCard c = *VCard::parse(card({}));
    c.append("FN", {}, vcardEscape(longName));
    const QByteArray bytes = c.serialize();
    for (const QByteArray& line : bytes.split('\n')) {
        EXPECT_LE(line.size(), 76);  // 75 octets and the CR
        if (line.startsWith(' ')) {
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << "cut inside a character";
        }
    }
    EXPECT_GT(bytes.count("\r\n "), 1);
    const auto back = VCard::parse(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(vcardUnescape(back->find("FN")->value), longName);
    // Folding written by others: LF only, tab continuation.
    const auto other = VCard::parse("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n\t Lee\nEND:VCARD\n");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->find("FN")->value, "Ann Lee");
}

TEST(VCardCodec, RefusesTextsThatAreNoCard) {
    for (const char* text : {"", "hello", "BEGIN:VCARD\r\nFN:x\r\n", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n",
                             "BEGIN:VCARD\r\nno colon here\r\nEND:VCARD\r\n"}) {
        QString why;
        EXPECT_FALSE(VCard::parse(text, &why)) << text;
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(ContactStore, FieldsReadFromTheirProperties) {
    ContactItem c(QString(), QString(), *VCard::parse(card({
        "FN:Ann Lee", "N:Lee;Ann;;;", "TEL;TYPE=HOME,FAX:1", "TEL;TYPE=WORK,VOICE:2", "TEL;TYPE=CELL:3",
        "TEL;HOME:4", "TEL;TYPE=WORK;TYPE=FAX:5", "TEL;TYPE=PAGER:6", "EMAIL;TYPE=INTERNET:a@b.c",
        "ADR;TYPE=WORK:;;Work St;;;;", "ADR;TYPE=HOME:;;1 Main St;Springfield;;12345;USA", "X-CORVANE-STORAGE:1",
        "X-CORVANE-GROUP:Friend", "X-CORVANE-NOTES:n\\;x", "NOTE:the user's own note"})));
    const std::pair<ContactField, const char*> rows[] = {
        {ContactField::FullName, "Ann Lee"}, {ContactField::FirstName, "Ann"}, {ContactField::LastName, "Lee"},
        {ContactField::Mobile, "3"}, {ContactField::Business, "2"}, {ContactField::Home, "4"},
        {ContactField::BusinessFax, "5"}, {ContactField::Pager, "6"}, {ContactField::Email1, "a@b.c"},
        {ContactField::HomeAddress, "1 Main St, Springfield, USA"}, {ContactField::MailingPostalCode, "12345"},
        {ContactField::Storage, "1"}, {ContactField::Group, "Friend"}, {ContactField::Notes, "n;x"},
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
    bob.set(ContactField::Mobile, "222");
    bob.set(ContactField::HomeAddress, "North Road 5; Flat 2");
    bob.set(ContactField::MailingPostalCode, "100080");
    bob.set(ContactField::Email1, "");  // nothing to remove: stays absent
    EXPECT_TRUE(bob.save());
    const QByteArray saved = store.readCard("given.vcf");
    EXPECT_TRUE(saved.contains("X-FOREIGN;A=b:keep me\r\n"));
    EXPECT_TRUE(saved.contains("TEL;TYPE=CELL:222\r\n"));
    EXPECT_TRUE(saved.contains("ADR;TYPE=HOME:;;North Road 5\\; Flat 2;;;100080;\r\n"));
    EXPECT_FALSE(bob.save()) << "an unchanged card is not written again";

    ContactItem& added = items.add();
    added.set(ContactField::FirstName, QString::fromUtf8("张三"));
    added.set(ContactField::Storage, "0");
    added.save();
    const QStringList names = store.cards();
    ASSERT_EQ(names.size(), 2);
    const QString fresh = names.filter(QRegularExpression("^[0-9a-f-]{36}\\.vcf$")).value(0);
    ASSERT_FALSE(fresh.isEmpty()) << names.join(',').toStdString();
    const QByteArray made = store.readCard(fresh);
    EXPECT_TRUE(made.contains(("UID:" + fresh.chopped(4)).toUtf8()));
    EXPECT_TRUE(made.contains(QString::fromUtf8("FN:张三\r\n").toUtf8())) << "a name from the given name";
    EXPECT_TRUE(store.cards().filter(QRegularExpression("^\\.")).isEmpty()) << "no temporary file left";
}

TEST(ContactStore, FullNameFillsTheNamePartsSoTheNameComesBack) {
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"John Smith", "John", "Smith"}, {"Mary Ann Smith", "Mary Ann", "Smith"}, {"Alice", "Alice", ""},
        {"王小明", "", "王小明"},
    };
    for (const auto& [full, given, family] : rows) {
        ContactItem c{QString()};
        c.set(ContactField::FullName, QString::fromUtf8(full));
        EXPECT_EQ(c.get(ContactField::FirstName), QString::fromUtf8(given));
        EXPECT_EQ(c.get(ContactField::LastName), QString::fromUtf8(family));
    }
    ContactItem kept(QString(), QString(), *VCard::parse(card({"FN:Smith John", "N:Smith;John;;;"})));
    kept.set(ContactField::FullName, "Smith John");
    EXPECT_EQ(kept.get(ContactField::LastName), "Smith") << "an unchanged name keeps the user's own split";
}

TEST(ContactStore, SkipsLargeAndDamagedFilesAndMakesTheFolder) {
    ScratchContacts store;
    EXPECT_FALSE(QFileInfo::exists(store.path()));
    ContactApplication::create();
    EXPECT_TRUE(QFileInfo(store.path()).isDir());
    EXPECT_EQ(QFileInfo(store.path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    store.writeCard("a.vcf", card({"FN:A"}));
    store.writeCard("b.vcf", "garbage");
    store.writeCard("c.vcf", card({"FN:C", ("NOTE:" + QByteArray(kMaxCardBytes, 'x')).constData()}));
    store.writeCard("d.txt", card({"FN:D"}));
    ContactItems items(store.path());
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.item(1).get(ContactField::FullName), "A");
    EXPECT_EQ(items.skippedFiles(), 2);
    EXPECT_THROW(items.item(2), ContactStoreError);
}

TEST(ContactStore, APathThatIsNoFolderCannotBeBound) {
    ScratchContacts store;
    QDir().mkpath(QFileInfo(store.path()).path());
    QFile f(store.path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_THROW(ContactApplication::create(), ContactStoreError);
}

TEST(ContactStore, FolderFromTheEnvironment) {
    const QByteArray oldOwn = qgetenv("CORVANE_CONTACTS_DIR"), oldData = qgetenv("XDG_DATA_HOME");
    qunsetenv("CORVANE_CONTACTS_DIR");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    EXPECT_EQ(contactsFolderPath(), "/tmp/xdg-data/corvane/contacts");
    qputenv("CORVANE_CONTACTS_DIR", "/tmp/own");
    EXPECT_EQ(contactsFolderPath(), "/tmp/own");
    oldOwn.isEmpty() ? qunsetenv("CORVANE_CONTACTS_DIR") : qputenv("CORVANE_CONTACTS_DIR", oldOwn);
    oldData.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldData);
}
