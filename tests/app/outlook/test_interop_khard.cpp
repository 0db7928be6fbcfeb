// The contacts folder as other vCard tools see it: after a sync of the sample handset's
// phonebook (as the phonebook page lists it), khard lists every contact with its numbers and
// e-mail and python3-vobject parses every file; a contact edited with khard comes back as a
// rewrite of its handset record and nothing else is sent.
#include "SyncFixture.h"
#include "VCardTools.h"
#include "outlook/OutlookCommands.h"

using namespace corvane;
using outlooktest::Khard;
using outlooktest::ToolRun;

// Adds a phonebook of seven entries to the sync fixture, six on the handset and one on the SIM
// card, so that a single sync meets Chinese and Latin names, international numbers and notes.
class InteropKhard : public SyncFixture {
protected:
    void SetUp() override {
        // The rows are added to state that belongs to the base fixture, so its set-up comes first.
        SyncFixture::SetUp();
        // The SIM row has a different shape from the handset rows: one "Phone:" item without a
        // closing ";" and no group. Positions are counted per storage, so index 2 occurs in both.
        const std::vector<PbRow> sample{
            {"张伟", "Mobile phone:13800138000;Office number:01062345678;Email:zhang.wei@example.com;"
                     "Address:北京市海淀区中关村大街1号;Postal code:100080;", "Friend", "Handset", "1"},
            {"李娜", "Mobile phone:13912345678;Family number:02155501234;Notes:周末打网球;", "Family", "Handset", "2"},
            {"王芳", "Mobile phone:+8613700001111;Fax number:075588886666;", "Colleague", "Handset", "3"},
            {"Anna Berg", "Mobile phone:+4670123456;Email:anna.berg@example.org;", "Friend", "Handset", "4"},
            {"Tom Miller", "Office number:+14155550100;Pager number:12345p678;Notes:Ask for extension 678;",
             "Colleague", "Handset", "5"},
            {"陈小明", "Mobile phone:15000001234;", "Default", "Handset", "6"},
            {"赵敏", "Phone:+8613512345678", "", "SIM card", "2"},
        };
        for (const PbRow& r : sample) addRow(r.name, r.info, r.group, r.storage, r.index.toInt());
    }
};

TEST_F(InteropKhard, KhardAndVobjectReadEverySyncedContactAndAKhardEditComesBack) {
    // A missing khard fails the test instead of skipping it.
    ASSERT_TRUE(Khard::installed()) << "khard is missing (scripts/install-deps.sh)";
    procSyncToOutlook();
    ASSERT_EQ(box.texts.last(), "Outlook sync from handset completed.");
    // One file per row, the SIM entry included.
    ASSERT_EQ(store->cards().size(), view.rows.size());

    const Khard khard(store->path());
    const ToolRun phones = khard.run({"phone", "--parsable"});
    ASSERT_EQ(phones.exitCode, 0) << phones.out.toStdString();
    const ToolRun emails = khard.run({"email", "--parsable"});
    ASSERT_EQ(emails.exitCode, 0) << emails.out.toStdString();
    for (const PbRow& row : view.rows) {
        for (const QString& item : row.info.split(';', Qt::SkipEmptyParts)) {
            // The value is everything after the first colon. "Office number:01062345678" gives the
            // label "Office number", which the "number" ending below catches together with family,
            // fax and pager; the two phone labels are matched by their full text.
            const QString label = item.section(':', 0, 0), value = item.section(':', 1);
            if (label.endsWith("number") || label == "Mobile phone" || label == "Phone") {
                // Value, tab and name are searched as one piece, which ties the number to its own
                // contact and not just to some line of the listing.
                EXPECT_TRUE(phones.out.contains(value + '\t' + row.name))
                    << row.name.toStdString() << " " << value.toStdString() << "\n" << phones.out.toStdString();
            }
            if (label == "Email") {
                EXPECT_TRUE(emails.out.contains(value + '\t' + row.name)) << emails.out.toStdString();
            }
        }
    }

    QStringList files;
    for (const QString& name : store->cards()) files << store->path() + '/' + name;
    const ToolRun parsed = outlooktest::vobjectParse(files);
    ASSERT_EQ(parsed.exitCode, 0) << parsed.out.toStdString();
    for (const PbRow& row : view.rows) EXPECT_TRUE(parsed.out.contains(row.name)) << row.name.toStdString();

    // The old value is the full pager text, since "678" alone also stands in Tom's note.
    const ToolRun edit = khard.edit("Tom Miller", "12345p678", "999");
    ASSERT_EQ(edit.exitCode, 0) << edit.out.toStdString();

    // The first sync left its messages and calls behind; without clearing them, the checks below
    // could match those.
    box.texts.clear();
    api.clear();
    procSyncFromOutlook();
    // The 33 is 30 plus group code 3 for Colleague, 5 is Tom's position, and the closing 2 is the
    // office number, the first line that names a category. In the next call the first 5 is the
    // pager's field code and the second is again the position.
    EXPECT_EQ(api.callsNamed("modFlashPb").value(0), "modFlashPb(Tom Miller,Colleague,33,5,2)") << api.calls().join('|').toStdString();
    EXPECT_TRUE(api.calls().contains("modFlashPb(Pager number,999,5,5,2)"));
    // The sync sends one record and waits for its completion, so the remaining records must be run
    // through before the checks can say that nothing else was sent.
    completeRecords();
    EXPECT_EQ(api.callsNamed("modFlashPb").filter("Tom Miller").size(), 1) << "only the edited contact is sent";
    EXPECT_TRUE(api.callsNamed("addFlashPb").isEmpty());
    EXPECT_TRUE(api.callsNamed("addPbItem").isEmpty());
    EXPECT_TRUE(window.actions.contains("message:Handset update from outlook completed."));
}
