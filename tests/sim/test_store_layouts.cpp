// The handset's store files byte for byte: phonebook index and records, SIM take-in
// record, message slot file and records, picture index.
#include "PackedNumber.h"
#include "PhonebookRecord.h"
#include "PhonebookStore.h"
#include "PictureIndex.h"
#include "SmsRecord.h"
#include "SmsStore.h"

#include <gtest/gtest.h>

using namespace handset;

namespace {

// Builds records and index files in memory and checks their bytes at fixed offsets, then parses
// them back to see that both directions agree. No handset process and no files are involved. Most
// expectations use this hex form, two digits a byte with spaces between, so a failed check shows
// which byte differs. Long input is tested too, since a text must be cut inside its own field
// without touching the next.
std::string hexOf(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a plain char from 80 up can be negative, and shifting it would
    // give an index before the start of the digits.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const std::string kZhangSan = "\xE5\xBC\xA0\xE4\xB8\x89";  // 张三

TEST(PackedNumber, PacksDigitsTwoToAByte) {
    // The first byte is the character count, then come two characters a byte. An odd last one sits
    // in the low half with a 3 above it, so 12345 ends in 35.
    const struct {
        const char* number;
        const char* packedStart;
    } cases[] = {
        {"1358", "04 13 58 00"},
        {"12345", "05 12 34 35 00"},
        {"+86p1", "05 C8 6A 31 00"},  // "+" and "p" are the nibbles 12 and 10
        {"*#w", "03 DE 3B 00"},
        {"", "00 00"},
    };
    for (const auto& c : cases) {
        std::string packed = packNumber(c.number);
        ASSERT_EQ(packed.size(), 22u);
        std::string start = c.packedStart;
        EXPECT_EQ(hexOf(packed).substr(0, start.size()), start) << c.number;
        EXPECT_EQ(unpackNumber(packed), c.number);
    }
}

TEST(PackedNumber, CutsAtFortyCharactersAndReadsNoFurther) {
    std::string number(45, '7');
    std::string packed = packNumber(number);
    ASSERT_EQ(packed.size(), 22u);
    // The count byte holds the cut length, 40, not the 45 that were passed in.
    EXPECT_EQ(std::uint8_t(packed[0]), 40);
    EXPECT_EQ(unpackNumber(packed), std::string(40, '7'));
    // A count of 200 claims far more than the 22 bytes can hold; reading must stop at 40
    // characters and not run past the field.
    std::string bad(22, '\x11');
    bad[0] = char(200);
    EXPECT_LE(unpackNumber(bad).size(), 40u);
}

TEST(HandsetPbRecord, PlacesEveryField) {
    HandsetPbRecord r;
    r.name = kZhangSan;
    // Filling the first and the fifth slot shows the step between them: 22 packed bytes and a type
    // byte make 23, so the slots start at 61 and 61 + 4 * 23 = 153, with types at 83 and 175.
    r.numbers[0] = {"1358", 1};
    r.numbers[4] = {"99", 5};
    r.email = "z@example.com";
    r.notes = "n";
    r.address = "a";
    r.postalCode = "100080";
    r.group = 1;
    r.defaultItem = 1;
    r.defaultType = 1;
    std::string b = buildHandsetPbRecord(r);
    ASSERT_EQ(b.size(), 403u);
    EXPECT_EQ(b.substr(0, 7), kZhangSan + '\0');
    EXPECT_EQ(hexOf(b.substr(61, 5)), "04 13 58 00 00");
    EXPECT_EQ(b[83], 1);
    EXPECT_EQ(b[84], 0) << "slot 2 empty";
    EXPECT_EQ(hexOf(b.substr(153, 3)), "02 99 00");
    EXPECT_EQ(b[175], 5);
    EXPECT_EQ(b.substr(176, 14), std::string("z@example.com") + '\0');
    EXPECT_EQ(b[225], 'n');
    EXPECT_EQ(b[298], 'a');
    EXPECT_EQ(b.substr(389, 7), std::string("100080") + '\0');
    // Group, default item and default type are the last three bytes of the record.
    EXPECT_EQ(hexOf(b.substr(400, 3)), "01 01 01");

    auto back = parseHandsetPbRecord(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, kZhangSan);
    EXPECT_EQ(back->numbers[0].number, "1358");
    EXPECT_EQ(back->numbers[4].number, "99");
    EXPECT_EQ(back->postalCode, "100080");
    // One byte too many is enough for a refusal: the length must be exactly 403.
    EXPECT_FALSE(parseHandsetPbRecord(b + '\0'));
}

TEST(HandsetPbRecord, CutsLongTextsAtACharacterBoundary) {
    HandsetPbRecord r;
    for (int i = 0; i < 30; ++i) r.name += kZhangSan.substr(0, 3);  // 90 bytes of 张
    r.numbers[0] = {"1", 1};
    std::string b = buildHandsetPbRecord(r);
    // The name field is bytes 0 to 60 and the last one stays zero. That leaves 60 bytes, just
    // enough for 20 characters of three bytes each.
    EXPECT_EQ(b[60], '\0');
    EXPECT_EQ(parseHandsetPbRecord(b)->name.size(), 60u) << "20 whole characters";
    EXPECT_EQ(hexOf(b.substr(61, 3)), "01 31 00") << "the number slot is untouched";
}

TEST(SimPbRecord, HoldsNameAndNumber) {
    std::string b = buildSimPbRecord({kZhangSan, "+8613800138000"});
    ASSERT_EQ(b.size(), 103u);
    EXPECT_EQ(b.substr(0, 7), kZhangSan + '\0');
    // The number starts at 61 as in the handset record, but as plain text with a closing zero, not
    // packed.
    EXPECT_EQ(b.substr(61, 15), std::string("+8613800138000") + '\0');
    auto back = parseSimPbRecord(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->number, "+8613800138000");
    EXPECT_FALSE(parseSimPbRecord(b.substr(0, 102)));
}

TEST(PbIndex, ListsIdsAndEndsWithFFFF) {
    std::string b = buildPbIndex({1, 2, 22});
    ASSERT_EQ(b.size(), 26000u);
    // Each ID is two bytes, low byte first, at the start of a 26-byte entry, so 22 is stored as 16
    // 00 at offset 52. The file has room for 1000 entries.
    EXPECT_EQ(hexOf(b.substr(0, 2)), "01 00");
    EXPECT_EQ(b.substr(2, 24), std::string(24, '\0'));
    EXPECT_EQ(hexOf(b.substr(26, 2)), "02 00");
    EXPECT_EQ(hexOf(b.substr(52, 2)), "16 00");
    EXPECT_EQ(hexOf(b.substr(78, 2)), "FF FF");
    // FF FF fills the unused entries right up to the last, at 25974, and does not just mark the
    // end of the list.
    EXPECT_EQ(hexOf(b.substr(25974, 2)), "FF FF");
    EXPECT_EQ(*parsePbIndex(b), (std::vector<std::uint16_t>{1, 2, 22}));
    // An empty index counts as a phonebook without entries, while one that is a single entry short
    // is refused.
    EXPECT_TRUE(parsePbIndex("")->empty());
    EXPECT_FALSE(parsePbIndex(b.substr(0, 25974)));
}

TEST(SmsRecord, PacksTheTimeAndPlacesTheFields) {
    SmsTime t{2005, 3, 7, 14, 5};
    // From the top, the bits are 12 for the year, 4 month, 5 day, 5 hour and 6 minute: 2005 is
    // 7D5, month 3 follows, and day 7, 14:05 give 3B85.
    EXPECT_EQ(packSmsTime(t), 0x7D533B85u);
    EXPECT_EQ(unpackSmsTime(0x7D533B85u), t);

    std::string b = buildSmsRecord({3, t, "1358", "hello\nworld"});
    ASSERT_EQ(b.size(), 352u);
    // The status is at offset 2, and the packed time follows at 4 with its low byte first.
    EXPECT_EQ(hexOf(b.substr(0, 8)), "00 00 03 00 85 3B 53 7D");
    EXPECT_EQ(b.substr(8, 5), std::string("1358") + '\0');
    EXPECT_EQ(b.substr(50, 12), std::string("hello\nworld") + '\0');
    // The text field ends at 260; the remaining 92 bytes of the record stay zero.
    EXPECT_EQ(b.substr(260), std::string(92, '\0'));
    auto back = parseSmsRecord(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->body, "hello\nworld");
    EXPECT_EQ(back->time, t);
}

TEST(SmsRecord, CutsALongBodyToItsField) {
    std::string body;
    for (int i = 0; i < 100; ++i) body += "\xE4\xBD\xA0";  // 你, 300 bytes
    std::string b = buildSmsRecord({1, {}, "1", body});
    // The field is 210 bytes from offset 50 and its last byte is kept for the closing zero; a 70th
    // character would need 210 bytes of text.
    EXPECT_EQ(parseSmsRecord(b)->body.size(), 207u) << "69 whole characters in 209 bytes";
    EXPECT_EQ(b[259], '\0');
    EXPECT_EQ(smsStatusCode("STO UNSENT"), 7);
    EXPECT_EQ(smsStatusCode("STO SENT"), 5);
    EXPECT_EQ(smsStatusCode("REC READ"), 1);
    EXPECT_EQ(smsStatusCode("REC UNREAD"), 3);
}

TEST(PictureEntry, KeepsSizeBigEndianAndAShortName) {
    std::string e = buildPictureEntry({true, "Sunset", 5000});
    ASSERT_EQ(e.size(), 36u);
    // 5000 is 1388 in hex and is stored high byte first, unlike the IDs and times in the other
    // stores.
    EXPECT_EQ(hexOf(e.substr(0, 4)), "00 00 13 88");
    EXPECT_EQ(e.substr(4, 12), std::string(12, '\0'));
    EXPECT_EQ(e.substr(16, 7), std::string("Sunset") + '\0');
    EXPECT_EQ(e[32], 1);
    std::string longName = buildPictureEntry({true, "ABCDEFGHIJKLMNOPQ", 1});
    // The name field is 16 bytes with its closing zero, so 15 of the 17 letters remain.
    EXPECT_EQ(longName.substr(16, 16), std::string("ABCDEFGHIJKLMNO") + '\0');
    EXPECT_EQ(parsePictureEntry(longName).name, "ABCDEFGHIJKLMNO");
    // An unused entry is all zeros, the same bytes that releasing a slot leaves behind.
    EXPECT_EQ(buildPictureEntry({}), std::string(36, '\0'));
    // Padding differs by store: three digits for pictures, four for message blocks and none for
    // phonebook files.
    EXPECT_EQ(pictureFilePath(39), "/app/jpeg/User039.jpg");
    EXPECT_EQ(smsBlockPath(1), "/app/sms/dt/sms0001");
    EXPECT_EQ(pbRecordFilePath(12), "/app/dir/smpb12");
}

}  // namespace
