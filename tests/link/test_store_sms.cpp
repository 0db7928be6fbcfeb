// Handset SMS store: packed times, the slot map, sms.temp, the block fetches and the send
// request checks.
#include <gtest/gtest.h>

#include <cstring>

#include "StoreTestKit.h"
#include "stores/SmsStore.h"
#include "stores/StoreServices.h"

using namespace ravhelm::stores;
using storetest::StoreFolder;

namespace {

// Retry time handed to the slot map loader and the service. It is short because several tests load
// a slot file that is absent or of the wrong size, which no retry would mend.
constexpr std::chrono::milliseconds kShortRetry{50};

// Packs the minute into bits 0 to 5, the hour from bit 6, the day from 11, the month from 16 and
// the year from 20. Nothing is masked, so a value too large for its field would spill into the
// next. For 2005-03-07 14:05 the year gives 0x7D5, the month 3, and day, hour and minute add up to
// 0x3800 + 0x380 + 5 = 0x3B85.
constexpr uint32_t packTime(int year, int month, int day, int hour, int minute) {
    return static_cast<uint32_t>(year) << 20 | static_cast<uint32_t>(month) << 16 |
           static_cast<uint32_t>(day) << 11 | static_cast<uint32_t>(hour) << 6 | static_cast<uint32_t>(minute);
}

// Builds a slot file of 23000 bytes whose last 1000 are one flag per slot, 0xFF for a used one.
// Slot 25 is marked at byte 22025. Slots must lie in 0 to 999, or the write leaves the buffer.
std::vector<uint8_t> slotFile(const std::vector<int>& used) {
    std::vector<uint8_t> bytes(23000, 0);
    for (int slot : used) bytes[22000 + static_cast<size_t>(slot)] = 0xFF;
    return bytes;
}

// One record to be laid into a block. The field order matters, because the tests fill it by
// position: record, status, time, number, body. The statuses with a text of their own are 1 read,
// 3 unread, 5 sent and 7 unsent.
struct Message {
    int record = 0;  // position in its block
    uint8_t status = 1;
    uint32_t time = 0;
    std::string number;
    std::string bodyUtf8;
};

// Lays messages into a block of 20 records of 352 bytes, 7040 in all. In a record the status is
// byte 2, the time bytes 4 to 7, the number up to 41 bytes from 8 and the body up to 210 from 50.
// The rest stays zero, which ends shorter texts. A record number above 19 would write past the
// block.
std::vector<uint8_t> block(const std::vector<Message>& messages) {
    std::vector<uint8_t> bytes(7040, 0);
    for (const Message& m : messages) {
        uint8_t* r = bytes.data() + m.record * 352;
        r[2] = m.status;
        // Stored low byte first whatever the host's order: 0x7D533B85 becomes 85 3B 53 7D.
        for (int i = 0; i < 4; ++i) r[4 + i] = static_cast<uint8_t>(m.time >> (8 * i));
        std::memcpy(r + 8, m.number.data(), std::min<size_t>(m.number.size(), 41));
        std::memcpy(r + 50, m.bodyUtf8.data(), std::min<size_t>(m.bodyUtf8.size(), 210));
    }
    return bytes;
}

}  // namespace

TEST(PackedSmsTime, DecodesItsBitFields) {
    const uint32_t packed = packTime(2005, 3, 7, 14, 5);
    // The helper is checked against a fixed literal first, so that an error shared by packing and
    // decoding cannot cancel out.
    EXPECT_EQ(packed, 0x7D533B85u);
    const SmsTime t = decodeSmsTime(packed);
    EXPECT_EQ(t.year, 2005);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 7);
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(FormatSmsTime(packed), "05/03/07 14:05");
    EXPECT_EQ(FormatSmsTime(packTime(2010, 12, 31, 23, 59)), "10/12/31 23:59");
}

// The slot is passed to the formatter on its own and printed as given; message.record only decides
// where the bytes lie. That is why slot 40 can be tested with record 0.
struct LineCase {
    const char* what;
    Message message;
    int slot;
    std::string line;
};

class SmsTempLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SmsTempLine, FormatsTheRecordOfItsSlot) {
    const auto bytes = block({GetParam().message});
    // The formatter takes the start of the record, not of the block, hence the step of 352 bytes
    // per record.
    EXPECT_EQ(smsTempLine(GetParam().slot, bytes.data() + GetParam().message.record * 352), GetParam().line);
}

// Received messages carry a time, sent and unsent ones do not. Each line end or form feed in a
// body becomes one blank, so the three in "a\r\n\fb" leave three blanks. Commas in a body stay,
// because the body is the last field.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SmsTempLine,
    ::testing::Values(
        LineCase{"unread", {0, 3, packTime(2005, 3, 7, 14, 5), "1358", "hello\nworld"}, 3,
                 "3,REC UNREAD,1358,05/03/07 14:05,hello world\r\n"},
        LineCase{"read", {0, 1, packTime(2009, 11, 2, 8, 0), "+86", "a\r\n\fb"}, 40,
                 "40,REC READ,+86,09/11/02 08:00,a   b\r\n"},
        LineCase{"sent", {0, 5, packTime(2005, 3, 7, 14, 5), "10086", "x"}, 7, "7,STO SENT,10086,x\r\n"},
        LineCase{"unsent", {0, 7, 0, "1", "\xE4\xBD\xA0\xE5\xA5\xBD"}, 8, "8,STO UNSENT,1,\xC4\xE3\xBA\xC3\r\n"},
        // A status it does not know: the slot alone, never the body, which may look like
        // another slot's message line.
        LineCase{"unknown status", {0, 9, 0, "1", "body"}, 1, "1,\r\n"},
        LineCase{"status 4, a body that looks like a message line",
                 {0, 4, packTime(2005, 3, 7, 14, 5), "10086", "3,REC READ,1,05/03/07 14:05,x"}, 6, "6,\r\n"},
        LineCase{"status 0", {0, 0, 0, "", "5,STO SENT,1,x"}, 11, "11,\r\n"},
        // The handset keeps a sender that is a name in UTF-8, like its other texts.
        LineCase{"a sender named in Chinese", {0, 1, packTime(2009, 11, 2, 8, 0), "\xE4\xB8\xAD\xE5\x9B\xBD", "x"}, 4,
                 "4,REC READ,\xD6\xD0\xB9\xFA,09/11/02 08:00,x\r\n"},
        // One line per message: the number keeps no comma or line end, the body no line end.
        LineCase{"comma and line end in the number", {0, 5, 0, "100,86\r\n", "a,b\r\nc"}, 2,
                 "2,STO SENT,10086,a,b  c\r\n"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SmsTempLine, FullNumberAndBodyFieldsAreReadToTheirWidthOnly) {
    std::vector<uint8_t> r(352, 0);
    r[2] = 5;
    // Covers bytes 8 to 49 and leaves no zero between number and body, so only the width of 41 can
    // stop the reader. The body is likewise filled 50 bytes past its 210.
    std::memset(r.data() + 8, '5', 42);   // number field and the byte after it
    std::memset(r.data() + 50, 'b', 260); // body field and beyond
    EXPECT_EQ(smsTempLine(0, r.data()), "0,STO SENT," + std::string(41, '5') + "," + std::string(210, 'b') + "\r\n");
}

// Each failing load starts from a map with used slots in it, so the zeros found afterwards show
// that the loader cleared it and did not just leave it alone.
TEST(SmsSlotMap, CountsUsedSlotsAndRefusesOtherSizes) {
    StoreFolder folder;
    SmsSlotMap map{};
    folder.write("smstab", slotFile({3, 25}));
    EXPECT_EQ(LoadSmsSlotMap(folder.path("smstab"), map, kShortRetry), 2);
    EXPECT_EQ(map[3], 0xFF);
    EXPECT_EQ(map[25], 0xFF);

    auto wrong = slotFile({1, 2, 3});
    // One byte short of 23000, the nearest wrong size.
    wrong.resize(22999);
    folder.write("smstab", wrong);
    EXPECT_EQ(LoadSmsSlotMap(folder.path("smstab"), map, kShortRetry), -1);
    EXPECT_EQ(std::count(map.begin(), map.end(), 0xFF), 0);  // a failed load leaves an empty map

    map[5] = 0xFF;
    EXPECT_EQ(LoadSmsSlotMap(folder.path("absent"), map, kShortRetry), -1);
    EXPECT_EQ(map[5], 0);
}

// The context records the posted requests. The tests then write the block files themselves, at the
// place where a fetch would have put them.
class SmsRead : public ::testing::Test {
protected:
    StoreFolder folder;
    SmsService service{kShortRetry};
};

TEST_F(SmsRead, FetchesTheBlockOfEachUsedSlotAndWritesSmsTemp) {
    folder.write("smstab", slotFile({3, 25}));
    // The answer is the first used slot at or after the start given: 0 finds 3, 4 finds 25, and 26
    // finds none and gives 1000 without a request. The block number is the slot divided by 20, so
    // slot 25 asks for sms0001.
    EXPECT_EQ(service.fetchNextBlock(folder.context, 0), 3);
    EXPECT_EQ(service.fetchNextBlock(folder.context, 4), 25);
    EXPECT_EQ(service.fetchNextBlock(folder.context, 26), 1000);
    ASSERT_EQ(folder.posted.size(), 2u);
    EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_UPLOAD_FILE);
    EXPECT_EQ(folder.posted[0].firstPath, "/app/sms/dt/sms0000");
    EXPECT_EQ(folder.posted[0].secondPath, folder.path("sms0000"));
    EXPECT_EQ(folder.posted[1].firstPath, "/app/sms/dt/sms0001");

    folder.write("sms0000", block({{3, 1, packTime(2005, 3, 7, 14, 5), "111", "first"}}));
    // Slot 25 is record 5 of block 1, since 25 = 1 * 20 + 5. writeSmsTemp has to work the slot
    // back out from the block and the record.
    folder.write("sms0001", block({{5, 7, 0, "222", "second"}}));
    EXPECT_EQ(service.writeSmsTemp(folder.context), 0);
    EXPECT_EQ(folder.read("sms.temp"), "3,REC READ,111,05/03/07 14:05,first\r\n25,STO UNSENT,222,second\r\n");
}

// The used slots of one block share one fetch: a later slot of a block fetched whole in this
// read is answered from the copy; a new read, or a copy that did not come whole, goes to the line.
TEST_F(SmsRead, EachBlockCrossesTheLineOncePerRead) {
    folder.write("smstab", slotFile({3, 5, 25, 27}));
    // Pairs the slot found with how its request was served. Reading the last request is valid
    // because each start used in this test finds a slot and so posts one.
    const auto fetch = [&](int from) {
        const int slot = service.fetchNextBlock(folder.context, from);
        return std::pair{slot, folder.posted.back().servedFromCopy};
    };
    EXPECT_EQ(fetch(0), std::pair(3, false));
    // Written after the first fetch, not before, because the first fetch of a read removes the
    // copy left by an earlier one.
    folder.write("sms0000", block({{3, 1, 0, "1", "a"}, {5, 1, 0, "2", "b"}}));
    // Slot 5 lies in the same block as 3 and the copy has its full 7040 bytes. A request is still
    // posted, marked as served from the copy, so the caller sees one per slot either way.
    EXPECT_EQ(fetch(4), std::pair(5, true));
    EXPECT_EQ(fetch(6), std::pair(25, false));
    auto cut = block({{5, 1, 0, "3", "c"}});
    // With 100 of 7040 bytes the copy does not count as whole, so slot 27 sends block 1 over the
    // line again.
    cut.resize(100);
    folder.write("sms0001", cut);
    EXPECT_EQ(fetch(26), std::pair(27, false));
    for (const auto& request : folder.posted) EXPECT_EQ(request.firstPath.rfind("/app/sms/dt/sms000", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.path("sms0001"))) << "the cut copy went before its fetch";

    // Starting at 0 again begins a new read, so even the whole copy of block 0 is not reused.
    EXPECT_EQ(fetch(0), std::pair(3, false));
    EXPECT_FALSE(std::filesystem::exists(folder.path("sms0000"))) << "the last read's copy went before its fetch";
}

TEST_F(SmsRead, BlockOfTheWrongSizeLeavesItsSlotsOut) {
    folder.write("smstab", slotFile({1, 21}));
    // This call also loads the slot map, which writeSmsTemp needs to know the used slots. Block 1
    // is not fetched here; its file is simply put in place.
    ASSERT_EQ(service.fetchNextBlock(folder.context, 0), 1);
    auto shortBlock = block({{1, 5, 0, "1", "lost"}});
    // 40 bytes short. The record of slot 1 lies complete within the remaining 7000, but the size
    // rules out the whole block.
    shortBlock.resize(7000);
    folder.write("sms0000", shortBlock);
    folder.write("sms0001", block({{1, 5, 0, "2", "kept"}}));
    service.writeSmsTemp(folder.context);
    EXPECT_EQ(folder.read("sms.temp"), "21,STO SENT,2,kept\r\n");
}

TEST_F(SmsRead, SlotFileAnswers) {
    folder.write("smstab", slotFile({}));
    // 10000 means that the slot file was loaded and has no used slot, which sets it apart from
    // 1000.
    EXPECT_EQ(service.fetchNextBlock(folder.context, 0), 10000);
    folder.write("smstab", std::vector<uint8_t>(100, 0xFF));
    EXPECT_EQ(service.fetchNextBlock(folder.context, 0), 1000);
    // The 100-byte slot file is still in place for this call and the next. A start of 1000 lies
    // just past the last slot, and -5 before the first.
    EXPECT_EQ(service.fetchNextBlock(folder.context, 1000), 1000);
    EXPECT_EQ(service.fetchNextBlock(folder.context, -5), 1000);
    EXPECT_TRUE(folder.posted.empty());
}

TEST_F(SmsRead, CountingAnotherSlotFileClearsTheMap) {
    folder.write("smstab", slotFile({2}));
    ASSERT_EQ(service.fetchNextBlock(folder.context, 0), 2);
    folder.write("SMS", slotFile({1, 2, 3}));
    EXPECT_EQ(service.countUsedSlots(folder.path("SMS").c_str()), 3);
    EXPECT_EQ(service.countUsedSlots(folder.path("none").c_str()), -1);
    EXPECT_EQ(service.countUsedSlots(nullptr), -1);
    folder.write("sms0000", block({{2, 5, 0, "1", "x"}}));
    service.writeSmsTemp(folder.context);
    EXPECT_EQ(folder.read("sms.temp"), "");
}

// Here 1 means the request was posted. An upload carries the handset path and the local path,
// while the SIM read carries its target file as text.
TEST_F(SmsRead, SlotFileAndSimReadRequests) {
    EXPECT_EQ(service.fetchSlotFile(folder.context), 1);
    EXPECT_EQ(service.readSimMessages(folder.context), 1);
    ASSERT_EQ(folder.posted.size(), 2u);
    EXPECT_EQ(folder.posted[0].firstPath, "/app/sms/smstab");
    EXPECT_EQ(folder.posted[0].secondPath, folder.path("smstab"));
    EXPECT_EQ(folder.posted[1].id, ravhelm::CMD_GET_SIM_SMS);
    EXPECT_EQ(folder.posted[1].text, folder.path("sms.sim"));
}

// Results: 0 accepted and queued, 1 for a null, empty or overlong text or number, 2 for a
// character that a number may not hold.
struct SendCase {
    const char* what;
    const char* text;
    const char* number;
    int result;
};

class SendSmsChecks : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendSmsChecks, AnswersAndQueuesOnlyAcceptedMessages) {
    StoreFolder folder;
    EXPECT_EQ(sendSms(folder.context, GetParam().text, GetParam().number), GetParam().result);
    // A refused message must leave the queue untouched, so the fields below are looked at only for
    // result 0.
    EXPECT_EQ(folder.posted.size(), GetParam().result == 0 ? 1u : 0u);
    if (GetParam().result == 0) {
        EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_SEND_SMS);
        EXPECT_EQ(folder.posted[0].smsNumber, GetParam().number);
        EXPECT_EQ(folder.posted[0].smsText, GetParam().text);
    }
}

// The cases keep plain pointers into these strings, so the strings must outlive the tests and stay
// unchanged; hence constants at namespace scope.
const std::string k160(160, 'a'), k161(161, 'a');
// The limit counts GBK bytes, not characters: 80 hanzi are exactly the 160 bytes allowed, and 81
// make 162.
const std::string k80Hanzi = [] {
    std::string s;
    for (int i = 0; i < 80; ++i) s += "\xC4\xE3";
    return s;
}();
const std::string k81Hanzi = k80Hanzi + "\xC4\xE3";

// Each limit is tested on both sides: 160 and 161 bytes of text, 20 and 21 digits of number. A
// plus sign is allowed; a dash or a blank gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendSmsChecks,
    ::testing::Values(SendCase{"ok", "hi", "+8613800138000", 0}, SendCase{"empty text", "", "1", 1},
                      SendCase{"empty number", "x", "", 1}, SendCase{"null", nullptr, "1", 1},
                      SendCase{"dash", "x", "138-0", 2}, SendCase{"blank", "x", "138 0", 2},
                      SendCase{"160 bytes", k160.c_str(), "1", 0}, SendCase{"161 bytes", k161.c_str(), "1", 1},
                      SendCase{"80 hanzi", k80Hanzi.c_str(), "1", 0}, SendCase{"81 hanzi", k81Hanzi.c_str(), "1", 1},
                      SendCase{"20 digits", "x", "12345678901234567890", 0},
                      SendCase{"21 digits", "x", "123456789012345678901", 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
