// End to end with the real program, the real library and the sample handset: the pictures,
// ringtones and photos pages list their folders, photos are fetched to a PC folder, a ringtone
// is deleted.
#include "FilePagesE2e.h"

#include "shell/CaptionTable.h"

#include <QDir>
#include <QFile>

extern std::string g_e2eFolder;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(E2eFilePages, ListFetchAndDelete) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;

    // Not connected: the page refuses with its message and nothing changes.
    corvane::shell().navPictureClick(1);
    EXPECT_EQ(program.messages.texts.value(0), "Handset is not connected to PC yet");
    EXPECT_EQ(program.state().curPage, 0);
    program.messages.texts.clear();

    ASSERT_TRUE(filese2e::connect(program)) << program.trace();

    // Pictures: four files (one with a Chinese name), 37 fillers, sorted by name descending.
    ASSERT_TRUE(filese2e::openPage(program, 1, 41)) << program.trace();
    EXPECT_EQ(program.state().curPage, corvane::PagePictures);
    EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("福.jpg sun.jpg night.bmp hill.gif"));
    EXPECT_EQ(filese2e::list1(program)->topLevelItem(2)->text(2), "61494");
    EXPECT_EQ(filese2e::list1(program)->topLevelItem(2)->text(1), corvane::captions().CapUsed);
    EXPECT_FALSE(program.progressShown());
    EXPECT_EQ(program.visibleToolButtons(), 4); // Connect, download, delete, upload

    // Ringtones: the melody and the mp3 folder, each with its own fillers.
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    EXPECT_EQ(filese2e::fileNames(program).join(' '),
              QStringLiteral("小星星.mid 夜曲.mp3 morning.mp3 doorbell.mid"));

    // Delete a ringtone: gone on the handset and from the list.
    const std::filesystem::path ringPath = std::filesystem::path(handset.rootPath()) / "app3/mp3/morning.mp3";
    ASSERT_TRUE(std::filesystem::exists(ringPath));
    ASSERT_TRUE(filese2e::selectRow(program, "morning.mp3"));
    corvane::shell().PictureButtons_Click(1);
    EXPECT_EQ(program.messages.texts.value(0), "Whether conduct delete operation or not?");
    EXPECT_FALSE(filese2e::fileNames(program).contains("morning.mp3"));
    EXPECT_EQ(filese2e::rowCount(program), 81); // its row left the list
    for (QTreeWidgetItem* item : filese2e::list1(program)->selectedItems()) EXPECT_FALSE(item->text(0).isEmpty());
    EXPECT_TRUE(e2e::waitUntil([&] { return !std::filesystem::exists(ringPath); }, e2e::kEventMs));
    EXPECT_TRUE(handset.waitForCommand("AT*REMOVE=/app3/mp3/morning.mp3", 0));
    program.messages.texts.clear();

    // Photos: three files; two of them fetched into a PC folder, byte for byte.
    ASSERT_TRUE(filese2e::openPage(program, 5, 41)) << program.trace();
    EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("生日.jpg IMG0002.jpg IMG0001.jpg"));
    const QString target = QString::fromStdString(g_e2eFolder) + "/fetched";
    QDir().mkpath(target);
    filese2e::FixedFolderPicker picker(target);
    for (const QString& name : {QStringLiteral("生日.jpg"), QStringLiteral("IMG0001.jpg")}) {
        ASSERT_TRUE(filese2e::selectRow(program, name));
        corvane::shell().PictureButtons_Click(7);
        ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && !program.messages.texts.isEmpty(); },
                                   e2e::kEventMs))
            << program.trace();
        EXPECT_EQ(program.messages.texts.takeFirst(), "Upload file completed.");
        const std::string handsetFile = handset.rootPath() + "/app3/photo/" + name.toStdString();
        EXPECT_EQ(bytesOf(target + "/" + name), bytesOf(QString::fromStdString(handsetFile))) << name.toStdString();
    }
    // Only the two photos are left in the folder: no temporary file stays behind.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace

CORVANE_E2E_MAIN()
