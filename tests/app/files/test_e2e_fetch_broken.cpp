// End to end: a fetch that the handset breaks off mid-way is reported as failed, and the file
// of that name already on the PC stays as it was.
#include "FilePagesE2e.h"

#include <QDir>
#include <QFile>

extern std::string g_e2eFolder;

namespace {

TEST(E2eFetchBroken, FailureReportedAndOldPcFileKept) {
    testsupport::HandsetOptions options = e2e::sampleHandset();
    options.getBlockSize = 500; // sun.jpg (2276 bytes) comes in five blocks
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    ASSERT_TRUE(filese2e::openPage(program, 1, 41)) << program.trace();

    const QString target = QString::fromStdString(g_e2eFolder) + "/pc";
    QDir().mkpath(target);
    const QByteArray older("the older sun.jpg of the PC");
    {
        QFile file(target + "/sun.jpg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    filese2e::FixedFolderPicker picker(target);

    // The third block is refused by the handset: the transfer breaks off.
    ASSERT_TRUE(handset.failAfter("AT*GET", 2, 1, "+CME ERROR: 3"));
    ASSERT_TRUE(filese2e::selectRow(program, "sun.jpg"));
    corvane::shell().PictureButtons_Click(7);
    // The overwrite question came first and was answered OK.
    EXPECT_EQ(program.messages.texts.value(0), "Whether overwrite files with the same name or not? ");
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && program.messages.texts.size() >= 2; },
                               e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(program.messages.texts.value(1), "Upload file failed, the file on the PC was left unchanged.");

    QFile kept(target + "/sun.jpg");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), older);
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The same fetch again, unbroken, replaces it with the handset's file.
    program.messages.texts.clear();
    ASSERT_TRUE(filese2e::selectRow(program, "sun.jpg"));
    corvane::shell().PictureButtons_Click(7);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && program.messages.texts.size() >= 2; },
                               e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(program.messages.texts.value(1), "Upload file completed.");
    QFile handsetFile(QString::fromStdString(handset.rootPath() + "/app3/picture/sun.jpg"));
    ASSERT_TRUE(handsetFile.open(QIODevice::ReadOnly));
    kept.close();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), handsetFile.readAll());
}

}  // namespace

CORVANE_E2E_MAIN()
