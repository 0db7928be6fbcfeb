// End to end: the real main window backs up the simulated sample handset and restores it.
#include "BackupE2e.h"
#include "backup/BakupFile.h"
#include "backup/BackupTexts.h"
#include "backup/FormBakupProcess.h"
#include "shell/ShellCore.h"

extern std::string g_e2eFolder;

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr int kRunMs = 120000;  // a whole backup or restore of the sample handset

const BakKinds kAll{true, true, true, true};

class E2eBackup : public ::testing::Test {
protected:
    void SetUp() override {
        handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        ASSERT_TRUE(program->started);
        setBackupDialogs(&dialogs);
        ASSERT_TRUE(backupe2e::connect(*program)) << program->trace();
        bakFile = QString::fromStdString(g_e2eFolder + "/handset.bak");
    }
    void TearDown() override {
        setBackupDialogs(nullptr);
        program.reset();
        handset.reset();
        QFile::remove(bakFile);
    }

    // Backup info, OK to the question, the kinds and the file in the dialog.
    void backUp(const BakKinds& kinds, const QString& file) {
        program->messages.answers.push_back(MessageAnswer::Ok);
        dialogs.choices.push_back({kinds, file});
        shell().menuItemClick("mnuBakup");
    }
    void restore(const BakKinds& kinds, const QString& file) {
        program->messages.answers.push_back(MessageAnswer::Ok);
        dialogs.choices.push_back({kinds, file});
        shell().menuItemClick("mnuRestore");
    }
    int commandsStartingWith(const std::string& prefix) const {
        const auto lines = handset->receivedCommands();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::string root() const { return handset->rootPath(); }

    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
    backupe2e::ScriptedBackupDialogs dialogs;
    QString bakFile;
};

// Replaces every file of the backed-up folders with different ones.
void wipeToOtherSample(const std::string& root, const QStringList& folders) {
    for (const QString& folder : folders) {
        const fs::path dir = root + folder.toStdString();
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) fs::remove(entry.path());
        }
        std::ofstream(dir / "stranger.dat") << "not from the backup " << folder.toStdString();
    }
}

TEST_F(E2eBackup, BackupThenRestoreOntoAChangedHandsetGivesEveryFileBack) {
    backUp(kAll, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace() << program->messages.texts.join("|").toStdString();
    EXPECT_FALSE(program->state().bakupFileMode);
    EXPECT_FALSE(program->state().modalOpen);
    QList<BakupEntry> entries;
    ASSERT_EQ(checkBakupFile(bakFile, &entries), BakupCheck::Ok);
    ASSERT_GT(entries.size(), 10);

    const QStringList folders = bakKindFolders(kAll, "/app3/", "/app/");
    wipeToOtherSample(root(), folders);
    restore(kAll, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, baktext::restoreCompleted(), kRunMs)) << program->trace();
    EXPECT_FALSE(program->state().restoreFileMode);

    for (const BakupEntry& e : entries) {
        const std::string path = fromGbk(e.path).toStdString();
        EXPECT_EQ(backupe2e::fileBytes(root() + path), backupe2e::fileBytes(testsupport::sampleHandsetDir() + path)) << path;
    }
    for (const QString& folder : folders) {
        EXPECT_FALSE(fs::exists(root() + folder.toStdString() + "/stranger.dat")) << folder.toStdString();
    }
}

// One byte of a length field changed: the file is refused before anything on the handset is
// removed; a backup whose fetch broke off twice says so and leaves a file that restore refuses.
TEST_F(E2eBackup, DamagedAndIncompleteFilesAreRefusedBeforeAnyRemove) {
    backUp(BakKinds{true, false, false, false}, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace() << program->messages.texts.join("|").toStdString();
    QFile file(bakFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[40] = char(bytes[40] + 1);  // the first path length
    const QString damaged = QString::fromStdString(g_e2eFolder + "/damaged.bak");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    restore(BakKinds{true, false, false, false}, damaged);
    ASSERT_TRUE(backupe2e::shown(*program, baktext::corruptFile(), e2e::kEventMs)) << program->trace();
    EXPECT_EQ(commandsStartingWith("AT*REMOVE"), 0);
    EXPECT_FALSE(program->state().restoreFileMode);

    // Every block request of the picture folder fails from now on: fetch and retry both break.
    ASSERT_TRUE(handset->failNext("AT*GET", 1000, "ERROR"));
    const QString broken = QString::fromStdString(g_e2eFolder + "/broken.bak");
    program->messages.texts.clear();
    backUp(BakKinds{true, false, false, false}, broken);
    ASSERT_TRUE(e2e::waitUntil([&] {
        return std::any_of(program->messages.texts.begin(), program->messages.texts.end(),
                           [](const QString& t) { return t.startsWith("Backup failed: "); });
    }, kRunMs)) << program->trace();
    EXPECT_FALSE(program->messages.texts.contains("Backup completed!"));
    EXPECT_FALSE(program->state().bakupFileMode);
    EXPECT_EQ(checkBakupFile(broken, nullptr), BakupCheck::Corrupt);
    ASSERT_TRUE(handset->control("clear-faults"));

    restore(BakKinds{true, false, false, false}, broken);
    ASSERT_TRUE(backupe2e::shown(*program, baktext::corruptFile(), e2e::kEventMs)) << program->trace();
    EXPECT_EQ(commandsStartingWith("AT*REMOVE"), 0);
    QFile::remove(damaged);
    QFile::remove(broken);
}

// The restore command's questions: a missing file, kinds the file does not hold.
TEST_F(E2eBackup, RestoreAsksAboutMissingFilesAndKindsBeforeTouchingTheHandset) {
    backUp(BakKinds{false, false, true, false}, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace();
    program->messages.texts.clear();

    // A file that does not exist: asked to find another, OK shows the dialog again, which is
    // then cancelled.
    program->messages.answers = {MessageAnswer::Ok, MessageAnswer::Ok};
    dialogs.choices = {{BakKinds{false, false, true, false}, bakFile + ".gone.bak"}, {}};
    shell().menuItemClick("mnuRestore");
    EXPECT_TRUE(dialogs.choices.empty());
    EXPECT_EQ(program->messages.texts,
              QStringList({baktext::restoreQuestion(), "This file doesn't exit, do you want to find other files?"}));

    // Only a kind the file lacks.
    program->messages.texts.clear();
    restore(BakKinds{true, false, false, false}, bakFile);
    EXPECT_TRUE(program->messages.texts.contains("Appointed backup info does not exist in backup file!"));

    // One kind held, one lacking: the question names the missing one; Cancel changes nothing.
    program->messages.texts.clear();
    program->messages.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    dialogs.choices = {{BakKinds{false, false, true, true}, bakFile}};
    shell().menuItemClick("mnuRestore");
    EXPECT_TRUE(program->messages.texts.contains("No PhoneBook in file，continue to restore other infomation?"));
    EXPECT_FALSE(program->state().restoreFileMode);
    e2e::waitUntil([] { return false; }, 500);
    EXPECT_EQ(commandsStartingWith("AT*REMOVE"), 0);
    EXPECT_EQ(commandsStartingWith("AT*LIST=/app/sms"), 2);  // those of the backup only
}

// The handset falls silent in the middle of a backup: the link is declared lost, the backup
// ends with its modes cleared and its window closed, and its file is refused later.
TEST_F(E2eBackup, SilentHandsetEndsTheBackupAndClosesItsWindow) {
    ASSERT_TRUE(handset->setBaud(115200));  // slow enough to fall silent mid-transfer
    backUp(kAll, bakFile);
    auto transferring = [&] {
        auto* form = program->window->findChild<FormBakupProcess*>("FormBakupProcess");
        return form && form->isVisible() && form->labelText().startsWith("Backuping");
    };
    ASSERT_TRUE(e2e::waitUntil(transferring, kRunMs)) << program->trace();
    ASSERT_TRUE(handset->setSilent(true));
    ASSERT_TRUE(e2e::waitUntil([&] { return !program->state().bakupFileMode; }, kRunMs)) << program->trace();
    EXPECT_FALSE(program->state().checkSmsAndPbMode);
    EXPECT_FALSE(program->state().modalOpen);
    EXPECT_FALSE(program->state().linkConnected);
    e2e::waitUntil([] { return false; }, 100);  // the window goes at the next turn of the loop
    EXPECT_EQ(program->window->findChild<QWidget*>("FormBakupProcess"), nullptr);
    EXPECT_FALSE(program->messages.texts.contains("Backup completed!"));
    EXPECT_EQ(checkBakupFile(bakFile, nullptr), BakupCheck::Corrupt);
}

}  // namespace

CORVANE_E2E_MAIN()
