// Picture slots: the index texts, the slot requests and the command chain of platform 2.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "StoreTestKit.h"
#include "ravhelm.h"
#include "stores/CmdChain.h"
#include "stores/PictureSlots.h"

using namespace ravhelm::stores;
using storetest::StoreFolder;

namespace {

// One index entry of 36 bytes: size in bytes 0 to 3 with the highest first (5000 is 00 00 13 88),
// name from 16, used flag at 32. A name of 16 bytes fills its field and gets no closing zero.
std::vector<uint8_t> entry(uint32_t size, const std::string& name, uint8_t used) {
    std::vector<uint8_t> e(36, 0);
    e[0] = static_cast<uint8_t>(size >> 24);
    e[1] = static_cast<uint8_t>(size >> 16);
    e[2] = static_cast<uint8_t>(size >> 8);
    e[3] = static_cast<uint8_t>(size);
    std::memcpy(e.data() + 16, name.data(), std::min<size_t>(name.size(), 16));
    e[32] = used;
    return e;
}

// Slots count from 1 and entries from 0, so slot 40 starts at 39 * 36 = 1404 and ends the 1440
// bytes. Slots not given stay zero, which means free.
std::vector<uint8_t> indexWith(const std::vector<std::pair<int, std::vector<uint8_t>>>& slots) {
    std::vector<uint8_t> index(1440, 0);
    for (const auto& [slot, e] : slots) std::copy(e.begin(), e.end(), index.begin() + (slot - 1) * 36);
    return index;
}

// PosixToString changes its buffer in place and needs a closing zero, hence the copy. Tests
// compare the decoded name, so they do not depend on the encoded form.
std::string handsetName(const std::string& posix) {
    std::vector<char> text(posix.begin(), posix.end());
    text.push_back(0);
    PosixToString(text.data());
    return text.data();
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        // The length, 5000, is what the tests look for later, in index entries and in register
        // commands. The content does not matter.
        folder.write("morv_jpeg.jpg", std::vector<uint8_t>(5000, 0xAB));
        // A whole index with 40 free slots, since a put is refused when the index has a wrong
        // length.
        folder.write("jpeg.idx", indexWith({}));
    }
    StoreFolder folder;
    CmdChain chain;
};

}  // namespace

TEST(PictureIndexTexts, UsedAndFreeSlotsInOrder) {
    auto raw = entry(5000, "ABCDEFGHIJKLMNOP", 1);  // 16 bytes: the 16th is never read
    // The literals are split because a hex escape takes in each hex digit after it: "\x80b" would
    // be one escape. Bytes 0x80, 0x11 and 0x02 read back as @, _ and $.
    const auto texts = pictureIndexTexts(indexWith({{1, raw}, {3, entry(7, "a\x80" "b\x11" "c\x02", 1)},
                                                    {4, entry(9, "gone", 0)}}));
    // Two texts for each of the 40 slots: name and size if used, WT_3_ and an empty text if free.
    // Slot n has texts 2n - 2 and 2n - 1. Slot 4 still holds a name, but its flag is 0, so it
    // counts as free.
    ASSERT_EQ(texts.size(), 80u);
    EXPECT_EQ(texts[0], "WT_1_ABCDEFGHIJKLMNO");
    EXPECT_EQ(texts[1], "WT_2_5000");
    EXPECT_EQ(texts[2], "WT_3_");
    EXPECT_EQ(texts[3], "");
    EXPECT_EQ(texts[4], "WT_1_a@b_c$");
    EXPECT_EQ(texts[5], "WT_2_7");
    EXPECT_EQ(texts[6], "WT_3_");
    EXPECT_EQ(texts[79], "");
}

TEST(PictureIndexTexts, ShortIndexCountsTheMissingEntriesAsFree) {
    auto bytes = entry(1, "x", 1);
    // Slot 2 has 20 of its 36 bytes, too few to reach the used flag, and must read as free.
    bytes.resize(36 + 20);  // one whole entry and part of another
    const auto texts = pictureIndexTexts(bytes);
    ASSERT_EQ(texts.size(), 80u);
    EXPECT_EQ(texts[0], "WT_1_x");
    EXPECT_EQ(texts[2], "WT_3_");
    EXPECT_EQ(pictureIndexTexts({}).size(), 80u);
}

TEST_F(Pictures, ReadIndexSetsTheTextsThroughTheContext) {
    folder.write("jpeg.idx", indexWith({{2, entry(12, "pic", 1)}}));
    EXPECT_EQ(readPictureIndex(folder.context), 1);
    ASSERT_EQ(folder.texts.size(), 80u);
    EXPECT_EQ(folder.texts[2], "WT_1_pic");
    EXPECT_EQ(folder.texts[3], "WT_2_12");
}

// Slot 5 is entry 4 in the index and User004.jpg on the handset. The size comes from the picture
// file, 5000 bytes. One request is enough here, so the chain stays empty.
TEST_F(Pictures, PutOnPlatformOneRecordsTheSlotAndQueuesThePut) {
    char name[] = "a@b_c$";
    ASSERT_EQ(putPicture(folder.context, chain, 5, name), 1);
    EXPECT_STREQ(name, "a\x80" "b\x11" "c\x02");  // rewritten in place, as the export promises
    const std::string index = folder.read("jpeg.idx");
    ASSERT_EQ(index.size(), 1440u);
    const std::string e = index.substr(4 * 36, 36);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(e.substr(0, 4), std::string("\x00\x00\x13\x88", 4));
    EXPECT_EQ(e.substr(16, 7), std::string("a\x80" "b\x11" "c\x02\0", 7));
    EXPECT_EQ(e[32], 1);
    ASSERT_EQ(folder.posted.size(), 1u);
    EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_DWLOAD_FILE);
    EXPECT_EQ(folder.posted[0].firstPath, folder.path("morv_jpeg.jpg"));
    EXPECT_EQ(folder.posted[0].secondPath, "/app/jpeg/User004.jpg");
    EXPECT_EQ(chain.pendingAnnouncements(), 0);
}

TEST_F(Pictures, PutKeepsAtMostFifteenNameBytes) {
    char name[] = "0123456789ABCDEFGHIJ";
    ASSERT_EQ(putPicture(folder.context, chain, 1, name), 1);
    const std::string e = folder.read("jpeg.idx").substr(0, 36);
    // 15 characters and a zero fill the 16-byte name field.
    EXPECT_EQ(e.substr(16, 16), std::string("0123456789ABCDE\0", 16));
}

// Covers both sides of the slot range 1 to 40, a name with a carriage return, which would end a
// command early, and an index one byte short. The name must come back unchanged, so the checks run
// before it is rewritten.
TEST_F(Pictures, BadIndexSlotOrNameIsRefused) {
    char name[] = "a@b";
    EXPECT_EQ(putPicture(folder.context, chain, 0, name), 0);
    EXPECT_EQ(putPicture(folder.context, chain, 41, name), 0);
    char withLineEnd[] = "a\rAT*REMOVE=x";
    EXPECT_EQ(putPicture(folder.context, chain, 1, withLineEnd), 0);
    folder.write("jpeg.idx", std::vector<uint8_t>(1439, 0));
    EXPECT_EQ(putPicture(folder.context, chain, 1, name), 0);
    EXPECT_EQ(deletePicture(folder.context, 1), 0);
    EXPECT_STREQ(name, "a@b");
    EXPECT_TRUE(folder.posted.empty());
}

TEST_F(Pictures, DeleteClearsTheLastSlotAndRemovesItsFile) {
    // Slot 39 is filled as a neighbour, to show that clearing slot 40 stays within its own 36
    // bytes.
    folder.write("jpeg.idx", indexWith({{40, entry(99, "last", 1)}, {39, entry(5, "keep", 1)}}));
    ASSERT_EQ(deletePicture(folder.context, 40), 1);
    const std::string index = folder.read("jpeg.idx");
    EXPECT_EQ(index.substr(39 * 36, 36), std::string(36, '\0'));
    EXPECT_EQ(index[38 * 36 + 32], 1);
    ASSERT_EQ(folder.posted.size(), 1u);
    EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_REMOVE);
    EXPECT_EQ(folder.posted[0].text, "AT*REMOVE=/app/jpeg/User039.jpg\r");
}

TEST_F(Pictures, SlotCommands) {
    // Register sends 17, the slot less one, the name and the picture's size; release sends 18 and
    // the slot less one.
    EXPECT_EQ(registerPicture(folder.context, 5, "sun"), 1);
    EXPECT_EQ(releasePicture(folder.context, 5), 1);
    // A line end, a semicolon or a quote would change how the command line is split, so such names
    // are refused and nothing is queued.
    for (const char* name : {"x\ny", "a;+CFUN=0", "a\"b"}) EXPECT_EQ(registerPicture(folder.context, 5, name), 0) << name;
    EXPECT_EQ(releasePicture(folder.context, 0), 0);
    ASSERT_EQ(folder.posted.size(), 2u);
    EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_SYFILE);
    EXPECT_EQ(folder.posted[0].text, "AT*SYFILE=17,4,sun,5000\r");
    EXPECT_EQ(folder.posted[1].text, "AT*SYFILE=18,4\r");
}

TEST_F(Pictures, IndexFetchByPlatform) {
    uploadPictureIndex(folder.context);
    folder.context.platform = 2;
    uploadPictureIndex(folder.context);
    ASSERT_EQ(folder.posted.size(), 2u);
    EXPECT_EQ(folder.posted[0].firstPath, "/app/jpeg/Index");
    EXPECT_EQ(folder.posted[0].secondPath, folder.path("jpeg.idx"));
    // On platform 2 the part after the 10 characters of the folder is encoded and is lower case
    // once decoded.
    ASSERT_EQ(folder.posted[1].firstPath.substr(0, 10), "/app/jpeg/");
    EXPECT_EQ(handsetName(folder.posted[1].firstPath.substr(10)), "index");
}

TEST_F(Pictures, PlatformTwoFreeSlotChainsPutAndRegister) {
    folder.context.platform = 2;
    char name[] = "sky";
    ASSERT_EQ(putPicture(folder.context, chain, 3, name), 1);
    // The pending count already includes the put that was posted at the start, so a free slot
    // shows 2: put and register.
    EXPECT_EQ(chain.pendingAnnouncements(), 2);
    ASSERT_EQ(folder.posted.size(), 1u);
    EXPECT_EQ(folder.posted[0].id, ravhelm::CMD_DWLOAD_FILE);
    EXPECT_EQ(handsetName(folder.posted[0].secondPath.substr(10)), "user002.jpg");

    // Consuming counts a finished step, and postNext sends the following one. Two steps allow two
    // consumes and a single postNext.
    EXPECT_TRUE(chain.consumeStep());
    EXPECT_TRUE(chain.postNext(folder.context.post));
    EXPECT_TRUE(chain.consumeStep());
    EXPECT_FALSE(chain.consumeStep());
    EXPECT_EQ(folder.posted.back().text, "AT*SYFILE=17,2,sky,5000\r");
    EXPECT_FALSE(chain.postNext(folder.context.post));  // nothing after the last step
    EXPECT_EQ(folder.posted.size(), 2u);
}

TEST_F(Pictures, PlatformTwoUsedSlotIsReleasedFirstAndClearedInTheIndex) {
    folder.context.platform = 2;
    folder.write("jpeg.idx", indexWith({{3, entry(100, "old", 1)}}));
    char name[] = "new";
    ASSERT_EQ(putPicture(folder.context, chain, 3, name), 1);
    // A used slot needs three steps: release, put, register. The index entry is cleared at once,
    // before the later steps have been posted.
    EXPECT_EQ(chain.pendingAnnouncements(), 3);
    EXPECT_EQ(folder.posted[0].text, "AT*SYFILE=18,2\r");
    EXPECT_EQ(folder.read("jpeg.idx").substr(2 * 36, 36), std::string(36, '\0'));
    // postNext does not depend on consumeStep; the steps go out in order without it.
    chain.postNext(folder.context.post);
    chain.postNext(folder.context.post);
    ASSERT_EQ(folder.posted.size(), 3u);
    EXPECT_EQ(folder.posted[1].id, ravhelm::CMD_DWLOAD_FILE);
    EXPECT_EQ(folder.posted[2].text, "AT*SYFILE=17,2,new,5000\r");
}

// Platform 1 stores an underscore as another byte, but here the name goes into a command, so
// "my_pic" is refused. The refusal comes before any change: the old slot stays used and no chain
// starts.
TEST_F(Pictures, PlatformTwoRefusesANameItsRegisterCommandCannotCarry) {
    folder.context.platform = 2;
    folder.write("jpeg.idx", indexWith({{3, entry(100, "old", 1)}}));
    char name[] = "my_pic";
    EXPECT_EQ(putPicture(folder.context, chain, 3, name), 0);
    EXPECT_STREQ(name, "my_pic");
    char chained[] = "p;+CFUN=0";
    EXPECT_EQ(putPicture(folder.context, chain, 3, chained), 0);
    EXPECT_TRUE(folder.posted.empty());
    EXPECT_EQ(chain.pendingAnnouncements(), 0);
    EXPECT_EQ(folder.read("jpeg.idx")[2 * 36 + 32], 1);
}

// The answer is 1 although nothing is queued, so 1 alone does not prove that a put is under way.
TEST_F(Pictures, OtherPlatformsPutNothing) {
    folder.context.platform = 3;
    char name[] = "x";
    EXPECT_EQ(putPicture(folder.context, chain, 1, name), 1);
    EXPECT_TRUE(folder.posted.empty());
}

TEST(CmdChainCounter, EachStepIsAnnouncedOnceAcrossThreads) {
    CmdChain chain;
    // Starts three steps with a post function that accepts everything, so the count under test is
    // 3.
    chain.start({ravhelm::LinkRequest{}, ravhelm::LinkRequest{}, ravhelm::LinkRequest{}},
                [](ravhelm::LinkRequest) { return true; });
    std::atomic<int> announced{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // 400 attempts compete for 3 steps. If checking and lowering the count were not one
            // atomic action, two threads could take the same step and the sum would exceed 3.
            for (int i = 0; i < 100; ++i) announced += chain.consumeStep() ? 1 : 0;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(announced.load(), 3);
}
