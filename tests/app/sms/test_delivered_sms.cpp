// The store of the messages the handset delivered to the PC: kept across restarts, changed
// only whole, and a damaged file never overwritten.
#include "sms/DeliveredSms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DeliveredSmsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/corvane/delivered-sms.json"; }
};

}  // namespace

TEST_F(DeliveredSmsTest, KeptMessagesSurviveARestartUntilRemoved) {
    {
        DeliveredSmsStore store(path());
        EXPECT_TRUE(store.messages().empty());
        ASSERT_TRUE(store.add("+8613912345678", "26/12/17 10:00:00", "are you there?"));
        ASSERT_TRUE(store.add("10086", "26/12/17 10:05:00", "line one\nline two, \"quoted\""));
        ASSERT_TRUE(store.markRead(store.messages()[0].id));
    }
    DeliveredSmsStore again(path());  // the next run of the program
    ASSERT_EQ(again.messages().size(), 2u);
    EXPECT_EQ(again.messages()[0], (DeliveredMessage{1, "+8613912345678", "26/12/17 10:00:00", "are you there?", true}));
    EXPECT_EQ(again.messages()[1].text, "line one\nline two, \"quoted\"");
    EXPECT_FALSE(again.messages()[1].read);
    // New ids never repeat those of the file.
    ASSERT_TRUE(again.add("1", "", "third"));
    EXPECT_EQ(again.messages()[2].id, 3u);
    ASSERT_TRUE(again.remove({1, 3}));
    DeliveredSmsStore third(path());
    ASSERT_EQ(third.messages().size(), 1u);
    EXPECT_EQ(third.messages()[0].number, "10086");
}

// A file the store cannot understand is set aside whole, never written over.
TEST_F(DeliveredSmsTest, DamagedFileIsSetAsideWhole) {
    const QByteArray damaged = "{\"messages\": [{\"id\": \"1\", \"number\": 5}";
    QDir().mkpath(dir.path() + "/corvane");
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    DeliveredSmsStore store(path());
    EXPECT_TRUE(store.messages().empty());
    EXPECT_EQ(readAll(path() + ".damaged"), damaged);
    ASSERT_TRUE(store.add("10086", "", "after"));
    EXPECT_EQ(DeliveredSmsStore(path()).messages().size(), 1u);
}

// A folder that cannot be written: the message stays for this run, and the call says so.
TEST_F(DeliveredSmsTest, UnwritableFolderIsReported) {
    QFile blocker(dir.path() + "/corvane");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    DeliveredSmsStore store(path());
    EXPECT_FALSE(store.add("10086", "", "kept in memory"));
    EXPECT_EQ(store.messages().size(), 1u);
}

TEST(DeliveredSmsPath, FollowsXdgDataHome) {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/somewhere/data");
    EXPECT_EQ(deliveredSmsPath(), "/somewhere/data/corvane/delivered-sms.json");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(deliveredSmsPath(), QDir::homePath() + "/.local/share/corvane/delivered-sms.json");
    qputenv("XDG_DATA_HOME", old);
}
