// End to end: a fetch that the handset breaks off mid-way, or that a lost link cuts short, is
// reported as failed, and the file of that name already on the PC stays as it was.
#include "FilePagesE2e.h"

#include <QDir>
#include <QFile>

#include <memory>

extern std::string g_e2eFolder;

namespace {

// The pictures page of the sample handset, whose sun.jpg (2276 bytes) comes in five blocks, and
// an older sun.jpg in the PC folder the fetch goes to.
class E2eFetchBroken : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::HandsetOptions options = e2e::sampleHandset();
        options.getBlockSize = 500;
        handset = std::make_unique<testsupport::HandsetProcess>(options);
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        ASSERT_TRUE(program->started);
        program->state().freeSize = -1;
        ASSERT_TRUE(filese2e::connect(*program)) << program->trace();
        ASSERT_TRUE(filese2e::openPage(*program, 1, 41)) << program->trace();
        target = QString::fromStdString(g_e2eFolder) + "/pc";
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        QFile file(target + "/sun.jpg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
        picker = std::make_unique<filese2e::FixedFolderPicker>(target);
    }
    void TearDown() override {
        picker.reset();
        program.reset();
        handset.reset();
    }
    // Selects sun.jpg and presses Fetch (the overwrite question is answered OK).
    void fetchSun() {
        ASSERT_TRUE(filese2e::selectRow(*program, "sun.jpg"));
        corvane::shell().PictureButtons_Click(7);
    }
    void expectOlderFileKept() {
        QFile kept(target + "/sun.jpg");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), older);
        EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"sun.jpg"});
    }

    const QByteArray older{"the older sun.jpg of the PC"};
    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
    std::unique_ptr<filese2e::FixedFolderPicker> picker;
    QString target;
};

TEST_F(E2eFetchBroken, FailureReportedAndOldPcFileKept) {
    // The third block is refused by the handset: the transfer breaks off.
    ASSERT_TRUE(handset->failAfter("AT*GET", 2, 1, "+CME ERROR: 3"));
    fetchSun();
    // The overwrite question came first and was answered OK.
    EXPECT_EQ(program->messages.texts.value(0), "Whether overwrite files with the same name or not? ");
    ASSERT_TRUE(e2e::waitUntil([&] { return !program->progressShown() && program->messages.texts.size() >= 2; },
                               e2e::kEventMs))
        << program->trace();
    EXPECT_EQ(program->messages.texts.value(1), "Upload file failed, the file on the PC was left unchanged.");
    expectOlderFileKept();

    // The same fetch again, unbroken, replaces it with the handset's file.
    program->messages.texts.clear();
    fetchSun();
    ASSERT_TRUE(e2e::waitUntil([&] { return !program->progressShown() && program->messages.texts.size() >= 2; },
                               e2e::kEventMs))
        << program->trace();
    EXPECT_EQ(program->messages.texts.value(1), "Upload file completed.");
    QFile handsetFile(QString::fromStdString(handset->rootPath() + "/app3/picture/sun.jpg"));
    ASSERT_TRUE(handsetFile.open(QIODevice::ReadOnly));
    QFile fetched(target + "/sun.jpg");
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), handsetFile.readAll());
}

// A fetch cut by a lost link ends with one message that says so, and the older PC file stays.
TEST_F(E2eFetchBroken, CutByALostLinkSaysSo) {
    ASSERT_TRUE(handset->control("fail-after AT*GET 2 1 <hangup>"));
    program->messages.texts.clear();
    fetchSun();
    ASSERT_TRUE(e2e::waitUntil([&] { return !program->state().linkConnected && !program->progressShown(); },
                               e2e::kEventMs))
        << program->trace();
    e2e::waitUntil([&] { return program->messages.texts.size() >= 2; }, e2e::kEventMs);
    const QStringList said = program->messages.texts.mid(1); // after the overwrite question
    ASSERT_EQ(said.size(), 1) << said.join(" / ").toStdString();
    EXPECT_TRUE(said[0] == "Upload file failed, the file on the PC was left unchanged." ||
                said[0] == "The link was lost while copying the file from the handset; the file on the PC was left "
                           "unchanged.")
        << said[0].toStdString();
    expectOlderFileKept();
}

}  // namespace

CORVANE_E2E_MAIN()
