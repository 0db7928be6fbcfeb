// End to end with the real program, the real library and the sample handset (slots 1 and 3
// hold pictures, the other 38 are free): the picture index read gives one row a slot and counts
// 40; slot texts outside a read change nothing; freeing slot 3 removes its picture, releases
// the slot on the handset and turns its row into a free slot's row.
#include "../connection/E2eProgram.h"

#include "connection/Dispatcher.h"
#include "picture/PictureIndexRead.h"
#include "shell/CaptionTable.h"

#include <filesystem>

extern std::string g_e2eFolder;

namespace {

using corvane::FileListRow;

QString sizeOf(const testsupport::HandsetProcess& handset, const char* file) {
    return QString::number(std::filesystem::file_size(handset.rootPath() + "/app/jpeg/" + file));
}

TEST(PictureSlotsE2e, IndexReadGivesARowPerSlotAndFreesASlot) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();

    bool ended = false, read = false;
    corvane::PictureSlotTable got;
    ASSERT_TRUE(corvane::procReadPictureIndex([&](bool ok, const corvane::PictureSlotTable& table) {
        ended = true;
        read = ok;
        got = table;
    }));
    ASSERT_TRUE(e2e::waitUntil([&] { return ended; }, e2e::kEventMs)) << program.trace();
    ASSERT_TRUE(read) << program.trace();
    EXPECT_EQ(got.PicCount, 40);
    ASSERT_EQ(got.rows.size(), 40u);
    const struct {
        int slot;
        FileListRow row;
    } expected[] = {
        {1, {"Sun", "Used", sizeOf(handset, "User000.jpg")}},
        {2, {"User image 2", "Unused", "0"}},
        {3, {"Birthday", "Used", sizeOf(handset, "User002.jpg")}},
        {4, {"User image 4", "Unused", "0"}},
        {40, {"User image 40", "Unused", "0"}},
    };
    for (const auto& e : expected) {
        const FileListRow& row = got.rows[static_cast<size_t>(e.slot - 1)];
        EXPECT_EQ(row.name + "|" + row.status + "|" + row.size, e.row.name + "|" + e.row.status + "|" + e.row.size)
            << "slot " << e.slot;
    }

    // The same texts when no read asked for them belong to nobody.
    for (const char* text : {"WT_1_Stray", "WT_2_99", "WT_3_", ""}) corvane::Text1_Change(QString::fromLatin1(text));
    EXPECT_EQ(corvane::pictureSlotTable().PicCount, 40);
    EXPECT_EQ(corvane::pictureSlotTable().rows.size(), 40u);

    ASSERT_TRUE(corvane::procDeletePictureSlot(3));
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*SYFILE=18,2") == 1; }, e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(e2e::countCommands(handset, "AT*REMOVE=/app/jpeg/User002.jpg"), 1u);
    EXPECT_EQ(program.state().opPhase, 5);
    const FileListRow& freed = corvane::pictureSlotTable().rows[2];
    EXPECT_EQ(freed.name + "|" + freed.status + "|" + freed.size, QString("User image 3|Unused|0"));
    EXPECT_EQ(corvane::pictureSlotTable().rows[0].name, "Sun");
}

}  // namespace

CORVANE_E2E_MAIN()
