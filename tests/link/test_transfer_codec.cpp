// The transfer codec: Base64, the check byte and the "*GET" answer line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Base64.h"
#include "GetBlock.h"

using namespace ravhelm;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64Test, KnownTexts) {
    struct Row {
        std::string plain;
        std::string encoded;
    };
    // Plain lengths of 0 to 6 bytes cover each possible remainder of three, and so no, one or two
    // fill characters. The last row is given with an explicit length because it contains a zero
    // byte, and its encoding uses "/", one of the two non-alphanumeric characters.
    const Row rows[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                        {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                        {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const Row& row : rows) {
        auto plain = bytesOf(row.plain);
        EXPECT_EQ(Base64Encode(plain.data(), plain.size()), row.encoded);
        EXPECT_EQ(Base64Decode(row.encoded), plain) << row.encoded;
    }
}

TEST(Base64Test, FillCharactersAreSkippedWhereverTheyStand) {
    // With the "=" skipped, "Zm9v" is left, which decodes to "foo".
    EXPECT_EQ(Base64Decode("Zm=9v"), bytesOf("foo"));
}

TEST(Base64Test, ForeignCharactersMakeTheTextUndecodable) {
    // The result itself is false, which keeps undecodable text apart from text that decodes to no
    // bytes. Line breaks count as foreign too, so a caller has to strip them first.
    for (const char* text : {"Zm9v\r\n", "Zm 9v", "Zm9v!", "Zm9v-"}) EXPECT_FALSE(Base64Decode(text)) << text;
}

TEST(Base64Test, RandomRoundTrip) {
    // The fixed seed makes each run use the same bytes, so a failure can be repeated.
    std::mt19937 random(7);
    for (size_t length = 0; length < 300; ++length) {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        EXPECT_EQ(Base64Decode(Base64Encode(bytes.data(), bytes.size())), bytes);
    }
}

TEST(CheckByteTest, XorOfTheBytes) {
    const uint8_t one23[] = {1, 2, 3};
    // 1 ^ 2 is 3, and 3 ^ 3 is 0.
    EXPECT_EQ(CheckByte(one23, 3), 0);
    const uint8_t other[] = {0x41, 0x42, 0x44};
    EXPECT_EQ(CheckByte(other, 3), 0x41 ^ 0x42 ^ 0x44);
    // A null pointer is allowed when the length is 0, and the check byte of no bytes is 0.
    EXPECT_EQ(CheckByte(nullptr, 0), 0);
}

TEST(GetBlockTest, Lines) {
    struct Row {
        const char* line;
        GetBlock::Kind kind;
        std::string bytes;
    };
    // The check field is not compared: a wrong or absent one still gives Data. The count is: 5
    // announced with the 3 bytes of "QUJD" is WrongLength. An end of file needs a count of exactly
    // 0, so an unreadable count is Malformed and cannot end a get early as if it were complete.
    const Row rows[] = {
        {"*GET: 3,QUJD,QA==", GetBlock::Data, "ABC"},
        {"*GET: 3,QUJD,wrong-check", GetBlock::Data, "ABC"},
        {"*GET: 3,QUJD", GetBlock::Data, "ABC"},
        {"*GET: 0", GetBlock::EndOfFile, ""},
        {"*GET: 0,,", GetBlock::EndOfFile, ""},
        {"*GET 3,QUJD,QA==", GetBlock::Malformed, ""},
        {"*GET: 3", GetBlock::Malformed, ""},
        {"*GET: 3,QU#D,QA==", GetBlock::Undecodable, ""},
        // Answers that only look like an end of file: another command's, a length missing.
        {"*GETVER: CV7310", GetBlock::Malformed, ""},
        {"*GET: ,aGVsbG8=,Yg==", GetBlock::Malformed, ""},
        {"*GET: x0,aGVsbG8=,Yg==", GetBlock::Malformed, ""},
        {"*GET: 5,aGVsbG8=", GetBlock::Data, "hello"},
        {"*GET: 5,QUJD,QA==", GetBlock::WrongLength, ""},
        {"*GET: 2,QUJD,QA==", GetBlock::WrongLength, ""},
    };
    for (const Row& row : rows) {
        GetBlock block = parseGetLine(row.line);
        EXPECT_EQ(block.kind, row.kind) << row.line;
        EXPECT_EQ(block.bytes, bytesOf(row.bytes)) << row.line;
    }
}

TEST(GetBlockTest, BlocksLargerThan2048BytesAreKeptWhole) {
    std::vector<uint8_t> big(5000, 0x5A);
    std::string line = "*GET: 5000," + Base64Encode(big.data(), big.size()) + ",Wg==";
    GetBlock block = parseGetLine(line);
    // Fatal, since the bytes mean nothing unless the line was taken as data.
    ASSERT_EQ(block.kind, GetBlock::Data);
    EXPECT_EQ(block.bytes, big);
}

}  // namespace
