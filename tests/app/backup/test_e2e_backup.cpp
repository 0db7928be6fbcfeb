// End to end: the real main window backs up the simulated sample handset and restores it.
#include "BackupE2e.h"
#include "backup/BakupFile.h"
#include "backup/BackupTexts.h"
#include "backup/FormBakupProcess.h"
#include "shell/ShellCore.h"

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

extern std::string g_e2eFolder;

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr int kRunMs = 120000;  // a whole backup or restore of the sample handset

const BakKinds kAll{true, true, true, true};

class E2eBackup : public ::testing::Test {
protected:
    void SetUp() override {
        bakFile = QString::fromStdString(g_e2eFolder + "/handset.bak");
        start(e2e::sampleHandset());
    }
    void start(const testsupport::HandsetOptions& options) {
        program.reset();
        handset = std::make_unique<testsupport::HandsetProcess>(options);
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        ASSERT_TRUE(program->started);
        setBackupDialogs(&dialogs);
        ASSERT_TRUE(backupe2e::connect(*program)) << program->trace();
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
    // The restore command goes on once the check of its file has ended: waits (bounded) until
    // it has shown count messages in all.
    bool messagesShown(int count) {
        return e2e::waitUntil([&] { return program->messages.texts.size() >= count; }, e2e::kEventMs);
    }
    bool shownStarting(const QString& start, int timeoutMs) {
        return e2e::waitUntil([&] {
            return std::any_of(program->messages.texts.begin(), program->messages.texts.end(),
                               [&](const QString& t) { return t.startsWith(start); });
        }, timeoutMs);
    }
    QString lastMessage() const { return program->messages.texts.isEmpty() ? QString() : program->messages.texts.last(); }
    BakupContent readBack(const QString& file) const {
        BakupContent content;
        EXPECT_EQ(readBakupFile(file, &content), BakupCheck::Ok);
        return content;
    }
    // The handset commands that touch its files.
    int fileCommands() const {
        int n = 0;
        for (const char* word : {"AT*LIST", "AT*REMOVE", "AT*STARTDL", "AT*PUT", "AT*STARTUL", "AT*GET", "AT*END"}) {
            n += commandsStartingWith(word);
        }
        return n;
    }
    int commandsStartingWith(const std::string& prefix) const {
        const auto lines = handset->receivedCommands();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::string root() const { return handset->rootPath(); }
    QByteArray backupe2eBytes() const { return backupe2e::fileBytes(bakFile.toStdString()); }

    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
    backupe2e::ScriptedBackupDialogs dialogs;
    QString bakFile;
};

// A reader of the backup layout that knows only its table: head marker, N, N paths (L, bytes),
// N records (S, bytes), and the 36 bytes that end the file equal to the head marker. What
// follows the N records besides those last 36 bytes is none of its business. Empty: refused.
std::vector<std::pair<QByteArray, QByteArray>> tableReader(const QByteArray& file) {
    const QByteArray marker("$MORV-Lintora-BackupAndRestore-2000$");
    if (file.size() < 76 || file.left(36) != marker || file.right(36) != marker) return {};
    const qint64 end = file.size() - 36;
    qint64 at = 36;
    auto number = [&](qint32* value) {
        if (at + 4 > end) return false;
        *value = qint32(quint32(quint8(file[at])) | quint32(quint8(file[at + 1])) << 8 |
                        quint32(quint8(file[at + 2])) << 16 | quint32(quint8(file[at + 3])) << 24);
        at += 4;
        return true;
    };
    auto bytes = [&](qint32 length, QByteArray* out) {
        if (length < 0 || at + length > end) return false;
        *out = file.mid(at, length);
        at += length;
        return true;
    };
    qint32 count = 0;
    if (!number(&count) || count < 1) return {};
    std::vector<std::pair<QByteArray, QByteArray>> records(count);
    for (auto& record : records) {
        qint32 length = 0;
        if (!number(&length) || !bytes(length, &record.first)) return {};
    }
    for (auto& record : records) {
        qint32 size = 0;
        if (!number(&size) || !bytes(size, &record.second)) return {};
    }
    return records;
}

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
    const BakupContent content = readBack(bakFile);
    EXPECT_TRUE(content.sealed);
    ASSERT_GT(content.entries.size(), 10);

    // Read by the layout's table alone: every record is the handset's file at its path.
    const QByteArray whole = backupe2eBytes();
    const QByteArray marker(kBakupMagic, 36);
    EXPECT_EQ(whole.left(36), marker);
    EXPECT_EQ(whole.right(36), marker);
    const auto records = tableReader(whole);
    ASSERT_EQ(records.size(), size_t(content.entries.size()));
    for (const auto& [path, bytes] : records) {
        EXPECT_EQ(bytes, backupe2e::fileBytes(testsupport::sampleHandsetDir() + fromGbk(path).toStdString()))
            << path.constData();
    }

    const QStringList folders = bakKindFolders(kAll, "/app3/", "/app/");
    wipeToOtherSample(root(), folders);
    restore(kAll, bakFile);
    // The end message names the files the backup does not hold, which the restore removed.
    QStringList strangers;
    for (const QString& folder : folders) strangers << folder + "/stranger.dat";
    const QString completed = baktext::restoreCompleted() + "\r\n" + baktext::restoreRemoved(strangers);
    ASSERT_TRUE(backupe2e::shown(*program, completed, kRunMs)) << program->trace() << lastMessage().toStdString();
    EXPECT_FALSE(program->state().restoreFileMode);

    for (const BakupEntry& e : content.entries) {
        const std::string path = fromGbk(e.path).toStdString();
        EXPECT_EQ(backupe2e::fileBytes(root() + path), backupe2e::fileBytes(testsupport::sampleHandsetDir() + path)) << path;
    }
    for (const QString& folder : folders) {
        EXPECT_FALSE(fs::exists(root() + folder.toStdString() + "/stranger.dat")) << folder.toStdString();
    }
}

// A small handset whose files hold zero runs: every one-byte change of its backup (markers,
// count, path lengths, paths, sizes, contents, seal) is refused by the restore before a single
// file command reaches the handset. The same backup without its seal, as the layout alone
// gives it, restores only once the user says so to the question that its content cannot be
// verified: with one content byte changed, No leaves the handset untouched.
TEST_F(E2eBackup, EveryOneByteDamageIsRefusedBeforeAnyFileCommand) {
    QTemporaryDir small;
    ASSERT_TRUE(small.isValid());
    fs::create_directories(small.path().toStdString() + "/app3/picture");
    fs::create_directories(small.path().toStdString() + "/app3/melody");
    {
        std::ofstream(small.path().toStdString() + "/app3/picture/hill.gif", std::ios::binary)
            << std::string("GIF89a") + std::string(24, '\0') + "hill";
        std::ofstream(small.path().toStdString() + "/app3/melody/z.wav", std::ios::binary) << std::string(40, '\0');
        std::ofstream(small.path().toStdString() + "/app3/melody/e.mid", std::ios::binary);
    }
    testsupport::HandsetOptions options;
    options.root = small.path().toStdString();
    start(options);
    const BakKinds kinds{true, true, false, false};
    backUp(kinds, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace();
    QFile file(bakFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_EQ(readBack(bakFile).entries.size(), 3);

    const QString damaged = QString::fromStdString(g_e2eFolder + "/damaged.bak");
    const int before = fileCommands();
    for (int at = 0; at < whole.size(); ++at) {
        for (unsigned char change : {0x01, 0x7B}) {
            QByteArray bytes = whole;
            bytes[at] = char(static_cast<unsigned char>(bytes[at]) ^ change);
            QFile out(damaged);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            program->messages.texts.clear();
            restore(kinds, damaged);
            ASSERT_TRUE(messagesShown(2)) << "byte " << at << " ^ " << int(change);
            ASSERT_EQ(lastMessage(), baktext::corruptFile()) << "byte " << at << " ^ " << int(change);
            ASSERT_FALSE(program->state().restoreFileMode);
        }
    }
    EXPECT_EQ(fileCommands(), before);

    const QByteArray unsealed = whole.left(whole.size() - 32 - 36);
    const qint64 contentAt = readBack(bakFile).entries[0].dataOffset;
    ASSERT_FALSE(tableReader(unsealed).empty());
    std::ofstream(root() + "/app3/melody/z.wav", std::ios::binary) << "changed";
    struct Case {
        const char* what;
        bool flip;  // the first content byte of the first record (hill.gif) changed
        MessageAnswer answer;
        QByteArray zWav;  // afterwards
    } cases[] = {
        {"a content byte changed, No", true, MessageAnswer::Cancel, "changed"},
        {"as written, Yes", false, MessageAnswer::Ok, QByteArray(40, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = unsealed;
        if (c.flip) bytes[contentAt] = char(bytes[contentAt] ^ 0x01);
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const int commandsBefore = fileCommands();
        program->messages.texts.clear();
        program->messages.answers = {MessageAnswer::Ok, c.answer};
        dialogs.choices.push_back({kinds, damaged});
        shell().menuItemClick("mnuRestore");
        ASSERT_TRUE(messagesShown(2));
        EXPECT_EQ(program->messages.texts[1], baktext::unsealedQuestion());
        if (c.answer == MessageAnswer::Ok) {
            ASSERT_TRUE(backupe2e::shown(*program, baktext::restoreCompleted(), kRunMs)) << program->trace();
        } else {
            EXPECT_EQ(program->messages.texts.size(), 2);
            EXPECT_FALSE(program->state().restoreFileMode);
            EXPECT_EQ(fileCommands(), commandsBefore);
        }
        EXPECT_EQ(backupe2e::fileBytes(root() + "/app3/melody/z.wav"), c.zWav);
    }
    QFile::remove(damaged);
}

// A backup whose fetches keep failing says so, and the older backup of that name is left byte
// for byte; a folder that is not on the handset is backed up as an empty folder.
TEST_F(E2eBackup, FailedBackupKeepsTheOlderFileAndMissingFoldersAreEmpty) {
    backUp(BakKinds{true, false, false, false}, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace();
    const QByteArray older = backupe2e::fileBytes(bakFile.toStdString());

    ASSERT_TRUE(handset->failNext("AT*GET", 1000, "ERROR"));
    program->messages.texts.clear();
    backUp(BakKinds{true, false, false, false}, bakFile);
    ASSERT_TRUE(shownStarting("Backup failed: ", kRunMs)) << program->trace();
    EXPECT_FALSE(program->messages.texts.contains("Backup completed!"));
    EXPECT_FALSE(program->state().bakupFileMode);
    EXPECT_EQ(backupe2e::fileBytes(bakFile.toStdString()), older);
    ASSERT_TRUE(handset->control("clear-faults"));

    fs::remove_all(root() + "/app3/mp3");
    const QString ringers = QString::fromStdString(g_e2eFolder + "/ringers.bak");
    program->messages.texts.clear();
    backUp(BakKinds{false, true, false, false}, ringers);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace() << lastMessage().toStdString();
    for (const BakupEntry& e : readBack(ringers).entries) EXPECT_TRUE(e.path.startsWith("/app3/melody/")) << e.path.constData();
    QFile::remove(ringers);
}

// A ringtone whose name holds a character outside GBK is never put into a command: the backup
// stores every other file and names it whole, the restore puts every stored file back byte for
// byte and leaves it on the handset, named.
TEST_F(E2eBackup, NameOutsideGbkIsLeftOutAndTheRestRoundTrips) {
    const std::string senor = root() + "/app3/mp3/Se\xC3\xB1or.mp3";
    std::ofstream(senor, std::ios::binary) << "a song with a Spanish name";
    const BakKinds ringtones{false, true, false, false};
    backUp(ringtones, bakFile);
    const QString leftOut = baktext::backupLeftOut({QStringLiteral("/app3/mp3/Señor.mp3")});
    ASSERT_TRUE(backupe2e::shown(*program, baktext::backupCompleted() + "\r\n" + leftOut, kRunMs))
        << program->trace() << lastMessage().toStdString();
    const BakupContent content = readBack(bakFile);
    ASSERT_FALSE(content.entries.isEmpty());

    for (const BakupEntry& e : content.entries) std::ofstream(root() + fromGbk(e.path).toStdString()) << "changed";
    restore(ringtones, bakFile);
    ASSERT_TRUE(backupe2e::shown(
        *program, baktext::restoreCompleted() + "\r\n" + baktext::restoreLeftUnsent({QStringLiteral("/app3/mp3/Señor.mp3")}), kRunMs))
        << program->trace() << lastMessage().toStdString();
    for (const BakupEntry& e : content.entries) {
        const std::string path = fromGbk(e.path).toStdString();
        EXPECT_EQ(backupe2e::fileBytes(root() + path), backupe2e::fileBytes(testsupport::sampleHandsetDir() + path)) << path;
    }
    EXPECT_EQ(backupe2e::fileBytes(senor), "a song with a Spanish name");
}

// Names that may not go into a command, on a handset whose listing is also damaged: the backup
// leaves them out and names them; the restore never names them in a remove (nor a file a
// listing line puts outside its folder), leaves them on the handset and names them, and removes
// only the file with a name it may send that the backup does not hold.
TEST_F(E2eBackup, RestoreLeavesAndNamesFilesWhoseNamesMayNotBeSent) {
    QTemporaryDir small;
    ASSERT_TRUE(small.isValid());
    const std::string picture = small.path().toStdString() + "/app3/picture";
    fs::create_directories(picture);
    fs::create_directories(small.path().toStdString() + "/app/sms");
    const std::vector<std::string> unsafe = {"a;b.gif", "q\"t.gif", "x\\y.gif"};  // in the handset's order
    for (const std::string& name : unsafe) std::ofstream(picture + "/" + name, std::ios::binary) << "unsafe";
    std::ofstream(picture + "/keep.gif", std::ios::binary) << "GIF89a keep";
    std::ofstream(small.path().toStdString() + "/app/sms/smstab", std::ios::binary) << "the message store";
    testsupport::HandsetOptions options;
    options.root = small.path().toStdString();
    start(options);
    const BakKinds wallpapers{true, false, false, false};
    QStringList named;
    for (const std::string& name : unsafe) named << QString::fromStdString("/app3/picture/" + name);
    backUp(wallpapers, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, baktext::backupCompleted() + "\r\n" + baktext::backupLeftOut(named), kRunMs))
        << program->trace() << lastMessage().toStdString();
    EXPECT_EQ(commandsStartingWith("AT*STARTUL=/app3/picture/"), 1);  // keep.gif alone

    std::ofstream(root() + "/app3/picture/keep.gif", std::ios::binary) << "changed";
    std::ofstream(root() + "/app3/picture/b,c.gif", std::ios::binary) << "not in the backup";
    // The restore's listing, as the handset gives it, and a damaged line after it.
    std::string listing = "*LIST: /app3/picture\\r\\n";
    for (const std::string& name : {std::string("a;b.gif"), std::string("b,c.gif"), std::string("keep.gif"),
                                    std::string("q\"t.gif"), std::string("x\\\\y.gif")})
        listing += "0," + name + ",7\\r\\n";
    listing += "0,../../app/sms/smstab,17\\r\\nOK";
    ASSERT_TRUE(handset->control("fail AT*LIST=/app3/picture 1 " + listing));
    program->messages.texts.clear();
    restore(wallpapers, bakFile);
    const QString expected = baktext::restoreCompleted() + "\r\n" + baktext::restoreRemoved({"/app3/picture/b,c.gif"}) +
                             "\r\n" + baktext::restoreLeftUnsent(named + QStringList{"/app3/picture/../../app/sms/smstab"});
    ASSERT_TRUE(backupe2e::shown(*program, expected, kRunMs)) << program->trace() << lastMessage().toStdString();

    std::vector<std::string> removes;
    for (const std::string& c : handset->receivedCommands()) {
        if (c.rfind("AT*REMOVE", 0) == 0) removes.push_back(c);
    }
    EXPECT_EQ(removes, std::vector<std::string>{"AT*REMOVE=/app3/picture/b,c.gif"});
    for (const std::string& name : unsafe) EXPECT_EQ(backupe2e::fileBytes(root() + "/app3/picture/" + name), "unsafe") << name;
    EXPECT_EQ(backupe2e::fileBytes(root() + "/app3/picture/keep.gif"), "GIF89a keep");
    EXPECT_FALSE(fs::exists(root() + "/app3/picture/b,c.gif"));
    EXPECT_EQ(backupe2e::fileBytes(root() + "/app/sms/smstab"), "the message store");
}

// A sound, sealed backup of another handset model, whose pictures and ringtones lie in folders
// this handset does not have: the restore of its messages puts them, passes over the rest and
// names it, and sends no command naming a folder this handset does not have.
TEST_F(E2eBackup, BackupOfAnotherModelRestoresWhatThisHandsetHolds) {
    const QList<QByteArray> paths{"/app2/picture/sun.jpg", "/app2/melody/ring.mid", "/app/sms/smstab",
                                  "/app/sms/dt/sms0000"};
    const QByteArray smstab = backupe2e::fileBytes(root() + "/app/sms/smstab");
    const QList<QByteArray> contents{"a picture of another model", "a ringtone of another model", smstab,
                                     "a message of another model"};
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(bakFile, paths));
    for (const QByteArray& content : contents) ASSERT_TRUE(writer.appendRecord(content));
    ASSERT_TRUE(writer.writeTrailer());
    const QByteArray sunBefore = backupe2e::fileBytes(root() + "/app3/picture/sun.jpg");
    ASSERT_TRUE(fs::exists(root() + "/app/sms/dt/sms0001"));

    restore(BakKinds{false, false, true, false}, bakFile);
    const QString expected = baktext::restoreCompleted() + "\r\n" + baktext::restoreRemoved({"/app/sms/dt/sms0001"}) +
                             "\r\n" + baktext::restoreNotThisHandset({"/app2/picture/sun.jpg", "/app2/melody/ring.mid"});
    ASSERT_TRUE(backupe2e::shown(*program, expected, kRunMs)) << program->trace() << lastMessage().toStdString();
    EXPECT_FALSE(program->messages.texts.contains(baktext::corruptFile()));
    EXPECT_FALSE(program->state().restoreFileMode);
    EXPECT_EQ(backupe2e::fileBytes(root() + "/app/sms/dt/sms0000"), "a message of another model");
    EXPECT_EQ(backupe2e::fileBytes(root() + "/app/sms/smstab"), smstab);
    EXPECT_FALSE(fs::exists(root() + "/app/sms/dt/sms0001"));
    EXPECT_EQ(backupe2e::fileBytes(root() + "/app3/picture/sun.jpg"), sunBefore);
    EXPECT_FALSE(fs::exists(root() + "/app2"));
    for (const std::string& c : handset->receivedCommands()) EXPECT_EQ(c.find("/app2"), std::string::npos) << c;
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
    EXPECT_TRUE(messagesShown(2));
    EXPECT_TRUE(program->messages.texts.contains("Appointed backup info does not exist in backup file!"));

    // One kind held, one lacking: the question names the missing one; Cancel changes nothing.
    program->messages.texts.clear();
    program->messages.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    dialogs.choices = {{BakKinds{false, false, true, true}, bakFile}};
    shell().menuItemClick("mnuRestore");
    EXPECT_TRUE(messagesShown(2));
    EXPECT_TRUE(program->messages.texts.contains("No PhoneBook in file，continue to restore other infomation?"));
    EXPECT_FALSE(program->state().restoreFileMode);
    e2e::waitUntil([] { return false; }, 500);
    EXPECT_EQ(commandsStartingWith("AT*REMOVE"), 0);
    EXPECT_EQ(commandsStartingWith("AT*LIST=/app/sms"), 2);  // those of the backup only
}

// The handset falls silent in the middle of a backup: the link is declared lost, the backup
// ends with its modes cleared and its window closed, the older backup of the chosen name is
// left byte for byte, and the message says so.
TEST_F(E2eBackup, CutOffBackupLeavesTheOlderBackupByteIdentical) {
    backUp(BakKinds{false, false, true, false}, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace();
    const QByteArray older = backupe2e::fileBytes(bakFile.toStdString());
    program->messages.texts.clear();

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
    // The window goes at a later turn of the loop.
    EXPECT_TRUE(e2e::waitUntil([&] { return !program->window->findChild<QWidget*>("FormBakupProcess"); },
                               e2e::kEventMs));
    EXPECT_FALSE(program->messages.texts.contains("Backup completed!"));
    EXPECT_TRUE(e2e::waitUntil([&] { return lastMessage().contains("no new backup was written"); }, e2e::kEventMs))
        << program->messages.texts.join("|").toStdString();
    EXPECT_EQ(backupe2eBytes(), older);
    EXPECT_EQ(QDir(QString::fromStdString(g_e2eFolder)).entryList({"handset.bak*"}, QDir::Files), QStringList{"handset.bak"});
}

// The handset falls silent while the restore puts its records: every file the handset held
// before is still there (the files not in the backup included), and the message names what was
// and was not written.
TEST_F(E2eBackup, CutOffRestoreLeavesEveryHandsetFilePresent) {
    const BakKinds kinds{true, true, false, false};
    backUp(kinds, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace();
    std::vector<std::string> present;
    for (const QString& folder : bakKindFolders(kinds, "/app3/", "/app/")) {
        const std::string dir = root() + folder.toStdString();
        std::ofstream(dir + "/stranger.dat") << "not in the backup";
        for (const auto& entry : fs::directory_iterator(dir)) present.push_back(entry.path().string());
    }
    program->messages.texts.clear();
    ASSERT_TRUE(handset->setBaud(115200));
    restore(kinds, bakFile);
    // The event loop runs while the test waits for the second put to start.
    ASSERT_TRUE(e2e::waitUntil([&] { return commandsStartingWith("AT*STARTDL") >= 2; }, kRunMs))
        << program->trace() << program->messages.texts.join("|").toStdString();
    ASSERT_TRUE(handset->setSilent(true));
    ASSERT_TRUE(e2e::waitUntil([&] { return !program->state().restoreFileMode; }, kRunMs)) << program->trace();
    EXPECT_FALSE(program->state().modalOpen);
    EXPECT_FALSE(program->messages.texts.contains(baktext::restoreCompleted()));
    ASSERT_TRUE(e2e::waitUntil([&] { return lastMessage().contains("Not written"); }, e2e::kEventMs))
        << program->messages.texts.join("|").toStdString();
    EXPECT_TRUE(lastMessage().contains("No file was deleted from the handset."));
    EXPECT_EQ(commandsStartingWith("AT*REMOVE"), 0);
    for (const std::string& path : present) EXPECT_TRUE(fs::exists(path)) << path;
}

// The backup file is changed while the restore puts its records, one byte of a later record,
// with the file's times put back: that record is not put, the restore stops with nothing
// removed from the handset and says that the file was changed.
TEST_F(E2eBackup, BackupFileChangedDuringTheRestoreStopsIt) {
    const BakKinds wallpapers{true, false, false, false};
    backUp(wallpapers, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace();
    const BakupContent content = readBack(bakFile);
    ASSERT_GE(content.entries.size(), 3);
    const BakupEntry last = content.entries.last();
    const std::string lastPath = fromGbk(last.path).toStdString();
    std::ofstream(root() + lastPath, std::ios::binary) << "changed on the handset";
    std::ofstream(root() + "/app3/picture/stranger.dat") << "not in the backup";
    program->messages.texts.clear();
    ASSERT_TRUE(handset->setBaud(115200));
    restore(wallpapers, bakFile);
    // The restore's steps run on this thread: it cannot have come to the last record yet.
    ASSERT_TRUE(e2e::waitUntil([&] { return commandsStartingWith("AT*STARTDL") >= 1; }, kRunMs))
        << program->trace() << program->messages.texts.join("|").toStdString();
    const QByteArray name = QFile::encodeName(bakFile);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    {
        QFile file(bakFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(last.dataOffset));
        char byte = 0;
        ASSERT_TRUE(file.getChar(&byte));
        ASSERT_TRUE(file.seek(last.dataOffset));
        ASSERT_TRUE(file.putChar(char(byte ^ 0x01)));
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);

    ASSERT_TRUE(shownStarting(baktext::restoreSourceChanged(bakFile), kRunMs))
        << program->trace() << program->messages.texts.join("|").toStdString();
    EXPECT_TRUE(lastMessage().contains("No file was deleted from the handset.")) << lastMessage().toStdString();
    EXPECT_FALSE(program->state().restoreFileMode);
    EXPECT_EQ(commandsStartingWith("AT*REMOVE"), 0);
    EXPECT_EQ(commandsStartingWith("AT*STARTDL=" + lastPath), 0);
    EXPECT_EQ(backupe2e::fileBytes(root() + lastPath), "changed on the handset");
    EXPECT_TRUE(fs::exists(root() + "/app3/picture/stranger.dat"));
}

// A handset that writes a put as its chunks come, cut inside a file: the restore names that
// file as one the handset may hold in part, never as one it kept.
TEST_F(E2eBackup, RestoreCutInsideAFileNamesItAsPossiblyPartial) {
    QTemporaryDir small;
    ASSERT_TRUE(small.isValid());
    const std::string picture = small.path().toStdString() + "/app3/picture";
    fs::create_directories(picture);
    fs::copy_file(testsupport::sampleHandsetDir() + "/app3/picture/night.bmp", picture + "/night.bmp");
    testsupport::HandsetOptions options;
    options.root = small.path().toStdString();
    start(options);
    const BakKinds wallpapers{true, false, false, false};
    backUp(wallpapers, bakFile);
    ASSERT_TRUE(backupe2e::shown(*program, "Backup completed!", kRunMs)) << program->trace();

    ASSERT_TRUE(handset->control("variant partial-puts on"));
    ASSERT_TRUE(handset->control("fail-after AT*PUT 40 1 <hangup>"));
    program->messages.texts.clear();
    restore(wallpapers, bakFile);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program->state().restoreFileMode; }, kRunMs)) << program->trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return lastMessage().contains("No file was deleted"); }, e2e::kEventMs))
        << program->messages.texts.join("|").toStdString();
    EXPECT_EQ(fs::file_size(root() + "/app3/picture/night.bmp"), 40u * 108u);  // 40 chunks of 108 bytes
    EXPECT_TRUE(lastMessage().contains(" Not written whole (the handset may hold them in part):\r\n/app3/picture/night.bmp\r\n"))
        << lastMessage().toStdString();
    EXPECT_FALSE(lastMessage().contains("keeps its own copies")) << lastMessage().toStdString();
}

}  // namespace

CORVANE_E2E_MAIN()
