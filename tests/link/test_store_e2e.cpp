// The store exports end to end: the library talks to the simulated handset over its
// pseudo-terminal, fetches and writes the handset's store files and sends the store commands.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "HandsetProcess.h"
#include "RecordingSink.h"
#include "ravhelm.h"

namespace fs = std::filesystem;

namespace {

// An upper bound for each single wait and not a delay: a wait ends as soon as its condition holds.
constexpr int kStepMs = 20000;

const std::string kZhangSanGbk = "\xD5\xC5\xC8\xFD";  // 张三
const std::string kZhangSanUtf8 = "\xE5\xBC\xA0\xE4\xB8\x89";
const std::string kMobile = "\xD2\xC6\xB6\xAF\xB5\xE7\xBB\xB0";  // 移动电话
const std::string kFamily = "\xBC\xD2\xCD\xA5";                  // 家庭
const std::string kDefault = "\xC4\xAC\xC8\xCF";                 // 默认
const std::string kHandset = "\xCA\xD6\xBB\xFA";                 // 手机

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The handset's folders may not exist yet on its root, so they are made on the way. The stream
    // closes on return, so the file is complete before the next request asks for it.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string indexImage(const std::vector<uint16_t>& ids) {
    // The image holds 1000 entries of 26 bytes. Each id is stored low byte first at the start of
    // its entry, and FF FF in the entry after the last one ends the list. For {1, 2, 22} the id 22
    // sits at offset 52 and the end mark at 78. There must be fewer than 1000 ids, or the mark
    // falls outside the image.
    std::string bytes(26000, '\0');
    for (size_t i = 0; i < ids.size(); ++i) {
        bytes[i * 26] = static_cast<char>(ids[i] & 0xFF);
        bytes[i * 26 + 1] = static_cast<char>(ids[i] >> 8);
    }
    bytes[ids.size() * 26] = bytes[ids.size() * 26 + 1] = '\xFF';
    return bytes;
}

std::string record(const std::string& nameUtf8, const std::string& packedSlot1 = "", uint8_t group = 0) {
    // A record has a fixed size of 403 bytes, with the UTF-8 name at 0 and the first number at 61.
    // Replacing equal lengths keeps the later fields in place. A name must stay under 61 bytes and
    // a packed number within 22, or they run into the next field.
    std::string r(403, '\0');
    r.replace(0, nameUtf8.size(), nameUtf8);
    if (!packedSlot1.empty()) {
        r.replace(61, packedSlot1.size(), packedSlot1);
        // Byte 83 is set only together with a number, so a record without one keeps zeros there.
        r[61 + 22] = 1;
    }
    r[400] = static_cast<char>(group);
    r[402] = 1;
    return r;
}

std::string smsBlock(int record, uint8_t status, uint32_t time, const std::string& number, const std::string& body) {
    // A block is 20 records of 352 bytes, so record must lie between 0 and 19. The number starts
    // at 8 and the body at 50, which leaves 42 bytes for the number and 302 for the body.
    std::string b(7040, '\0');
    char* r = b.data() + record * 352;
    r[2] = static_cast<char>(status);
    // The time is stored low byte first: 0x7D533B85 becomes 85 3B 53 7D.
    for (int i = 0; i < 4; ++i) r[4 + i] = static_cast<char>(time >> (8 * i));
    std::memcpy(r + 8, number.data(), number.size());
    std::memcpy(r + 50, body.data(), body.size());
    return b;
}

std::string pictureIndex() {
    // The index has 40 entries of 36 bytes, and slot numbers start at 1, so slot 5 begins at 4 *
    // 36 = 144. The size is stored high byte first, unlike the ids and times of the other stores:
    // 0x1388 is 5000.
    std::string index(1440, '\0');
    index[4 * 36 + 2] = 0x13;  // slot 5: 5,000 bytes, "sun", used
    index[4 * 36 + 3] = static_cast<char>(0x88);
    index.replace(4 * 36 + 16, 3, "sun");
    index[4 * 36 + 32] = 1;
    return index;
}

// One simulated handset and one running library for the whole program.
class StoreLink : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/stores-e2e-XXXXXX";
        s_scratch = mkdtemp(pattern);
        // The folder ends in a slash because localFile simply appends the file name.
        s_folder = s_scratch + "/work/";
        fs::create_directories(s_folder);
        // Both environment variables are set before the first library call, so that the library
        // uses the scratch configuration and the simulated port and not those of the machine. The
        // handset has to exist first, as it supplies the device path.
        setenv("XDG_CONFIG_HOME", (s_scratch + "/config").c_str(), 1);
        s_handset = new testsupport::HandsetProcess();
        setenv("RAVHELM_PORTS", s_handset->devicePath().c_str(), 1);
        s_sink = new testsupport::RecordingSink();
        SendAppPath(s_folder.c_str(), nullptr);
        ASSERT_EQ(SendhWnd(s_sink->sink()), 1);
        ConnectInit();
        // Tests may send requests at once, so the suite starts only after the handset has been
        // found.
        ASSERT_TRUE(s_sink->waitForText("W_FOUND_MOBILE", kStepMs));
    }

    static void TearDownTestSuite() {
        // The library is told to quit first, because it still posts to the sink and talks to the
        // handset, which are deleted next.
        VBQuit();
        delete s_sink;
        delete s_handset;
        fs::remove_all(s_scratch);
    }

    std::string handsetFile(const std::string& path) const { return s_handset->rootPath() + path; }
    std::string localFile(const std::string& name) const { return s_folder + name; }

    // Runs a request export and waits for the text that ends it, and for the empty text
    // that follows the completion texts of transfers and plain commands, so that no text of
    // this request comes in among the texts of the next step.
    template <typename Call>
    void runAndWait(Call&& call, const std::string& endText) {
        // The position is taken before the call, so a text posted while the call is still running
        // is seen and one from an earlier step is not.
        const size_t from = s_sink->textCount();
        call();
        // W_CMD_UPLOAD_FILE ends a fetch from the handset and W_CMD_DWLOAD_FILE a transfer to it.
        // The names take the handset's side.
        const bool emptyFollows = endText == "W_CMD_UPLOAD_FILE" || endText == "W_CMD_DWLOAD_FILE" ||
                                  endText == "W_DEFAULT_PROCESS";
        ASSERT_TRUE(s_sink->waitForTexts(
            [&](const std::vector<std::string>& texts) {
                // The search for the empty text starts behind the end text, so an empty text that
                // came earlier in the same request does not end the wait.
                auto at = std::find(texts.begin(), texts.end(), endText);
                if (at == texts.end()) return false;
                return !emptyFollows || std::find(at + 1, texts.end(), "") != texts.end();
            },
            kStepMs, from))
            << "no " << endText;
    }

    // The handset phonebook read as the program runs it; answers FPB.txt.
    std::string readHandsetPhonebook() {
        // The index must be here before the sum is asked for, since the sum tells how many record
        // files the indexed entries are spread over. Those files are then fetched one at a time,
        // and only after the last one is the text file built.
        runAndWait([] { VBReadPBindxFlash(); }, "W_CMD_UPLOAD_FILE");
        const int files = VBGetFlashPBFileSum();
        EXPECT_GE(files, 0);
        for (int n = 0; n < files; ++n) runAndWait([n] { VBGetFlashPB(n); }, "W_CMD_UPLOAD_FILE");
        EXPECT_EQ(VBGetFlashPBFromFile(files), 1);
        return readFile(localFile("FPB.txt"));
    }

    bool waitForCommand(const std::string& prefix) const { return s_handset->waitForCommand(prefix, kStepMs); }

    // These are shared by the whole suite. What one test leaves on the handset or sets in the
    // library is still there for the next, so a test writes the store contents it depends on.
    static inline std::string s_scratch, s_folder;
    static inline testsupport::HandsetProcess* s_handset = nullptr;
    static inline testsupport::RecordingSink* s_sink = nullptr;
};

}  // namespace

TEST_F(StoreLink, HandsetPhonebookIntoFpbText) {
    // Record files hold 20 entries each, so id 22 is the second record of smpb1. "x21" and "x23"
    // lie beside it but are not in the index, and they must not show up in the text.
    writeFile(handsetFile("/app/dir/smpbtab"), indexImage({1, 2, 22}));
    // The packed number is its digit count followed by two digits per byte: 04 13 58 reads as
    // 1358. Group 1 comes out as the family group.
    writeFile(handsetFile("/app/dir/smpb0"), record(kZhangSanUtf8, std::string("\x04\x13\x58\x00", 4), 1) + record("Bo"));
    writeFile(handsetFile("/app/dir/smpb1"), record("x21") + record("Cy") + record("x23"));
    // The line end for a record without a number: an empty number field, the default group and the
    // mobile number as default.
    const std::string tail = "," + kDefault + "," + kMobile + "," + kHandset + "\r\n";
    EXPECT_EQ(readHandsetPhonebook(), "1," + kZhangSanGbk + "," + kMobile + ":1358;," + kFamily + "," + kMobile +
                                          "," + kHandset + "\r\n" + "2,Bo," + tail + "22,Cy," + tail);
}

TEST_F(StoreLink, HandsetSmsSlotsAndBlocksIntoSmsTemp) {
    // The slot table starts at offset 22000 with one byte per slot, and FF marks a used one. Slots
    // 3 and 25 are in use here.
    std::string slotFile(23000, '\0');
    slotFile[22000 + 3] = slotFile[22000 + 25] = '\xFF';
    writeFile(handsetFile("/app/sms/smstab"), slotFile);
    writeFile(handsetFile("/app/sms/dt/sms0000"), smsBlock(3, 3, 0x7D533B85u, "1358", "hello\nworld"));
    // Slot 25 is record 5 of the second block, since 25 = 1 * 20 + 5.
    writeFile(handsetFile("/app/sms/dt/sms0001"), smsBlock(5, 5, 0, "10086", "\xE4\xBD\xA0\xE5\xA5\xBD"));

    runAndWait([] { VBFlashSMSInDFile(); }, "W_CMD_UPLOAD_FILE");
    int slot = 0;
    // The call answers the first used slot at or after its argument. Starting again at the answer
    // plus one walks through the table: 0 gives 3, 4 gives 25.
    runAndWait([&] { slot = VBGetFlashSMS(0); }, "W_CMD_UPLOAD_FILE");
    EXPECT_EQ(slot, 3);
    runAndWait([&] { slot = VBGetFlashSMS(slot + 1); }, "W_CMD_UPLOAD_FILE");
    EXPECT_EQ(slot, 25);
    // From 26 on no slot is used. The answer 1000 is one past the last slot and ends the walk, and
    // as nothing is fetched there is no text to wait for.
    EXPECT_EQ(VBGetFlashSMS(slot + 1), 1000);
    EXPECT_EQ(VBWriteFlashSMS(0), 0);
    // The line break in the body becomes a blank, which keeps one message on one line, and the
    // UTF-8 body comes out as GBK.
    EXPECT_EQ(readFile(localFile("sms.temp")),
              "3,REC UNREAD,1358,05/03/07 14:05,hello world\r\n25,STO SENT,10086,\xC4\xE3\xBA\xC3\r\n");
}

// The 19 further slots of a block already fetched in this read are answered from its copy:
// nothing goes to the handset for them, not even a link check. Only the idle heartbeat of a
// second that passes meanwhile may show on the line.
TEST_F(StoreLink, SlotsOfAFetchedBlockSendNothingToTheHandset) {
    std::string slotFile(23000, '\0');
    // Slots 0 to 19 are exactly the first block, so one fetch covers them.
    for (int slot = 0; slot < 20; ++slot) slotFile[22000 + slot] = '\xFF';
    writeFile(handsetFile("/app/sms/smstab"), slotFile);
    writeFile(handsetFile("/app/sms/dt/sms0000"), smsBlock(0, 3, 0x7D533B85u, "1358", "hi"));
    runAndWait([] { VBFlashSMSInDFile(); }, "W_CMD_UPLOAD_FILE");
    int slot = 0;
    runAndWait([&] { slot = VBGetFlashSMS(0); }, "W_CMD_UPLOAD_FILE");
    ASSERT_EQ(slot, 0);
    // Counted after the first slot, whose request is the one that fetches the block.
    const size_t before = s_handset->receivedCommands().size();
    // Each of these requests still ends with its usual texts although the block is already here,
    // so the caller can wait in the same way for every slot.
    for (int i = 1; i < 20; ++i) runAndWait([&] { slot = VBGetFlashSMS(slot + 1); }, "W_CMD_UPLOAD_FILE");
    EXPECT_EQ(slot, 19);
    const auto commands = s_handset->receivedCommands();
    int checks = 0;
    for (size_t i = before; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].rfind("AT*CONNECT", 0), 0u) << commands[i];
        ++checks;
    }
    // A link check per slot would show up as 19 commands. Four leaves room for a few heartbeats
    // and still catches that.
    EXPECT_LE(checks, 4);
}

TEST_F(StoreLink, PictureIndexAndSlotCommands) {
    writeFile(handsetFile("/app/jpeg/Index"), pictureIndex());
    // VBReadImgInx works on the fetched copy, so the index has to be transferred first.
    runAndWait([] { VBIMGUploadFile(); }, "W_CMD_UPLOAD_FILE");
    const size_t from = s_sink->textCount();
    EXPECT_EQ(VBReadImgInx(), 1);  // texts come on this thread, before the call returns
    const auto texts = s_sink->textsFrom(from);
    // Other texts may come in between, so the slot texts and the empty ones are picked out before
    // they are counted.
    std::vector<std::string> slotTexts;
    for (const auto& t : texts)
        if (t.rfind("WT_", 0) == 0 || t.empty()) slotTexts.push_back(t);
    // Forty slots with two texts each make 80. The check is fatal because the lines below index
    // into the list.
    ASSERT_GE(slotTexts.size(), 80u);
    EXPECT_EQ(slotTexts[0], "WT_3_");
    // The four unused slots before it take two texts each, so slot 5 starts at 4 * 2 = 8 with its
    // name, followed by its size.
    EXPECT_EQ(slotTexts[8], "WT_1_sun");
    EXPECT_EQ(slotTexts[9], "WT_2_5000");

    runAndWait([] { VBSyFile(5); }, "W_DEFAULT_PROCESS");
    // The export counts slots from 1 and the command from 0, so slot 5 is sent as 4.
    EXPECT_TRUE(waitForCommand("AT*SYFILE=18,4"));
    writeFile(localFile("morv_jpeg.jpg"), std::string(1234, 'j'));
    runAndWait([] { VBDPicSyFile(5, "moon"); }, "W_DEFAULT_PROCESS");
    // The size is taken from the local picture file, so that file must be in place before the
    // call: 1234 bytes give 1234 in the command.
    EXPECT_TRUE(waitForCommand("AT*SYFILE=17,4,moon,1234"));
}

TEST_F(StoreLink, PicturePutSendsTheFileToItsSlot) {
    writeFile(handsetFile("/app/jpeg/Index"), pictureIndex());
    runAndWait([] { VBIMGUploadFile(); }, "W_CMD_UPLOAD_FILE");
    const std::string picture(3000, 'p');
    writeFile(localFile("morv_jpeg.jpg"), picture);
    char name[] = "star";
    // Slot 7 becomes User006.jpg on the handset, again one less than the slot number. The delete
    // below has to arrive at the same name.
    runAndWait([&] { EXPECT_EQ(VBDownPicFile(7, name), 1); }, "W_CMD_DWLOAD_FILE");
    EXPECT_EQ(readFile(handsetFile("/app/jpeg/User006.jpg")), picture);
    runAndWait([] { EXPECT_EQ(VBDeleteImgFile(7), 1); }, "W_DEFAULT_PROCESS");
    EXPECT_TRUE(waitForCommand("AT*REMOVE=/app/jpeg/User006.jpg"));
}

TEST_F(StoreLink, RecordWriteRoundTrip) {
    writeFile(handsetFile("/app/dir/smpbtab"), indexImage({1, 2, 3, 4, 5, 6, 7}));
    writeFile(handsetFile("/app/dir/smpb0"), record("a") + record("b") + record("c") + record("d") + record("e") +
                                                 record("f") + record("g"));
    readHandsetPhonebook();

    // A record is built up over several calls, with the third argument telling which part is
    // meant. The first two only store the name and the number. The call with 40 finishes the
    // record and sends it, so it is the one with a transfer to wait for.
    EXPECT_EQ(VBADDFlashPB(kZhangSanGbk.c_str(), "", 31, 0), 1);
    EXPECT_EQ(VBADDFlashPB("", "1358", 1, 0), 1);
    runAndWait([] { EXPECT_EQ(VBADDFlashPB("", "", 40, 1), 1); }, "W_CMD_DWLOAD_FILE");
    // The staged file must reach the handset unchanged before VBSYPH asks the handset to take it
    // in.
    EXPECT_EQ(readFile(handsetFile("/app/dir/tmp.dat")), readFile(localFile("sypb0")));

    // Taken before the request, as the result may come before or after the closing text. The same
    // index then picks out this request's own result.
    const size_t resultsBefore = s_sink->resultCount();
    runAndWait([] { EXPECT_EQ(VBSYPH("", "", 0), 1); }, "W_DEFAULT_PROCESS");
    // Ids 1 to 7 are taken, so the new record goes in as 8, which is also the number it has when
    // the phonebook is read back.
    EXPECT_TRUE(waitForCommand("AT*SYPH=0,1,8,6"));
    ASSERT_TRUE(s_sink->waitForResults(resultsBefore + 1, kStepMs));
    const auto answer = s_sink->results()[resultsBefore];
    // Reading back makes no sense if the handset refused the record, so the test stops here and
    // shows the handset's answer.
    ASSERT_EQ(answer.status, 1) << "the handset did not take the record in: " << answer.text;

    const std::string fpb = readHandsetPhonebook();
    EXPECT_NE(fpb.find("8," + kZhangSanGbk + "," + kMobile + ":1358;," + kFamily + "," + kMobile + "," + kHandset +
                       "\r\n"),
              std::string::npos)
        << fpb;
}

TEST_F(StoreLink, ChangedRecordRoundTrip) {
    writeFile(handsetFile("/app/dir/smpbtab"), indexImage({1, 2, 3}));
    writeFile(handsetFile("/app/dir/smpb0"), record("a") + record("b") + record("c"));
    // Shows that the old record was there, so the later comparison proves a change and not just a
    // first write.
    ASSERT_NE(readHandsetPhonebook().find("2,b,"), std::string::npos);

    // Record 2 rewritten as 张三 with an office number as its default, group 5.
    EXPECT_EQ(VBModFlashPB(kZhangSanGbk.c_str(), "", 35, 2, 0), 1);
    // The plus and the pause sign p must survive packing, sending and reading back.
    EXPECT_EQ(VBModFlashPB("", "+8610p12", 102, 2, 0), 1);
    runAndWait([] { EXPECT_EQ(VBModFlashPB("", "", 40, 2, 2), 1); }, "W_CMD_DWLOAD_FILE");
    const size_t results = s_sink->resultCount();
    runAndWait([] { EXPECT_EQ(VBSYPH("", "", 1), 1); }, "W_DEFAULT_PROCESS");
    // The first number is the mode passed to VBSYPH, 1 for a change, and the third is the record
    // to replace.
    EXPECT_TRUE(waitForCommand("AT*SYPH=1,1,2,1"));
    ASSERT_TRUE(s_sink->waitForResults(results + 1, kStepMs));
    ASSERT_EQ(s_sink->results()[results].status, 1) << s_sink->results()[results].text;

    const std::string office = "\xB0\xEC\xB9\xAB\xB5\xE7\xBB\xB0";  // 办公电话
    const std::string privateGroup = "\xCB\xBD\xC8\xCB";           // 私人
    const std::string fpb = readHandsetPhonebook();
    // The whole text is compared, so a change that spills over into records 1 or 3 is caught as
    // well.
    EXPECT_EQ(fpb, "1,a," + std::string(",") + kDefault + "," + kMobile + "," + kHandset + "\r\n" + "2," +
                       kZhangSanGbk + "," + office + ":+8610p12;," + privateGroup + "," + office + "," + kHandset +
                       "\r\n" + "3,c,," + kDefault + "," + kMobile + "," + kHandset + "\r\n");
}

TEST_F(StoreLink, DeletesRemoveTheEntryAndTheMessage) {
    writeFile(handsetFile("/app/dir/smpbtab"), indexImage({1, 2, 22}));
    writeFile(handsetFile("/app/dir/smpb0"), record("a") + record("b"));
    writeFile(handsetFile("/app/dir/smpb1"), record("x21") + record("v"));
    ASSERT_NE(readHandsetPhonebook().find("22,v,"), std::string::npos);
    size_t results = s_sink->resultCount();
    runAndWait([] { EXPECT_EQ(VBDEL("", 1, 22), 1); }, "W_DEFAULT_PROCESS");
    // Mode 2 deletes. The record is named by its id 22 and not by its place in the list, where it
    // is third.
    EXPECT_TRUE(waitForCommand("AT*SYPH=2,1,22"));
    ASSERT_TRUE(s_sink->waitForResults(results + 1, kStepMs));
    EXPECT_EQ(s_sink->results()[results].status, 1);
    const std::string fpb = readHandsetPhonebook();
    EXPECT_EQ(fpb.find("22,"), std::string::npos) << fpb;
    // The entry that stays shows that the delete did not empty the list.
    EXPECT_NE(fpb.find("2,b,"), std::string::npos) << fpb;

    std::string slotFile(23000, '\0');
    slotFile[22000 + 3] = slotFile[22000 + 25] = '\xFF';
    writeFile(handsetFile("/app/sms/smstab"), slotFile);
    writeFile(handsetFile("/app/sms/dt/sms0000"), smsBlock(3, 5, 0, "1", "x"));
    writeFile(handsetFile("/app/sms/dt/sms0001"), smsBlock(5, 5, 0, "2", "y"));
    results = s_sink->resultCount();
    runAndWait([] { EXPECT_EQ(VBDELSMS("", 1, 3), 1); }, "W_DEFAULT_PROCESS");
    EXPECT_TRUE(waitForCommand("AT*SYSM=6,1,3"));
    ASSERT_TRUE(s_sink->waitForResults(results + 1, kStepMs));
    EXPECT_EQ(s_sink->results()[results].status, 1);
    // The slot table is fetched again so that the search runs on the handset's changed table and
    // not on an earlier copy. With slot 3 gone, the first used slot from 0 is 25.
    runAndWait([] { VBFlashSMSInDFile(); }, "W_CMD_UPLOAD_FILE");
    runAndWait([] { EXPECT_EQ(VBGetFlashSMS(0), 25); }, "W_CMD_UPLOAD_FILE");
}

TEST_F(StoreLink, SimEntryWrite) {
    // A SIM entry is staged in a single call and takes 103 bytes, where a handset record takes
    // 403.
    runAndWait([] { EXPECT_EQ(VBAddPBItem(kZhangSanGbk.c_str(), "13800", 4), 1); }, "W_CMD_DWLOAD_FILE");
    EXPECT_EQ(readFile(handsetFile("/app/dir/tmp.dat")).size(), 103u);
    const size_t results = s_sink->resultCount();
    runAndWait([] { EXPECT_EQ(VBSYPH("", "", 0), 1); }, "W_DEFAULT_PROCESS");
    // The second number tells the stores apart: 0 for the SIM, 1 for the handset's own phonebook.
    EXPECT_TRUE(waitForCommand("AT*SYPH=0,0,5,3"));
    ASSERT_TRUE(s_sink->waitForResults(results + 1, kStepMs));
    EXPECT_EQ(s_sink->results()[results].status, 1);
    // The name is passed in as GBK and arrives on the card as UTF-8.
    EXPECT_NE(readFile(handsetFile("/sim/phonebook.txt")).find("4\t13800\t" + kZhangSanUtf8), std::string::npos);

    // The same entry changed: VBModPBItem stages it, mode 1 takes it in at its own position.
    runAndWait([] { EXPECT_TRUE(VBModPBItem("Li Si", "+8613900", 4)); }, "W_CMD_DWLOAD_FILE");
    const size_t changed = s_sink->resultCount();
    runAndWait([] { EXPECT_EQ(VBSYPH("", "", 1), 1); }, "W_DEFAULT_PROCESS");
    EXPECT_TRUE(waitForCommand("AT*SYPH=1,0,4,3"));
    ASSERT_TRUE(s_sink->waitForResults(changed + 1, kStepMs));
    EXPECT_EQ(s_sink->results()[changed].status, 1);
    const std::string book = readFile(handsetFile("/sim/phonebook.txt"));
    EXPECT_NE(book.find("4\t+8613900\tLi Si"), std::string::npos) << book;
    // The old name must be gone. Otherwise the change was added as a second entry instead of
    // replacing the first.
    EXPECT_EQ(book.find(kZhangSanUtf8), std::string::npos) << book;
}

TEST_F(StoreLink, SimReadRequestsReachTheCommunicationThread) {
    // These requests end with texts of their own, for which runAndWait does not look for a
    // following empty text.
    runAndWait([] { EXPECT_EQ(VBReadPBinSIM(), 1); }, "W_CMD_GET_SIM_PHONEBOOK");
    runAndWait([] { EXPECT_EQ(VBSimSMS(), 1); }, "W_CMD_GET_SIM_SMS");
}

TEST_F(StoreLink, RefusedRequestsSendNothing) {
    const size_t before = s_handset->receivedCommands().size();
    // The two refusals have different codes: 2 for a number with a character that cannot be
    // dialled, 1 for a text over 160 characters.
    EXPECT_EQ(VBSendSMS("hi", "12-34", 0), 2);
    EXPECT_EQ(VBSendSMS(std::string(161, 'a').c_str(), "1234", 0), 1);
    EXPECT_EQ(VBSYPH("", "", 7), 0);
    EXPECT_EQ(VBDEL("", 1, -4), 0);
    // Slots run from 0 to 999, so 1000 is out of range and gives the same answer as a search that
    // finds nothing.
    EXPECT_EQ(VBGetFlashSMS(1000), 1000);
    // There are 40 picture slots, so 41 is the first number past the end.
    EXPECT_EQ(VBSyFile(41), 0);
    // A request that is served after them shows that nothing was queued before it.
    runAndWait([] { VBMaskCall(); }, "W_DEFAULT_PROCESS");
    ASSERT_TRUE(waitForCommand("AT*MASKCALL=1"));
    const auto commands = s_handset->receivedCommands();
    // Link checks may appear at any time and are let through. Anything else besides the call mask
    // must have come from a refused request.
    for (size_t i = before; i < commands.size(); ++i) {
        EXPECT_TRUE(commands[i].rfind("AT*CONNECT", 0) == 0 || commands[i].rfind("AT*MASKCALL", 0) == 0)
            << commands[i];
    }
}

TEST_F(StoreLink, PlatformTwoPutRunsAsAChainOfAnnouncedSteps) {
    writeFile(localFile("jpeg.idx"), std::string(1440, '\0'));
    writeFile(localFile("morv_jpeg.jpg"), std::string(2000, 'q'));
    // The choice stays in force in the shared library, so it is set back to 1 below. Otherwise
    // later tests would run with the steps of platform 2.
    VBChoiceMobile(2);
    const size_t from = s_sink->textCount();
    char name[] = "sky";
    runAndWait([&] { EXPECT_EQ(VBDownPicFile(3, name), 1); }, "W_CMD_DWLOAD_FILE");
    // The first step sends the picture and leaves the slot command waiting. It goes out only when
    // the caller asks for the next step, which it should do after the transfer has ended.
    runAndWait([] { EXPECT_EQ(VBExecNextCMD(), 1); }, "W_DEFAULT_PROCESS");
    EXPECT_TRUE(waitForCommand("AT*SYFILE=17,2,sky,2000"));
    VBChoiceMobile(1);
    // Nothing is left: a further call posts nothing, and the next request is not announced.
    EXPECT_EQ(VBExecNextCMD(), 1);
    runAndWait([] { VBMaskCall(); }, "W_DEFAULT_PROCESS");
    const auto texts = s_sink->textsFrom(from);
    // Counted over the put, the next step and the later plain request together, so an announcement
    // too many from any of them shows.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "W_MORE_CMDS"), 2);
    const auto firstAnnouncement = std::find(texts.begin(), texts.end(), "W_MORE_CMDS");
    // The announcement must come before the end text, so that a caller who sees the transfer end
    // already knows that another step is due.
    EXPECT_LT(firstAnnouncement, std::find(texts.begin(), texts.end(), "W_CMD_DWLOAD_FILE"));
    char handsetName[64] = "user002.jpg";
    // The name is converted in place by the library's own routine, hence the writable buffer, so
    // the test looks for the file under the name the library gives it.
    StringToPosix(handsetName);
    EXPECT_EQ(readFile(handsetFile(std::string("/app/jpeg/") + handsetName)), std::string(2000, 'q'));
}
