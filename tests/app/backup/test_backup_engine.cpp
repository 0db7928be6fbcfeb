// The backup and restore engine, moved on by scripted library texts through the dispatcher.
// A small scripted handset answers the engine's requests the way the library does: it writes
// the hand-off files, posts the result block and queues the completion texts.
#include "../connection/ConnectionFixture.h"
#include "connection/LinkSteps.h"
#include "backup/BackupEngine.h"
#include "backup/BackupSteps.h"
#include "backup/BakupFile.h"
#include "backup/BackupTexts.h"
#include "connection/Notifications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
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
    std::deque<std::pair<int, QString>> queue;    // (result status or -1, text)
    QString appFolder;

    void onCall(const QString& line) {
        auto args = [&line](const QString& name) { return line.mid(name.size() + 1, line.size() - name.size() - 2); };
        if (line.startsWith("getList(")) list(args("getList"));
        else if (line.startsWith("getFile(")) fetch(args("getFile"));
        else if (line.startsWith("putFile(")) put(args("putFile"));
        else if (line.startsWith("deleteFile(")) files.erase(args("deleteFile"));
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    void list(const QString& folder) {
        if (silentListings.count(folder)) {
            queue.push_back({0, notify::GetDirList});
            return;
        }
        QString text = "*LIST:" + folder + "\r\n";
        for (const auto& [path, content] : files) {
            const int slash = path.lastIndexOf('/');
            if (path.left(slash) == folder) text += "0," + path.mid(slash + 1) + "," + QString::number(content.size()) + "\r\n";
        }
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
};

class BackupEngineTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(m_work.isValid());
        state().appFolder = m_work.path() + "/";
        handset.appFolder = state().appFolder;
        engine = std::make_unique<BackupEngine>(state(), view);
        // The link's steps and the backup's, with this test's engine behind them.
        StepRegistry& steps = conn->dispatcher().steps();
        steps = StepRegistry{};
        registerLinkSteps(steps);
        registerBackupSteps(steps, [this] { return engine.get(); });
        api.onCall = [this](const QString& line) { handset.onCall(line); };
        makeConnected();
        bakFile = m_work.path() + "/phone.bak";
    }

    // Hands the queued answers to the dispatcher, each text after the one before it was handled,
    // until the handset has nothing more to say (bounded).
    void pump() {
        for (int guard = 0; guard < 10000 && !handset.queue.empty(); ++guard) {
            auto [status, text] = handset.queue.front();
            handset.queue.pop_front();
            if (status >= 0) noteBackupLinkResult(*engine, state(), status);
            deliver(text);
            deliver(QString());
            if (handset.queue.empty() && view.restoreTimerRunning) {
                view.restoreTimerRunning = false;
                engine->restoreTimerFired();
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
    EXPECT_EQ(api.callsNamed("getFile").first(), "getFile(/app/sms/smstab,SMS," + state().appFolder + ")");
    EXPECT_EQ(api.callsNamed("getList").size(), 7);

    QList<BakupEntry> entries;
    ASSERT_EQ(checkBakupFile(bakFile, &entries), BakupCheck::Ok);
    ASSERT_EQ(entries.size(), int(before.size()));
    QFile names(state().appFolder + "BakFileNameList.tmp");
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    EXPECT_EQ(names.readAll().count("\r\n"), int(before.size()));

    // A different handset, then the restore of everything.
    handset.files.clear();
    handset.files["/app3/picture/other.jpg"] = "other";
    handset.files["/app/dir/smpb0"] = "changed";
    view.messages.clear();
    engine->startRestore(BakKinds{true, true, true, true}, bakFile, entries);
    pump();
    EXPECT_EQ(view.messages, QStringList{baktext::restoreCompleted()});
    EXPECT_EQ(handset.files, before);
    EXPECT_FALSE(state().restoreFileMode);
    EXPECT_FALSE(QFile::exists(state().appFolder + "restore.tmp"));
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

TEST_F(BackupEngineTest, NothingToBackUpLeavesNoFile) {
    handset.files["/app/sms/smstab"] = QByteArray(23000, '\0');
    handset.files["/app/dir/smpbchartab"] = QByteArray(10, char(0xFF));
    api.smsNumInFlash = 0;
    QFile old(bakFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    backUp(BakKinds{false, false, true, true});
    EXPECT_EQ(view.messages, QStringList{baktext::noBackupInfo()});
    EXPECT_TRUE(api.callsNamed("getList").isEmpty());
    EXPECT_FALSE(QFile::exists(bakFile));
    EXPECT_FALSE(state().bakupFileMode);
    EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1);
}

// A fetch that fails or comes back short is fetched again once; a second failure ends the
// backup with a failure and a file that restore refuses.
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
        view.messages.clear();
        api.clear();
        backUp(BakKinds{true, false, false, false});
        EXPECT_EQ(checkBakupFile(bakFile, nullptr) == BakupCheck::Ok, c.completes) << c.what;
        const QString expected = c.completes ? baktext::backupCompleted() : baktext::backupFetchFailed("/app3/picture/a.jpg");
        EXPECT_EQ(view.messages, QStringList{expected}) << c.what;
        EXPECT_EQ(api.callsNamed("getFile").size(), c.completes ? 3 : 2) << c.what;
        EXPECT_FALSE(state().bakupFileMode) << c.what;
        EXPECT_FALSE(view.formOpen) << c.what;
        EXPECT_EQ(api.callsNamed("disMaskCall").size(), 1) << c.what;
    }
}

TEST_F(BackupEngineTest, RestoreOfOneKindPassesOverTheOtherRecords) {
    sampleHandset();
    api.smsNumInFlash = 1;
    backUp(BakKinds{true, false, true, false});
    QList<BakupEntry> entries;
    ASSERT_EQ(checkBakupFile(bakFile, &entries), BakupCheck::Ok);

    handset.files.clear();
    handset.files["/app/sms/dt/sms0009"] = "newer";
    handset.files["/app3/picture/keep.jpg"] = "keep";
    api.clear();
    engine->startRestore(BakKinds{false, false, true, false}, bakFile, entries);
    pump();
    EXPECT_EQ(api.callsNamed("getList"), QStringList({"getList(/app/sms)", "getList(/app/sms/dt)"}));
    EXPECT_EQ(api.callsNamed("deleteFile"), QStringList{"deleteFile(/app/sms/dt/sms0009)"});
    EXPECT_EQ(api.callsNamed("putFile").size(), 2);
    EXPECT_EQ(handset.files.count("/app/sms/dt/sms0009"), 0u);
    EXPECT_EQ(handset.files["/app3/picture/keep.jpg"], "keep");
    EXPECT_EQ(handset.files["/app/sms/dt/sms0000"], "message");
    EXPECT_EQ(handset.files.count("/app3/picture/a.jpg"), 0u);
}

// Stored paths come from a file: only plain names inside a walked folder are written, and a
// long run of passed-over records is a loop, not one nested step per record.
TEST_F(BackupEngineTest, RestoreWritesOnlyPlainNamesOfWalkedFolders) {
    QList<QByteArray> paths;
    for (int i = 0; i < 3000; ++i) paths << "/app3/picture/p" + QByteArray::number(i);
    paths << "/app/dir/../sms/smstab" << "/app/dirx/smpb0" << "/app/dir/smpb0";
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(bakFile, paths));
    for (int i = 0; i < paths.size(); ++i) ASSERT_TRUE(writer.appendRecord("r" + QByteArray::number(i)));
    ASSERT_TRUE(writer.writeTrailer());
    QList<BakupEntry> entries;
    ASSERT_EQ(checkBakupFile(bakFile, &entries), BakupCheck::Ok);

    engine->startRestore(BakKinds{false, false, false, true}, bakFile, entries);
    pump();
    EXPECT_EQ(api.callsNamed("putFile").size(), 1);
    EXPECT_EQ(handset.files["/app/dir/smpb0"], "r3002");
    EXPECT_EQ(view.messages, QStringList{baktext::restoreCompleted()});
}

TEST_F(BackupEngineTest, FailedPutIsRetriedOnceAndNamedAtTheEnd) {
    sampleHandset();
    api.smsNumInFlash = 1;
    backUp(BakKinds{false, false, false, true});
    QList<BakupEntry> entries;
    ASSERT_EQ(checkBakupFile(bakFile, &entries), BakupCheck::Ok);

    handset.failPuts["/app/dir/smpb0"] = 1;
    handset.failPuts["/app/dir/smpbchartab"] = 2;
    api.clear();
    view.messages.clear();
    engine->startRestore(BakKinds{false, false, false, true}, bakFile, entries);
    pump();
    EXPECT_EQ(api.callsNamed("putFile").size(), 4);
    EXPECT_EQ(view.messages, QStringList{baktext::restorePartlyFailed({"/app/dir/smpbchartab"})});
    EXPECT_EQ(handset.files.count("/app/dir/smpb0"), 1u);
}

TEST_F(BackupEngineTest, FailedListingStopsTheRestoreBeforeAnyDeletion) {
    sampleHandset();
    api.smsNumInFlash = 1;
    backUp(BakKinds{false, false, true, false});
    QList<BakupEntry> entries;
    ASSERT_EQ(checkBakupFile(bakFile, &entries), BakupCheck::Ok);
    handset.silentListings.insert("/app/sms/dt");
    api.clear();
    view.messages.clear();
    engine->startRestore(BakKinds{false, false, true, false}, bakFile, entries);
    pump();
    EXPECT_TRUE(api.callsNamed("deleteFile").isEmpty());
    EXPECT_TRUE(api.callsNamed("putFile").isEmpty());
    EXPECT_EQ(view.messages, QStringList{baktext::restoreListFailed("/app/sms/dt")});
    EXPECT_FALSE(state().restoreFileMode);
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
    EXPECT_FALSE(view.watchdogArmed);
    EXPECT_TRUE(window.actions.contains(
        "message:" + interruptedMessage(OperationKind::Backup, EndReason::Watchdog)));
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
