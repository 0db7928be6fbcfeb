// The store of the messages the handset delivered to the PC: kept across restarts, changed
// only whole, and a damaged file never overwritten.
#include "sms/DeliveredSms.h"

#include "ShellTestSupport.h"
#include "shell/AppState.h"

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
    void SetUp() override { corvane::appState().uiLanguage = 1; }  // the messages in English
    void TearDown() override { corvane::appState().uiLanguage = 0; }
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

// One entry the store cannot read among good ones: the good ones stay, in order; the whole file
// is kept as a copy beside the store, which is written again with what was read; the user is
// told once, and ids never come back.
TEST_F(DeliveredSmsTest, AnUnreadableEntryIsLeftOutAloneAndTheFileKeptAsACopy) {
    struct Case {
        const char* what;
        const char* bad;   // the middle entry as the file holds it
        int unreadable;    // entries the message counts; 0: "part of it"
        const char* tail;  // after the document
    };
    const Case cases[] = {
        {"not an object", "42", 1, ""},
        {"no id", R"({"number": "10086", "text": "lost"})", 1, ""},
        {"id 0", R"({"id": "0", "number": "10086", "text": "lost"})", 1, ""},
        {"an id that is no number", R"({"id": "x7", "number": "10086", "text": "lost"})", 1, ""},
        {"a text that is no text", R"({"id": "7", "number": "10086", "text": 5})", 1, ""},
        {"a comma missing inside the entry", R"({"id": "7", "number": "10086" "text": "lost"})", 1, ""},
        {"a stray byte inside the entry", "{\"id\": \"7\", \"number\": \"10086\", \x01\"text\": \"lost\"}", 1, ""},
        {"a tail another program wrote", R"({"id": "7", "number": "10086", "text": "kept too"})", 0, "\n{ damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path() + "/corvane");
        QByteArray file = QByteArray(R"({"messages": [{"id": "1", "number": "+8613912345678", "time": "26/12/17 10:00:00", )"
                                     R"("text": "first", "read": true}, )") +
                          c.bad + R"(, {"id": "3", "number": "10086", "text": "third \u0000 and on", "read": false}], )"
                          R"("nextId": "4"})" + c.tail;
        {
            QFile out(path());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        testsupport::ScriptedMessageBox box;
        DeliveredSmsStore store(path());
        QStringList texts;
        for (const DeliveredMessage& m : store.messages()) texts << m.text;
        QStringList expected{"first", QString("third ") + QChar(0) + " and on"};
        if (c.unreadable == 0) expected.insert(1, "kept too");
        EXPECT_EQ(texts, expected);
        EXPECT_TRUE(store.messages()[0].read);
        EXPECT_EQ(store.messages()[0].time, "26/12/17 10:00:00");

        ASSERT_FALSE(store.setAside().isEmpty());
        EXPECT_EQ(readAll(store.setAside()), file);
        ASSERT_EQ(box.texts.size(), 1);
        EXPECT_TRUE(box.texts[0].contains(store.setAside())) << box.texts[0].toStdString();
        const QString left = c.unreadable > 0 ? QString("%1 message(s) in it could not be read").arg(c.unreadable)
                                              : QString("part of it could not be read");
        EXPECT_TRUE(box.texts[0].contains(left)) << box.texts[0].toStdString();
        EXPECT_TRUE(box.texts[0].contains(QString("The %1 message(s) that could be read stay").arg(expected.size())));
        store.messages();
        ASSERT_TRUE(store.add("10010", "", "new"));
        EXPECT_EQ(box.texts.size(), 1) << "told once";
        EXPECT_GT(store.messages().back().id, 7u);

        // The next run finds a sound store: the same messages, nothing to say.
        DeliveredSmsStore next(path());
        EXPECT_EQ(next.messages(), store.messages());
        EXPECT_EQ(box.texts.size(), 1);
        EXPECT_TRUE(next.setAside().isEmpty());
    }
}

// Damaged twice: each damaged file is kept whole under a name of its own, the user is told once
// each time where it went, every message stays in the store, and no id comes back.
TEST_F(DeliveredSmsTest, DamagedTwiceEveryMessageIsKeptAndNoIdRepeats) {
    testsupport::ScriptedMessageBox box;
    std::vector<quint64> ids;
    QStringList asides;
    QStringList kept;
    for (const char* round : {"first", "second"}) {
        {
            DeliveredSmsStore store(path());
            store.messages();
            ASSERT_TRUE(store.add("10086", "26/12/17 10:00:00", QString("%1 a").arg(round)));
            ASSERT_TRUE(store.add("10086", "26/12/17 10:01:00", QString("%1 b").arg(round)));
            for (size_t i = store.messages().size() - 2; i < store.messages().size(); ++i) ids.push_back(store.messages()[i].id);
        }
        kept << QString("%1 a").arg(round) << QString("%1 b").arg(round);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\n{ damaged");  // a write cut short by another program
        file.close();
        const QByteArray damaged = readAll(path());
        box.texts.clear();
        DeliveredSmsStore store(path());
        QStringList texts;
        for (const DeliveredMessage& m : store.messages()) texts << m.text;
        EXPECT_EQ(texts, kept) << round;
        ASSERT_FALSE(store.setAside().isEmpty());
        EXPECT_EQ(readAll(store.setAside()), damaged) << round;
        asides << store.setAside();
        ASSERT_EQ(box.texts.size(), 1) << round;
        EXPECT_TRUE(box.texts[0].contains(store.setAside())) << box.texts[0].toStdString();
        store.messages();
        EXPECT_EQ(box.texts.size(), 1) << "told once";
    }
    EXPECT_NE(asides[0], asides[1]);
    DeliveredSmsStore store(path());
    ASSERT_TRUE(store.add("10086", "", "after"));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_GT(store.messages().back().id, ids.back()) << "a new id is above every id kept";
    // Every message removed, the next one still gets a new id.
    const quint64 last = store.messages().back().id;
    std::vector<quint64> all;
    for (const DeliveredMessage& m : store.messages()) all.push_back(m.id);
    ASSERT_TRUE(store.remove(all));
    DeliveredSmsStore reopened(path());
    ASSERT_TRUE(reopened.add("10086", "", "later"));
    EXPECT_GT(reopened.messages().back().id, last);
}

// A damaged file that can be neither copied nor moved is never written over: what could be read
// is shown for this run, and the user is told.
TEST_F(DeliveredSmsTest, ADamagedFileThatCannotBeCopiedIsNeverWrittenOver) {
    QDir().mkpath(dir.path() + "/corvane");
    const QByteArray file = R"({"messages": [{"id": "1", "number": "1", "text": "good"}, 42], "nextId": "2"})";
    {
        QFile out(path());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    QFile::setPermissions(dir.path() + "/corvane", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(dir.path() + "/corvane/probe").open(QIODevice::WriteOnly)) GTEST_SKIP() << "running as root";
    testsupport::ScriptedMessageBox box;
    DeliveredSmsStore store(path());
    ASSERT_EQ(store.messages().size(), 1u);
    EXPECT_EQ(store.messages()[0].text, "good");
    EXPECT_FALSE(store.add("10086", "", "this run only"));
    EXPECT_EQ(store.messages().size(), 2u);
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_TRUE(box.texts[0].contains("can be neither copied nor moved")) << box.texts[0].toStdString();
    QFile::setPermissions(dir.path() + "/corvane", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(path()), file);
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
