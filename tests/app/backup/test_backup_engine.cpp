// The backup and restore engine, moved on by scripted library texts through the dispatcher.
// A small scripted handset answers the engine's requests the way the library does: it writes
// the hand-off files, posts the result block and queues the completion texts.
#include "../connection/ConnectionFixture.h"
#include "backup/BackupEngine.h"
#include "backup/BackupSteps.h"
#include "backup/BakupFile.h"
#include "backup/BackupTexts.h"
#include "connection/Notifications.h"
#include "connection/RunningOperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <map>
#include <set>

using namespace corvane;

namespace {

class RecordingBackupView final : public BackupView {
public:
    QStringList actions;
    bool watchdogArmed = false;
    bool restoreTimerRunning = false;
    bool formOpen = false;
    QString label;
    void showMessage(const QString& t) override { actions << "message:" + t; messages << t; }
    void showPrePassProgress(const QString& l, int, int, int) override { actions << "prepass:" + l; }
    void closePrePassProgress() override {}
    void openBakProgress(const QString& l) override { formOpen = true; label = l; }
    void setBakBar(int, int, int) override {}
    void setBakLabel(const QString& t) override { label = t; }
    void clearBakBar() override {}
    void closeBakProgress() override { formOpen = false; }
    void startRestoreTimer() override { restoreTimerRunning = true; }
    void stopRestoreTimer() override { restoreTimerRunning = false; }
    void armWatchdog() override { watchdogArmed = true; }
    void disarmWatchdog() override { watchdogArmed = false; }
    // In place: each record's copy is done when its put is asked for, each fetched file's
    // append when it is fetched. Held back, the jobs wait for the test to run them.
    void runInBackground(std::function<void()> job, std::function<void()> done) override {
        if (holdJobs) {
            held.emplace_back(std::move(job), std::move(done));
            return;
        }
        job();
        done();
    }
    bool holdJobs = false;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> held;
    QStringList messages;
};

// Plays the handset behind the recording library.
class ScriptedHandset {
public:
    std::map<QString, QByteArray> files;          // handset path -> content
    std::map<QString, int> failFetches;           // path -> fetches still to fail
    std::map<QString, int> shortFetches;          // path -> fetches still to come back short
    std::map<QString, int> failPuts;              // path -> puts still to fail
    std::set<QString> silentListings;             // folders whose listing fails
    std::set<QString> missingFolders;             // folders (with all below them) not there
    std::map<QString, QString> damagedLines;      // folder -> lines its listing carries besides
    std::deque<std::pair<int, QString>> queue;    // (result status or -1, text)
    QString appFolder;

    void onCall(const QString& line) {
        auto args = [&line](const QString& name) { return line.mid(name.size() + 1, line.size() - name.size() - 2); };
        if (line.startsWith("getList(")) list(args("getList"));
        else if (line.startsWith("getFile(")) fetch(args("getFile"));
        else if (line.startsWith("putFile(")) put(args("putFile"));
        else if (line.startsWith("deleteFile(")) remove(args("deleteFile"));
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    bool exists(const QString& folder) const {
        static const QStringList folders{"/", "/app", "/app3", "/app3/picture", "/app3/melody", "/app3/mp3",
                                         "/app/sms", "/app/sms/dt", "/app/dir", "/app/dir/dt"};
        if (!folders.contains(folder)) return false;
        for (const QString& m : missingFolders) {
            if (folder == m || folder.startsWith(m + "/")) return false;
        }
        return true;
    }
    void list(const QString& folder) {
        if (silentListings.count(folder) || !exists(folder)) {
            queue.push_back({0, notify::GetDirList});
            return;
        }
        QString text = "*LIST:" + folder + "\r\n";
        for (const char* sub : {"app", "app3", "picture", "melody", "mp3", "sms", "dt", "dir"}) {
            const QString child = (folder == "/" ? folder : folder + "/") + sub;
            if (exists(child)) text += "1," + QString(sub) + ",0\r\n";
        }
        for (const auto& [path, content] : files) {
            const int slash = path.lastIndexOf('/');
            if (path.left(slash) == folder) text += "0," + path.mid(slash + 1) + "," + QString::number(content.size()) + "\r\n";
        }
        if (damagedLines.count(folder)) text += damagedLines[folder];
        text += "OK\r\n";
        writeFile(appFolder + "List.temp", toGbk(text));
        queue.push_back({-1, notify::GetDirList});
    }
    void fetch(const QString& args) {
        const int last = args.lastIndexOf(',');
        const int middle = args.lastIndexOf(',', last - 1);
        const QString path = args.left(middle);
        const QString local = args.mid(middle + 1, last - middle - 1);
        const QString folder = args.mid(last + 1);
        auto it = files.find(path);
        const bool fails = it == files.end() || failFetches[path]-- > 0;
        QByteArray content = it == files.end() ? QByteArray() : it->second;
        if (!fails && shortFetches[path]-- > 0) content.chop(1);
        writeFile(folder + local, fails ? QByteArray() : content);
        queue.push_back({-1, notify::Count});
        queue.push_back({fails ? 0 : 1, notify::UploadFile});
    }
    void put(const QString& args) {
        const int comma = args.lastIndexOf(',');
        const QString path = args.left(comma);
        QFile local(args.mid(comma + 1));
        const bool fails = !local.open(QIODevice::ReadOnly) || failPuts[path]-- > 0;
        if (!fails) {
            files[path] = local.readAll();
            queue.push_back({-1, notify::CountOk});
        }
        queue.push_back({fails ? 0 : 1, notify::DownloadFile});
    }
    // A remove's end is its result block alone.
    void remove(const QString& path) {
        const bool removed = files.erase(path) > 0;
        queue.push_back({-1, notify::DefaultProcess});
        queue.push_back({removed ? 1 : 0, QString()});
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class BackupEngineTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(m_work.isValid());
        state().appFolder = m_work.path() + "/";
        handset.appFolder = state().appFolder;
        engine = std::make_unique<BackupEngine>(state(), view);
        registerBackupSteps(conn->dispatcher().steps(), [this] { return engine.get(); });
        api.onCall = [this](const QString& line) { handset.onCall(line); };
        makeConnected();
        bakFile = m_work.path() + "/phone.bak";
        runningOperations().reset();
        runningOperations().services().closeProgressWindow = [] {};
        runningOperations().services().showMessage = [this](const QString& m) { view.messages << m; };
    }
    void TearDown() override {
        runningOperations().reset();
        ConnectionFixture::TearDown();
    }

    BakupContent readBack() {
        BakupContent content;
        EXPECT_EQ(readBakupFile(bakFile, &content), BakupCheck::Ok);
        return content;
    }
    void restore(const BakKinds& kinds) {
        engine->procRestoreKinds(kinds, readBack());
        pump();
    }

    // The request whose completion text this is; a remove ends with its result block alone.
    static int commandIdOf(const QString& text) {
        if (text == notify::GetDirList) return RAVHELM_CMD_GET_DIR_LIST;
        if (text == notify::UploadFile) return RAVHELM_CMD_UPLOAD_FILE;
        if (text == notify::DownloadFile) return RAVHELM_CMD_DWLOAD_FILE;
        return RAVHELM_CMD_REMOVE;
    }
    // Hands the queued answers to the dispatcher, each text after the one before it was handled,
    // until the handset has nothing more to say (bounded).
    void pump(int texts = 10000) {
        for (int guard = 0; guard < texts && !handset.queue.empty(); ++guard) {
            auto [status, text] = handset.queue.front();
            handset.queue.pop_front();
            if (status >= 0) linkResultRouter().deliver(commandIdOf(text), LinkResultBlock{status, status == 1 ? 0 : 52});
            if (!text.isEmpty()) deliver(text);
            deliver(QString());
            if (handset.queue.empty() && view.restoreTimerRunning) {
                view.restoreTimerRunning = false;
                engine->procStartRestore();
            }
        }
    }

    void sampleHandset() {
        handset.files["/app3/picture/a.jpg"] = QByteArray(3000, 'a');
        handset.files["/app3/picture/b,c.gif"] = "gif";
        handset.files["/app3/mp3/song.mp3"] = QByteArray(12000, 'm');
        QByteArray smstab(23000, '\0');
        handset.files["/app/sms/smstab"] = smstab;
        handset.files["/app/sms/dt/sms0000"] = "message";
        handset.files["/app/dir/smpbchartab"] = QByteArray(100, char(0xFF)) + "\x01";
        handset.files["/app/dir/smpb0"] = QByteArray();
    }

    std::map<QString, QByteArray> backUp(const BakKinds& kinds) {
        engine->startBackup(kinds, bakFile);
        pump();
        return handset.files;
    }

    QTemporaryDir m_work;
    RecordingBackupView view;
    ScriptedHandset handset;
    std::unique_ptr<BackupEngine> engine;
    QString bakFile;
};

TEST_F(BackupEngineTest, BackupThenRestoreGivesEveryFileBack) {
    sampleHandset();
    api.smsNumInFlash = 1;
    const auto before = backUp(BakKinds{true, true, true, true});
    EXPECT_EQ(view.messages, QStringList{"Backup completed!"});
    EXPECT_FALSE(state().bakupFileMode);
    EXPECT_FALSE(view.formOpen);
    EXPECT_FALSE(view.watchdogArmed);
    EXPECT_FALSE(runningOperations().anyRunning());
    EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
    EXPECT_EQ(api.callsNamed("getFile").first(), "getFile(/app/sms/smstab,SMS," + state().appFolder + ")");
    EXPECT_EQ(api.callsNamed("getList").size(), 7);

    const BakupContent content = readBack();
    EXPECT_TRUE(content.sealed);
    ASSERT_EQ(content.entries.size(), int(before.size()));
    QFile names(state().appFolder + "BakFileNameList.tmp");
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    EXPECT_EQ(names.readAll().count("\r\n"), int(before.size()));

    // A different handset, then the restore of everything: every put first, then the removal
    // of the one file the backup does not hold.
    handset.files.clear();
    handset.files["/app3/picture/other.jpg"] = "other";
    handset.files["/app/dir/smpb0"] = "changed";
    view.messages.clear();
    api.clear();
    restore(BakKinds{true, true, true, true});
    EXPECT_EQ(view.messages, QStringList{baktext::restoreCompleted() + "\r\n" +
                                         baktext::restoreRemoved({"/app3/picture/other.jpg"})});
    EXPECT_EQ(handset.files, before);
    EXPECT_FALSE(state().restoreFileMode);
    EXPECT_FALSE(QFile::exists(state().appFolder + "restore.tmp"));
    const QStringList calls = api.calls();
    const int firstRemove = int(std::find_if(calls.begin(), calls.end(), [](const QString& c) { return c.startsWith("deleteFile("); }) - calls.begin());
    const int lastPut = int(std::find_if(calls.rbegin(), calls.rend(), [](const QString& c) { return c.startsWith("putFile("); }).base() - calls.begin());
    EXPECT_LE(lastPut, firstRemove);
    EXPECT_EQ(api.callsNamed("deleteFile"), QStringList{"deleteFile(/app3/picture/other.jpg)"});
    EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
}

TEST_F(BackupEngineTest, PrePassDropsOnlyStoresJudgedEmpty) {
    sampleHandset();
    handset.files["/app/dir/smpbchartab"] = QByteArray(40000, char(0xFF));
    struct Case {
        const char* what;
        int smsCount;         // what the slot-file test answers
        bool failSmsFetch;
        BakKinds kindsLeft;
    } cases[] = {
        {"empty SMS store", 0, false, BakKinds{true, false, false, false}},
        {"messages held", 3, false, BakKinds{true, false, true, false}},
        {"slot file cannot be judged", -1, false, BakKinds{true, false, true, false}},
        {"slot file not fetched", 0, true, BakKinds{true, false, true, false}},
    };
    for (const Case& c : cases) {
        api.smsNumInFlash = c.smsCount;
        handset.failFetches["/app/sms/smstab"] = c.failSmsFetch ? 1 : 0;
        view.messages.clear();
        backUp(BakKinds{true, false, true, true});
        EXPECT_EQ(engine->kinds(), c.kindsLeft) << c.what;
        EXPECT_EQ(view.messages, QStringList{"Backup completed!"}) << c.what;
    }
}

// Nothing found to back up: said so, and an older file of the chosen name is kept.
TEST_F(BackupEngineTest, NothingToBackUpKeepsTheOlderFile) {
    handset.files["/app/sms/smstab"] = QByteArray(23000, '\0');
    handset.files["/app/dir/smpbchartab"] = QByteArray(10, char(0xFF));
    api.smsNumInFlash = 0;
    QFile old(bakFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    backUp(BakKinds{false, false, true, true});
    EXPECT_EQ(view.messages, QStringList{baktext::noBackupInfo()});
    EXPECT_TRUE(api.callsNamed("getList").isEmpty());
    EXPECT_EQ(fileBytes(bakFile), "older");
    EXPECT_FALSE(state().bakupFileMode);
    EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
}

// A fetch that fails or comes back short is fetched again once; a second failure ends the
// backup with a failure, and the older file of the name is left byte for byte.
TEST_F(BackupEngineTest, BrokenFetchIsRetriedOnceThenFailsTheBackup) {
    struct Case {
        const char* what;
        int failed;
        int shortened;
        bool completes;
    } cases[] = {
        {"one failure", 1, 0, true},
        {"one short copy", 0, 1, true},
        {"two failures", 2, 0, false},
        {"two short copies", 0, 2, false},
    };
    for (const Case& c : cases) {
        handset.files.clear();
        handset.files["/app3/picture/a.jpg"] = QByteArray(3000, 'a');
        handset.files["/app3/picture/b.jpg"] = QByteArray(2000, 'b');
        handset.failFetches["/app3/picture/a.jpg"] = c.failed;
        handset.shortFetches["/app3/picture/a.jpg"] = c.shortened;
        QFile::remove(bakFile);
        QFile old(bakFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();
        view.messages.clear();
        api.clear();
        backUp(BakKinds{true, false, false, false});
        EXPECT_EQ(fileBytes(bakFile) == "older", !c.completes) << c.what;
        const QString expected = c.completes ? baktext::backupCompleted() : baktext::backupFetchFailed("/app3/picture/a.jpg");
        EXPECT_EQ(view.messages, QStringList{expected}) << c.what;
        EXPECT_EQ(api.callsNamed("getFile").size(), c.completes ? 3 : 2) << c.what;
        EXPECT_FALSE(state().bakupFileMode) << c.what;
        EXPECT_FALSE(view.formOpen) << c.what;
        EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1) << c.what;
        EXPECT_EQ(QDir(m_work.path()).entryList({"phone.bak*"}, QDir::Files), QStringList{"phone.bak"}) << c.what;
    }
}

// A folder that is not on the handset is an empty folder; one that is there but cannot be
// listed fails the backup.
TEST_F(BackupEngineTest, MissingFolderIsEmptyAndUnreadableFolderFailsTheBackup) {
    struct Case {
        const char* what;
        const char* missing;
        const char* silent;
        QString message;
        int stored;
    } cases[] = {
        {"mp3 folder missing", "/app3/mp3", "", baktext::backupCompleted(), 1},
        {"melody folder missing", "/app3/melody", "", baktext::backupCompleted(), 1},
        {"every folder of the kind missing", "/app3", "", baktext::noBackupInfo(), -1},
        {"mp3 folder unreadable", "", "/app3/mp3", baktext::backupFetchFailed("/app3/mp3"), -1},
    };
    for (const Case& c : cases) {
        handset.files.clear();
        handset.missingFolders.clear();
        handset.silentListings.clear();
        if (*c.missing) handset.missingFolders.insert(c.missing);
        if (*c.silent) handset.silentListings.insert(c.silent);
        if (std::string(c.missing) != "/app3/melody" && std::string(c.missing) != "/app3") {
            handset.files["/app3/melody/tune.mid"] = "tune";
        }
        if (std::string(c.missing) == "/app3/melody") handset.files["/app3/mp3/song.mp3"] = "song";
        QFile::remove(bakFile);
        view.messages.clear();
        backUp(BakKinds{false, true, false, false});
        EXPECT_EQ(view.messages, QStringList{c.message}) << c.what;
        if (c.stored > 0) {
            EXPECT_EQ(readBack().entries.size(), c.stored) << c.what;
        }
        EXPECT_EQ(QFile::exists(bakFile), c.stored > 0 || c.message == baktext::backupCompleted()) << c.what;
        EXPECT_FALSE(runningOperations().anyRunning()) << c.what;
    }
}

// Handset files whose names may not go into a command ("?" stands for a character outside GBK)
// are left out and named; the rest is backed up.
TEST_F(BackupEngineTest, NamesThatCannotBeStoredAreLeftOutAndNamed) {
    const QStringList leftOut{"/app3/picture/Se?or.gif",   "/app3/picture/a\"b.jpg",
                              "/app3/picture/back\\slash.jpg", "/app3/picture/ring;+CFUN=0.jpg",
                              "/app3/picture/st*r.jpg",    "/app3/picture/tab\there.jpg"};
    struct Case {
        const char* what;
        bool withPlainFile;
        QString message;
    } cases[] = {
        {"beside a plain file", true, baktext::backupCompleted()},
        {"alone", false, baktext::noBackupInfo()},
    };
    for (const Case& c : cases) {
        handset.files.clear();
        for (const QString& path : leftOut) handset.files[path] = "x";
        if (c.withPlainFile) handset.files["/app3/picture/a.jpg"] = "a";
        QFile::remove(bakFile);
        view.messages.clear();
        api.clear();
        backUp(BakKinds{true, false, false, false});
        EXPECT_EQ(view.messages, QStringList{c.message + "\r\n" + baktext::backupLeftOut(leftOut)}) << c.what;
        EXPECT_EQ(api.callsNamed("getFile").size(), c.withPlainFile ? 1 : 0) << c.what;
        if (c.withPlainFile) {
            ASSERT_EQ(readBack().entries.size(), 1) << c.what;
        }
        EXPECT_FALSE(runningOperations().anyRunning()) << c.what;
    }
}

// A handset whose file system ignores case lists "A.JPG" for the stored "a.jpg": the put
// replaces it, and the deletion step must not remove it again.
TEST_F(BackupEngineTest, DeletionStepIgnoresCase) {
    handset.files["/app3/picture/a.jpg"] = "a";
    backUp(BakKinds{true, false, false, false});
    handset.files.clear();
    handset.files["/app3/picture/A.JPG"] = "older a";
    handset.files["/app3/picture/b.jpg"] = "b";
    api.clear();
    restore(BakKinds{true, false, false, false});
    EXPECT_EQ(api.callsNamed("deleteFile"), QStringList{"deleteFile(/app3/picture/b.jpg)"});
}

// The deletion step sends no name that may not go into a command, nor a name a listing puts in
// another folder: those files stay on the handset and the end message names them; the others
// the backup does not hold are removed.
TEST_F(BackupEngineTest, DeletionStepLeavesAndNamesFilesItMayNotName) {
    handset.files["/app3/picture/keep.jpg"] = "k";
    backUp(BakKinds{true, false, false, false});
    const QStringList unsafe{"/app3/picture/Se?or.gif", "/app3/picture/a;b.gif", "/app3/picture/q\"t.gif",
                             "/app3/picture/st*r.gif", "/app3/picture/x\\y.gif"};
    for (const QString& path : unsafe) handset.files[path] = "x";
    handset.files["/app3/picture/b,c.gif"] = "not in the backup";
    handset.damagedLines["/app3/picture"] = "0,../../app/sms/smstab,17\r\n*LIST:/app/sms\r\n0,smstab,17\r\n";
    handset.files["/app/sms/smstab"] = "the message store";
    api.clear();
    view.messages.clear();
    restore(BakKinds{true, false, false, false});
    EXPECT_EQ(api.callsNamed("deleteFile"), QStringList{"deleteFile(/app3/picture/b,c.gif)"});
    for (const QString& path : unsafe) EXPECT_EQ(handset.files[path], "x") << path.toStdString();
    EXPECT_EQ(handset.files["/app/sms/smstab"], "the message store");
    const QStringList left = unsafe + QStringList{"/app3/picture/../../app/sms/smstab", "/app/sms/smstab"};
    EXPECT_EQ(view.messages, QStringList{baktext::restoreCompleted() + "\r\n" +
                                         baktext::restoreRemoved({"/app3/picture/b,c.gif"}) + "\r\n" +
                                         baktext::restoreLeftUnsent(left)});
}

// The records are read from the file as it was checked. A file put in its place meanwhile
// changes nothing; a change written into it, even one whose times were put back, stops the
// restore before the next record, with nothing removed and the message saying what was written.
TEST_F(BackupEngineTest, BackupFileChangedDuringTheRestore) {
    handset.files["/app3/picture/a.jpg"] = "a";
    handset.files["/app3/picture/b.jpg"] = "b";
    backUp(BakKinds{true, false, false, false});
    const QByteArray checked = fileBytes(bakFile);
    enum class Change { Renamed, Appended, TimesPutBack };
    struct Case {
        const char* what;
        Change change;
        bool inPlace;  // written into the file, else a new file renamed over it
    } cases[] = {{"replaced by a rename", Change::Renamed, false},
                 {"written into", Change::Appended, true},
                 {"a byte changed, its times put back", Change::TimesPutBack, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handset.files["/app3/picture/a.jpg"] = "older";
        handset.files["/app3/picture/other.jpg"] = "not in the backup";
        view.messages.clear();
        api.clear();
        BakupContent content = readBack();
        if (c.change == Change::Appended) {
            QFile file(bakFile);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Append));
            file.write("more");
        } else if (c.change == Change::TimesPutBack) {
            const QByteArray name = QFile::encodeName(bakFile);
            struct stat before {};
            ASSERT_EQ(::stat(name.constData(), &before), 0);
            QFile file(bakFile);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(content.entries[0].dataOffset));
            ASSERT_EQ(file.write("z"), 1);
            file.close();
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        } else {
            QFile other(bakFile + ".new");
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("another file");
            other.close();
            ASSERT_TRUE(std::rename(QFile::encodeName(bakFile + ".new").constData(), QFile::encodeName(bakFile).constData()) == 0);
        }
        engine->procRestoreKinds(BakKinds{true, false, false, false}, content);
        content = {};
        pump();
        ASSERT_EQ(view.messages.size(), 1);
        if (c.inPlace) {
            EXPECT_TRUE(view.messages[0].startsWith(baktext::restoreSourceChanged(bakFile))) << view.messages[0].toStdString();
            EXPECT_TRUE(view.messages[0].contains("No file was deleted from the handset.")) << view.messages[0].toStdString();
            EXPECT_TRUE(api.callsNamed("putFile").isEmpty());
            EXPECT_EQ(handset.files["/app3/picture/a.jpg"], "older");
        } else {
            EXPECT_EQ(handset.files["/app3/picture/a.jpg"], "a");
            EXPECT_EQ(handset.files["/app3/picture/b.jpg"], "b");
        }
        EXPECT_EQ(handset.files.count("/app3/picture/other.jpg"), c.inPlace ? 1u : 0u);
        EXPECT_FALSE(state().restoreFileMode);
        EXPECT_FALSE(runningOperations().anyRunning());
        EXPECT_FALSE(QFile::exists(state().appFolder + "restore.tmp"));
        // The next case starts from the backup as it was written.
        QFile whole(bakFile);
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly | QIODevice::Truncate));
        whole.write(checked);
    }
}

// The link is lost in the middle of the transfer: the older backup is left byte for byte, no
// temporary file stays behind, and the message says so.
TEST_F(BackupEngineTest, CutOffBackupLeavesTheOlderFileAsItWas) {
    sampleHandset();
    QFile old(bakFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older backup");
    old.close();
    engine->startBackup(BakKinds{true, true, false, false}, bakFile);
    pump(6);  // three listings, then the first fetch
    ASSERT_TRUE(state().bakupFileMode);
    deliver(notify::Disconnect);
    EXPECT_FALSE(state().bakupFileMode);
    EXPECT_FALSE(view.formOpen);
    EXPECT_EQ(fileBytes(bakFile), "older backup");
    EXPECT_EQ(QDir(m_work.path()).entryList({"phone.bak*"}, QDir::Files), QStringList{"phone.bak"});
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.messages[0].contains("no new backup was written")) << view.messages[0].toStdString();
    // A late completion of the fetch changes nothing.
    pump();
    EXPECT_EQ(fileBytes(bakFile), "older backup");
    EXPECT_EQ(view.messages.size(), 1);
}

// The link is lost while a fetched file is being appended off the window's thread: the backup
// ends at once through its one end, the append then stops without going on to another fetch,
// and neither the unfinished file nor anything else of the new backup is left.
TEST_F(BackupEngineTest, LinkLostDuringAnAppendLeavesNoPartialFile) {
    handset.files["/app3/picture/big.jpg"] = QByteArray(3 * 1024 * 1024, 'b');
    handset.files["/app3/picture/next.jpg"] = "next";
    QFile old(bakFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older backup");
    old.close();
    view.holdJobs = true;
    engine->startBackup(BakKinds{true, false, false, false}, bakFile);
    pump();
    ASSERT_EQ(view.held.size(), 1u);  // the append of big.jpg
    deliver(notify::Disconnect);
    EXPECT_FALSE(state().bakupFileMode);
    EXPECT_FALSE(view.formOpen);
    EXPECT_FALSE(runningOperations().anyRunning());
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.messages[0].contains("no new backup was written")) << view.messages[0].toStdString();

    auto [job, done] = std::move(view.held.front());
    view.held.clear();
    job();
    done();
    job = nullptr;  // the last hold on the unfinished file
    EXPECT_EQ(api.callsNamed("getFile").size(), 1);
    EXPECT_EQ(view.messages.size(), 1);
    EXPECT_EQ(fileBytes(bakFile), "older backup");
    EXPECT_EQ(QDir(m_work.path()).entryList({"phone.bak*"}, QDir::Files), QStringList{"phone.bak"});
}

TEST_F(BackupEngineTest, RestoreOfOneKindPassesOverTheOtherRecords) {
    sampleHandset();
    api.smsNumInFlash = 1;
    backUp(BakKinds{true, false, true, false});

    handset.files.clear();
    handset.files["/app/sms/dt/sms0009"] = "newer";
    handset.files["/app3/picture/keep.jpg"] = "keep";
    api.clear();
    restore(BakKinds{false, false, true, false});
    EXPECT_EQ(api.callsNamed("getList"), QStringList({"getList(/app/sms)", "getList(/app/sms/dt)"}));
    EXPECT_EQ(api.callsNamed("deleteFile"), QStringList{"deleteFile(/app/sms/dt/sms0009)"});
    EXPECT_EQ(api.callsNamed("putFile").size(), 2);
    EXPECT_EQ(handset.files.count("/app/sms/dt/sms0009"), 0u);
    EXPECT_EQ(handset.files["/app3/picture/keep.jpg"], "keep");
    EXPECT_EQ(handset.files["/app/sms/dt/sms0000"], "message");
    EXPECT_EQ(handset.files.count("/app3/picture/a.jpg"), 0u);
}

// A long run of passed-over records is a loop, not one nested step per record; a record whose
// name may not go into a command ("." or "..", ";" and the like) is passed over and named.
TEST_F(BackupEngineTest, PassedOverRecordsAreALoopAndUnsendableNamesAreNamed) {
    QList<QByteArray> paths;
    for (int i = 0; i < 3000; ++i) paths << "/app3/picture/p" + QByteArray::number(i);
    paths << "/app/dir/smpb0" << "/app/dir/a..b" << "/app/dir/a;+CFUN=0" << "/app/dir/q\"t";
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(bakFile, paths));
    for (int i = 0; i < paths.size(); ++i) ASSERT_TRUE(writer.appendRecord("r" + QByteArray::number(i)));
    ASSERT_TRUE(writer.writeTrailer());
    BakupContent content = readBack();
    content.entries.append(content.entries.last());
    content.entries.last().path = "/app/dir/..";

    engine->procRestoreKinds(BakKinds{false, false, false, true}, content);
    pump();
    EXPECT_EQ(api.callsNamed("putFile").size(), 2);
    EXPECT_EQ(handset.files["/app/dir/smpb0"], "r3000");
    EXPECT_EQ(handset.files["/app/dir/a..b"], "r3001");
    EXPECT_EQ(view.messages, QStringList{baktext::restoreCompleted() + "\r\n" +
                                         baktext::restorePassedOver({"/app/dir/a;+CFUN=0", "/app/dir/q\"t", "/app/dir/.."})});
}

// A sound backup of another handset model: the records in this handset's folders of the chosen
// kind are put, the others are passed over; those in folders this handset does not have (or
// that climb out of their folder) are named, as are names the handset cannot take.
TEST_F(BackupEngineTest, RecordsOfAnotherModelArePassedOverAndNamed) {
    const QList<QByteArray> paths{"/app2/picture/sun.jpg", "/app2/melody/tune.mid", "/app/sms/smstab",
                                  "/app/sms/dt/sms0001",   "/app/sms/../dir/smpb0", "/app/sms/..",
                                  "/app3/picture/a.jpg",   "/app/sms/dt/\x81"};
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(bakFile, paths));
    for (const QByteArray& p : paths) ASSERT_TRUE(writer.appendRecord("content of " + p));
    ASSERT_TRUE(writer.writeTrailer());
    handset.files["/app/sms/dt/sms0009"] = "not in the backup";
    handset.files["/app/dir/smpb0"] = "phonebook";

    restore(BakKinds{false, false, true, false});
    EXPECT_EQ(api.callsNamed("putFile").size(), 2);
    EXPECT_EQ(handset.files["/app/sms/smstab"], "content of /app/sms/smstab");
    EXPECT_EQ(handset.files["/app/sms/dt/sms0001"], "content of /app/sms/dt/sms0001");
    EXPECT_EQ(handset.files["/app/dir/smpb0"], "phonebook");
    EXPECT_EQ(handset.files.count("/app3/picture/a.jpg"), 0u);
    EXPECT_EQ(view.messages,
              QStringList{baktext::restoreCompleted() + "\r\n" + baktext::restoreRemoved({"/app/sms/dt/sms0009"}) +
                          "\r\n" + baktext::restorePassedOver({"/app/sms/..", fromGbk("/app/sms/dt/\x81")}) + "\r\n" +
                          baktext::restoreNotThisHandset({"/app2/picture/sun.jpg", "/app2/melody/tune.mid",
                                                          "/app/sms/../dir/smpb0"})});
    EXPECT_FALSE(state().restoreFileMode);
    EXPECT_FALSE(runningOperations().anyRunning());
}

// A put that fails twice is named; nothing is removed from the handset then.
TEST_F(BackupEngineTest, FailedPutIsRetriedOnceAndNothingIsRemoved) {
    sampleHandset();
    api.smsNumInFlash = 1;
    backUp(BakKinds{false, false, false, true});

    handset.files["/app/dir/dt/stranger"] = "not in the backup";
    handset.failPuts["/app/dir/smpb0"] = 1;
    handset.failPuts["/app/dir/smpbchartab"] = 2;
    api.clear();
    view.messages.clear();
    restore(BakKinds{false, false, false, true});
    EXPECT_EQ(api.callsNamed("putFile").size(), 4);
    EXPECT_TRUE(api.callsNamed("deleteFile").isEmpty());
    EXPECT_EQ(view.messages, QStringList{baktext::restoreNotAllWritten({"/app/dir/smpbchartab"})});
    EXPECT_EQ(handset.files.count("/app/dir/smpb0"), 1u);
    EXPECT_EQ(handset.files["/app/dir/dt/stranger"], "not in the backup");
}

TEST_F(BackupEngineTest, FailedListingStopsTheRestoreBeforeAnyChange) {
    sampleHandset();
    api.smsNumInFlash = 1;
    backUp(BakKinds{false, false, true, false});
    handset.silentListings.insert("/app/sms/dt");
    api.clear();
    view.messages.clear();
    restore(BakKinds{false, false, true, false});
    EXPECT_TRUE(api.callsNamed("deleteFile").isEmpty());
    EXPECT_TRUE(api.callsNamed("putFile").isEmpty());
    EXPECT_EQ(view.messages, QStringList{baktext::restoreListFailed("/app/sms/dt")});
    EXPECT_FALSE(state().restoreFileMode);
}

// The link is lost after the first put: no handset file was removed, and the message names
// what was and was not written.
TEST_F(BackupEngineTest, CutOffRestoreRemovesNothingAndSaysWhatWasWritten) {
    sampleHandset();
    api.smsNumInFlash = 1;
    backUp(BakKinds{true, false, false, false});
    handset.files["/app3/picture/stranger.jpg"] = "not in the backup";
    handset.files["/app3/picture/a.jpg"] = "older a";
    const auto before = handset.files;
    view.messages.clear();
    engine->procRestoreKinds(BakKinds{true, false, false, false}, readBack());
    pump(1);  // the listing; then the timer's first put: a.jpg
    pump(2);  // its W_CountOK and W_CMD_DWLOAD_FILE: the second put starts
    deliver(notify::Disconnect);
    EXPECT_FALSE(state().restoreFileMode);
    for (const auto& [path, bytes] : before) EXPECT_EQ(handset.files.count(path), 1u) << path.toStdString();
    ASSERT_EQ(view.messages.size(), 1);
    // The second put had begun: a handset that writes as the chunks come may hold it in part.
    const QString expected = baktext::restoreCutWhileWriting(1, 2, {"/app3/picture/b,c.gif"}, {});
    EXPECT_TRUE(view.messages[0].endsWith(expected)) << view.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(state().appFolder + "restore.tmp"));
}

// The link is lost once every record is on the handset, while the files the backup does not
// hold are being removed: the message says every file was written and names those left.
TEST_F(BackupEngineTest, CutOffWhileRemovingNamesTheFilesLeft) {
    sampleHandset();
    backUp(BakKinds{true, false, false, false});
    handset.files["/app3/picture/x1.jpg"] = "x1";
    handset.files["/app3/picture/x2.jpg"] = "x2";
    view.messages.clear();
    engine->procRestoreKinds(BakKinds{true, false, false, false}, readBack());
    pump(1 + 4 + 2);  // the listing, two puts, the first removal's two answers
    ASSERT_TRUE(state().restoreFileMode);
    deliver(notify::Disconnect);
    EXPECT_FALSE(state().restoreFileMode);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.messages[0].endsWith(baktext::restoreCutWhileDeleting({"/app3/picture/x1.jpg"}, {"/app3/picture/x2.jpg"})))
        << view.messages[0].toStdString();
}

TEST_F(BackupEngineTest, WatchdogEndsASilentBackup) {
    sampleHandset();
    engine->startBackup(BakKinds{true, false, false, false}, bakFile);
    EXPECT_TRUE(view.watchdogArmed);
    // The handset never answers the listing.
    handset.queue.clear();
    EXPECT_GT(tickUntilLost(200), 0);
    EXPECT_FALSE(state().bakupFileMode);
    EXPECT_FALSE(view.formOpen);
    EXPECT_FALSE(runningOperations().anyRunning());
    EXPECT_FALSE(QFile::exists(bakFile));
}

TEST_F(BackupEngineTest, TransferTicksGrowTheCounterUpToItsMaximum) {
    handset.files["/app3/mp3/big.mp3"] = QByteArray(23000, 'x');  // maximum 5
    engine->startBackup(BakKinds{false, true, false, false}, bakFile);
    for (int i = 0; i < 2; ++i) {  // the two listings
        auto [status, text] = handset.queue.front();
        handset.queue.pop_front();
        deliver(text);
    }
    ASSERT_EQ(engine->barMaximum(), 5);
    for (int i = 0; i < 8; ++i) {
        deliver(notify::Count);
        deliver(QString());
    }
    EXPECT_EQ(engine->barValue(), 5);
    EXPECT_EQ(view.label, "Backuping： big.mp3");
}

}  // namespace
