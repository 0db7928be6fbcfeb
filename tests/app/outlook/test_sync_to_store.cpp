// Phonebook to contacts: new entries become contacts, changed entries change their contact,
// contacts only the store has stay untouched, and a second run writes no file.
#include "SyncFixture.h"
#include "connection/RunningOperations.h"
#include "outlook/OutlookCommands.h"
#include "phonebook/RecordCodes.h"

#include <QDateTime>
#include <QFileInfo>
#include <map>

using namespace corvane;

namespace {

// Runs the phonebook-to-contacts sync against a real folder of card files and checks what it
// leaves there. A test queues entries with addRow, sometimes after placing cards of its own, and
// calls procSyncToOutlook; SyncToOutlook::run and match are also called directly where a return
// value or a row's mark matters. Results are read from what the fixture shares: the texts shown in
// box, the raw bytes of the files, and a ContactItems built after the run, which reads the folder
// afresh. Unwanted writes show up as a difference between two maps of file times, so the first map
// has to be taken after the run that may write.
std::map<QString, QDateTime> modificationTimes(const QString& folder) {
    std::map<QString, QDateTime> times;
    // Names are the keys, so comparing two maps also catches a file that appeared or vanished, not
    // just one that was rewritten.
    for (const QFileInfo& f : QDir(folder).entryInfoList({"*.vcf"}, QDir::Files))
        times[f.fileName()] = f.lastModified();
    return times;
}

// Returns the first contact whose full name matches exactly, case included. The result is a
// reference obtained from items, so items must outlive it. An unknown name throws, which fails the
// test at once instead of handing back something unusable.
ContactItem& byName(ContactItems& items, const QString& name) {
    // Items are numbered from 1, so the loop includes count() itself.
    for (int i = 1; i <= items.count(); ++i)
        if (items.item(i).get(ContactField::FullName) == name) return items.item(i);
    throw std::runtime_error("no contact " + name.toStdString());
}

}  // namespace

class SyncToStore : public SyncFixture {};

TEST_F(SyncToStore, FirstRunMakesContactsAndASecondRunWritesNothing) {
    // The info text is a run of "label:value;" pairs. This entry and the next use different
    // labels, "Mobile phone" and "Phone", and both numbers must land in the Mobile field. The
    // storage word becomes a digit: "Handset" is stored as "0" and "SIM card" as "1".
    addRow("John Smith", "Mobile phone:138;Email:j@s.com;Address:1 Main St;", "Friend", "Handset", 3);
    addRow("Ann", "Phone:10086", "", "SIM card", 2);
    view.rows.push_back({});  // the empty filler rows of the list
    procSyncToOutlook();
    // The first text is the question asked before the sync, the second the closing message.
    ASSERT_EQ(box.texts.size(), 2);
    EXPECT_EQ(box.texts.last(), "Outlook sync from handset completed.");
    EXPECT_FALSE(connection().progress().isOpen());
    // Three rows went in and two cards came out: the filler row makes no contact.
    ASSERT_EQ(store->cards().size(), 2);
    ContactItems items(store->path());
    ContactItem& john = byName(items, "John Smith");
    EXPECT_EQ(john.get(ContactField::FirstName), "John Smith") << "an empty store takes the name as the given name";
    EXPECT_EQ(john.get(ContactField::Mobile), "138");
    EXPECT_EQ(john.get(ContactField::Group), "Friend");
    EXPECT_EQ(john.get(ContactField::Storage), "0");
    EXPECT_EQ(byName(items, "Ann").get(ContactField::Storage), "1");
    EXPECT_EQ(byName(items, "Ann").get(ContactField::Mobile), "10086");

    const auto before = modificationTimes(store->path());
    // run returns the number of contacts it wrote. It is called once with the items already loaded
    // and once with a fresh read, so neither the state in memory nor the one on disk may look
    // different from the phonebook.
    EXPECT_EQ(SyncToOutlook::run(view.rows, items), 0) << "nothing differs, nothing is written";
    ContactItems again(store->path());
    EXPECT_EQ(SyncToOutlook::run(view.rows, again), 0);
    EXPECT_EQ(modificationTimes(store->path()), before);
}

TEST_F(SyncToStore, MatchesByNameIgnoringCaseChangesOnlyWhatDiffersAndLeavesStoreOnlyContacts) {
    // This card differs from its entry in the mobile number (1 against 2) and the group, while the
    // home number and the note have no counterpart in the entry.
    store->writeCard("a.vcf", outlooktest::card({"UID:a", "FN:JOHN SMITH", "N:SMITH;JOHN;;;", "TEL;TYPE=CELL:1",
                                                  "TEL;TYPE=HOME:777", "NOTE:mine", "X-CORVANE-STORAGE:0"}));
    store->writeCard("b.vcf", outlooktest::card({"UID:b", "FN:Only Here", "TEL;TYPE=CELL:5"}));
    // The bytes are kept so that the later comparison also notices a rewrite that merely reorders
    // or reformats the card.
    const QByteArray onlyHere = store->readCard("b.vcf");
    addRow("john smith", "Mobile phone:2;", "Family", "Handset", 4);
    addRow("New One", "Phone:99", "", "SIM card", 1);
    procSyncToOutlook();
    ContactItems items(store->path());
    // Two cards were there and one entry was new. A fourth contact would mean that "john smith"
    // had failed to match "JOHN SMITH".
    ASSERT_EQ(items.count(), 3);
    ContactItem& john = byName(items, "JOHN SMITH");  // a matched contact keeps its own name
    EXPECT_EQ(john.get(ContactField::Mobile), "2");
    EXPECT_EQ(john.get(ContactField::Home), "777") << "fields the entry does not hold keep their content";
    EXPECT_EQ(john.get(ContactField::Group), "Family");
    EXPECT_TRUE(john.card().serialize().contains("NOTE:mine"));
    EXPECT_EQ(store->readCard("b.vcf"), onlyHere);
    EXPECT_EQ(byName(items, "New One").get(ContactField::Storage), "1");
}

// match edits the working rows in place. A row it has marked as modified is no longer open to a
// later entry of the same name, so that entry becomes a row of its own; a row that stayed
// unchanged is still open.
TEST_F(SyncToStore, TwoEntriesOfOneNameFindOneContactOnceItChanged) {
    std::vector<SyncRow> working{{"Ann", "Mobile phone:1;", "", "Handset", "1", MarkUnchanged}};
    const std::vector<PbRow> phonebook{{"Ann", "Mobile phone:2;", "", "Handset", "5"},
                                       {"Ann", "Mobile phone:3;", "", "Handset", "6"}};
    // The first Ann turns the number from 1 into 2 and takes the row; the second Ann finds no open
    // row and is appended.
    EXPECT_TRUE(SyncToOutlook::match(working, phonebook));
    ASSERT_EQ(working.size(), 2u);
    EXPECT_EQ(working[0].mark, MarkModify);
    EXPECT_EQ(working[0].info, "Mobile phone:2;");
    EXPECT_EQ(working[1].mark, MarkAdd);
    // An appended row carries index "0", not the phonebook's own "6".
    EXPECT_EQ(working[1].index, "0");

    // Now the row already equals the first entry. It stays unmarked, so the second entry finds it
    // and turns 2 into 3 without a new row.
    std::vector<SyncRow> same{{"Ann", "Mobile phone:2;", "", "Handset", "1", MarkUnchanged}};
    SyncToOutlook::match(same, phonebook);
    ASSERT_EQ(same.size(), 1u) << "an equal first entry leaves the contact free for the second";
    EXPECT_EQ(same[0].info, "Mobile phone:3;");
}

TEST_F(SyncToStore, ChecksAndAStoreThatCannotBeOpened) {
    appState().pbLoaded = false;
    // The flag is set beforehand so that the check below proves the early return clears it.
    appState().operationBusy = true;
    procSyncToOutlook();
    EXPECT_EQ(box.texts, QStringList{"Sync with outlook, please read contact list first"});
    EXPECT_FALSE(appState().operationBusy);

    appState().pbLoaded = true;
    addRow("A", "Mobile phone:1;", "", "Handset", 1);
    box.texts.clear();
    // With Cancel as the answer the question is the sole text and no card is written.
    box.answers = {MessageAnswer::Cancel};
    procSyncToOutlook();
    EXPECT_EQ(box.texts.size(), 1);
    EXPECT_TRUE(store->cards().isEmpty());

    QDir().mkpath(QFileInfo(store->path()).path());
    // A plain file takes the place of the contacts folder, so the folder cannot be opened. Opening
    // it for writing succeeds only while no folder has that path, so the cancelled run must not
    // have made one.
    QFile blocker(store->path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    box.texts.clear();
    procSyncToOutlook();
    ASSERT_EQ(box.texts.size(), 2);
    EXPECT_TRUE(box.texts[1].startsWith("Cannot open the contacts folder: ")) << box.texts[1].toStdString();
    EXPECT_FALSE(connection().progress().isOpen()) << "the progress window closes with the message";
}

TEST_F(SyncToStore, AnExportInTheFolderKeepsAllItsCardsAndDamagedFilesAreNamed) {
    // Ann's card and her entry agree, since the group "Default" counts as no group. Of the three
    // cards in the export, Bob's alone differs from the phonebook, 2 against 20.
    const QByteArray ann = outlooktest::card({"UID:a", "FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:1"});
    const QByteArray cy = outlooktest::card({"FN:Cy", "N:;Cy;;;"});
    store->writeCard("export.vcf", ann + outlooktest::card({"UID:b", "FN:Bob", "N:;Bob;;;", "TEL;TYPE=CELL:2"}) + cy);
    store->writeCard("big.vcf", outlooktest::card({"FN:Big"}));
    QFile big(store->path() + "/big.vcf");
    // The file still begins with a good card, so its size is the sole reason to pass it over.
    ASSERT_TRUE(big.resize(kMaxContactFileBytes + 1));  // sparse: no time spent writing it
    addRow("Ann", "Mobile phone:1;", "Default", "Handset", 1);
    addRow("Bob", "Mobile phone:20;", "Default", "Handset", 2);
    procSyncToOutlook();
    EXPECT_EQ(box.texts.last(), "Outlook sync from handset completed.\nPassed over, these contact files cannot be "
                                "read: big.vcf\nChanged contacts of these files of several contacts were moved into "
                                "files of their own; the rest of each file is as it was: export.vcf");
    // Only the changed card moved out, its UID with it; the export keeps every other byte.
    EXPECT_EQ(store->readCard("export.vcf"), ann + cy);
    ContactItems items(store->path());
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(byName(items, "Bob").get(ContactField::Mobile), "20");
    EXPECT_EQ(byName(items, "Bob").card().find("UID")->value, "b");
    EXPECT_NE(byName(items, "Bob").filePath(), store->path() + "/export.vcf");
    // The three files are the export, the oversized file and the new file for Bob.
    EXPECT_EQ(store->cards().size(), 3);
    EXPECT_FALSE(connection().progress().isOpen());
    EXPECT_FALSE(runningOperations().running(OperationKind::ContactSync));

    // Nothing differs now: no file is written.
    const auto before = modificationTimes(store->path());
    box.texts.clear();
    procSyncToOutlook();
    // The sentence about moved contacts is gone because nothing moved this time, while the
    // unreadable file is reported again on each run.
    EXPECT_EQ(box.texts.last(), "Outlook sync from handset completed.\nPassed over, these contact files cannot be "
                                "read: big.vcf");
    EXPECT_EQ(modificationTimes(store->path()), before);
}

// A malformed card of an export is named and kept; a contact whose card would not read back
// (a name with half a character, as a damaged entry can have) is named and not saved, and the
// run goes on with the next contact.
TEST_F(SyncToStore, ACardThatCannotBeReadOrWrittenIsNamedAndTheRunGoesOn) {
    // The line "two" has neither the leading blank of a continuation nor a colon, so the card
    // cannot be parsed.
    const QByteArray malformed = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:m\r\nFN:Mia\r\nNOTE:one\r\ntwo\r\nEND:VCARD\r\n";
    store->writeCard("export.vcf", outlooktest::card({"UID:a", "FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:1"}) + malformed +
                                       outlooktest::card({"UID:c", "FN:Cy", "N:;Cy;;;", "TEL;TYPE=CELL:3"}));
    // A lone surrogate has no UTF-8 form, so this name cannot come back from a file as it went in.
    const QString broken = QString("Eve") + QChar(0xD800);
    addRow("Ann", "Mobile phone:10;", "Default", "Handset", 1);
    addRow(broken, "Mobile phone:2;", "Default", "Handset", 2);
    addRow("Zed", "Mobile phone:4;", "Default", "Handset", 3);
    procSyncToOutlook();
    EXPECT_EQ(box.texts.last(), "Outlook sync from handset completed.\nNot saved, these contacts could not be written as "
                                "cards that read back: " + broken +
                                    "\nPassed over, these cards are malformed (the other cards of their files were "
                                    "read): export.vcf #2 (Mia)\nChanged contacts of these files of several contacts "
                                    "were moved into files of their own; the rest of each file is as it was: export.vcf");
    ContactItems items(store->path());
    // Ann, Cy and Zed are counted; the unsaved entry and the malformed card are not.
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(byName(items, "Ann").get(ContactField::Mobile), "10");
    EXPECT_EQ(byName(items, "Zed").get(ContactField::Mobile), "4") << "the run went on after the card it passed over";
    // The number is the card's place in its file. Ann's card stood first and has moved out, so #2
    // has become #1.
    EXPECT_EQ(items.skippedCards(), QStringList{"export.vcf #1 (Mia)"}) << "the malformed card stays in the export";
    EXPECT_EQ(store->readCard("export.vcf"), malformed + outlooktest::card({"UID:c", "FN:Cy", "N:;Cy;;;", "TEL;TYPE=CELL:3"}));
    EXPECT_FALSE(connection().progress().isOpen());
}

// Entries as the handset keeps them: a note cut to its field, a name in the handset's order
// ("MüllerRené") or cut to its 60 bytes. Each finds its card (no second card), the card keeps
// its whole note and its own name, takes only what really changed, keeps a field the entry
// lacks, and a card that had no UID gets one when it is written.
TEST_F(SyncToStore, AnEntryInTheFormTheHandsetKeepsFindsItsCardAndChangesOnlyWhatChanged) {
    const QString note = QString::fromUtf8("周一上午十点在三楼会议室讨论新产品发布计划，请带上材料 and the ASCII text after it");
    // The name is 62 bytes long, so the cut to 60 used below drops the last two letters and ends
    // in "Ke".
    const QString longName = "Maximilian Alexander Christopher Montgomery-Fitzgerald of Kent";
    store->writeCard("zhou.vcf", outlooktest::card({"UID:zhou-1", "FN:周杰", "N:周;杰;;;", "TEL;TYPE=CELL:139",
                                                    "EMAIL:zhou@example.cn", QString("NOTE:" + note).toUtf8().constData()}));
    // The entry spells this name "MüllerRené", which is the family part of N followed directly by
    // the given part.
    store->writeCard("rene.vcf", outlooktest::card({"FN:René Müller", "N:Müller;René;;;", "TEL;TYPE=CELL:1"}));
    store->writeCard("long.vcf", outlooktest::card({"UID:long-1", QString("FN:" + longName).toUtf8().constData(),
                                                    "N:Montgomery-Fitzgerald of Kent;Maximilian Alexander Christopher;;;",
                                                    "TEL;TYPE=CELL:01"}));
    const QByteArray longCard = store->readCard("long.vcf");
    // Each of the leading characters takes three bytes, so 72 bytes hold 24 of them and the cut
    // falls inside the Chinese text.
    const QString cut = cutToUtf8Bytes(note, 72);
    // The office number is new to the card, the shortened note must not count as a change, and the
    // entry has no e-mail to offer.
    addRow(QString::fromUtf8("周杰"), "Mobile phone:139;Office number:010 1;Notes:" + cut + ";", "Default", "Handset", 1);
    addRow(QString::fromUtf8("MüllerRené"), "Mobile phone:2;", "Default", "Handset", 2);
    addRow(cutToUtf8Bytes(longName, 60), "Mobile phone:01;", "Default", "Handset", 3);
    procSyncToOutlook();
    EXPECT_EQ(box.texts.last(), "Outlook sync from handset completed.");
    EXPECT_EQ(store->cards(), (QStringList{"long.vcf", "rene.vcf", "zhou.vcf"})) << "no second card";
    EXPECT_EQ(store->readCard("long.vcf"), longCard) << "nothing differs but the cut name";
    ContactItems items(store->path());
    ContactItem& zhou = byName(items, QString::fromUtf8("周杰"));
    EXPECT_EQ(zhou.get(ContactField::Notes), note) << "the card keeps its whole note";
    EXPECT_EQ(zhou.get(ContactField::Business), "010 1");
    EXPECT_EQ(zhou.get(ContactField::Email1), "zhou@example.cn") << "a field the entry lacks keeps its content";
    EXPECT_TRUE(store->readCard("zhou.vcf").contains("\r\nUID:zhou-1\r\n"));
    ContactItem& rene = byName(items, QString::fromUtf8("René Müller"));
    EXPECT_EQ(rene.get(ContactField::Mobile), "2");
    const VCardProperty* uid = rene.card().find("UID");
    ASSERT_NE(uid, nullptr) << "a card written without a UID gets one";
    EXPECT_FALSE(uid->value.isEmpty());
}
