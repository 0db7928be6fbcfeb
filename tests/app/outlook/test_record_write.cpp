// The record write the sync sends through (the record editors' write without their windows):
// editor lines from an info string, the group and category codes, the default-number scan and
// the call sequence of new and rewritten records.
#include "OutlookTestSupport.h"
#include "RecordingLinkApi.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

using namespace corvane;

TEST(RecordWrite, EditorLinesFromInfoStrings) {
    outlooktest::ScratchContacts english(1);
    EXPECT_EQ(editorLinesFromInfo("Phone:123"), QStringList{"Mobile phone:123"}) << "a SIM info becomes a mobile line";
    // Blanks before a label are trimmed, and an item with an empty value is still a line as long
    // as its text is longer than 3 characters.
    EXPECT_EQ(editorLinesFromInfo(" Email:a@b ;Address:; Notes:x;"), (QStringList{"Email:a@b", "Address:", "Notes:x"}));
    EXPECT_EQ(editorLinesFromInfo("Mobile phone:1;Notes:x; Email:y;"), (QStringList{"Mobile phone:1", "Notes:x; Email:y"}))
        << "the note, the last item, keeps an item label typed into it";
    // From here the Chinese labels apply. "地址:" is exactly 3 characters and is dropped, while
    // "邮编:1" has 4 and stays; the English "Address:" above passes the same test.
    outlooktest::ScratchContacts chinese(0);
    EXPECT_EQ(editorLinesFromInfo(QString::fromUtf8("地址:;邮编:1;")), QStringList{QString::fromUtf8("邮编:1")})
        << "pieces of 3 characters or fewer are dropped";
}

TEST(RecordWrite, GroupsCodesAndTheDefaultScan) {
    outlooktest::ScratchContacts english(1);
    // An empty or unknown group word gets code 0, the same as Default.
    const std::pair<const char*, int> groups[] = {{"Default", 0}, {"Family", 1}, {"Friend", 2}, {"Colleague", 3},
                                                 {"Society", 4},  {"Private", 5}, {"", 0},      {"Other", 0}};
    for (const auto& [word, item] : groups) EXPECT_EQ(pbGroupCode(word), item) << word;
    EXPECT_EQ(pbFieldCode("Pager number"), 5);
    EXPECT_EQ(pbFieldCode("Postal code"), 8);
    EXPECT_EQ(pbFieldCode("QQ number"), 11);
    // The order of the lines decides, not the order of the codes: the e-mail comes first, so the
    // result is 6 although a mobile number follows.
    EXPECT_EQ(defaultTypeScan({"Email:x", "Mobile phone:1"}), 6) << "the first line that names a category";
    EXPECT_EQ(defaultTypeScan({"Notes:Address book"}), 9) << "notes are looked for before the address";
    EXPECT_EQ(defaultTypeScan({"nothing"}), 0);
}

TEST(RecordWrite, CallSequencesOfNewAndRewrittenRecords) {
    outlooktest::ScratchContacts english(1);
    testsupport::RecordingLinkApi api;
    // The link is a global pointer to a local object, so it must be taken back before the test
    // ends.
    setLinkApi(&api);
    appState().editingExisting = false;
    EXPECT_TRUE(outlookOKBn_Click({"Ann", "Friend", {"Mobile phone:1", "Office number:2", "Email:e"}}, 0));
    // The name goes first with 30 plus the group code, here 32 for Friend. Then each line goes
    // with its field code, and the last line is sent a second time with code 40. The final 1 in
    // each call is the default number, the mobile.
    EXPECT_EQ(api.calls(), (QStringList{"addFlashPb(Ann,Friend,32,1)", "addFlashPb(Mobile phone,1,1,1)",
                                        "addFlashPb(Office number,2,2,1)", "addFlashPb(Email,e,6,1)",
                                        "addFlashPb(Email,e,40,1)", "getFpbFreeItem"}));
    api.clear();
    appState().editingExisting = true;
    EXPECT_TRUE(outlookOKBn_Click({"Bo", "Unknown", {"Email:e"}}, 7));
    // A rewrite also carries the position 7 in each call and does not ask for a free item. The
    // unknown group is sent as Default, hence 30, and the only line makes e-mail, 6, the default.
    EXPECT_EQ(api.calls(), (QStringList{"modFlashPb(Bo,Default,30,7,6)", "modFlashPb(Email,e,6,7,6)",
                                        "modFlashPb(Email,e,40,7,6)"}));
    api.clear();
    appState().editingExisting = false;
    EXPECT_FALSE(outlookOKBn_Click({"Nobody", "Default", {}}, 0));
    EXPECT_TRUE(api.calls().isEmpty()) << "a contact without lines is skipped: nothing is sent";
    setLinkApi(nullptr);
    // No completion arrives in this test, so the job and the program state are reset by hand to
    // keep them out of later tests.
    recordWriteJob().reset();
    appState() = AppState{};
}
