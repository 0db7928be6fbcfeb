// UCS-2 hex <-> GBK of the SIM and SMS paths, the hand-off file pieces, the send payload and
// the new-message filter.
#include "ravhelm.h"
#include "simcard/NewSmsFilter.h"
#include "simcard/SimHandoffFiles.h"
#include "simcard/SimText.h"
#include "simcard/SmsSendText.h"

#include <gtest/gtest.h>

using namespace ravhelm::simcard;

namespace {

// The GBK tables come with the charset code; without them Chinese cases cannot run.
bool gbkTablesPresent() { return CUcs2::Gb2Unicode(0xB0A1) == 0x554A; }

// "啊" and "张" in GBK.
const std::string kAh = "\xB0\xA1";
const std::string kZhang = "\xD5\xC5";

TEST(SimText, AsciiPunctuationIsItselfBothWays) {
    // Every printable ASCII character, the ones GSM 03.38 lacks or moves among them.
    std::string ascii;
    for (int c = 0x20; c < 0x7F; ++c) ascii += char(c);
    // Codes 0x20 to 0x7E make 95 characters, and each must give exactly one unit of four digits.
    Ucs2Hex hex = ucs2HexFromGbk(ascii);
    EXPECT_EQ(hex.units, ascii.size());
    EXPECT_EQ(hex.hex.substr(0, 12), "002000210022");
    EXPECT_EQ(gbkFromUcs2Hex(hex.hex), ascii);
    // GBK has no Thai letters: one travels in its four-byte form.
    EXPECT_EQ(gbkFromUcs2Hex("004000240E01005F005B007E"), "@$\x81\x32\xCE\x39_[~");
}

TEST(SimText, HexReading) {
    struct Case {
        const char* name;
        const char* hex;
        std::size_t maxUnits;
        const char* gbk;
    } cases[] = {
        {"upper and lower case digits", "004a006B", 256, "Jk"},
        {"trailing part group ignored", "00410", 256, "A"},
        {"unit limit", "004100420043", 2, "AB"},
        {"not hex", "00G1", 256, "?"},
        {"NUL unit dropped", "004100000042", 256, "AB"},
        {"euro sign", "20AC", 256, "\x80"},
        {"surrogate pair is one character", "D83DDE000041", 256, "\x94\x39\xFC\x36" "A"},
        {"lone low surrogate", "DE00", 256, "?"},
        {"empty", "", 256, ""},
    };
    // The limit counts units, not bytes: three units with a limit of 2 give "AB". A group that is
    // not hex or a lone surrogate becomes "?", while a NUL unit and an unfinished group vanish.
    // The pair D83D DE00 uses two units and gives one four-byte character.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbkFromUcs2Hex(c.hex, c.maxUnits), c.gbk);
    }
}

TEST(SimText, BrokenGbkIsSentAsQuestionMark) {
    // The literal is split so that the B is not read as part of the hex escape. FF cannot start a
    // character and the final B0 has no second byte, so each becomes 003f.
    Ucs2Hex hex = ucs2HexFromGbk(std::string("A\xFF" "B\xB0", 4));
    EXPECT_EQ(hex.hex, "0041003f0042003f");
    EXPECT_EQ(hex.units, 4u);
}

TEST(SimText, ChineseBothWays) {
    if (!gbkTablesPresent()) GTEST_SKIP() << "GBK tables not built";
    EXPECT_EQ(ucs2HexFromGbk(kAh + "a" + kZhang).hex, "554a00615f20");
    EXPECT_EQ(gbkFromUcs2Hex("554A00615F20"), kAh + "a" + kZhang);
}

TEST(SimHandoffFiles, PbSimLines) {
    EXPECT_EQ(pbSimHeader({3, 250}), "250,3\r\n");
    // The position is copied as given, including its leading blank. The name is hex and gets
    // converted.
    EXPECT_EQ(pbSimEntryLine({" 1", "13800138000", "0041002D0040005F"}), " 1,13800138000,A-@_\r\n");
    EXPECT_EQ(pbSimEntryLine({" 2", "10086", ""}), " 2,10086,\r\n");
    EXPECT_EQ(pbSimEntryLine({"3", "1", "0041000D000A0042"}), "3,1,A  B\r\n");
}

TEST(SimHandoffFiles, SmsSimPieces) {
    EXPECT_EQ(smsSimHeader({2, 30}), "30,2");

    CmglHeader received = *parseCmglLine(
        "+CMGL: 1,\"REC READ\",\"002B00380036\",\"\",\"05/03/07,14:05:33+32\",145,4");
    EXPECT_EQ(smsSimMessageStart(received), "\r\n 1,REC READ,+86,05/03/07,14:05,");

    // A stored message has no time, so the number is followed directly by the place of the body,
    // with no empty time fields.
    CmglHeader stored = *parseCmglLine("+CMGL: 2,\"STO UNSENT\",\"00310030\",\"\",,129,2");
    EXPECT_EQ(smsSimMessageStart(stored), "\r\n 2,STO UNSENT,10,");

    CmglHeader unknown = *parseCmglLine("+CMGL: 9,\"DRAFT\",\"0031\",\"\"");
    EXPECT_EQ(smsSimMessageStart(unknown), "\r\n 9,");

    // A form feed (000C) turns into a blank as well as CR and LF, so a body cannot break the line
    // structure of the file.
    EXPECT_EQ(smsSimBodyPart("0048000D000A0069000C0021"), "H  i !");
    EXPECT_EQ(smsSimBodyPart("0040002400240024005F007B007D"), "@$$$_{}");
}

TEST(SmsSendText, CommandAndType) {
    EXPECT_EQ(smsNumberType("+8613800138000"), 145);
    EXPECT_EQ(smsNumberType("13800138000"), 129);
    // An empty number has no plus and therefore falls under 129.
    EXPECT_EQ(smsNumberType(""), 129);
    // The number is sent as hex units too, so the plus appears as 002b, and it also selects type
    // 145.
    EXPECT_EQ(cmgsCommand("+86"), "AT+CMGS=\"002b00380036\",145\r");
    EXPECT_EQ(cmgsCommand("10086"), "AT+CMGS=\"00310030003000380036\",129\r");
}

TEST(SmsSendText, BodyIsWholeTextThenCtrlZ) {
    EXPECT_EQ(smsBodyPayload("a@b$c_d[e]~"),
              "00610040006200240063005f0064005b0065005d007e\x1A");
    EXPECT_EQ(smsBodyPayload("x\r\ny"), "0078002000200079\x1A");

    std::string full(kMaxSmsUnits, 'z');
    auto payload = smsBodyPayload(full);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->size(), kMaxSmsUnits * 4 + 1);  // nothing cut
    EXPECT_FALSE(smsBodyPayload(full + "z"));         // refused, not cut
}

TEST(SmsSendText, ChineseTextGoesOutWhole) {
    if (!gbkTablesPresent()) GTEST_SKIP() << "GBK tables not built";
    // Seventy characters are 140 GBK bytes but 70 units, and the payload is counted in units: 70 *
    // 4 digits plus Ctrl-Z make 281 bytes.
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += kAh;
    auto payload = smsBodyPayload(seventy);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->size(), 70u * 4 + 1);
    EXPECT_EQ(payload->substr(0, 8), "554a554a");
}

TEST(NewSmsFilter, HeaderThenBodyGiveFourTexts) {
    NewSmsFilter filter;
    std::vector<std::string> texts;
    EXPECT_FALSE(filter.take("OK", texts));
    // take answers true when it uses up the line. After a header lineDue stays true until the next
    // line has been taken as the body.
    EXPECT_TRUE(filter.take(
        "+CMT: \"00310030003000380036\",\"\",\"05/03/07,14:05:33+32\",145,4,0,8,\"0031\",145,5",
        texts));
    EXPECT_TRUE(filter.lineDue());
    EXPECT_TRUE(filter.take("0040002400240024005F0021", texts));  // the body, whatever it holds
    EXPECT_FALSE(filter.lineDue());
    // The filter is idle again after the body, so this "OK" is left to the normal answer handling.
    EXPECT_FALSE(filter.take("OK", texts));
    EXPECT_EQ(texts, (std::vector<std::string>{kNewSmsNotice, "10086", "05/03/07 14:05:33",
                                               "@$$$_!"}));
}

TEST(NewSmsFilter, LongBodyArrivesWhole) {
    NewSmsFilter filter;
    std::vector<std::string> texts;
    filter.take("+CMT: \"0031\",\"\",\"05/03/07,14:05:33+32\"", texts);
    std::string hex;
    // Even positions give "a" and odd ones "b", so the last four, 396 to 399, must read "abab".
    for (int i = 0; i < 400; ++i) hex += i % 2 ? "0062" : "0061";
    EXPECT_TRUE(filter.take(hex, texts));
    ASSERT_EQ(texts.back().size(), 400u);
    EXPECT_EQ(texts.back().substr(396), "abab");
}

TEST(NewSmsFilter, BodyLineThatLooksLikeAnAnswerIsStillTheBody) {
    NewSmsFilter filter;
    std::vector<std::string> texts;
    filter.take("+CMT: \"0031\",\"\",\"05/03/07,14:05:33+32\"", texts);
    // The header fixes the role of the next line. If "OK" were passed on here, the filter would
    // still be waiting and would take a later answer as the body.
    EXPECT_TRUE(filter.take("OK", texts));
    EXPECT_EQ(texts.back(), "");  // "OK" is no hex text
}

}  // namespace
