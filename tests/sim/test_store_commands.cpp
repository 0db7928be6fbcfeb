// The handset's store commands (AT*SYPH, AT*SYSM, AT*SYFILE) through the pseudo-terminal,
// checked on the store files they change.
#include "HandsetFileSystem.h"
#include "HandsetProcess.h"
#include "PhonebookRecord.h"
#include "PhonebookStore.h"
#include "PictureIndex.h"
#include "SerialClient.h"
#include "SimCard.h"
#include "SmsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace handset;
using testsupport::HandsetOptions;
using testsupport::HandsetProcess;
using testsupport::SerialClient;

namespace {

// Sends store commands to a running handset and then opens the files it changed with the same
// store classes that built the fixture. To add or change a record, a test first puts its bytes in
// a staging file, then sends a command naming the store and the position; deleting needs no staged
// file. In the phonebook and message commands the second field picks the handset's own store with
// 1 and the SIM card with 0. Results are checked in the answer, in the parsed stores and, for the
// layouts, in raw bytes.
const std::string OK = "\r\nOK\r\n";
// In these tests 2 answers a missing entry, 3 a staged file of the wrong size, 4 a position
// already taken and 21 a position out of range.
std::string cme(int n) { return "\r\n+CME ERROR: " + std::to_string(n) + "\r\n"; }

// Fills just the first number slot, with type 1, and makes it the default; the other fields keep
// their initial values.
HandsetPbRecord person(const std::string& name, const std::string& mobile) {
    HandsetPbRecord r;
    r.name = name;
    r.numbers[0] = {mobile, 1};
    r.defaultItem = 1;
    r.defaultType = 1;
    return r;
}

// A handset with records 1 to 7, messages in slots 3 and 25, two SIM entries and one SIM
// message, started from a fixture built with the store classes themselves.
class StoreCommandsTest : public ::testing::Test {
protected:
    // All stores are written before the process starts. m_files is opened last, on the root that
    // the handset reports, so that checks look at the files the handset works on.
    StoreCommandsTest() {
        char pattern[] = "/tmp/handset-fixture-XXXXXX";
        m_fixture = ::mkdtemp(pattern);
        HandsetFileSystem files(m_fixture);
        PhonebookStore book(files);
        for (int id = 1; id <= 7; ++id) book.put(id, buildHandsetPbRecord(person("P" + std::to_string(id), "100")));
        SmsStore messages(files);
        messages.put(3, {3, {2005, 3, 7, 14, 5}, "1358", "hello"});
        // Slot 25 belongs to the second message block, since a block holds 20, so the fixture
        // covers two block files.
        messages.put(25, {7, {}, "10086", "draft"});
        SimPhonebook sim;
        // A small capacity makes position 11 the first one beyond the card.
        sim.capacity = 10;
        sim.entries[1] = {"111", "A"};
        sim.entries[5] = {"555", "E"};
        saveSimPhonebook(m_fixture / "sim/phonebook.txt", sim);
        // No capacity is set here; the default shows up as 50 in the +CPMS answer of the delete
        // test.
        SimMessages simMessages;
        simMessages.messages[1] = {"REC READ", "1", "26/01/01,00:00:00+32", "x"};
        saveSimMessages(m_fixture / "sim/messages.txt", simMessages);

        HandsetOptions options;
        options.root = m_fixture.string();
        options.echo = false;
        m_handset = std::make_unique<HandsetProcess>(options);
        m_line = std::make_unique<SerialClient>(m_handset->devicePath());
        m_files = std::make_unique<HandsetFileSystem>(m_handset->rootPath());
    }
    ~StoreCommandsTest() override {
        std::error_code ec;
        fs::remove_all(m_fixture, ec);
    }
    std::string send(const std::string& command) { return m_line->exchange(command + "\r"); }
    // Must come before the take-in command, which names a position but carries no record data.
    void stage(const std::string& bytes) { m_files->writeFile("/app/dir/tmp.dat", bytes); }
    // A new store object is made on each call, so nothing held from before a command can hide what
    // the handset wrote.
    std::vector<std::uint16_t> ids() { return PhonebookStore(*m_files).ids(); }
    std::string charTable() { return m_files->readFile("/app/dir/smpbchartab").value_or(""); }

    fs::path m_fixture;
    std::unique_ptr<HandsetProcess> m_handset;
    std::unique_ptr<SerialClient> m_line;
    std::unique_ptr<HandsetFileSystem> m_files;
};

TEST_F(StoreCommandsTest, TakesInANewHandsetRecord) {
    stage(buildHandsetPbRecord(person("\xE5\xBC\xA0\xE4\xB8\x89", "1358")));
    EXPECT_EQ(send("AT*SYPH=0,1,8,6"), OK);
    EXPECT_EQ(ids(), (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    auto record = PhonebookStore(*m_files).record(8);
    ASSERT_TRUE(record);
    EXPECT_EQ(parseHandsetPbRecord(*record)->name, "\xE5\xBC\xA0\xE4\xB8\x89");
    EXPECT_EQ(m_files->readFile("/app/dir/smpb0")->size(), 8u * 403);
    // ID 8 has the byte at index 7, which is now taken; the byte for ID 9 still reads FF, free.
    EXPECT_EQ(charTable()[7], '\0');
    EXPECT_EQ(charTable()[8], '\xFF');
    EXPECT_EQ(send("AT*SYPH=0,1,8,6"), cme(4)) << "an ID in use is not taken again";
}

TEST_F(StoreCommandsTest, GrowsARecordFileInWholeRecords) {
    stage(buildHandsetPbRecord(person("Far", "9")));
    // Files hold 20 records, so ID 25 goes to file 1 as its fifth record: 25 minus 1 is 24, which
    // is 20 plus 4.
    EXPECT_EQ(send("AT*SYPH=0,1,25,24"), OK);
    auto file = m_files->readFile("/app/dir/smpb1");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 5u * 403);
    // The places of IDs 21 to 24 are filled with zeros, which keeps each record at a fixed
    // multiple of 403.
    EXPECT_EQ(file->substr(0, 4 * 403), std::string(4 * 403, '\0'));
    EXPECT_EQ(ids().back(), 25);
}

TEST_F(StoreCommandsTest, ChangesAndDeletesHandsetRecords) {
    stage(buildHandsetPbRecord(person("Changed", "2")));
    EXPECT_EQ(send("AT*SYPH=1,1,3,2"), OK);
    EXPECT_EQ(parseHandsetPbRecord(*PhonebookStore(*m_files).record(3))->name, "Changed");
    EXPECT_EQ(send("AT*SYPH=1,1,9,8"), cme(2)) << "not listed";

    EXPECT_EQ(send("AT*SYPH=2,1,3"), OK);
    // The ID leaves the index and the later ones stay in order, but their records don't move: the
    // place of ID 3 is blanked and its table byte goes back to FF.
    EXPECT_EQ(ids(), (std::vector<std::uint16_t>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(*PhonebookStore(*m_files).record(3), std::string(403, '\0'));
    EXPECT_EQ(charTable()[2], '\xFF');
    EXPECT_EQ(send("AT*SYPH=2,1,3"), cme(2));
}

TEST_F(StoreCommandsTest, RefusesBadTakeIns) {
    // Apart from the two size cases, the staged file fits the store named in the command, so the
    // answer comes from the bad field. Sizes are 403 bytes for the handset and 103 for the SIM.
    const struct {
        const char* name;
        std::string staged;
        const char* command;
        std::string answer;
    } cases[] = {
        {"SIM-sized file for the handset", buildSimPbRecord({"x", "1"}), "AT*SYPH=0,1,8,6", cme(3)},
        {"handset-sized file for the SIM", buildHandsetPbRecord(person("x", "1")), "AT*SYPH=0,0,3,1", cme(3)},
        {"ID 0", buildHandsetPbRecord(person("x", "1")), "AT*SYPH=0,1,0,50", cme(21)},
        {"ID beyond 1000", buildHandsetPbRecord(person("x", "1")), "AT*SYPH=0,1,1001,1000", cme(21)},
        {"SIM position beyond the card", buildSimPbRecord({"x", "1"}), "AT*SYPH=1,0,11,10", cme(21)},
        {"unknown mode", buildSimPbRecord({"x", "1"}), "AT*SYPH=3,0,1,0", "\r\nERROR\r\n"},
        {"not a number", buildSimPbRecord({"x", "1"}), "AT*SYPH=0,1,x,0", "\r\nERROR\r\n"},
    };
    for (const auto& c : cases) {
        stage(c.staged);
        EXPECT_EQ(send(c.command), c.answer) << c.name;
    }
    // None of the refused commands may have added or removed an ID.
    EXPECT_EQ(ids().size(), 7u);
}

TEST_F(StoreCommandsTest, TakesInSimEntries) {
    // A new entry: the field is the 1-based position plus one.
    stage(buildSimPbRecord({"\xE6\x9D\x8E", "+86138"}));  // 李
    // Field 3 therefore means position 2, which is free between the fixture's entries at 1 and 5.
    EXPECT_EQ(send("AT*SYPH=0,0,3,1"), OK);
    auto book = loadSimPhonebook(fs::path(m_handset->rootPath()) / "sim/phonebook.txt");
    // Stops the test if the entry is missing, because the square brackets below would otherwise
    // create a blank one and hide the cause.
    ASSERT_EQ(book.entries.count(2), 1u);
    EXPECT_EQ(book.entries[2].name, "\xE6\x9D\x8E");
    EXPECT_EQ(book.entries[2].number, "+86138");
    EXPECT_EQ(send("AT*SYPH=0,0,2,0"), cme(4)) << "position 1 is taken";

    // A changed entry: the field is the position itself.
    stage(buildSimPbRecord({"Edith", "556"}));
    EXPECT_EQ(send("AT*SYPH=1,0,5,4"), OK);
    // The read command exists with a plus sign; the same name with a star is unknown.
    EXPECT_EQ(send("AT*CPBR=5"), "\r\nERROR\r\n");
    EXPECT_EQ(send("AT+CPBR=5"), "\r\n+CPBR: 5,\"556\",129,\"00450064006900740068\"\r\n" + OK);
    EXPECT_EQ(send("AT*SYPH=1,0,4,3"), cme(2)) << "nothing at 4 to change";

    EXPECT_EQ(send("AT*SYPH=2,0,5"), OK);
    // Positions 1 and 2 are left of the ten: 5 has been deleted and the refused change at 4
    // created nothing.
    EXPECT_EQ(send("AT+CPBS?"), "\r\n+CPBS: \"SM\",2,10\r\n" + OK);
    EXPECT_EQ(send("AT*SYPH=2,0,5"), cme(2));
}

TEST_F(StoreCommandsTest, DeletesMessages) {
    EXPECT_EQ(send("AT*SYSM=6,1,3"), OK);
    SmsStore store(*m_files);
    EXPECT_EQ(store.usedSlots(), (std::vector<int>{25}));
    auto slotFile = m_files->readFile("/app/sms/smstab");
    ASSERT_EQ(slotFile->size(), 23000u);
    // One byte per slot starts at offset 22000. Here FF marks a slot in use and zero a free one,
    // the reverse of the phonebook table, where FF is free.
    EXPECT_EQ((*slotFile)[22003], '\0');
    EXPECT_EQ((*slotFile)[22025], '\xFF');
    // The record is blanked in place, so the block's other records keep their offsets.
    EXPECT_EQ(m_files->readFile("/app/sms/dt/sms0000")->substr(3 * 352, 352), std::string(352, '\0'));
    EXPECT_EQ(send("AT*SYSM=6,1,3"), cme(2));
    // A slot number this high is answered as missing, not as out of range as the phonebook does.
    EXPECT_EQ(send("AT*SYSM=6,1,1000"), cme(2));

    EXPECT_EQ(send("AT*SYSM=6,0,1"), OK);
    EXPECT_EQ(send("AT+CPMS?"), "\r\n+CPMS: \"SM\",0,50,\"SM\",0,50,\"SM\",0,50\r\n" + OK);
    // Slot 25 does hold a message, so the error comes from the mode 5.
    EXPECT_EQ(send("AT*SYSM=5,1,25"), "\r\nERROR\r\n");
}

TEST_F(StoreCommandsTest, RegistersAndReleasesPictureSlots) {
    // The name itself contains a comma, so the size has to be taken from after the last comma and
    // the name from all that lies before it.
    EXPECT_EQ(send("AT*SYFILE=17,0,My, pic,5000"), OK);
    auto index = m_files->readFile("/app/jpeg/Index");
    // The index has its full size of 40 entries of 36 bytes after the first registration, so slot
    // 39 has its place already.
    ASSERT_EQ(index->size(), 1440u);
    EXPECT_EQ(index->substr(0, 4), std::string("\0\0\x13\x88", 4));
    EXPECT_EQ(index->substr(16, 8), std::string("My, pic") + '\0');
    EXPECT_EQ((*index)[32], 1);
    EXPECT_EQ(send("AT*SYFILE=17,39,Last,1"), OK);
    EXPECT_EQ((*PictureIndex(*m_files).slot(39)).name, "Last");

    EXPECT_EQ(send("AT*SYFILE=18,0"), OK);
    // Releasing a slot clears the whole entry, size and name included, not just the used flag at
    // byte 32.
    EXPECT_EQ(m_files->readFile("/app/jpeg/Index")->substr(0, 36), std::string(36, '\0'));
    // Slots run from 0 to 39, so 40 is the first one refused.
    EXPECT_EQ(send("AT*SYFILE=17,40,X,1"), cme(21));
    EXPECT_EQ(send("AT*SYFILE=17,1,X"), "\r\nERROR\r\n");
}

}  // namespace
