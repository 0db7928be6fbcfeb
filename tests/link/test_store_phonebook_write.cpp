// Handset phonebook record write: the field steps, the sypb0 record, the SIM entry record,
// the take-in and delete commands and the free-position search.
#include <gtest/gtest.h>

#include <cstring>

#include "StoreTestKit.h"
#include "stores/PhonebookRecord.h"
#include "stores/StoreServices.h"

using namespace ravhelm::stores;
using storetest::StoreFolder;

namespace {

// A table with IDs at positions 0..count-1 and the end marker from count on.
PhonebookIdTable tableWithIds(int count) {
    // Position i gets ID i + 1, so a new record at position count would naturally take ID count +
    // 1. All 1000 positions are set explicitly, whatever a new table holds.
    PhonebookIdTable table;
    for (int i = 0; i < 1000; ++i) table.set(i, i < count ? static_cast<uint16_t>(i + 1) : 0xFFFF);
    return table;
}

// Turns text into unsigned bytes, so that values from 0x80 up compare the same whether or not char
// is signed.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Cuts the field's window first and then stops at its first zero. A field filled to its width has
// no zero and comes back whole.
std::string field(const std::string& record, size_t at, size_t width) {
    const std::string f = record.substr(at, width);
    return f.substr(0, f.find('\0'));
}

// GoogleTest builds a new fixture for each test, so staged fields, ID table, target and queue do
// not leak from one test to the next.
class RecordWrite : public ::testing::Test {
protected:
    StoreFolder folder;
    PhonebookService service{std::chrono::milliseconds(50)};
};

}  // namespace

// Follows one new record through the service: a head step (30 to 39) stages name and group, item
// steps add fields, and code 40 commits by writing sypb0 and queueing its put. The take-in then
// uses the target which the commit left behind.
TEST_F(RecordWrite, NewRecordWritesTheRecordFileAndQueuesItsPut) {
    service.setTable(tableWithIds(7));
    // Head code 31 means group 1, which the commit writes to byte 400.
    EXPECT_EQ(service.addStep(folder.context, storetest::kZhangSanGbk.c_str(), "", 31, 0), 1);
    char number[] = "1358";
    EXPECT_EQ(service.addStep(folder.context, "", number, 1, 0), 1);
    EXPECT_STREQ(number, "1358");  // the caller's text is left alone
    // 106 names no field. The refusal must not spoil what is staged, and nothing may be queued
    // before the commit.
    EXPECT_EQ(service.addStep(folder.context, "", "anything", 106, 0), 0);
    EXPECT_TRUE(folder.posted.empty());
    // In the commit the last argument is the default item, here the number staged with code 1.
    EXPECT_EQ(service.addStep(folder.context, "", "", 40, 1), 1);

    const std::string sypb0 = folder.read("sypb0");
    ASSERT_EQ(sypb0.size(), 403u);
    EXPECT_EQ(field(sypb0, 0, 61), storetest::kZhangSanUtf8);
    // Count 4, the digits 13 58, zeros up to byte 21, then type 1 in byte 22.
    EXPECT_EQ(bytesOf(sypb0.substr(61, 23)),
              (std::vector<uint8_t>{0x04, 0x13, 0x58, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(sypb0.substr(84, 4 * 23), std::string(4 * 23, '\0'));
    // Bytes 400 to 402 are the group, the default item as given, and the number type that follows
    // from that item.
    EXPECT_EQ(sypb0[400], 1);
    EXPECT_EQ(sypb0[401], 1);
    EXPECT_EQ(sypb0[402], 1);

    ASSERT_EQ(folder.posted.size(), 1u);
    EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_DWLOAD_FILE);
    EXPECT_EQ(folder.posted[0].firstPath, folder.path("sypb0"));
    EXPECT_EQ(folder.posted[0].secondPath, "/app/dir/tmp.dat");

    // The commit took position 7 and gave it ID 8; the take-in sends 0,1,8,6.
    EXPECT_EQ(service.table().at(7), 8);
    EXPECT_EQ(service.takeIn(folder.context, 0), 1);
    EXPECT_EQ(folder.posted.back().id, ravhelm::CMD_SYPH);
    EXPECT_EQ(folder.posted.back().text, "AT*SYPH=0,1,8,6\r");
    // takeFreeItem is no plain query: position 8 held the end marker, and after the call it holds
    // 8.
    EXPECT_EQ(service.takeFreeItem(), 8);
    EXPECT_EQ(service.table().at(8), 8);
}

// Item 6 is a text at 176. Byte 401 keeps the code itself, while byte 402 falls to 13 because the
// item carries no number type.
TEST_F(RecordWrite, DefaultItemThatIsNoNumberGivesType13) {
    service.setTable(tableWithIds(0));
    service.addStep(folder.context, "A", "", 30, 0);
    service.addStep(folder.context, "", "a@b", 6, 0);
    ASSERT_EQ(service.addStep(folder.context, "", "", 40, 6), 1);
    const std::string sypb0 = folder.read("sypb0");
    EXPECT_EQ(sypb0[401], 6);
    EXPECT_EQ(sypb0[402], 13);
    EXPECT_EQ(field(sypb0, 176, 49), "a@b");
}

TEST_F(RecordWrite, AllItemFieldsLandInTheirPlaces) {
    service.setTable(tableWithIds(0));
    service.addStep(folder.context, "N", "", 35, 0);
    // Code 105 fills slot 5, at 61 + 4 * 23 = 153, with type 5.
    service.addStep(folder.context, "", "12345", 105, 0);
    service.addStep(folder.context, "", "Road", 7, 0);
    service.addStep(folder.context, "", "100000", 8, 0);
    service.addStep(folder.context, "", "memo", 9, 0);
    ASSERT_EQ(service.addStep(folder.context, "", "", 40, 105), 1);
    const std::string r = folder.read("sypb0");
    EXPECT_EQ(bytesOf(r.substr(153, 5)), (std::vector<uint8_t>{0x05, 0x12, 0x34, 0x35, 0x00}));
    EXPECT_EQ(r[153 + 22], 5);
    EXPECT_EQ(field(r, 298, 91), "Road");
    EXPECT_EQ(field(r, 389, 11), "100000");
    EXPECT_EQ(field(r, 225, 73), "memo");
    // Head 35 gives group 5. Item 105 is kept in byte 401 but gives default type 13, as a text
    // item does.
    EXPECT_EQ(r[400], 5);
    EXPECT_EQ(static_cast<uint8_t>(r[401]), 105);
    EXPECT_EQ(r[402], 13);
}

// The add and modify steps answer differently for some codes without a field, so each case holds
// both answers.
struct CodeCase {
    int code;
    uint8_t add;
    uint8_t modify;
};

class FieldCodeAnswers : public ::testing::TestWithParam<CodeCase> {};

// The head is staged first so that the commit has something a stray step could damage. Value "999"
// must turn up nowhere, even where the answer is 1.
TEST_P(FieldCodeAnswers, AnswerAndStoreNothingForCodesWithoutAField) {
    StoreFolder folder;
    PhonebookService service(std::chrono::milliseconds(50));
    service.addStep(folder.context, "Keep", "", 30, 0);
    EXPECT_EQ(service.addStep(folder.context, "", "999", GetParam().code, 0), GetParam().add);
    EXPECT_EQ(service.modifyStep(folder.context, "", "999", GetParam().code, 3, 0), GetParam().modify);
    EXPECT_TRUE(folder.posted.empty());
    service.setTable(tableWithIds(0));
    ASSERT_EQ(service.addStep(folder.context, "", "", 40, 0), 1);
    const std::string r = folder.read("sypb0");
    EXPECT_EQ(field(r, 0, 61), "Keep");
    // Covers bytes 61 to 399, all slots and texts. The last three bytes are left out because head
    // and commit set them.
    EXPECT_EQ(r.substr(61, 403 - 61 - 3), std::string(403 - 61 - 3, '\0'));
}

// An answer of 1 does not mean that something was stored. Codes 10, 11, 106 and 500 are refused by
// the add step but accepted by the modify step; 12 is absent because it is the group step, tested
// below.
INSTANTIATE_TEST_SUITE_P(Codes, FieldCodeAnswers,
                         ::testing::Values(CodeCase{0, 0, 0}, CodeCase{-3, 0, 0}, CodeCase{100, 0, 0},
                                           CodeCase{10, 0, 1}, CodeCase{11, 0, 1}, CodeCase{106, 0, 1},
                                           CodeCase{500, 0, 1}, CodeCase{13, 1, 1}, CodeCase{39, 1, 1},
                                           CodeCase{41, 1, 1}, CodeCase{99, 1, 1}));

struct GroupByteCase {
    const char* value;
    uint8_t answer;
    uint8_t group;  // the record's group byte after the head 32 and the group step
};

class GroupByteStep : public ::testing::TestWithParam<GroupByteCase> {};

// The group step keeps a group the head codes cannot name; text that is no byte is refused
// and leaves the head's group.
TEST_P(GroupByteStep, SetsTheGroupByteFromItsDecimalText) {
    StoreFolder folder;
    PhonebookService service(std::chrono::milliseconds(50));
    // The head comes from addStep and the rest from modifyStep: both work on the same staged
    // record.
    service.addStep(folder.context, "G", "", 32, 0);
    EXPECT_EQ(service.modifyStep(folder.context, "", GetParam().value, 12, 3, 0), GetParam().answer);
    ASSERT_EQ(service.modifyStep(folder.context, "", "", 40, 3, 0), 1);
    EXPECT_EQ(static_cast<uint8_t>(folder.read("sypb0")[400]), GetParam().group);
}

// Digits alone are accepted, and leading zeros do no harm: "007" gives 7. 255 is the last value
// that fits; 256, an empty text, a sign, a letter or a blank answer 0, and the 2 from head 32
// remains.
INSTANTIATE_TEST_SUITE_P(Values, GroupByteStep,
                         ::testing::Values(GroupByteCase{"7", 1, 7}, GroupByteCase{"255", 1, 255},
                                           GroupByteCase{"0", 1, 0}, GroupByteCase{"007", 1, 7},
                                           GroupByteCase{"256", 0, 2}, GroupByteCase{"1000", 0, 2},
                                           GroupByteCase{"", 0, 2}, GroupByteCase{"-1", 0, 2},
                                           GroupByteCase{"7a", 0, 2}, GroupByteCase{" 7", 0, 2}));

// A change needs no ID table. The commit's index argument, 12, becomes the target and then the
// third number of the take-in command; the index of the head step, 0, does not count.
TEST_F(RecordWrite, ChangedRecordUsesTheIndexArgument) {
    service.modifyStep(folder.context, "B", "", 30, 0, 0);
    ASSERT_EQ(service.modifyStep(folder.context, "", "", 40, 12, 0), 1);
    EXPECT_EQ(service.target().operation, 1);
    EXPECT_EQ(service.target().index, 12);
    service.takeIn(folder.context, 1);
    EXPECT_EQ(folder.posted.back().text, "AT*SYPH=1,1,12,11\r");
    // The commit checks the index range, so neither -1 nor 1001 gets through.
    EXPECT_EQ(service.modifyStep(folder.context, "", "", 40, -1, 0), 0);
    EXPECT_EQ(service.modifyStep(folder.context, "", "", 40, 1001, 0), 0);
}

TEST_F(RecordWrite, NewRecordAfterADeletedOneTakesAnUnlistedId) {
    // IDs 1, 2, 4, 5, 6: record 3 was deleted, so position 5 would give ID 6, which is listed.
    PhonebookIdTable table = tableWithIds(5);
    // Moves positions 2, 3 and 4 up by one, to IDs 4, 5 and 6, which leaves the gap at 3.
    for (int i = 2; i < 5; ++i) table.set(i, static_cast<uint16_t>(i + 2));
    service.setTable(table);
    service.addStep(folder.context, "D", "", 30, 0);
    ASSERT_EQ(service.addStep(folder.context, "", "", 40, 0), 1);
    // The gap is used: ID 3 goes to position 5, not 6, which is taken, and not 7, which is also
    // unlisted.
    EXPECT_EQ(service.table().at(5), 3);
    service.takeIn(folder.context, 0);
    EXPECT_EQ(folder.posted.back().text, "AT*SYPH=0,1,3,1\r");
}

// New records get positions 0 to 499 at most, although the table has 1000: with 500 IDs, position
// 500 holds the end marker and is still refused. The search comes before the file is written, so
// no sypb0 appears and the table stays as it was.
TEST_F(RecordWrite, NoFreePositionRefusesTheNewRecord) {
    service.setTable(tableWithIds(500));
    service.addStep(folder.context, "C", "", 30, 0);
    EXPECT_EQ(service.addStep(folder.context, "", "", 40, 0), 0);
    EXPECT_TRUE(folder.posted.empty());
    EXPECT_FALSE(folder.exists("sypb0"));
    EXPECT_EQ(service.table().at(1), 2);
    EXPECT_EQ(service.takeFreeItem(), -1);
}

// Position 0 must still hold the end marker after the failed write. Otherwise a record that was
// never sent would use up an ID.
TEST_F(RecordWrite, UnwritableWorkFileQueuesNothing) {
    service.setTable(tableWithIds(0));
    folder.context.folder = folder.path("missing-folder/");
    service.addStep(folder.context, "C", "", 30, 0);
    EXPECT_EQ(service.addStep(folder.context, "", "", 40, 0), 0);
    EXPECT_TRUE(folder.posted.empty());
    EXPECT_EQ(service.table().at(0), 0xFFFF);
}

// Each text is cut to its field less one byte for the closing zero: name 60, notes 72, postal code
// 10. The name is cut after conversion to UTF-8, where a plain byte cut could split a character.
TEST_F(RecordWrite, LongTextsAreCutAtACharacterBoundaryToTheirFields) {
    service.setTable(tableWithIds(0));
    std::string name;
    for (int i = 0; i < 30; ++i) name += storetest::kZhangSanGbk.substr(0, 2);  // 30 x 张, 90 UTF-8 bytes
    service.addStep(folder.context, name.c_str(), "", 30, 0);
    const std::string longNumber(60, '7');
    service.addStep(folder.context, "", longNumber.c_str(), 2, 0);
    const std::string notes(200, 'n');
    service.addStep(folder.context, "", notes.c_str(), 9, 0);
    service.addStep(folder.context, "", "12345678901234", 8, 0);
    ASSERT_EQ(service.addStep(folder.context, "", "", 40, 0), 1);
    const std::string r = folder.read("sypb0");
    std::string expectedName;
    for (int i = 0; i < 20; ++i) expectedName += "\xE5\xBC\xA0";  // 20 characters fit in 60 bytes
    EXPECT_EQ(field(r, 0, 61), expectedName);
    EXPECT_EQ(r[60], '\0');
    // The count must match the cut number: 40 digits fill bytes 1 to 20, so byte 21 stays zero and
    // the type in byte 22 is untouched.
    EXPECT_EQ(static_cast<uint8_t>(r[84]), 40);  // slot 2 holds the first 40 digits
    EXPECT_EQ(r[84 + 21], '\0');
    EXPECT_EQ(r[84 + 22], 2);
    EXPECT_EQ(field(r, 225, 73), std::string(72, 'n'));
    EXPECT_EQ(field(r, 389, 11), "1234567890");
    EXPECT_EQ(r[400], 0);
}

// A SIM entry is staged and queued in one call, without a commit step. Its record is 61 + 42 = 103
// bytes, and the number is plain text, so the plus sign survives. Index 4 is sent as 5 in the
// take-in, and storage is 0 instead of the handset's 1.
TEST_F(RecordWrite, SimEntryRecordAndTakeIn) {
    ASSERT_EQ(service.stageSimEntry(folder.context, storetest::kZhangSanGbk.c_str(), "+8613800", 4, 2), 1);
    const std::string r = folder.read("sypb0");
    ASSERT_EQ(r.size(), 103u);
    EXPECT_EQ(field(r, 0, 61), storetest::kZhangSanUtf8);
    EXPECT_EQ(field(r, 61, 42), "+8613800");
    ASSERT_EQ(folder.posted.size(), 1u);
    EXPECT_EQ(folder.posted[0].secondPath, "/app/dir/tmp.dat");
    service.takeIn(folder.context, 0);
    EXPECT_EQ(folder.posted.back().text, "AT*SYPH=0,0,5,3\r");
    EXPECT_EQ(service.stageSimEntry(folder.context, "x", "1", -1, 2), 0);
}

// 40 characters would take 120 bytes in UTF-8, so 20 remain. The 50 digits are cut to 41, which
// leaves one byte of the 42 for the zero.
TEST_F(RecordWrite, SimNameOfSixtyGbkBytesFitsItsUtf8Field) {
    std::string name;
    for (int i = 0; i < 40; ++i) name += storetest::kZhangSanGbk.substr(2, 2);  // 40 x 三
    const std::string number(50, '1');
    service.stageSimEntry(folder.context, name.c_str(), number.c_str(), 1, 1);
    const std::string r = folder.read("sypb0");
    EXPECT_EQ(field(r, 0, 61).size(), 60u);  // 20 characters of 3 bytes
    EXPECT_EQ(field(r, 61, 42), std::string(41, '1'));
}

// Both delete calls also set the target. A take-in right after removeEntry therefore sends storage
// 0 and index 12 again, and removeMessage then replaces that target with its own storage and
// index.
TEST_F(RecordWrite, DeleteCommandsAndTheFollowingTakeIn) {
    EXPECT_EQ(service.removeEntry(folder.context, 0, 12), 1);
    EXPECT_EQ(folder.posted.back().id, ravhelm::CMD_SYPH);
    EXPECT_EQ(folder.posted.back().text, "AT*SYPH=2,0,12\r");
    service.takeIn(folder.context, 1);
    EXPECT_EQ(folder.posted.back().text, "AT*SYPH=1,0,12,11\r");
    EXPECT_EQ(service.removeMessage(folder.context, 1, 7), 1);
    EXPECT_EQ(folder.posted.back().text, "AT*SYSM=6,1,7\r");
    EXPECT_EQ(service.target().storage, 1);
    EXPECT_EQ(service.target().index, 7);
}

// Index 0 is not sent as it stands: the command carries 1 and 50 in its place.
TEST_F(RecordWrite, IndexZeroTakeInSendsOneAndFifty) {
    service.removeEntry(folder.context, 1, 0);
    service.takeIn(folder.context, 0);
    EXPECT_EQ(folder.posted.back().text, "AT*SYPH=0,1,1,50\r");
}

// takeIn accepts 0 or 1 and storage is 0 or 1. Refused calls answer 0 and must queue nothing,
// which the last line checks for all of them at once.
TEST_F(RecordWrite, OutOfRangeArgumentsAreRefused) {
    EXPECT_EQ(service.takeIn(folder.context, 2), 0);
    EXPECT_EQ(service.takeIn(folder.context, -1), 0);
    EXPECT_EQ(service.removeEntry(folder.context, 2, 1), 0);
    EXPECT_EQ(service.removeEntry(folder.context, 1, -1), 0);
    EXPECT_EQ(service.removeEntry(folder.context, 1, 70000), 0);
    EXPECT_EQ(service.removeMessage(folder.context, 1, 1000), 0);
    EXPECT_EQ(service.removeMessage(folder.context, -1, 3), 0);
    EXPECT_TRUE(folder.posted.empty());
}

// Cutting has to come first. Packed whole, 41 digits would give 20 pairs and a single character in
// byte 21, where the closing zero belongs.
TEST(PackedNumber, CutToFortyCharactersBeforePacking) {
    const auto packed = packNumber(std::string(41, '9'));
    EXPECT_EQ(packed[0], 40);
    EXPECT_EQ(packed[20], 0x99);
    EXPECT_EQ(packed[21], 0);
    EXPECT_EQ(unpackNumber(packed.data()), std::string(40, '9'));
}

// A count of 200 would ask for 100 bytes of digits, far past the 22 given. The 0x11 fill leaves no
// zero to stop at, so the reader must limit the count itself.
TEST(PackedNumber, ImpossibleCountIsReadWithinTheSlot) {
    uint8_t slot[22];
    std::memset(slot, 0x11, sizeof slot);
    slot[0] = 200;
    EXPECT_LE(unpackNumber(slot).size(), 40u);
}
