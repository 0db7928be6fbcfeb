// The record editors' rules and the record write without a display: number rules, codes, the
// write's call sequence, the first step's SIM paths and the second step's item list, and the
// dispatcher's step after the record's put.
#include "DispatchFakes.h"
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"

#include "connection/Connection.h"
#include "connection/LinkResults.h"
#include "connection/RunningOperations.h"
#include "phonebook/FrmEdit2Model.h"
#include "phonebook/FrmEditModel.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/PhonebookCommands.h"
#include "phonebook/RecordWrite.h"
#include "phonebook/UnconfirmedWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "sms/ComposeRules.h"

#include "ravhelm.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include <ostream>


using namespace corvane;

namespace {

// Runs the editors against recorders: api notes the library calls as text, window notes what is
// sent to the shell, and messages collects the box texts and supplies scripted answers. The
// application state, the phonebook, the editor models and the running write job are reached
// through global accessors, so SetUp has to bring them to a known start before a test changes
// them.
class RecordEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        messages = std::make_unique<testsupport::ScriptedMessageBox>();
        // Set before InitCaptions, so that the captions the tests compare with, such as Handset,
        // are the English ones.
        appState().uiLanguage = 1;
        InitCaptions();
        // The full-store tests rely on these two figures: 1000 used handset records or 250 used
        // SIM entries mean that nothing more fits.
        appState().handsetPbTotal = 1000;
        appState().simPbTotal = 250;
        // The step after a put depends on the current page; on another page a finished put is not
        // taken for a contact's.
        appState().curPage = PagePhonebook;
        // The number the library reports as the free record, which is why new handset rows are
        // expected with index 8.
        api.fpbFreeItem = 8;
        setLinkApi(&api);
        setLinkWindow(&window);
        connection().progress().close();
    }
    // The two globals point at members of this fixture. They are cleared here because the members
    // are destroyed right after, and a later call would otherwise go through a dangling pointer.
    void TearDown() override {
        setLinkWindow(nullptr);
        setLinkApi(nullptr);
    }

    // The fields in order are name, info, group, storage, index and default word. The storage text
    // is taken from the captions, so it follows the UI language.
    static PbListRow handsetRow(const QString& name, const QString& info, const QString& index) {
        return PbListRow{name, info, "Friend", captions().CapHandset, index, "Mobile phone"};
    }
    // Building the row also marks its slot as used and raises the SIM count, so a test that makes
    // three rows starts with simPbUsed at 3. Building a row for the same position twice counts it
    // twice. The position must lie within simSlotUsed, as it is used as an index unchecked.
    static PbListRow simRow(const QString& name, const QString& number, int position) {
        phonebook().simSlotUsed[static_cast<size_t>(position)] = true;
        ++phonebook().simPbUsed;
        return PbListRow{name, "Phone:" + number, "", "SIM card", QString::number(position), ""};
    }
    // The put of the record file ends: with the library's done block, or without.
    void putEnds(bool accepted) {
        // The result block is delivered before the text event, so the outcome is already with the
        // router when onText runs the step that follows a put. A failed put carries error 52, the
        // port write error.
        linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{accepted ? 1 : 0, accepted ? 0 : 52});
        window.text1 = "W_CMD_DWLOAD_FILE";
        connection().onText("W_CMD_DWLOAD_FILE");
    }

    testsupport::RecordingLinkApi api;
    testsupport::RecordingLinkWindow window;
    // Held by pointer so that it is built in SetUp after ensureQtApp; a plain member would be
    // constructed before SetUp runs.
    std::unique_ptr<testsupport::ScriptedMessageBox> messages;
};

// --- number rules -----------------------------------------------------------------------

// One table of rules for every number box: the first step's SIM number, the second step's
// number values and the compose window's number box say the same for the same number.
TEST_F(RecordEditorTest, NumberPlacementRulesNameTheFirstRuleBrokenInEveryNumberBox) {
    // The order of the rules shows where a number breaks two of them: in +1+2 the second plus is
    // both repeated and out of place, and the repetition is reported. In 1p2w3P the later P stands
    // after the w, but the first p does not, so the number still fails. Both plus messages are
    // Chinese in the English UI too.
    struct Case {
        const char* number;
        const char* message;  // English UI; "" none
    } cases[] = {
        {"12+3", "+只能出现在开头位置"},
        {"+1+2", "+只能出现一次"},
        {"12w3w", "w can only appear once "},
        {"1w2W", "w can only appear once "},  // both cases count
        {"+86w1w2", "w can only appear once "},
        {"12p3", "p can only be behind w"},
        {"12P3w", "p can only be behind w"},
        {"1p2w3P", "p can only be behind w"},  // the first pause counts
        {"+86139w12p3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromUtf8(c.number);
        const QStringList told = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        const auto fault = numberPlacementFault(number);
        EXPECT_EQ(fault ? fault->english : QString(), QString::fromUtf8(c.message));
        EXPECT_EQ(compose::numberWarning(number), QString::fromUtf8(c.message)) << "compose window";
        messages->texts.clear();
        FrmEditModel& sim = frmEditModel();
        sim.initForm();
        sim.selectStorage(FrmEditModel::ItemSim);
        // Empties the box first, because a warning depends on the text before the change as well.
        // If the former case's number were still there and broke the same rule, nothing would be
        // said for this one.
        sim.setNumber("");
        sim.setNumber(number);
        EXPECT_EQ(messages->texts, told) << "SIM number";
        // Both boxes report through the same message list, so it is emptied between them;
        // otherwise the second check would also see the SIM box's warning.
        messages->texts.clear();
        FrmEdit2Model& items = frmEdit2Model();
        items.initForm();
        items.selectCategory(0);
        items.setValue(number);
        EXPECT_EQ(messages->texts, told) << "handset record number";
    }
    EXPECT_TRUE(hasOnlyNumberChars("+86*#123WPwp"));
    EXPECT_FALSE(hasOnlyNumberChars("12a"));
    // Capital W and P may be typed, but they go to the library in lower case.
    EXPECT_EQ(packableNumber("139W12P3"), "139w12p3");
}

TEST_F(RecordEditorTest, NumberPlacementWarnsWhenARuleFirstBreaks) {
    // Pairs of box contents before and after one change. What counts is the first broken rule on
    // each side: 12p to 12p3 breaks the same rule as before and stays quiet, while 12p to 1+2p now
    // breaks a plus rule first and is told. Mending a number or emptying the box tells nothing.
    struct Case {
        const char* before;
        const char* after;
        const char* message;  // English UI; "" none
    } cases[] = {
        {"", "12p", "p can only be behind w"},
        {"12p", "12p3", ""},  // told once; further keys keep the same rule broken
        {"12p3", "12p3w", ""},
        {"12p", "1+2p", "+只能出现在开头位置"},  // another rule breaks
        {"12w", "12w3w", "w can only appear once "},
        {"12p", "12", ""},
        {"+86139w12", "+86139w12p3", ""},
        {"", "10086p1", "p can only be behind w"},
        {"12p3", "", ""},
    };
    for (const Case& c : cases) {
        const auto warning = placementWarning(QString::fromUtf8(c.before), QString::fromUtf8(c.after));
        // A missing warning is compared as an empty text, so one table can hold both outcomes.
        EXPECT_EQ(warning ? warning->english : QString(), QString::fromUtf8(c.message)) << c.before << " -> " << c.after;
    }
    EXPECT_EQ(placementWarning("", "12p")->chinese, QString::fromUtf8("p只能出现在w之后"));
}

// A field code needs the whole label: "Mobile" alone gives -1, as does an empty text. Groups have
// no such failure value; an unknown or empty word gives 0, the default group, so a record with a
// strange group can still be written.
TEST_F(RecordEditorTest, CodesComeFromWholeLabelsAndUnknownGroupsAreTheDefaultGroup) {
    EXPECT_EQ(pbFieldCode("Mobile phone"), 1);
    EXPECT_EQ(pbFieldCode("Pager number"), 5);
    EXPECT_EQ(pbFieldCode("Email"), 6);
    EXPECT_EQ(pbFieldCode("Postal code"), 8);
    EXPECT_EQ(pbFieldCode("QQ number"), 11);
    EXPECT_EQ(pbFieldCode("Mobile"), -1);
    EXPECT_EQ(pbFieldCode(""), -1);
    EXPECT_EQ(pbGroupCode("Friend"), 2);
    EXPECT_EQ(pbGroupCode("Private"), 5);
    EXPECT_EQ(pbGroupCode("Neighbour"), 0);
    EXPECT_EQ(pbGroupCode(""), 0);

    // Reading a line drops the leading spaces and the " (Default)" ending, which is turned into
    // the marked flag. The item text that remains is 0106 behind its label, and the label gives
    // code 2.
    const RecordLine marked = readRecordLine("  Office number:0106 (Default)");
    EXPECT_EQ(marked.itemText, "Office number:0106");
    EXPECT_EQ(marked.code, 2);
    EXPECT_TRUE(marked.marked);
    EXPECT_EQ(readRecordLine("Phone:555").code, 1);  // a SIM entry's label reads as mobile
    // A note that mentions a number word is still a note.
    EXPECT_EQ(readRecordLine("Notes:call Mobile phone after 6").code, 9);
}

// The label before the colon decides, so the note that mentions a fax number gives 9 and not 4. A
// QQ number is passed over although it has a code: with QQ first and Address second the result is
// 7. Without lines the result is 0, meaning no default type.
TEST_F(RecordEditorTest, DefaultTypeScanTakesTheFirstLineWithACodeByItsLabel) {
    EXPECT_EQ(defaultTypeScan({"Email:a@b.c", "Mobile phone:1"}), 6);
    EXPECT_EQ(defaultTypeScan({"Notes:Fax number later", "Fax number:2"}), 9);
    EXPECT_EQ(defaultTypeScan({"Phone:555"}), 1);
    EXPECT_EQ(defaultTypeScan({"QQ number:1234", "Address:x"}), 7);
    EXPECT_EQ(defaultTypeScan({}), 0);
}

// --- the handset-record write --------------------------------------------------------------

TEST_F(RecordEditorTest, NewRecordSendsHeadItemsAndCloseAndAddsItsRow) {
    // A record goes out as a head, its items and a close. The head's code is 30 plus the group
    // code, so Friend, code 2, gives 32. The close repeats the last item with code 40. The last
    // argument is the default type, here 1 because no line is marked and the first line is a
    // mobile number. The free record number is asked for after the close.
    const RecordSource source{"Zhang", "Friend", {"Mobile phone:13800138000", "Office number:01062345678", "Email:zs@example.com"}};
    ASSERT_TRUE(writeEditorRecord(source));
    EXPECT_EQ(api.calls(), (QStringList{"addFlashPb(Zhang,Friend,32,1)", "addFlashPb(Mobile phone,13800138000,1,1)",
                                        "addFlashPb(Office number,01062345678,2,1)",
                                        "addFlashPb(Email,zs@example.com,6,1)", "addFlashPb(Email,zs@example.com,40,1)",
                                        "getFpbFreeItem"}));
    // The row is in the list as soon as the calls are made, before the handset has answered. A
    // later refusal has to take it out again.
    ASSERT_EQ(phonebook().list1.size(), 1u);
    const PbListRow& row = phonebook().list1[0];
    // The lines are joined with a semicolon after each one, the last included.
    EXPECT_EQ(row.info, "Mobile phone:13800138000;Office number:01062345678;Email:zs@example.com;");
    EXPECT_EQ(row.group, "Friend");
    EXPECT_EQ(row.storage, "Handset");
    EXPECT_EQ(row.index, "8");
    EXPECT_EQ(phonebook().handsetPbUsed, 1);
    EXPECT_TRUE(phonebook().pbReloadNeeded);
    EXPECT_TRUE(appState().pbUpdateNotice);
    ASSERT_TRUE(recordWriteJob());
    // Mode 0 belongs to a record that is new on the handset; a changed one goes with 1.
    EXPECT_EQ(recordWriteJob()->syphMode, 0);
}

// A new contact, handset record or SIM entry, goes above the filler rows, among the others.
TEST_F(RecordEditorTest, NewRowsGoAboveTheFillerRows) {
    // Two fillers follow the one real row, so a new row added at the very end would be seen below
    // them.
    PbListRow filler;
    filler.filler = true;
    phonebook().list1 = {simRow("A", "1", 1), filler, filler};
    ASSERT_TRUE(writeEditorRecord({"Hand", "Friend", {"Mobile phone:2"}}));
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.selectStorage(FrmEditModel::ItemSim);
    edit.setName("Sim");
    edit.setNumber("3");
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    QStringList names;
    for (const PbListRow& r : phonebook().list1) names << r.name;
    EXPECT_EQ(names, (QStringList{"A", "Hand", "Sim", "", ""}));
}

TEST_F(RecordEditorTest, MarkedLineGoesWithItsCodePlusHundredAndSetsTheCloseDefault) {
    // The marked office number goes with 2 + 100 = 102. The calls before the close still carry
    // type 1, found by the scan, and the close carries 2, the marked type. mid(1) leaves out the
    // head, which is not what this test is about.
    writeEditorRecord({"Zhang", "Friend", {"Mobile phone:1", "Office number:2 (Default)", "Email:e"}});
    EXPECT_EQ(api.callsNamed("addFlashPb").mid(1), (QStringList{"addFlashPb(Mobile phone,1,1,1)",
                                                                 "addFlashPb(Office number,2,102,1)",
                                                                 "addFlashPb(Email,e,6,1)", "addFlashPb(Email,e,40,2)"}));
    // The marker belongs to the editor's line and must not get into the row, where it would become
    // part of the number.
    EXPECT_EQ(phonebook().list1[0].info, "Mobile phone:1;Office number:2;Email:e;");
    EXPECT_EQ(recordEditor().defaultNumberType, 2);
}

TEST_F(RecordEditorTest, RecordsOfOddShapesReachTheLibraryInItsTerms) {
    // The group text may be a word or a number. "7" is none of the six groups, so the head goes
    // with the default 30 and an extra call with code 12 returns the 7. "2" has a word of its own
    // and "256" does not fit a byte, so both end as plain Default. A record without items closes
    // with empty texts, and a label without a code is left out of the calls and of the default
    // scan.
    struct Case {
        const char* what;
        RecordSource source;
        QStringList calls;
    } cases[] = {
        {"name only: the record still closes", {"Solo", "Family", {}}, {"addFlashPb(Solo,Family,31,0)", "addFlashPb(,,40,0)"}},
        {"unknown group: the default group", {"X", "Neighbour", {"Email:x@y"}},
         {"addFlashPb(X,Default,30,6)", "addFlashPb(Email,x@y,6,6)", "addFlashPb(Email,x@y,40,6)"}},
        {"a group byte none of the six goes back after the default head", {"X", "7", {"Email:x@y"}},
         {"addFlashPb(X,7,30,6)", "addFlashPb(,7,12,6)", "addFlashPb(Email,x@y,6,6)", "addFlashPb(Email,x@y,40,6)"}},
        {"a number above a byte is no group byte", {"X", "256", {}},
         {"addFlashPb(X,Default,30,0)", "addFlashPb(,,40,0)"}},
        {"a group number of the six is a word or nothing", {"X", "2", {}},
         {"addFlashPb(X,Default,30,0)", "addFlashPb(,,40,0)"}},
        {"pause and wait lower-case", {"X", "Default", {"Mobile phone:139W12P3"}},
         {"addFlashPb(X,Default,30,1)", "addFlashPb(Mobile phone,139w12p3,1,1)", "addFlashPb(Mobile phone,139w12p3,40,1)"}},
        {"QQ number goes with 11", {"X", "Default", {"QQ number:12345"}},
         {"addFlashPb(X,Default,30,0)", "addFlashPb(QQ number,12345,11,0)", "addFlashPb(QQ number,12345,40,0)"}},
        {"a label outside the table is left out", {"X", "Default", {"Birthday:1.1.", "Notes:n"}},
         {"addFlashPb(X,Default,30,9)", "addFlashPb(Notes,n,9,9)", "addFlashPb(Notes,n,40,9)"}},
    };
    for (const Case& c : cases) {
        api.clear();
        // A write takes over a default type that is already set instead of scanning for one, so a
        // type left by the case before would show up as the last argument here.
        recordEditor().defaultNumberType = 0;
        writeEditorRecord(c.source);
        EXPECT_EQ(api.callsNamed("addFlashPb"), c.calls) << c.what;
    }
    // Long texts are cut to the record file's widths at a character boundary.
    api.clear();
    recordEditor().defaultNumberType = 0;
    // Both characters take three UTF-8 bytes. The name of 30 is cut to 20, which is 60 bytes, and
    // the address of 50 to 30, which is 90 bytes, so no character is split.
    writeEditorRecord({QString(30, QChar(0x5F20)), "Default", {"Address:" + QString(50, QChar(0x8DEF))}});
    const QStringList calls = api.callsNamed("addFlashPb");
    EXPECT_EQ(calls[0], "addFlashPb(" + QString(20, QChar(0x5F20)) + ",Default,30,7)");
    EXPECT_EQ(calls[1], "addFlashPb(Address," + QString(30, QChar(0x8DEF)) + ",7,7)");
}

// One digit over the limit. The check has to come before the head is sent, because a refusal after
// it would leave a record begun and not closed. The list gets no row either.
TEST_F(RecordEditorTest, NumberOverFortyCharactersIsRefusedBeforeAnythingIsSent) {
    EXPECT_FALSE(writeEditorRecord({"X", "Default", {"Mobile phone:" + QString(41, '1')}}));
    EXPECT_TRUE(api.calls().isEmpty());
    EXPECT_EQ(messages->texts, QStringList{"A number can't be longer than 40 characters"});
    EXPECT_TRUE(phonebook().list1.empty());
}

// A change uses modFlashPb, which takes the record's index, 7, before the default type. The index
// is kept, so the free record number is not asked for. The default type 2 set beforehand is used
// although the first line is a mobile number.
TEST_F(RecordEditorTest, ChangedRecordGoesWithItsIndexAndKeepsIt) {
    phonebook().list1 = {handsetRow("Li", "Mobile phone:1;", "7")};
    appState().editingExisting = true;
    // Rows are counted from 1 here, so 1 means list1[0].
    appState().selectedRow = 1;
    recordEditor().defaultNumberType = 2;
    writeEditorRecord({"Li Lei", "Colleague", {"Mobile phone:1", "Office number:2"}});
    EXPECT_EQ(api.calls(), (QStringList{"modFlashPb(Li Lei,Colleague,33,7,2)", "modFlashPb(Mobile phone,1,1,7,2)",
                                        "modFlashPb(Office number,2,2,7,2)", "modFlashPb(Office number,2,40,7,2)"}));
    EXPECT_EQ(phonebook().list1[0].index, "7");
    EXPECT_EQ(phonebook().list1[0].name, "Li Lei");
    EXPECT_EQ(recordWriteJob()->syphMode, 1);
}

// Moving an entry to the other store is an add there followed by a delete here. The delete is only
// noted in the write job until the new record is safely in, so a failure on the way cannot lose
// the contact. The row and both counts change at once: the SIM count goes from 1 to 0 and the
// handset's from 3 to 4.
TEST_F(RecordEditorTest, SimEntryMovedInIsAddedAndItsSimEntryWaitsForTheTakeIn) {
    phonebook().list1 = {simRow("Wang", "555", 4)};
    phonebook().handsetPbUsed = 3;
    appState().editingExisting = true;
    appState().selectedRow = 1;
    writeEditorRecord({"Wang", "Default", {"Mobile phone:555"}});
    // No delete before the new record is in.
    EXPECT_TRUE(api.callsNamed("del").isEmpty());
    EXPECT_EQ(api.calls().first(), "addFlashPb(Wang,Default,30,1)");
    EXPECT_EQ(phonebook().simPbUsed, 0);
    EXPECT_EQ(phonebook().handsetPbUsed, 4);
    // The record is new to the handset although an existing row was being edited, so the edit flag
    // is dropped.
    EXPECT_FALSE(appState().editingExisting);
    EXPECT_EQ(recordEditor().editStorageState, 10);
    EXPECT_EQ(phonebook().list1[0].storage, "Handset");
    EXPECT_EQ(phonebook().list1[0].index, "8");
    // Both the job and its optional store must be present before the lines below dereference them.
    ASSERT_TRUE(recordWriteJob() && recordWriteJob()->deleteStorage);
    EXPECT_EQ(*recordWriteJob()->deleteStorage, 0);
    EXPECT_EQ(recordWriteJob()->deleteIndex, 4);

    // Accepted put: take-in first, then, once the handset took it in, the old SIM entry goes.
    api.clear();
    putEnds(true);
    EXPECT_EQ(api.calls(), QStringList{"syph(0)"});
    // This first good answer is the take-in's and sets off the delete. The arguments of del are
    // the store, 0 for the SIM card, and the position 4 the entry had there.
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "del(0,4)"}));
    EXPECT_TRUE(window.actions.filter("message:").isEmpty()) << "no message before the write is whole";
    // The delete answered: the write is done, with one message.
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "del(0,4)", "disMaskCall"}));
    EXPECT_EQ(window.actions.filter("message:"), QStringList{"message:Phone list update completed"});
    EXPECT_FALSE(appState().pbUpdateNotice);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});  // later answers delete nothing more
    EXPECT_EQ(api.calls().size(), 3);
}

// With the take-in refused, the delete waiting in the job must not go out. The row and the SIM
// count return to what they were, as the old entry is still on the card. A refused new record has
// no earlier row to return to, so its row is removed; the two cases have their own messages.
TEST_F(RecordEditorTest, RefusedTakeInOfAMoveKeepsTheOldEntry) {
    phonebook().list1 = {simRow("Wang", "555", 4)};
    appState().editingExisting = true;
    appState().selectedRow = 1;
    writeEditorRecord({"Wang", "Default", {"Mobile phone:555"}});
    api.clear();
    putEnds(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{0, 4});  // "+CME ERROR: 4"
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "disMaskCall"}));
    EXPECT_TRUE(window.actions.contains("message:The handset did not take the new entry in; the old one is kept"));
    EXPECT_EQ(phonebook().list1[0].storage, "SIM card");  // the list shows what the handset kept
    EXPECT_EQ(phonebook().simPbUsed, 1);

    // A new record refused at the take-in: the list loses its row again.
    appState().editingExisting = false;
    // Drops the first part's message, so that the check at the end can only be met by the second
    // write.
    window.actions.clear();
    writeEditorRecord({"New", "Default", {"Mobile phone:1"}});
    EXPECT_EQ(phonebook().list1.size(), 2u);
    putEnds(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{0, 4});
    EXPECT_EQ(phonebook().list1.size(), 1u);
    EXPECT_TRUE(window.actions.contains("message:Phone list update failed, the handset's records are unchanged"));
}

// The record count equals the handset's total of 1000. The check comes before the first call and
// before the list is touched, so the row stays a SIM entry and there is nothing to undo.
TEST_F(RecordEditorTest, SimEntryMovedIntoAFullHandsetSendsNothing) {
    phonebook().list1 = {simRow("Wang", "555", 4)};
    phonebook().handsetPbUsed = 1000;
    appState().editingExisting = true;
    appState().selectedRow = 1;
    EXPECT_FALSE(writeEditorRecord({"Wang", "Default", {"Mobile phone:555"}}));
    EXPECT_TRUE(api.calls().isEmpty());
    EXPECT_EQ(messages->texts, QStringList{"Handset's phonebook is full."});
    EXPECT_EQ(phonebook().list1[0].storage, "SIM card");
}

// When the record file did not arrive there is nothing to take in, so syph is not called and the
// noted delete is dropped with the job. The row, both counts and the update notice go back to
// their state before the write.
TEST_F(RecordEditorTest, RefusedPutTakesNothingInDeletesNothingAndPutsTheListBack) {
    phonebook().list1 = {simRow("Wang", "555", 4)};
    appState().editingExisting = true;
    appState().selectedRow = 1;
    writeEditorRecord({"Wang", "Default", {"Mobile phone:555"}});
    api.clear();
    putEnds(false);
    EXPECT_EQ(api.calls(), QStringList{"disMaskCall"}) << "nothing taken in, nothing deleted";
    EXPECT_TRUE(window.actions.contains("message:Phone list update failed, the handset's records are unchanged"));
    EXPECT_EQ(phonebook().list1[0].storage, "SIM card");
    EXPECT_EQ(phonebook().simPbUsed, 1);
    EXPECT_EQ(phonebook().handsetPbUsed, 0);
    EXPECT_FALSE(appState().pbUpdateNotice);
    EXPECT_FALSE(recordWriteJob());
}

TEST_F(RecordEditorTest, OutlookWriteClearsAnEarlierMarkAndRescans) {
    // Leftovers of an earlier edit. If they were used, the calls would carry type 2; the 6
    // expected below comes from a fresh scan, whose first line is an e-mail.
    recordEditor().defaultItemCode = 3;
    recordEditor().defaultNumberType = 2;
    outlookOKBn_Click({"Anna", "Friend", {"Email:a@b", "Mobile phone:1"}}, 0);
    EXPECT_EQ(api.calls(), (QStringList{"addFlashPb(Anna,Friend,32,6)", "addFlashPb(Email,a@b,6,6)",
                                        "addFlashPb(Mobile phone,1,1,6)", "addFlashPb(Mobile phone,1,40,6)",
                                        "getFpbFreeItem"}));
    // This path writes to the handset without adding a row to the phonebook list or raising its
    // update notice.
    EXPECT_TRUE(phonebook().list1.empty());
    EXPECT_FALSE(appState().pbUpdateNotice);

    api.clear();
    appState().editingExisting = true;
    // The second argument is the index of the record to change, and 0 goes with a new one. The
    // three calls are head, item and close; an index that is already known needs no question for a
    // free one.
    outlookOKBn_Click({"Anna", "Friend", {"Mobile phone:1"}}, 12);
    EXPECT_EQ(api.calls().first(), "modFlashPb(Anna,Friend,32,12,1)");
    EXPECT_EQ(api.calls().size(), 3);
}

// --- a take-in that gets no answer ------------------------------------------------------------

TEST_F(RecordEditorTest, TakeInAnswerTellsWhetherTheCommandMayHaveRun) {
    // The difference decides what happens to the list. Refused means the command did not take
    // effect, so the row can be put back; Unanswered means it may have, so the row has to stay
    // until a read settles it. A block of 0 and 0 with the text ERROR is a refusal, while the same
    // numbers without a text prove nothing.
    struct Case {
        LinkResultBlock block;
        TakeInAnswer answer;
    } cases[] = {
        {{1, 0, "OK"}, TakeInAnswer::TakenIn},
        {{0, 0, "ERROR"}, TakeInAnswer::Refused},
        {{0, 0, "+CME ERROR: 4"}, TakeInAnswer::Refused},
        {{0, 4}, TakeInAnswer::Refused},      // the handset's error number
        {{0, 51}, TakeInAnswer::Refused},     // no command text: never sent
        {{0, 52}, TakeInAnswer::Refused},     // the write to the port failed
        {{0, 53}, TakeInAnswer::Unanswered},  // sent, no answer within the time-out
        {{0, 0}, TakeInAnswer::Unanswered},   // nothing says it did not run
    };
    for (const Case& c : cases)
        EXPECT_EQ(takeInAnswerOf(c.block), c.answer) << c.block.status << "/" << c.block.error << " " << c.block.text.toStdString();
}

TEST_F(RecordEditorTest, AWriteIsFoundInTheRowsReadByStoreNameAndNumbers) {
    // The rows mix what a read can bring: an index with a leading space, Chinese and English
    // labels, and a filler at the end that must not match.
    const std::vector<PbListRow> read = {
        {"Lost", "Phone:13977778888", "", "SIM card", " 4", ""},
        {"Service", QString::fromUtf8("电话:10086"), "", QString::fromUtf8("SIM卡"), "3", ""},
        {"Tom", QString::fromUtf8("移动电话:139;传呼机号码:12p;记事:x;"), "Friend", "Handset", "7", ""},
        {"", "", "", "", "", "", true},
    };
    struct Case {
        const char* what;
        // In order: whether it is a SIM entry, whether it is new, the index if it is a change, the
        // name and the numbers.
        WrittenEntry entry;
        // A new entry counts as held when the rows show more copies than there were before. One
        // copy found with one there before proves nothing, so that case is false. A changed entry
        // is looked for at its index instead.
        int copiesBefore;
        bool held;
    } cases[] = {
        {"new SIM entry", {true, true, 0, "Lost", {"13977778888"}}, 0, true},
        {"the same entry was there before", {true, true, 0, "Lost", {"13977778888"}}, 1, false},
        {"another number", {true, true, 0, "Lost", {"13977778889"}}, 0, false},
        {"the other store", {false, true, 0, "Lost", {"13977778888"}}, 0, false},
        {"handset record, labels of the file", {false, true, 0, "Tom", {"12P", "139"}}, 0, true},
        {"SIM entry changed in place", {true, false, 3, "Service", {"10086"}}, 0, true},
        {"SIM change not taken", {true, false, 3, "Service", {"10010"}}, 0, false},
        {"handset change at its ID", {false, false, 7, "Tom", {"139", "12p"}}, 0, true},
        {"handset change elsewhere", {false, false, 8, "Tom", {"139", "12p"}}, 0, false},
    };
    // Numbers are compared as a set and without regard to the case of p and w: 12P and 139 match a
    // record that lists 139 first and then 12p.
    for (const Case& c : cases) EXPECT_EQ(rowsHoldWrite(read, c.entry, c.copiesBefore), c.held) << c.what;
}

// The take-in of a new SIM entry goes out and gets no answer: the row stays, the user is told the
// outcome is not known, and New reads the handset before any editor opens; the read settles it.
TEST_F(RecordEditorTest, UnansweredTakeInKeepsTheRowAndNewReadsTheHandsetFirst) {
    phonebook().list1 = {simRow("A", "1", 1)};
    appState().linkConnected = true;
    appState().pbLoaded = true;
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.selectStorage(FrmEditModel::ItemSim);
    edit.setName("Lost");
    edit.setNumber("139");
    ASSERT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    putEnds(true);
    // Error 53 says that the command was sent and no answer came in time, unlike the refusals,
    // after which the list is put back.
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{0, 53});
    EXPECT_EQ(window.actions.filter("message:"),
              QStringList{"message:The handset did not answer: it is not known whether \"Lost\" was saved. The list keeps "
                          "the entry; the next read, new entry or edit first reads the phonebook from the handset to "
                          "check."});
    ASSERT_EQ(phonebook().list1.size(), 2u);
    EXPECT_EQ(phonebook().list1[1].name, "Lost");
    EXPECT_EQ(phonebook().simPbUsed, 2);
    ASSERT_TRUE(unconfirmedWrite().has_value());
    // The write is over as an operation even though its outcome is open; the open part is kept
    // apart in unconfirmedWrite.
    EXPECT_FALSE(runningOperations().running(OperationKind::RecordWrite));

    bool editorOpened = false;
    // Stands in for the editor window, so the test can see whether one would have opened.
    phonebookHooks().openNewRecordEditor = [&] { editorOpened = true; };
    api.clear();
    procNewRec();
    EXPECT_FALSE(editorOpened);
    EXPECT_TRUE(api.calls().contains("readPbInSim")) << api.calls().join("|").toStdString();

    // The read finds the entry once more than before the write: it is on the handset.
    const std::vector<PbListRow> read = {simRow("A", "1", 1), simRow("Lost", "139", 2)};
    EXPECT_EQ(settleUnconfirmedWrite(read), "The write that got no answer was checked: \"Lost\" is on the handset as it was written.");
    EXPECT_FALSE(unconfirmedWrite().has_value());
    // Settling clears the open write, so a second look at the same rows has nothing to report.
    EXPECT_TRUE(settleUnconfirmedWrite(read).isEmpty());
}

// A link lost while the take-in is out leaves the outcome as unknown as a time-out does; lost
// during the put, nothing was taken in and nothing waits for a check.
TEST_F(RecordEditorTest, LinkLostWhileTheTakeInIsOutLeavesItUnconfirmed) {
    // Without the end of the put the link breaks while the file is still going out; with it the
    // syph call is already out. Only in the second case may the handset have changed the record,
    // so only there does a write wait for a check.
    for (const bool takeInOut : {false, true}) {
        SCOPED_TRACE(takeInOut ? "take-in out" : "put out");
        // Both rounds run in one test without a new SetUp, so the editors, the router and the
        // window's record have to be cleared by hand.
        resetRecordEditors();
        linkResultRouter().reset();  // each case on a new link: the last one's cut request is gone
        window.actions.clear();
        phonebook().list1 = {handsetRow("Wang", "Mobile phone:1;", "7")};
        appState().editingExisting = true;
        appState().selectedRow = 1;
        ASSERT_TRUE(writeEditorRecord({"Wang", "Friend", {"Mobile phone:2"}}));
        if (takeInOut) putEnds(true);
        onLibraryPost(RAVHELM_WM_LINK_LOST, 0, 0, nullptr);
        const QStringList shown = window.actions.filter("message:");
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith("message:The link was lost while writing the contact"));
        EXPECT_EQ(shown[0].contains("it is not known whether \"Wang\" was saved"), takeInOut) << shown[0].toStdString();
        EXPECT_EQ(unconfirmedWrite().has_value(), takeInOut);
        // Unlike after a refused put, the changed row stays in both rounds, and the reload flag
        // makes the next read replace it with what the handset has.
        EXPECT_EQ(phonebook().list1[0].info, "Mobile phone:2;") << "the row shows the write";
        EXPECT_TRUE(phonebook().pbReloadNeeded);
    }
}

// --- the first step -------------------------------------------------------------------------

TEST_F(RecordEditorTest, NamesAreKeptAsTypedAndCutOnlyWhereTheStorageCannotHoldThem) {
    const QString zhang20(20, QChar(0x5F20));  // 张 twenty times: 60 UTF-8 bytes
    struct Case {
        const char* what;
        QString name;
        bool sim;
        QString stored;
    };
    // The handset's limit is in bytes: twenty Chinese characters of three bytes fill its 60. The
    // card's limit is in characters and depends on the content: 12 if all are single-byte, 6 as
    // soon as one is not. Li李Lei12 has eight characters and one of them is Chinese, so it is cut
    // after the sixth, to Li李Lei.
    const std::vector<Case> cases = {
        {"a handset record holds eight Chinese characters", QString::fromUtf8("欧阳张王李赵刘陈"), false,
         QString::fromUtf8("欧阳张王李赵刘陈")},
        {"a handset record holds 60 UTF-8 bytes", zhang20, false, zhang20},
        {"one character more is cut", zhang20 + QChar(0x5F20), false, zhang20},
        {"40 single-byte characters fit a handset record", QString(40, 'a'), false, QString(40, 'a')},
        {"a SIM card holds 12 single-byte characters", "ABCDEFGHIJKLM", true, "ABCDEFGHIJKL"},
        {"a double-byte character leaves room for 6", QString::fromUtf8("Li李Lei12"), true, QString::fromUtf8("Li李Lei")},
        {"a short Chinese SIM name stays", QString::fromUtf8("王芳"), true, QString::fromUtf8("王芳")},
    };
    for (const Case& c : cases) EXPECT_EQ(nameAsStored(c.name, c.sim), c.stored) << c.what;

    // The box keeps what is typed, in either storage; OK says how the card will keep the name
    // and writes nothing unless the user agrees.
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.setName(QString::fromUtf8("欧阳张王李赵刘陈"));
    edit.selectStorage(FrmEditModel::ItemSim);
    EXPECT_EQ(edit.name(), QString::fromUtf8("欧阳张王李赵刘陈"));
    edit.setNumber("10086");
    // The first answer declines and the editor stays open without a call made; the second agrees,
    // and the name goes out with six of its eight characters.
    messages->answers = {MessageAnswer::Cancel};
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Stay);
    EXPECT_TRUE(api.calls().isEmpty());
    const QString question = QString::fromUtf8("The name is longer than the SIM card can hold; it will be saved as \"欧阳张王李赵\". Go on?");
    EXPECT_EQ(messages->texts, QStringList{question});
    messages->answers = {MessageAnswer::Ok};
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    EXPECT_EQ(api.calls(), QStringList{QString::fromUtf8("addPbItem(欧阳张王李赵,10086,1)")});

    // A handset record keeps all eight characters: no question, the whole name written.
    runningOperations().finish(OperationKind::RecordWrite);  // the card's write has ended
    messages->texts.clear();
    api.clear();
    edit.initForm();
    edit.setName(QString::fromUtf8("欧阳张王李赵刘陈"));
    // The first step writes SIM entries itself but hands a new handset record on, so the name
    // reaches the library through okClick of the second step.
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::SecondStepNew);
    frmEdit2Model().setLines({"Mobile phone:1"});
    frmEdit2Model().okClick(edit.name(), edit.groupWord());
    EXPECT_EQ(api.calls().first(), QString::fromUtf8("addFlashPb(欧阳张王李赵刘陈,Default,30,1)"));
    EXPECT_TRUE(messages->texts.isEmpty());
}

TEST_F(RecordEditorTest, WhatTheHandsetCannotStoreIsRefusedByNameAndLongNumbersAreNotCut) {
    // A character outside the 16-bit range is two units in a QString. The refusal has to name both
    // together, as half of the pair would not show as a character.
    const QString emoji = QString::fromUtf8("\U0001F600");
    EXPECT_EQ(firstUnholdableChar(QString::fromUtf8("张伟 Anna é")), QString());
    EXPECT_EQ(firstUnholdableChar("Anna" + emoji + "x"), emoji);
    const QString refusal = "The handset cannot store the character \"" + emoji + "\"; please change it before saving";
    // Twenty digits over the limit of 40. Cutting it would store a different number without a
    // word, so the boxes keep it whole and the refusal comes on OK or Add.
    const QString sixty(60, '1');

    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.setName("Anna" + emoji);
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Stay);  // a new handset record
    edit.selectStorage(FrmEditModel::ItemSim);
    edit.setNumber("10086");
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Stay);  // a SIM entry
    edit.setName("Anna");
    edit.setNumber(sixty);
    EXPECT_EQ(edit.number(), sixty);  // the box cuts nothing
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Stay);

    FrmEdit2Model& items = frmEdit2Model();
    items.initForm();
    items.setValue(sixty);
    EXPECT_EQ(items.value(), sixty);
    items.addClick();
    items.selectCategory(6);  // notes
    items.setValue("see you " + emoji);
    items.addClick();
    // Neither Add left a line behind, so a refused value cannot reach a later write.
    EXPECT_TRUE(items.lines().isEmpty());
    // The five refusals in the order they were caused: the name as a handset record, the name as a
    // SIM entry, the long SIM number, the long number in the second step and the note.
    EXPECT_EQ(messages->texts, (QStringList{refusal, refusal, "A number can't be longer than 40 characters",
                                            "A number can't be longer than 40 characters", refusal}));
    EXPECT_TRUE(api.calls().isEmpty());
}

// The placement rules only warn: the SIM number typed key by key is told once and written as typed.
TEST_F(RecordEditorTest, SimNumberOutOfPlaceIsToldOnceAndWrittenAsTyped) {
    phonebook().list1 = {simRow("A", "1", 1)};
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.selectStorage(FrmEditModel::ItemSim);
    edit.setNumber("12");
    // A key outside the number characters is refused, and the text that then arrives with it, 12a,
    // is dropped, so the box still holds 12.
    edit.numberKeyPress('a');
    edit.setNumber("12a");
    EXPECT_EQ(edit.number(), "12");
    // Typed as a user would, one character at a time. The rule first breaks at 10086p and is told
    // there; the 1 that follows keeps the same rule broken and adds no second message.
    for (const char* typed : {"1", "10", "100", "1008", "10086", "10086p", "10086p1"}) edit.setNumber(typed);
    EXPECT_EQ(edit.number(), "10086p1");
    EXPECT_EQ(messages->texts, QStringList{"p can only be behind w"});
    edit.setName("Carl");
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    EXPECT_EQ(messages->texts, QStringList{"p can only be behind w"});
    EXPECT_EQ(api.calls(), QStringList{"addPbItem(Carl,10086p1,2)"});
    EXPECT_EQ(phonebook().list1.back().info, "Phone:10086p1");
}

TEST_F(RecordEditorTest, NewSimEntryTakesTheFirstFreePosition) {
    // Positions 1, 2 and 4 are taken, so the gap at 3 is used and not the place after the last
    // entry. Creating the rows has already marked the slots.
    phonebook().list1 = {simRow("A", "1", 1), simRow("B", "2", 2), simRow("D", "4", 4)};
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.selectStorage(FrmEditModel::ItemSim);
    edit.setName("Carl");
    edit.setNumber("333");
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    EXPECT_EQ(api.calls(), QStringList{"addPbItem(Carl,333,3)"});
    EXPECT_EQ(phonebook().list1.back().index, "3");
    EXPECT_EQ(phonebook().list1.back().info, "Phone:333");
    EXPECT_TRUE(phonebook().simSlotUsed[3]);
    EXPECT_EQ(phonebook().simPbUsed, 4);
    EXPECT_EQ(recordWriteJob()->syphMode, 0);
}

TEST_F(RecordEditorTest, FirstStepRefusalsWriteNothing) {
    struct Case {
        const char* what;
        int simUsed;
        const char* name;
        const char* number;
        const char* message;
    } cases[] = {
        {"card full", 250, "Carl", "333", "SIM card already full"},
        {"no number", 0, "Carl", " ", "Number can't be empty"},
        {"bad number", 0, "Carl", "12a", "Please enter correct phone number!"},
        {"no name", 0, " ", "333", "Recipient can't be empty"},
    };
    for (const Case& c : cases) {
        messages->texts.clear();
        // The card has room while the form is set up and is filled only afterwards, so the refusal
        // has to come from nstepClick itself and not from choosing the storage.
        phonebook().simPbUsed = 0;
        FrmEditModel& edit = frmEditModel();
        edit.initForm();
        edit.selectStorage(FrmEditModel::ItemSim);
        phonebook().simPbUsed = c.simUsed;
        edit.setName(c.name);
        edit.setNumber(c.number);
        // Emptied again because setting the number may already have produced a message; what
        // counts here is the single text from the OK click. A name or number of one blank is
        // treated as empty.
        messages->texts.clear();
        EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Stay) << c.what;
        EXPECT_EQ(messages->texts, QStringList{c.message}) << c.what;
    }
    EXPECT_TRUE(api.calls().isEmpty());
    // A new handset record needs a name, with the full stop.
    messages->texts.clear();
    frmEditModel().initForm();
    frmEditModel().setName("");
    EXPECT_EQ(frmEditModel().nstepClick(), FrmEditModel::Next::Stay);
    EXPECT_EQ(messages->texts, QStringList{"Recipient can't be empty."});
}

TEST_F(RecordEditorTest, NewContactSwitchedToSimStartsWithAnEmptyNumber) {
    phonebook().list1 = {handsetRow("Li", "Mobile phone:138;", "7")};
    // A row with the number 138 is selected, but editingExisting is not set. The number of that
    // row must not turn up in the new contact.
    appState().selectedRow = 1;
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.setName("New");
    edit.selectStorage(FrmEditModel::ItemSim);
    EXPECT_EQ(edit.number(), "");
    EXPECT_TRUE(messages->texts.isEmpty());  // no question for a new contact
}

TEST_F(RecordEditorTest, HandsetRecordMovedToSimAsksAndDeletesOnlyAfterTheTakeIn) {
    // The e-mail comes before the mobile number in the row. The number box is filled from the
    // first item alone, so it starts empty here.
    phonebook().list1 = {handsetRow("Li", "Email:x@y;Mobile phone:138;", "7"), simRow("A", "1", 1)};
    phonebook().handsetPbUsed = 1;
    appState().editingExisting = true;
    appState().selectedRow = 1;
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.setName("Li");
    // Cancel keeps the handset layout.
    messages->answers = {MessageAnswer::Cancel};
    edit.selectStorage(FrmEditModel::ItemSim);
    EXPECT_EQ(edit.storageItem(), FrmEditModel::ItemHandset);
    EXPECT_FALSE(edit.simLayout());
    EXPECT_EQ(messages->texts, QStringList{"Some info may be lost while forwarding from handset to SIM card, are you sure?"});

    edit.selectStorage(FrmEditModel::ItemSim);
    EXPECT_EQ(edit.number(), "");  // the first item is an e-mail, not a number
    edit.setNumber("138");
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    // The move to the card is an add at position 2, as position 1 belongs to A. The handset record
    // is not deleted yet; the list and both counts already show the move.
    EXPECT_EQ(api.calls(), QStringList{"addPbItem(Li,138,2)"});
    EXPECT_EQ(phonebook().list1[0].storage, "SIM card");
    EXPECT_EQ(phonebook().list1[0].index, "2");
    EXPECT_EQ(phonebook().handsetPbUsed, 0);
    EXPECT_EQ(phonebook().simPbUsed, 2);
    EXPECT_FALSE(appState().editingExisting);

    api.clear();
    putEnds(true);
    linkResultRouter().deliver(RAVHELM_CMD_SYPH, LinkResultBlock{1, 0});
    // The same order as for a move the other way: take-in, good answer, delete. The store is now
    // 1, the handset, and 7 is the index the record had there.
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "del(1,7)"}));
}

// With 1000 of 1000 records used, a new handset record could not be written, so the form opens on
// the card and with the card's layout.
TEST_F(RecordEditorTest, InitFormWithAFullHandsetChoosesTheSimCard) {
    phonebook().handsetPbUsed = 1000;
    frmEditModel().initForm();
    EXPECT_EQ(frmEditModel().storageItem(), FrmEditModel::ItemSim);
    EXPECT_TRUE(frmEditModel().simLayout());
}

// --- the second step --------------------------------------------------------------------------

TEST_F(RecordEditorTest, SecondStepAddRefusesDuplicatesAndBadNumbers) {
    FrmEdit2Model& e = frmEdit2Model();
    e.initForm();
    e.setValue("138");
    e.addClick();
    // The second click offers the same line again and is refused, so the list holds it once.
    e.addClick();
    e.selectCategory(4);  // pager
    e.setValue("12x");
    e.addClick();
    e.selectCategory(5);  // e-mail may be empty
    // Changing the category has emptied the value box, so the refused 12x does not end up behind
    // the e-mail label. An empty e-mail is accepted as the line Email: with nothing after it.
    e.addClick();
    EXPECT_EQ(e.lines(), (QStringList{"Mobile phone:138", "Email:"}));
    EXPECT_EQ(messages->texts, (QStringList{"Existing same info category can't be selected",
                                            "Please enter correct phone number!"}));
}

TEST_F(RecordEditorTest, SecondStepValueBoxLimitsAndPostcodeKeys) {
    FrmEdit2Model& e = frmEdit2Model();
    e.initForm();
    e.setValue(QString(45, '1'));
    EXPECT_EQ(e.value().size(), 45);  // a number is refused on Add, never cut
    e.selectCategory(7);  // address: the handset's 90 bytes
    // 87 single-byte letters and one character of three bytes make exactly 90. One more letter is
    // over the width, and then the box keeps its former text instead of cutting the new one.
    const QString road = QString(87, 'a') + QChar(0x8DEF);
    e.setValue(road);
    EXPECT_EQ(e.value(), road);
    e.setValue(road + "b");  // a key past the width is not taken
    EXPECT_EQ(e.value(), road);
    e.selectCategory(8);  // postal code
    e.setValue("10");
    // A letter is no postal code key: the box is emptied and the message shown. The text 10x that
    // follows from the same key must not bring the old digits back, and it must not cause a second
    // message.
    e.valueKeyPress('x');
    EXPECT_EQ(e.value(), "");
    e.setValue("10x");  // the refused key's character arrives
    EXPECT_EQ(e.value(), "");
    EXPECT_EQ(messages->texts, QStringList{"Please enter correct post code!"});
    e.setValue("1");  // the next key counts again
    EXPECT_EQ(e.value(), "1");
}

// Each value box is as wide as the handset's field: a stored value of the full width is edited
// whole, and one longer than the box is never cut - Edit says so and leaves the line as it is.
TEST_F(RecordEditorTest, ValueBoxesEditTheWholeStoredValue) {
    // The widths are in UTF-8 bytes: 24 Chinese characters fill the 72 of a note, and 31 make 93,
    // over the 90 of an address. The e-mail is 40 letters plus the 8 of @host.cn.
    struct Case {
        const char* what;
        QString label;
        QString stored;
        bool editable;
    };
    const QString zhang(1, QChar(0x5F20));
    const Case cases[] = {
        {"note of 72 bytes", "Notes", QString(72, 'n'), true},
        {"note of 24 Chinese characters", "Notes", zhang.repeated(24), true},
        {"address of 90 bytes", "Address", QString(90, 'a'), true},
        {"e-mail of 48 bytes", "Email", QString(40, 'e') + "@host.cn", true},
        {"note of 73 bytes", "Notes", QString(73, 'n'), false},
        {"address of 31 Chinese characters", "Address", zhang.repeated(31), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages->texts.clear();
        FrmEdit2Model& e = frmEdit2Model();
        e.initForm();
        const QString line = c.label + ":" + c.stored;
        e.setLines({"Mobile phone:138", line});
        e.clickLine(1);
        // The same button begins and completes an edit: this click loads the stored value, and the
        // later one writes the changed value back to the line.
        e.editClick();
        if (!c.editable) {
            EXPECT_FALSE(e.editing());
            EXPECT_EQ(messages->texts, QStringList{"This item is longer than the edit box can hold; it cannot be "
                                                   "edited here and is left as it is"});
            EXPECT_EQ(e.lines(), (QStringList{"Mobile phone:138", line}));
            continue;
        }
        ASSERT_TRUE(e.editing());
        EXPECT_EQ(e.value(), c.stored);
        QString changed = c.stored;
        // Replaces one character with a single-byte one, so the value cannot grow past the box's
        // width.
        changed[0] = QChar('X');
        e.setValue(changed);
        e.editClick();
        EXPECT_EQ(e.lines(), (QStringList{"Mobile phone:138", c.label + ":" + changed}));
        EXPECT_TRUE(messages->texts.isEmpty());
    }
}

TEST_F(RecordEditorTest, SetDefaultMarksOneNumberAndADeletedMarkClearsTheDefault) {
    FrmEdit2Model& e = frmEdit2Model();
    // Two numbers with an e-mail between them. The mark moves from one number to the other and
    // takes its marker off the first line; on the e-mail the click changes nothing, as it is no
    // number to call.
    e.setLines({"Mobile phone:1", "Email:a@b", "Fax number:4"});
    e.clickLine(1);
    EXPECT_FALSE(e.setDefaultEnabled());
    e.setDefaultClick();
    EXPECT_EQ(e.lines()[1], "Email:a@b");
    e.clickLine(0);
    e.setDefaultClick();
    EXPECT_EQ(e.lines()[0], "Mobile phone:1 (Default)");
    EXPECT_EQ(recordEditor().defaultNumberType, 1);
    e.clickLine(2);
    // The item in the category box is not the field code: fax is item 3 and code 4, and notes is
    // item 6 but code 9. Clicking a line takes over its category while the value box stays empty
    // until Edit.
    EXPECT_EQ(e.categoryItem(), 3);  // fax
    EXPECT_EQ(e.value(), "");
    e.setDefaultClick();
    EXPECT_EQ(e.lines(), (QStringList{"Mobile phone:1", "Email:a@b", "Fax number:4 (Default)"}));
    EXPECT_EQ(recordEditor().defaultNumberType, 4);
    // Removes the marked line. The stored default has to go with it, or the next write would name
    // a type the record no longer marks.
    e.deleteClick();
    EXPECT_EQ(recordEditor().defaultNumberType, 0);
    EXPECT_EQ(e.lines(), (QStringList{"Mobile phone:1", "Email:a@b"}));
}

TEST_F(RecordEditorTest, EditCompleteAndRestore) {
    FrmEdit2Model& e = frmEdit2Model();
    e.setLines({"Mobile phone:1 (Default)", "Email:a@b"});
    // Nothing has been clicked yet, so Edit can only say so.
    e.editClick();
    EXPECT_EQ(messages->texts, QStringList{"No item is selected."});
    e.clickLine(0);
    e.editClick();
    EXPECT_TRUE(e.editing());
    EXPECT_EQ(e.value(), "1");  // the value without the default marker
    e.selectCategory(1);
    e.setValue("99");
    // False means that the form stays open. Category and value go back to those the edit began
    // with, mobile and 1.
    EXPECT_FALSE(e.cancelClick());  // Restore: the edit goes on
    EXPECT_EQ(e.categoryItem(), 0);
    EXPECT_EQ(e.value(), "1");
    e.selectCategory(1);
    e.setValue("0106");
    e.clickLine(1);  // another line clicked during the edit
    e.editClick();
    EXPECT_FALSE(e.editing());
    // Complete changes the line the edit began on, which stays the default.
    EXPECT_EQ(e.lines(), (QStringList{"Office number:0106 (Default)", "Email:a@b"}));
    // The mark stays with the line but its type changed from mobile to office, so the stored
    // default has to follow, from 1 to 2.
    EXPECT_EQ(recordEditor().defaultNumberType, 2);
    // While an edit runs, OK writes nothing; the hint blinks.
    e.clickLine(1);
    e.editClick();
    const bool shown = e.hintShown();
    e.timerTick();
    EXPECT_NE(e.hintShown(), shown);
    EXPECT_FALSE(e.okClick("X", "Default"));
    EXPECT_TRUE(api.calls().isEmpty());
}

// A stored "p" without a "w": the rule is said when the number comes into the value box, once;
// Complete and Add keep what was typed and OK writes it.
TEST_F(RecordEditorTest, PauseOutOfPlaceIsToldOnceAndCompleteKeepsTheNumber) {
    // The number is stored with its fault, so loading it into the box is the moment the rule first
    // breaks. The changes typed below keep the same rule broken and add nothing.
    FrmEdit2Model& e = frmEdit2Model();
    e.setLines({"Pager number:12345p678"});
    e.clickLine(0);
    e.editClick();
    EXPECT_EQ(e.value(), "12345p678");
    EXPECT_EQ(messages->texts, QStringList{"p can only be behind w"});
    for (const char* typed : {"12345p67", "12345p6", "12345p67", "12345p678"}) e.setValue(typed);
    e.editClick();
    EXPECT_FALSE(e.editing());
    EXPECT_EQ(e.lines(), QStringList{"Pager number:12345p678"});
    e.selectCategory(0);
    // A different rule and a new number: 1+2 has its plus out of place and is told separately, yet
    // Add takes it, since the placement rules do not block.
    e.setValue("1+2");
    e.addClick();
    EXPECT_EQ(e.lines(), (QStringList{"Pager number:12345p678", "Mobile phone:1+2"}));
    EXPECT_EQ(messages->texts, (QStringList{"p can only be behind w", "+只能出现在开头位置"}));
    ASSERT_TRUE(e.okClick("Tom", "Default"));
    // No line is marked, so the default type comes from the scan. The pager number stands first
    // and gives 5, which both calls carry as their last argument.
    EXPECT_TRUE(api.calls().contains("addFlashPb(Pager number,12345p678,5,5)")) << api.calls().join("|").toStdString();
    EXPECT_TRUE(api.calls().contains("addFlashPb(Mobile phone,1+2,1,5)")) << api.calls().join("|").toStdString();
}

// The record's default number, as the handset reported it, is marked when the record is
// loaded, and a write without a change sends it as the default again.
TEST_F(RecordEditorTest, SecondStepMarksTheLoadedDefaultAndAnUnchangedWriteKeepsIt) {
    // The close call shows what became of the default: its last argument is 4 where fax was
    // reported. Where the reported word has no line in the record, nothing is marked and the scan
    // falls back to the first line, mobile, with 1.
    struct Case {
        const char* what;
        const char* defaultWord;
        QStringList lines;
        const char* close;
    };
    const std::vector<Case> cases = {
        {"fax as default", "传真号码", {"Mobile phone:1", "Fax number:4 (Default)"}, "modFlashPb(Fax number,4,40,7,4)"},
        {"English word", "Mobile phone", {"Mobile phone:1 (Default)", "Fax number:4"}, "modFlashPb(Fax number,4,40,7,1)"},
        {"a default the record lacks", "办公电话", {"Mobile phone:1", "Fax number:4"}, "modFlashPb(Fax number,4,40,7,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api.clear();
        PbListRow row = handsetRow("Wang", "Mobile phone:1;Fax number:4;", "7");
        // The word may be in Chinese, as the handset's file gives it, or in English; the lines to
        // be marked carry English labels in this test.
        row.defaultWord = QString::fromUtf8(c.defaultWord);
        phonebook().list1 = {row};
        appState().editingExisting = true;
        appState().selectedRow = 1;
        FrmEdit2Model& e = frmEdit2Model();
        e.initForm();
        EXPECT_EQ(e.lines(), c.lines);
        ASSERT_TRUE(e.okClick("Wang", "Friend"));
        EXPECT_EQ(api.callsNamed("modFlashPb").back(), c.close);
        EXPECT_EQ(phonebook().list1[0].info, "Mobile phone:1;Fax number:4;");
    }
}

// The card's entry says Phone, a label used for SIM rows. The line is given the label of a handset
// number instead, so that it can be written as an ordinary mobile item.
TEST_F(RecordEditorTest, SecondStepLoadsTheEditedRowWithSimLabelAsMobile) {
    phonebook().list1 = {simRow("Wang", "555", 4)};
    appState().editingExisting = true;
    appState().selectedRow = 1;
    frmEdit2Model().initForm();
    EXPECT_EQ(frmEdit2Model().lines(), QStringList{"Mobile phone:555"});
}

}  // namespace

namespace {

// --- puts that are no record write of the editors ------------------------------------------

TEST_F(RecordEditorTest, PutOnAnotherPageOrDuringARestoreIsNoRecord) {
    // Each condition is tried by itself: first another page without a restore, then a restore on
    // the phonebook page. In neither may a finished put lead to a take-in.
    appState().curPage = PageRingtones;
    putEnds(true);
    appState().curPage = PagePhonebook;
    appState().restoreFileMode = true;
    putEnds(true);
    EXPECT_FALSE(api.calls().contains("syph(0)"));
}

}  // namespace

namespace {

TEST_F(RecordEditorTest, ImportedHandsetRowGoesThroughBothStepsWithoutWindows) {
    // Imported rows have no index yet, so although the edit flag is set below, they must be added
    // and not changed. The second row's number has 41 digits, one too many.
    phonebook().list1 = {PbListRow{"Imp", "Mobile phone:139W1;Email:i@x;", "Family", "Handset", "", ""},
                         PbListRow{"Long", "Mobile phone:" + QString(41, '1') + ";", "", "Handset", "", ""}};
    appState().batchMode = true;
    phonebook().pbWriting = true;
    appState().editingExisting = true;
    appState().selectedRow = 1;
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.setName("Imp");
    edit.selectGroup(pbGroupCode("Family"));
    // In batch mode the first step writes the record straight from the items of the selected row
    // and reports Closed, so the second step is not opened.
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    EXPECT_EQ(api.calls(), (QStringList{"addFlashPb(Imp,Family,31,1)", "addFlashPb(Mobile phone,139w1,1,1)",
                                        "addFlashPb(Email,i@x,6,1)", "addFlashPb(Email,i@x,40,1)"}));
    EXPECT_EQ(phonebook().list1.size(), 2u);  // the imported row stays as it was
    EXPECT_FALSE(appState().editingExisting);

    // A record the write refuses is reported as not sent, so the import can skip it.
    api.clear();
    // The write before has cleared the flag, so it is set again for the next row, as each imported
    // row starts out as an edit of the selected one.
    appState().editingExisting = true;
    appState().selectedRow = 2;
    edit.setName("Long");
    // Stay is how the refusal reaches the import; no call has been made, so the row can be left
    // out and the next one taken.
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Stay);
    EXPECT_TRUE(api.calls().isEmpty());
}

TEST_F(RecordEditorTest, ImportedSimRowIsANewEntryAtTheFirstFreePosition) {
    // The imported row has an empty index and no slot marked, and Old holds position 1. The entry
    // therefore goes to position 2, and that number is then filled in as its index.
    phonebook().list1 = {simRow("Old", "1", 1), PbListRow{"Imp", "Phone:555", "", "SIM card", "", ""}};
    appState().batchMode = true;
    phonebook().pbWriting = true;
    appState().editingExisting = true;
    appState().selectedRow = 2;
    FrmEditModel& edit = frmEditModel();
    edit.initForm();
    edit.selectStorage(FrmEditModel::ItemSim);
    edit.setName("Imp");
    edit.setNumber("555");
    EXPECT_EQ(edit.nstepClick(), FrmEditModel::Next::Closed);
    EXPECT_EQ(api.calls(), QStringList{"addPbItem(Imp,555,2)"});
    EXPECT_EQ(phonebook().list1[0].name, "Old");
    EXPECT_EQ(phonebook().list1[1].index, "2");
    // Mode 0 confirms that the entry counts as new although it was reached through the edit flag.
    EXPECT_EQ(recordWriteJob()->syphMode, 0);
}

}  // namespace
