// The sample handset (sim/sample) read end to end through the library, as the program reads
// it: handset phonebook into FPB.txt, the SMS store into sms.temp, the SIM phonebook and
// messages into pb.sim and sms.sim, and a folder listing. The expected texts are written in
// UTF-8 here and turned into GBK with glibc's iconv, so the library's own tables are checked
// against an independent converter.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "LinkHarness.h"
#include "TestPaths.h"
#include "ravhelm.h"

using testsupport::HandsetOptions;
using testsupport::HandsetProcess;
using testsupport::LinkHarness;
using testsupport::readFileBytes;

namespace {

// Milliseconds allowed for one wait on a sink text. Each wait gets this span anew, so a test with
// several steps may run longer than 20 seconds in total before it fails.
constexpr int kStepMs = 20000;

// Throws on a missing converter and on text GBK cannot hold, so a bad expectation stops the test
// instead of being compared half converted. The buffer of twice the input plus 4 cannot run short:
// an ASCII byte stays one byte, and a longer UTF-8 sequence becomes at most two GBK bytes.
std::string gbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    // iconv moves the two pointers forward and lowers the two counts, so the length written is the
    // buffer size less outLeft. One hanzi is 3 bytes in, the buffer is 10, 2 are written, outLeft
    // ends at 8 and the result is cut to 2.
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is tested, so the throw below does not leak the descriptor.
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) throw std::runtime_error("not convertible: " + utf8);
    out.resize(out.size() - outLeft);
    return out;
}

// Gives each test its own handset process and its own connected link, so texts and exported files
// are looked up through a fresh harness.
class SampleHandset : public ::testing::Test {
protected:
    void SetUp() override {
        HandsetOptions options;
        options.root = testsupport::sampleHandsetDir();
        m_handset = std::make_unique<HandsetProcess>(options);
        // The harness is given the handset's device path, so the handset has to be created first.
        // If the connect below fails, the fatal assertion keeps the test body from running.
        m_link = std::make_unique<LinkHarness>(std::vector<std::string>{m_handset->devicePath()});
        ASSERT_TRUE(m_link->connect());
    }

    // Runs a request export and waits (bounded) for the text that ends it.
    template <typename Call>
    void runAndWait(Call&& call, const std::string& endText) {
        // Counted before the call, so a text that arrives while the call is still running is
        // found, and an older text with the same ending is not taken for the new one. The
        // phonebook test waits for the same W_CMD_UPLOAD_FILE twice and depends on this.
        const size_t from = m_link->sink().textCount();
        call();
        ASSERT_TRUE(m_link->sink().waitForText(endText, kStepMs, from)) << "no " << endText;
    }

    // The name is appended as it is, so the folder string has to end in its separator.
    std::string handoff(const std::string& name) const { return readFileBytes(m_link->appFolder() + name); }

    // Declared before m_link so that it is destroyed after it: the link goes down while the
    // handset it was given still exists.
    std::unique_ptr<HandsetProcess> m_handset;
    std::unique_ptr<LinkHarness> m_link;
};

TEST_F(SampleHandset, HandsetPhonebookIntoFpbText) {
    // The steps build on each other: index fetch, file count, fetch of the phonebook file,
    // conversion into FPB.txt. Both fetches are waited for before the next call.
    runAndWait([] { VBReadPBindxFlash(); }, "W_CMD_UPLOAD_FILE");
    const int files = VBGetFlashPBFileSum();
    ASSERT_EQ(files, 1);  // IDs 1 to 6
    runAndWait([] { EXPECT_EQ(VBGetFlashPB(0), 1); }, "W_CMD_UPLOAD_FILE");
    ASSERT_EQ(VBGetFlashPBFromFile(files), 1);

    // Shared by records 1, 2, 4 and 6. Records 3 and 5 have another default item and spell out
    // their endings.
    const std::string tail = gbk(",移动电话,手机\r\n");
    EXPECT_EQ(handoff("FPB.txt"),
              gbk("1,张伟,移动电话:13800138000;办公电话:01062345678;电子邮件:zhang.wei@example.com;"
                  "地址:北京市海淀区中关村大街1号;邮编:100080;,朋友") + tail +
              gbk("2,李娜,移动电话:13912345678;家庭号码:02155501234;记事:周末打网球;,家庭") + tail +
              gbk("3,王芳,移动电话:+8613700001111;传真号码:075588886666;,同事,传真号码,手机\r\n") +
              // An e-mail as the default item: the default number type reads as a mobile.
              gbk("4,Anna Berg,移动电话:+4670123456;电子邮件:anna.berg@example.org;,朋友") + tail +
              gbk("5,Tom Miller,办公电话:+14155550100;传呼机号码:12345p678;记事:Ask for extension 678;,"
                  "同事,办公电话,手机\r\n") +
              gbk("6,陈小明,移动电话:15000001234;,默认") + tail);
}

TEST_F(SampleHandset, SmsStoreIntoSmsTemp) {
    runAndWait([] { VBFlashSMSInDFile(); }, "W_CMD_UPLOAD_FILE");
    std::vector<int> slots;
    int slot = 0;
    // Each round resumes just after the slot found last: 0, 1, 2, 3, then 4 finds 21, and 22 finds
    // nothing and ends the loop. The limit of 10 slots ends it too if the no-more answer does not
    // come.
    for (int from = 0; slots.size() < 10; from = slot + 1) {
        const size_t before = m_link->sink().textCount();
        slot = VBGetFlashSMS(from);
        // Answers from 1000 up are not slots. The test comes before the wait, because no fetch
        // follows such an answer and the wait would run to its full time.
        if (slot >= 1000) break;
        slots.push_back(slot);
        ASSERT_TRUE(m_link->sink().waitForText("W_CMD_UPLOAD_FILE", kStepMs, before));
    }
    // A block holds 20 slots, so 0 to 3 share one and 21 lies in the next. Each of the five calls
    // still has its own closing text, which the loop waits for.
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 21}));
    EXPECT_EQ(VBWriteFlashSMS(0), 0);
    EXPECT_EQ(handoff("sms.temp"),
              gbk("0,REC UNREAD,13800138000,26/12/16 09:15,明天上午十点开会，别忘了带资料。\r\n"
                  "1,REC READ,13912345678,26/12/15 18:42,晚饭想吃什么？\r\n"
                  "2,STO SENT,13912345678,火锅吧！\r\n"
                  "3,REC READ,+4670123456,26/12/10 07:30,Hi! Landing at 14:05, see you at the gate.\r\n"
                  "21,STO UNSENT,15000001234,周六一起去爬山吗？\r\n"));
}

TEST_F(SampleHandset, SimPhonebookAndMessages) {
    runAndWait([] { EXPECT_EQ(VBReadPBinSIM(), 1); }, "W_CMD_GET_SIM_PHONEBOOK");
    // The second number of the first line counts the entries that follow, not the last index:
    // index 4 is free, and the four entries end at 5.
    EXPECT_EQ(handoff("pb.sim"), gbk("250,4\r\n"
                                     " 1,13600136000,刘洋\r\n"
                                     " 2,+8613512345678,赵敏\r\n"
                                     " 3,10086,Service\r\n"
                                     " 5,+447700900123,Sarah Jones\r\n"));

    runAndWait([] { EXPECT_EQ(VBSimSMS(), 1); }, "W_CMD_GET_SIM_SMS");
    // Pins the order as well as the content: message 3 comes before 1 and 2. Date and time are
    // separate fields here, while sms.temp joins them with a blank.
    EXPECT_EQ(handoff("sms.sim"), gbk("50,3"
                                      "\r\n 3,STO UNSENT,13512345678,我到了，在门口等你。"
                                      "\r\n 1,REC READ,+8613600136000,26/12/01,20:05,生日快乐！"
                                      "\r\n 2,REC UNREAD,10086,26/12/14,11:00,Your balance is 58.20."
                                      "\r\n"));
}

TEST_F(SampleHandset, PictureFolderAndSlots) {
    runAndWait([] { VBGetList(0, "/app3/picture"); }, "W_CMD_GET_DIR_LIST");
    const std::string list = handoff("List.temp");
    // rfind with start position 0 can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(list.rfind("*LIST: /app3/picture\r\n", 0), 0u) << list;
    // The handset's UTF-8 names arrive in the PC's code page.
    for (const std::string& line : {std::string("0,hill.gif,727\r\n"), std::string("0,night.bmp,61494\r\n"),
                                    std::string("0,sun.jpg,2276\r\n"), gbk("0,福.jpg,1970\r\n")})
        EXPECT_NE(list.find(line), std::string::npos) << line << " missing in " << list;
    EXPECT_EQ(list.substr(list.size() - 4), "OK\r\n");

    // The picture slots: 1 and 3 used, sizes those of their pictures.
    runAndWait([] { VBIMGUploadFile(); }, "W_CMD_UPLOAD_FILE");
    // Taken after the index upload has ended, so that only texts sent from VBReadImgInx onwards
    // are collected.
    const size_t from = m_link->sink().textCount();
    EXPECT_EQ(VBReadImgInx(), 1);
    std::vector<std::string> slotTexts;
    // Empty texts are kept because one closes each slot's group. With four texts a slot, the 80
    // expected below stand for 20 slots, and the first eight cover the two compared in full.
    for (const auto& t : m_link->sink().textsFrom(from))
        if (t.rfind("WT_", 0) == 0 || t.empty()) slotTexts.push_back(t);
    ASSERT_EQ(slotTexts.size(), 80u);
    // Read from the handset's own file, so the expectation follows the sample picture. The escapes
    // are the UTF-8 bytes of its name.
    const std::string birthdaySize =
        std::to_string(readFileBytes(m_handset->rootPath() + "/app3/photo/\xE7\x94\x9F\xE6\x97\xA5.jpg").size());
    EXPECT_EQ(std::vector<std::string>(slotTexts.begin(), slotTexts.begin() + 8),
              (std::vector<std::string>{"WT_1_Sun", "WT_2_2276", "WT_3_", "", "WT_1_Birthday",
                                        "WT_2_" + birthdaySize, "WT_3_", ""}));
}

}  // namespace
