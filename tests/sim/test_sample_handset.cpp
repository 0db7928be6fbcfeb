// The sample handset: made reproducibly from its description, and consistent store by store.
#include "HandsetFileSystem.h"
#include "PhonebookRecord.h"
#include "PhonebookStore.h"
#include "PictureIndex.h"
#include "SampleDescription.h"
#include "SampleMaker.h"
#include "SimCard.h"
#include "SmsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace handset;

namespace {

// Builds the sample tree in a temporary directory from its text description and compares it with
// the committed tree, then reads the committed tree through the store classes to see that they
// agree with one another. The description parser is checked apart from any files, on short
// strings. Paths start from an environment variable when it is set, and otherwise from two levels
// above the compiled-in test data directory.
fs::path sourceDir() {
    const char* dir = std::getenv("CORVANE_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(CORVANE_TEST_DATA_DIR).parent_path().parent_path();
}

fs::path sampleDir() { return sourceDir() / "sim/sample"; }

TEST(SampleHandset, IsRebuiltByteForByteFromItsDescription) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/handset-sample-XXXXXX";
    fs::path out = ::mkdtemp(pattern);
    fs::copy(sampleDir() / "app3", out / "app3", fs::copy_options::recursive);
    // With the copied index gone, a jaridx.txt met in the comparison below must have been written
    // by makeSample.
    fs::remove(out / "app3/java_dl/jaridx.txt");
    // An empty string means success; anything else ends the test here, before a half-built tree is
    // compared.
    ASSERT_EQ(makeSample((sourceDir() / "sim/sample-src/handset.txt").string(), out.string()), "");

    HandsetFileSystem made(out), committed(sampleDir());
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        // Turns a host path into the handset's own form: out/app/dir/smpb0 becomes /app/dir/smpb0,
        // which both file systems accept.
        std::string handsetPath = "/" + fs::relative(entry.path(), out).generic_string();
        EXPECT_EQ(made.readFile(handsetPath), committed.readFile(handsetPath)) << handsetPath;
        ++compared;
    }
    // Without a minimum count, a walk that met no files would pass without comparing anything.
    EXPECT_GT(compared, 20);
    fs::remove_all(out);
}

TEST(SampleHandset, HoldsConsistentStores) {
    HandsetFileSystem files(sampleDir());
    PhonebookStore book(files);
    EXPECT_EQ(book.ids(), (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6}));
    auto first = parseHandsetPbRecord(*book.record(1));
    EXPECT_EQ(first->name, "\xE5\xBC\xA0\xE4\xBC\x9F");  // 张伟
    EXPECT_EQ(first->numbers[0].number, "13800138000");
    EXPECT_EQ(first->numbers[1].type, 2);
    EXPECT_EQ(parseHandsetPbRecord(*book.record(4))->name, "Anna Berg");
    EXPECT_EQ(parseHandsetPbRecord(*book.record(5))->numbers[4].number, "12345p678");
    // The byte for an ID is at ID minus one: IDs 1 to 6 hold zero, and the seventh byte is FF
    // because ID 7 is free.
    EXPECT_EQ(files.readFile("/app/dir/smpbchartab")->substr(0, 7), std::string(6, '\0') + '\xFF');

    SmsStore messages(files);
    EXPECT_EQ(messages.usedSlots(), (std::vector<int>{0, 1, 2, 3, 21}));
    EXPECT_EQ(messages.message(21)->status, 7);
    // A block is 20 records of 352 bytes, so slot 21 is the second record of block 1.
    EXPECT_EQ(files.readFile("/app/sms/dt/sms0001")->size(), 7040u);

    PictureIndex pictures(files);
    EXPECT_EQ(pictures.slot(0)->name, "Sun");
    EXPECT_EQ(pictures.slot(0)->size, files.readFile("/app/jpeg/User000.jpg")->size());
    EXPECT_TRUE(pictures.slot(2)->used);
    EXPECT_FALSE(pictures.slot(1)->used);

    EXPECT_EQ(loadSimPhonebook(sampleDir() / "sim/phonebook.txt").entries.size(), 4u);
    EXPECT_EQ(loadSimMessages(sampleDir() / "sim/messages.txt").messages.size(), 3u);
    std::string games = *files.readFile("/app3/java_dl/jaridx.txt");
    EXPECT_EQ(games.substr(games.size() - 2), "\r\n");
    EXPECT_NE(games.find("Blocks,Blocks,blocks.jar,com.corvane.games.Blocks\r\n"), std::string::npos);
}

TEST(SampleDescription, ReportsWhereItIsMalformed) {
    std::string why;
    EXPECT_FALSE(parseSampleDescription("[contact]\nname\n", why));
    EXPECT_EQ(why, "line 2: expected [kind] or key = value");
    // A key is refused when no section has been opened before it.
    EXPECT_FALSE(parseSampleDescription("name = x\n", why));
    // The comment line is skipped, blanks around key and value are dropped, and the two characters
    // backslash and n become one line break.
    auto sections = parseSampleDescription("# c\n[message]\n slot = 3 \ntext = a\\nb\n", why);
    ASSERT_TRUE(sections);
    EXPECT_EQ((*sections)[0].number("slot"), 3);
    EXPECT_EQ((*sections)[0].get("text"), "a\nb");
}

}  // namespace
