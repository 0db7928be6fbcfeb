// Handset phonebook read path: the index loader, FPB.txt lines and file, and the fetch
// requests of the phonebook read exports.
#include <gtest/gtest.h>

#include <cstring>

#include "StoreTestKit.h"
#include "stores/FpbText.h"
#include "stores/PhonebookIndex.h"
#include "stores/StoreServices.h"

using namespace ravhelm::stores;
using storetest::indexImage;
using storetest::StoreFolder;

namespace {

// Bounds how long a load waits for a file that isn't there, so the missing-file tests end quickly.
// It goes both to the index loader and to each PhonebookService here.
constexpr std::chrono::milliseconds kShortRetry{50};

// GBK words of FPB.txt.
const std::string kMobile = "\xD2\xC6\xB6\xAF\xB5\xE7\xBB\xB0";  // 移动电话
// Word for group byte 2.
const std::string kFriend = "\xC5\xF3\xD3\xD1";                  // 朋友
// Word for group byte 0, so a zeroed record shows it.
const std::string kDefault = "\xC4\xAC\xC8\xCF";                 // 默认
// Closes each line these tests expect, whatever the record holds.
const std::string kHandset = "\xCA\xD6\xBB\xFA";                 // 手机
// Word for number type 2, both as the label of a number and as the default type.
const std::string kOffice = "\xB0\xEC\xB9\xAB\xB5\xE7\xBB\xB0";  // 办公电话

// The tests fill it by position, as in {"Li", {...}, 1, 2, 13}, so the order of the members must
// stay: name, slot 1, its type, group, default type.
struct RecordFields {
    std::string nameUtf8;
    // A digit count, then two digits per byte: 1358 is 04 13 58. An odd last digit stands as its
    // character, so 7 alone is 01 followed by '7'.
    std::vector<uint8_t> slot1;  // PackedNumber bytes of slot 1
    uint8_t type1 = 0;
    uint8_t group = 0;
    uint8_t defaultType = 0;
};

// Builds the 403-byte layout that fpbLine reads: name at 0 (61 bytes), five number slots of 23
// bytes from 61, texts from 176 to 399, then group at 400 and default type at 402. Nothing checks
// lengths, so a name over 60 bytes loses its closing zero or runs into slot 1.
std::vector<uint8_t> record(const RecordFields& fields) {
    std::vector<uint8_t> r(403, 0);
    std::copy(fields.nameUtf8.begin(), fields.nameUtf8.end(), r.begin());
    std::copy(fields.slot1.begin(), fields.slot1.end(), r.begin() + 61);
    // A slot's type is its last byte: 61 + 22 = 83, just before slot 2 at 84.
    r[61 + 22] = fields.type1;
    r[400] = fields.group;
    r[402] = fields.defaultType;
    return r;
}

std::vector<uint8_t> named(const std::string& nameUtf8) {
    RecordFields fields;
    fields.nameUtf8 = nameUtf8;
    return record(fields);
}

// Lays records end to end as a record file does. A record's place gives its ID: the second one in
// smpb1 is 1 * 20 + 2 = 22.
std::vector<uint8_t> concat(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    return all;
}

}  // namespace

// --- index loader -----------------------------------------------------------------------

struct IndexCase {
    const char* what;
    // IDs in table order, starting at position 0.
    std::vector<uint16_t> ids;
    // Highest ID divided by 20 and rounded up, since a record file holds 20 records.
    int files;
};

class IndexFileCount : public ::testing::TestWithParam<IndexCase> {};

// Checks the count and the loaded table together, because the loader answers one and fills the
// other from the same image.
TEST_P(IndexFileCount, AnswersRecordFilesTheHighestIdImplies) {
    StoreFolder folder;
    folder.write("smpbtab", indexImage(GetParam().ids));
    PhonebookIdTable table;
    EXPECT_EQ(LoadPhonebookIndex(folder.path("smpbtab"), &table, kShortRetry), GetParam().files);
    for (size_t i = 0; i < GetParam().ids.size(); ++i) {
        EXPECT_EQ(table.at(static_cast<int>(i)), GetParam().ids[i]);
    }
    // Position 999 is the last one. With a shorter list it must hold the end marker; in the full
    // case it holds ID 1000 and the loop above has checked it.
    if (GetParam().ids.size() < 1000) {
        EXPECT_EQ(table.at(999), 0xFFFF);
    }
}

// Both ends are included. The counter is 16 bits wide, so an upper end of 65535 would wrap to 0
// and the loop would not stop.
std::vector<uint16_t> range(uint16_t from, uint16_t to) {
    std::vector<uint16_t> ids;
    for (uint16_t id = from; id <= to; ++id) ids.push_back(id);
    return ids;
}

// The cases sit on the rounding edges: 40 gives 2 files, 41 gives 3 and 1000 gives 50. In {3, 40,
// 7} the highest ID is in the middle, so taking the last entry would wrongly give 1. The full list
// makes the loader stop by position, as no marker ends it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexFileCount,
    ::testing::Values(IndexCase{"end marker first", {}, 0}, IndexCase{"IDs 1 to 45", range(1, 45), 3},
                      IndexCase{"highest 40", {3, 40, 7}, 2}, IndexCase{"highest 41", {41}, 3},
                      IndexCase{"full, no end marker", range(1, 1000), 50}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The 9 at position 0 is a sentinel that neither load may overwrite. 25974 bytes are 999 entries
// of 26, one short of the table's 1000, and answer -1. An empty file answers 0, so callers can
// tell "no records" from "bad index".
TEST(PhonebookIndex, WrongOrEmptySizeLeavesTheTableAsItWas) {
    StoreFolder folder;
    PhonebookIdTable table;
    table.set(0, 9);
    folder.write("smpbtab", std::vector<uint8_t>(25974, 0xFF));
    EXPECT_EQ(LoadPhonebookIndex(folder.path("smpbtab"), &table, kShortRetry), -1);
    EXPECT_EQ(table.at(0), 9);
    folder.write("smpbtab", {});
    EXPECT_EQ(LoadPhonebookIndex(folder.path("smpbtab"), &table, kShortRetry), 0);
    EXPECT_EQ(table.at(0), 9);
}

// A null table is enough here because no entry is ever loaded. Two seconds leave a slow machine
// ample room over the 50 ms bound.
TEST(PhonebookIndex, MissingFileGivesUpAfterTheBoundAsBad) {
    StoreFolder folder;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadPhonebookIndex(folder.path("smpbtab"), nullptr, kShortRetry), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// If the loader read past the marker, ID 77 would show in the table and would also raise the
// answer from 1 file to 4.
TEST(PhonebookIndex, EntriesAfterTheEndMarkerAreNotRead) {
    StoreFolder folder;
    auto image = indexImage({1, 2});
    image[3 * 26] = 77;  // beyond the marker at position 2
    folder.write("smpbtab", image);
    PhonebookIdTable table;
    EXPECT_EQ(LoadPhonebookIndex(folder.path("smpbtab"), &table, kShortRetry), 1);
    EXPECT_EQ(table.at(3), 0xFFFF);
    EXPECT_FALSE(table.contains(77));
}

// --- FPB.txt lines ----------------------------------------------------------------------

TEST(FpbLine, NumberInSlotOneWithGroupAndTextDefault) {
    // Default type 13 reads as the mobile word, the same as type 1.
    const auto r = record({"Li", {0x04, 0x13, 0x58, 0x00}, 1, 2, 13});
    EXPECT_EQ(fpbLine(7, r.data()), "7,Li," + kMobile + ":1358;," + kFriend + "," + kMobile + "," + kHandset + "\r\n");
}

TEST(FpbLine, EmptyRecordGivesThreeCommasInARow) {
    // The three commas are the one after the ID, the one after the empty name and the one after
    // the empty item list. Zero group and default type still give words.
    const auto r = record({});
    EXPECT_EQ(fpbLine(5, r.data()), "5,,," + kDefault + "," + kMobile + "," + kHandset + "\r\n");
}

TEST(FpbLine, TextsFollowTheNumbersInTheirOrderAndNamesTurnToGbk) {
    // Slot 1 stays empty and so adds no item, although slot 2 after it is filled.
    auto r = record({storetest::kZhangSanUtf8, {}, 0, 0, 2});
    // Slot 2 holds 12345 as an office number.
    const uint8_t slot2[] = {0x05, 0x12, 0x34, 0x35, 0x00};
    // Slot 2 starts at 61 + 23 = 84. Five digits pack as 12 34 and then the character '5' (0x35).
    std::memcpy(r.data() + 84, slot2, sizeof slot2);
    r[84 + 22] = 2;
    // The four texts go in by offset, but the line puts the one at 225 last, after those at 298
    // and 389. The expected string fixes that order.
    std::strcpy(reinterpret_cast<char*>(r.data() + 176), "a@b.cn");
    std::strcpy(reinterpret_cast<char*>(r.data() + 225), "note");
    std::strcpy(reinterpret_cast<char*>(r.data() + 298), "Road 1");
    std::strcpy(reinterpret_cast<char*>(r.data() + 389), "100000");
    EXPECT_EQ(fpbLine(3, r.data()),
              "3," + storetest::kZhangSanGbk + "," + kOffice + ":12345;" +
                  "\xB5\xE7\xD7\xD3\xD3\xCA\xBC\xFE:a@b.cn;" + "\xB5\xD8\xD6\xB7:Road 1;" +
                  "\xD3\xCA\xB1\xE0:100000;" + "\xBC\xC7\xCA\xC2:note;," + kDefault + "," + kOffice +
                  "," + kHandset + "\r\n");
}

TEST(FpbLine, FieldsWithoutTheirZeroAreReadToTheirWidthOnly) {
    // No byte is zero at first, so a reader that looks for a terminator would run from one field
    // into the next.
    std::vector<uint8_t> r(403, 'x');
    std::memset(r.data() + 61, 0, 5 * 23);  // no numbers
    std::memset(r.data() + 389, '1', 11);   // postal code fills its field
    // These bytes must be set by hand, or the 'x' fill would count as group and type values.
    r[400] = 0;
    r[401] = 0;
    r[402] = 1;
    const std::string line = fpbLine(1, r.data());
    // The comma straight after 61 letters shows that the name stopped at its field's edge.
    EXPECT_NE(line.find("1," + std::string(61, 'x') + ","), std::string::npos);
    EXPECT_NE(line.find("\xD3\xCA\xB1\xE0:" + std::string(11, '1') + ";"), std::string::npos);
}

// A record stays one line of FPB.txt: line ends in its texts become blanks; a name keeps its
// comma (the reader takes the name between the first and the last fields).
TEST(FpbLine, LineEndsInTextsBecomeBlanks) {
    // Each line-end character turns into one blank, so "\r\n" leaves two.
    auto r = record({"Li,\r\nMing", {}, 0, 0, 1});
    std::strcpy(reinterpret_cast<char*>(r.data() + 225), "call\r\nlater");
    std::strcpy(reinterpret_cast<char*>(r.data() + 389), "10\n0");
    EXPECT_EQ(fpbLine(4, r.data()), "4,Li,  Ming,\xD3\xCA\xB1\xE0:10 0;\xBC\xC7\xCA\xC2:call  later;," + kDefault +
                                        "," + kMobile + "," + kHandset + "\r\n");
}

// A type byte outside the table reads as its first word; a group byte outside the six words
// keeps its number, so that a write can give it back.
TEST(FpbLine, OutOfRangeTypeBytesReadAsTheFirstWordAndGroupBytesAsTheirNumber) {
    // Type 9 appears twice, as the number's label and as the default type, and each falls back to
    // the first word of its own list.
    auto r = record({"A", {0x01, '7', 0x00}, 9, 7, 9});
    EXPECT_EQ(fpbLine(2, r.data()), "2,A,\xC4\xAC\xC8\xCF\xBA\xC5\xC2\xEB\xC0\xE0\xD0\xCD:7;,7," +
                                        kMobile + "," + kHandset + "\r\n");
    // The group byte must print unsigned, as 255 and not -1.
    r[400] = 255;
    EXPECT_NE(fpbLine(2, r.data()).find(";,255," + kMobile + ","), std::string::npos);
    // Group 5 is the last of the six words, counted from 0.
    r[400] = 5;
    EXPECT_NE(fpbLine(2, r.data()).find(";,\xCB\xBD\xC8\xCB," + kMobile + ","), std::string::npos);  // 私人
}

// --- FPB.txt from the record files ------------------------------------------------------

TEST(FpbFile, KeepsTheListedRecordsInFileAndRecordOrder) {
    StoreFolder folder;
    // The index order 22, 1, 2 must not show in the output. x21 and x23 lie in smpb1 but are not
    // listed, so they are dropped.
    folder.write("smpbtab", indexImage({22, 1, 2}));
    folder.write("smpb0", concat({named("one"), named("two")}));
    folder.write("smpb1", concat({named("x21"), named("x22"), named("x23")}));
    PhonebookService service(kShortRetry);
    ASSERT_EQ(service.writeFpb(folder.context, 2), 1);
    const std::string tail = "," + kDefault + "," + kMobile + "," + kHandset + "\r\n";
    EXPECT_EQ(folder.read("FPB.txt"), "1,one,"  + tail + "2,two," + tail + "22,x22," + tail);
}

TEST(FpbFile, EmptyFileAddsNothingAndLaterFilesAreRead) {
    StoreFolder folder;
    // ID 1 is listed but has no record, which is no error: the run goes on to smpb1.
    folder.write("smpbtab", indexImage({1, 21}));
    folder.write("smpb0", {});
    folder.write("smpb1", named("b"));
    PhonebookService service(kShortRetry);
    ASSERT_EQ(service.writeFpb(folder.context, 2), 1);
    EXPECT_TRUE(folder.exists("smpb0"));
    EXPECT_EQ(folder.read("FPB.txt").substr(0, 5), "21,b,");
}

TEST(FpbFile, BadLengthStopsTheRunAndDeletesThatFile) {
    StoreFolder folder;
    folder.write("smpbtab", indexImage({1, 21}));
    folder.write("smpb0", named("a"));
    // One byte more than a whole record.
    folder.write("smpb1", std::vector<uint8_t>(404, 0));
    PhonebookService service(kShortRetry);
    EXPECT_EQ(service.writeFpb(folder.context, 2), 0);
    EXPECT_FALSE(folder.exists("smpb1"));
    EXPECT_TRUE(folder.exists("smpb0"));
    EXPECT_EQ(folder.read("FPB.txt").substr(0, 4), "1,a,");  // lines written before stay
}

// Unlike an empty file, a missing one fails the run once the retry bound has passed.
TEST(FpbFile, MissingRecordFileAnswersZero) {
    StoreFolder folder;
    folder.write("smpbtab", indexImage({1}));
    PhonebookService service(kShortRetry);
    EXPECT_EQ(service.writeFpb(folder.context, 1), 0);
}

TEST(FpbFile, BadOrImpossibleCountLeavesNoOlderList) {
    StoreFolder folder;
    folder.write("smpbtab", indexImage({1}));
    folder.write("smpb0", named("a"));
    PhonebookService service(kShortRetry);
    // -1 is what the index loader answers for a bad index, and 51 is one more than the 50 files
    // that 1000 IDs can need.
    for (int files : {-1, 51}) {
        // Written again for each count, so the second pass also has an old list to lose.
        folder.writeText("FPB.txt", "9,old\r\n");
        EXPECT_EQ(service.writeFpb(folder.context, files), 0) << files;
        EXPECT_EQ(folder.read("FPB.txt"), "") << "an older list stays after " << files;
    }
}

// --- fetch requests ---------------------------------------------------------------------

TEST(PhonebookFetch, IndexAndSimReadRequests) {
    StoreFolder folder;
    PhonebookService service(kShortRetry);
    EXPECT_EQ(service.fetchIndex(folder.context), 1);
    EXPECT_EQ(service.readSimPhonebook(folder.context), 1);
    ASSERT_EQ(folder.posted.size(), 2u);
    EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_UPLOAD_FILE);
    // In file requests the first path is the source: here the handset's file goes to the local
    // folder.
    EXPECT_EQ(folder.posted[0].firstPath, "/app/dir/smpbtab");
    EXPECT_EQ(folder.posted[0].secondPath, folder.path("smpbtab"));
    EXPECT_EQ(folder.posted[1].id, ravhelm::CMD_GET_SIM_PHONEBOOK);
    EXPECT_EQ(folder.posted[1].text, folder.path("pb.sim"));
}

TEST(PhonebookFetch, RecordFileRequestsFollowTheIndex) {
    StoreFolder folder;
    PhonebookService service(kShortRetry);
    // A count of 0 lets fetchRecordFile answer 1 with nothing queued, while a bad index makes it
    // answer 0.
    folder.write("smpbtab", indexImage({}));
    EXPECT_EQ(service.recordFileCount(folder.context), 0);
    EXPECT_EQ(service.fetchRecordFile(folder.context, 0), 1);
    EXPECT_TRUE(folder.posted.empty());  // an index that implies no file queues nothing

    folder.write("smpbtab", std::vector<uint8_t>(100, 0));
    EXPECT_EQ(service.recordFileCount(folder.context), -1);
    EXPECT_EQ(service.fetchRecordFile(folder.context, 0), 0);

    folder.write("smpbtab", indexImage({5}));
    EXPECT_EQ(service.fetchRecordFile(folder.context, 3), 1);  // not compared with the count
    ASSERT_EQ(folder.posted.size(), 1u);
    EXPECT_EQ(folder.posted[0].firstPath, "/app/dir/smpb3");
    EXPECT_EQ(folder.posted[0].secondPath, folder.path("smpb3"));

    // Record files are numbered 0 to 49; both refusals leave the queue as it was.
    EXPECT_EQ(service.fetchRecordFile(folder.context, -1), 0);
    EXPECT_EQ(service.fetchRecordFile(folder.context, 50), 0);
    EXPECT_EQ(folder.posted.size(), 1u);
}
