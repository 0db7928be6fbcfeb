// Cards moving out of an address-book export: a program killed between a card's own file and
// the export's rewrite leaves no second contact for the card, a rewrite never changes how the
// export's other cards and text read, and the end message of a sync over thousands of
// malformed cards stays short.
#include "SyncFixture.h"
#include "outlook/OutlookCommands.h"
#include "outlook/OutlookSyncRun.h"
#include "outlook/VCard.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using outlooktest::card;
using outlooktest::ScratchContacts;

namespace {

// The lines live in named arrays because card() gets bare pointers from constData(), which must
// stay valid until the call returns. For i = 3 without a UID the card holds FN:Person3,
// N:;Person3;;; and the mobile number 1003.
QByteArray personCard(int i, bool withUid) {
    const QByteArray n = QByteArray::number(i);
    QByteArray uid = "UID:person-" + n, fn = "FN:Person" + n, nn = "N:;Person" + n + ";;;", tel = "TEL;TYPE=CELL:100" + n;
    return withUid ? card({uid.constData(), fn.constData(), nn.constData(), tel.constData()})
                   : card({fn.constData(), nn.constData(), tel.constData()});
}

// Differs from the number personCard() gives the same index (2003 against 1003 for 3), so a
// contact's number tells whether the moved copy or the old export copy was read.
QString handsetNumber(int i) { return QStringLiteral("200") + QString::number(i); }

// A program that moved the first `moved` cards of the folder out (their own files written, with
// the handset's numbers) is killed before it rewrites the export.
void killAfterMoves(const QString& folder, int moved) {
    // The child works on the same folder as the parent but in its own process, so a real kill can
    // end it while the test itself goes on to look at what is left on disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ContactItems items(folder);
        for (int i = 1; i <= moved; ++i) {
            items.item(i).set(ContactField::Mobile, handsetNumber(i));
            items.item(i).save();
        }
        // SIGKILL cannot be caught and items is still in scope here, so neither its destructor nor
        // an exit handler runs. The _exit after it is reached only if raise fails; it keeps the
        // child from returning into the test run, and the parent then sees a normal exit instead
        // of the signal.
        raise(SIGKILL);
        _exit(1);
    }
    // Waiting makes sure the child has stopped writing before the caller reads the folder, and the
    // status proves that it died by the signal and not by an early exit or a crash.
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the program died another way: " << status;
}

// Every contact of the folder as a line "name number,number,...", sorted.
QStringList contactsOf(const QString& folder) {
    // Reading the folder this way is not free of effects: it can finish a pending move and rewrite
    // the export, so a check of the export's bytes gives different answers before and after this
    // call.
    ContactItems items(folder);
    QStringList out;
    for (int i = 1; i <= items.count(); ++i)
        out << items.item(i).get(ContactField::FullName) + ' ' + items.item(i).numbers(ContactField::Mobile).join(',');
    // Sorted as text, so the result does not hang on store order: "Person10 ..." comes before
    // "Person2 ...". Lists compared with it must be sorted the same way. A contact without a
    // mobile number keeps the blank after its name.
    out.sort();
    return out;
}

}  // namespace

class KilledMove : public SyncFixture {};

TEST_F(KilledMove, TheNextReadListsEachContactOnceAndTheSyncKeepsTheHandsetsNumbers) {
    // One card, half of them and all of them; with 10 the finished export must hold no card at
    // all.
    for (const int moved : {1, 5, 10}) {
        SCOPED_TRACE(moved);
        // The rounds share one test body, so each closes the fixture the round before left open
        // and sets up a new one. The framework's own SetUp and TearDown stay paired with the first
        // and the last of these calls.
        TearDown();
        view = PhonebookView{};
        api.clear();
        SetUp();
        QByteArray exported;
        // Even numbers get a UID and odd ones do not, so from five moved cards on, both kinds must
        // be recognised as moved: 2 and 4 with a UID, 1, 3 and 5 without.
        for (int i = 1; i <= 10; ++i) exported += personCard(i, i % 2 == 0);
        store->writeCard("export.vcf", exported);
        killAfterMoves(store->path(), moved);
        ASSERT_EQ(store->readCard("export.vcf"), exported) << "killed before the export was rewritten";
        // The export plus one file for each moved card: the state between the two steps of a move,
        // in which those cards exist twice on disk.
        ASSERT_EQ(store->cards().size(), 1 + moved);

        // The handset holds the numbers the killed sync had just written into the moved cards.
        for (int i = 1; i <= 10; ++i)
            addRow("Person" + QString::number(i), "Mobile phone:" + (i <= moved ? handsetNumber(i) : "100" + QString::number(i)) + ';',
                   "Default", "Handset", i);
        box.answers = {MessageAnswer::Ok};
        procSyncFromOutlook();
        // The handset already agrees with the moved copies, so if an old export copy were still
        // read, its 100x number would differ from the handset's 200x one and a write would show up
        // between these two calls.
        EXPECT_EQ(api.calls(), (QStringList{"maskCall", "disMaskCall"})) << "no old number goes back to the handset";
        ASSERT_FALSE(box.texts.isEmpty());
        EXPECT_TRUE(box.texts.last().startsWith("Content in outlook and handset already in sync")) << box.texts.last().toStdString();
        EXPECT_TRUE(box.texts.last().contains("were taken out of these files: export.vcf")) << box.texts.last().toStdString();
        EXPECT_FALSE(appState().operationBusy);

        // That read finished the move: the export lost the moved cards, every contact is there once.
        QStringList expected;
        for (int i = 1; i <= 10; ++i) expected << "Person" + QString::number(i) + ' ' + (i <= moved ? handsetNumber(i) : "100" + QString::number(i));
        // The loop builds the lines in number order, while contactsOf() returns them in text
        // order.
        expected.sort();
        EXPECT_EQ(contactsOf(store->path()), expected);
        EXPECT_EQ(VCard::readFile(store->readCard("export.vcf")).cards.size(), size_t(10 - moved));
        EXPECT_FALSE(QFileInfo::exists(store->path() + "/.corvane-moved-cards")) << "nothing left to finish";
    }
}

TEST(CardMoves, ARewriteLeavesEveryOtherCardAndTextOfTheExportReadingAsBefore) {
    const QByteArray a = card({"UID:a", "FN:Ann", "TEL;TYPE=CELL:1"});
    const QByteArray m = card({"UID:m", "FN:Mo", "N:;Mo;;;", "TEL;TYPE=CELL:2"});
    const QByteArray m2 = card({"FN:Mia", "N:;Mia;;;", "TEL;TYPE=CELL:3"});
    const QByteArray next = card({"UID:n", "FN:Next", "TEL;TYPE=CELL:4"});
    // Without its END this card is closed as malformed by the next BEGIN. What follows it
    // therefore matters: take away that next card and the text behind it runs on into this one.
    const QByteArray noEnd = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Broken\r\n";
    const QByteArray noValue = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bad\r\nthis line has no value\r\nEND:VCARD\r\n";
    // No BEGIN, so it belongs to no card where it stands, but its END can close an open one. If Mo
    // were cut from noEnd + m + junk, the rest would read as one complete card with the names
    // Broken and Junk and the number 999.
    const QByteArray junk = "FN:Junk\r\nTEL;TYPE=CELL:999\r\nEND:VCARD\r\n";
    const struct {
        const char* what;
        QByteArray text;
    } rows[] = {
        {"a card without END before, junk ending in END after", noEnd + m + junk + next},
        {"a card without END before, the next card right after", a + noEnd + m + "\r\n" + next},
        {"two moved cards after a card without END, then junk", noEnd + m + m2 + junk + next},
        {"a card without END after, to the end of the file", a + m + noEnd},
        {"a card with a line without a value before, junk after", noValue + m + junk + next},
        {"junk between every card", junk + a + junk + m + "FN:Loose\r\n" + m2 + junk + next + junk},
        {"blank lines and a byte-order mark", a + "\r\n\r\n\xEF\xBB\xBF" + m + "\r\n" + next},
        {"the moved cards first and last", m + a + next + m2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScratchContacts store;
        store.writeCard("export.vcf", row.text);
        const QStringList moved{"Mo", "Mia"};
        QStringList othersBefore, skippedBefore;
        {
            ContactItems items(store.path());
            for (int i = 1; i <= items.count(); ++i) {
                ContactItem& c = items.item(i);
                if (!moved.contains(c.get(ContactField::FullName))) {
                    // The whole serialized card is kept, not just its name, so a line that slips
                    // into a neighbouring card or out of it shows up in the comparison.
                    othersBefore << QString::fromUtf8(c.card().serialize());
                    continue;
                }
                // Neither moved card has this number in the export (Mo has 2, Mia 3), so "Mo 77"
                // can only come from the saved copy.
                c.set(ContactField::Mobile, "77");
                ASSERT_TRUE(c.save());
            }
            // Taken before flush(), so the later reads are compared with what was passed over
            // while the export still had its first text.
            skippedBefore = items.skippedCards();
            items.flush();
        }
        // A read may itself rewrite the export, so one good result is not enough: the second pass
        // shows that the first left nothing behind that reads differently.
        for (int pass = 0; pass < 2; ++pass) {  // the read after the rewrite, and the one after that
            ContactItems items(store.path());
            QStringList others, movedSeen;
            for (int i = 1; i <= items.count(); ++i) {
                const ContactItem& c = items.item(i);
                if (moved.contains(c.get(ContactField::FullName))) movedSeen << c.get(ContactField::FullName) + ' ' + c.get(ContactField::Mobile);
                else others << QString::fromUtf8(c.card().serialize());
            }
            // Neither list is sorted, so the remaining cards must also keep their order among
            // themselves.
            EXPECT_EQ(others, othersBefore) << "pass " << pass;
            QStringList names = items.skippedCards(), namesBefore = skippedBefore;
            // A skipped card is named with its position in the file, such as " #3", and that
            // shifts when a card before it is cut. The position is taken out of both lists so that
            // file and card names alone are compared.
            for (QStringList* list : {&names, &namesBefore}) list->replaceInStrings(QRegularExpression(" #\\d+"), QString());
            EXPECT_EQ(names, namesBefore) << "pass " << pass;
            movedSeen.sort();
            // Most rows hold Mo without Mia, so the expected names are taken from the row's own
            // text.
            QStringList expectedMoved;
            for (const QString& name : moved)
                if (row.text.contains("FN:" + name.toUtf8())) expectedMoved << name + " 77";
            expectedMoved.sort();
            EXPECT_EQ(movedSeen, expectedMoved) << "pass " << pass << ": each moved card once, as saved";
        }
        // Text outside the moved cards is still in the export, byte for byte.
        const QByteArray after = store.readCard("export.vcf");
        // Pieces the row does not contain are passed over; those it does contain must survive
        // uncut, malformed ones included.
        for (const QByteArray& piece : {junk, noEnd, noValue, a, next})
            if (row.text.contains(piece)) {
                EXPECT_TRUE(after.contains(piece)) << piece.constData();
            }
    }
}

TEST(CardMoves, AKeptCardThatBecomesSafeToCutLeavesTheExportLater) {
    ScratchContacts store;
    const QByteArray noEnd = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Broken\r\n";
    const QByteArray m = card({"UID:m", "FN:Mo", "N:;Mo;;;"});
    const QByteArray junk = "FN:Junk\r\nEND:VCARD\r\n";
    store.writeCard("export.vcf", noEnd + m + junk);
    {
        ContactItems items(store.path());
        // Mo alone counts: Broken meets the next BEGIN before any END, and the junk has no BEGIN.
        ASSERT_EQ(items.count(), 1);
        items.item(1).set(ContactField::Mobile, "5");
        ASSERT_TRUE(items.item(1).save());
    }
    EXPECT_EQ(store.readCard("export.vcf"), noEnd + m + junk) << "cutting Mo would make the junk part of Broken";
    // The export still holds Mo without a number, yet he is listed once and with the 5 from his
    // own file: the old copy is left out of the reading for as long as it cannot be cut.
    EXPECT_EQ(contactsOf(store.path()), QStringList{"Mo 5"});
    // The user mends the broken card: Mo's old copy can go now.
    store.writeCard("export.vcf", noEnd + "END:VCARD\r\n" + m + junk);
    // This read does the postponed cut, so it has to come before the check of the export's bytes.
    // Broken is now closed by its own END, and the junk can follow it without becoming part of it.
    EXPECT_EQ(contactsOf(store.path()), (QStringList{"Broken ", "Mo 5"}));
    EXPECT_EQ(store.readCard("export.vcf"), noEnd + "END:VCARD\r\n" + junk);
    EXPECT_FALSE(QFileInfo::exists(store.path() + "/.corvane-moved-cards"));
}

class MalformedExport : public SyncFixture {};

TEST_F(MalformedExport, TheEndMessageNamesTenCardsAndTheFileHoldsThemAll) {
    QTemporaryDir work;
    // The slash is part of the value; the notes file is looked for directly in this folder further
    // down.
    appState().appFolder = work.path() + '/';
    QByteArray text = card({"FN:Good", "N:;Good;;;", "TEL;TYPE=CELL:1"});
    // Each of these has its own BEGIN and END and is malformed by the line without a colon, so
    // they are passed over one by one and the good card before them is still read.
    for (int i = 1; i <= 10000; ++i) text += "BEGIN:VCARD\r\nFN:Bad" + QByteArray::number(i) + "\r\nno value\r\nEND:VCARD\r\n";
    store->writeCard("export.vcf", text);
    // Someone is not in the folder, so the sync has a contact to bring in and ends with
    // "completed" rather than "already in sync".
    addRow("Someone", "Mobile phone:9;", "Default", "Handset", 1);
    box.answers = {MessageAnswer::Ok};
    procSyncToOutlook();
    ASSERT_FALSE(box.texts.isEmpty());
    const QString message = box.texts.last();
    EXPECT_TRUE(message.startsWith("Outlook sync from handset completed.")) << message.left(300).toStdString();
    // Ten names and the 9990 counted after them make up the 10000 malformed cards; the notes file
    // has a higher limit of its own, 1000 names and 9000 counted.
    EXPECT_EQ(message.count(QRegularExpression("Bad\\d+")), 10) << message.left(600).toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(" … and 9990 more"))) << message.left(600).toStdString();
    const QString listFile = work.path() + "/contact-sync-notes.txt";
    EXPECT_TRUE(message.contains(listFile)) << message.left(600).toStdString();
    QFile full(listFile);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    // The first thousand by name, the others counted.
    const QString listed = QString::fromUtf8(full.readAll());
    EXPECT_EQ(listed.count(QRegularExpression("Bad\\d+")), 1000);
    EXPECT_TRUE(listed.contains(QString::fromUtf8("… and 9000 more"))) << listed.right(200).toStdString();
    // The application state outlives this test, while the temporary folder is removed at its end.
    appState().appFolder.clear();
}

TEST_F(MalformedExport, AnExportOfNestedBeginLinesIsReadAndNamedShortly) {
    // 25 MB of BEGIN lines, each closing the card before it as malformed, around two good cards.
    QByteArray text = card({"FN:First", "N:;First;;;", "TEL;TYPE=CELL:1"});
    // One line is 13 bytes with its line end, so this makes 26214400 / 13 = 2016492 lines, and
    // nearly as many malformed cards. Reading or naming them at a cost that grows faster than
    // their number would stall the test.
    const QByteArray begins = QByteArray("BEGIN:VCARD\r\n").repeated(25 * 1024 * 1024 / 13);
    text += begins + "FN:Deep\r\nEND:VCARD\r\n" + card({"FN:Last", "N:;Last;;;", "TEL;TYPE=CELL:2"});
    store->writeCard("export.vcf", text);
    // Both good cards are on the handset with the same numbers. "Already in sync" therefore needs
    // Last to be read too, which stands behind the whole run of BEGIN lines.
    addRow("First", "Mobile phone:1;", "Default", "Handset", 1);
    addRow("Last", "Mobile phone:2;", "Default", "Handset", 2);
    box.answers = {MessageAnswer::Ok};
    procSyncFromOutlook();
    ASSERT_FALSE(box.texts.isEmpty());
    const QString message = box.texts.last();
    EXPECT_TRUE(message.startsWith("Content in outlook and handset already in sync")) << message.left(300).toStdString();
    // The limit is in characters for the whole message, so it must hold however many cards were
    // passed over.
    EXPECT_LT(message.size(), 2000);
    EXPECT_TRUE(message.contains(QStringLiteral(" more"))) << message.left(600).toStdString();
}
