// The store of the messages the handset delivered to the PC: kept across restarts, changed
// only whole, and a damaged file never overwritten.
#include "sms/DeliveredSms.h"

#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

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

// Damaged twice: each damaged file is set aside whole under a name of its own, the user is told
// once where it went, every message stays in the store or in a set-aside, and no id comes back.
TEST_F(DeliveredSmsTest, DamagedTwiceEveryMessageIsKeptAndNoIdRepeats) {
    testsupport::ScriptedMessageBox box;
    std::vector<quint64> ids;
    QStringList asides;
    for (const char* round : {"first", "second"}) {
        {
            DeliveredSmsStore store(path());
            store.messages();
            ASSERT_TRUE(store.add("10086", "26/12/17 10:00:00", QString("%1 a").arg(round)));
            ASSERT_TRUE(store.add("10086", "26/12/17 10:01:00", QString("%1 b").arg(round)));
            for (const DeliveredMessage& m : store.messages()) ids.push_back(m.id);
        }
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\n{ damaged");  // a write cut short by another program
        file.close();
        const QByteArray damaged = readAll(path());
        box.texts.clear();
        DeliveredSmsStore store(path());
        EXPECT_TRUE(store.messages().empty()) << round;
        ASSERT_FALSE(store.setAside().isEmpty());
        EXPECT_EQ(readAll(store.setAside()), damaged) << round;
        asides << store.setAside();
        ASSERT_EQ(box.texts.size(), 1) << round;
        EXPECT_TRUE(box.texts[0].contains(store.setAside())) << box.texts[0].toStdString();
        store.messages();
        EXPECT_EQ(box.texts.size(), 1) << "told once";
    }
    EXPECT_NE(asides[0], asides[1]);
    QByteArray kept;
    for (const QString& aside : asides) kept += readAll(aside);
    for (const char* text : {"first a", "first b", "second a", "second b"}) EXPECT_TRUE(kept.contains(text)) << text;
    DeliveredSmsStore store(path());
    ASSERT_TRUE(store.add("10086", "", "after"));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_GT(store.messages().back().id, ids.back()) << "a new id is above every id set aside";
    // Every message removed, the next one still gets a new id.
    const quint64 last = store.messages().back().id;
    ASSERT_TRUE(store.remove({last}));
    DeliveredSmsStore reopened(path());
    ASSERT_TRUE(reopened.add("10086", "", "later"));
    EXPECT_GT(reopened.messages().back().id, last);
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
