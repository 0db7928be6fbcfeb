// The real program on the real library, next to the simulated handset: it starts, holds the
// single-instance lock (a second start ends at once with status 0), draws its work files and
// ends cleanly when asked to close.
#include "HandsetProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Runs the built program as a child process beside a simulated handset and judges it from outside,
// by its files, process state and exit code. SetUp prepares one environment whose run, config and
// work folders lie in a temporary directory, and startProgram hands it to each process, so two
// copies started by one test share the same folders. Since the program works at its own pace, the
// test polls for a file up to a deadline before it looks further.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        QDir(temp.path()).mkpath("run");
        // The XDG rules want the runtime folder open to its owner alone, and Qt complains about
        // other modes.
        QFile::setPermissions(temp.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", temp.path() + "/run");
        env.insert("XDG_CONFIG_HOME", temp.path() + "/config");
        env.insert("CORVANE_WORK_DIR", temp.path() + "/work");
        env.insert("RAVHELM_PORTS", QString::fromStdString(handset.devicePath()));
    }
    // A failed ASSERT leaves only this helper, so the calling test still runs on.
    void startProgram(QProcess& p) {
        p.setProcessEnvironment(env);
        p.setProgram(QString::fromStdString(testsupport::binDir()) + "/corvane");
        p.start();
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    bool waitForFile(const QString& path) {
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(path) && t.elapsed() < 10000) QThread::msleep(20);
        // Looks once more, so a file that appears during the last sleep still counts.
        return QFileInfo::exists(path);
    }

    QTemporaryDir temp;
    testsupport::HandsetProcess handset;
    QProcessEnvironment env;
};

TEST_F(ProgramTest, StartsOnceAndDrawsItsButtonImages) {
    QProcess first;
    startProgram(first);
    // The images are cut after the lock is taken, so from here the second start must find it held.
    ASSERT_TRUE(waitForFile(temp.path() + "/work/z20but1.bmp"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(temp.path() + "/work").permissions() & others);
    EXPECT_TRUE(QFileInfo(temp.path() + "/work").permissions() & QFile::ExeOwner);

    QProcess second;
    startProgram(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // SIGTERM runs the exit command: work files go, the program ends normally.
    QFile pbSim(temp.path() + "/work/pb.sim");
    ASSERT_TRUE(pbSim.open(QIODevice::WriteOnly));
    pbSim.close();
    first.terminate();
    const bool ended = first.waitForFinished(15000);
    // Kills before the ASSERT below, which would leave the test at once.
    if (!ended) first.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/work/pb.sim"));
    // Exit spares the cut button images; only the planted pb.sim has to go.
    EXPECT_TRUE(QFileInfo::exists(temp.path() + "/work/obut0.bmp"));
}

}  // namespace
