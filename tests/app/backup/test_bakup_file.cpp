// The backup file: its layout byte by byte, and the strict reader against every truncation and
// every count or length that runs past the file.
#include "backup/BakupFile.h"
#include "shell/LinkApi.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

const QByteArray kMagic("$MORV-Lintora-BackupAndRestore-2000$");

QByteArray le(qint32 v) { return int32Le(v); }

// The two-file example: "/app3/picture/a.jpg" holding "ABC", "/app/sms/smstab" empty.
QByteArray exampleFile() {
    return kMagic + le(2) + le(19) + "/app3/picture/a.jpg" + le(15) + "/app/sms/smstab" + le(3) + "ABC" +
           le(0) + kMagic;
}

BakupCheck check(const QByteArray& bytes, QList<BakupEntry>* entries = nullptr) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readBakupStructure(buffer, entries);
}

class BakupFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

TEST_F(BakupFileTest, WriterProducesTheLayoutByteForByte) {
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(path("two.bak"), {"/app3/picture/a.jpg", "/app/sms/smstab"}));
    ASSERT_TRUE(writer.appendRecord("ABC"));
    ASSERT_TRUE(writer.appendRecord(QByteArray()));  // an empty copy: four zero bytes
    ASSERT_TRUE(writer.writeTrailer());
    const QByteArray bytes = read("two.bak");
    EXPECT_EQ(bytes.size(), 129);
    EXPECT_EQ(bytes, exampleFile());
    EXPECT_EQ(bytes.mid(36, 8).toHex(), "0200000013000000");
}

TEST_F(BakupFileTest, ReaderGivesPathsAndRecordsInTableOrder) {
    QList<BakupEntry> entries;
    ASSERT_EQ(check(exampleFile(), &entries), BakupCheck::Ok);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].path, "/app3/picture/a.jpg");
    EXPECT_EQ(entries[0].size, 3);
    EXPECT_EQ(exampleFile().mid(entries[0].dataOffset, 3), "ABC");
    EXPECT_EQ(entries[1].path, "/app/sms/smstab");
    EXPECT_EQ(entries[1].size, 0);

    write("two.bak", exampleFile());
    QByteArray content;
    ASSERT_TRUE(readBakupRecord(path("two.bak"), entries[0], &content));
    EXPECT_EQ(content, "ABC");
}

TEST_F(BakupFileTest, ChinesePathLengthCountsGbkBytes) {
    const QByteArray gbk = toGbk(QStringLiteral("/app3/picture/图.jpg"));
    EXPECT_EQ(gbk.size(), 20);
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(path("cn.bak"), {gbk}));
    ASSERT_TRUE(writer.appendRecord("x"));
    ASSERT_TRUE(writer.writeTrailer());
    QList<BakupEntry> entries;
    ASSERT_EQ(checkBakupFile(path("cn.bak"), &entries), BakupCheck::Ok);
    EXPECT_EQ(fromGbk(entries[0].path), QStringLiteral("/app3/picture/图.jpg"));
}

// A backup cut off anywhere lacks its closing marker; one whose marker was put back after a
// cut no longer adds up. Both are refused.
TEST_F(BakupFileTest, EveryTruncationIsCorrupt) {
    const QByteArray whole = exampleFile();
    for (int cut = 0; cut < whole.size(); ++cut) {
        EXPECT_EQ(check(whole.left(cut)), BakupCheck::Corrupt) << "cut at " << cut;
        if (cut < whole.size() - 36) {
            EXPECT_EQ(check(whole.left(cut) + kMagic), BakupCheck::Corrupt) << "cut at " << cut << " + marker";
        }
    }
}

TEST_F(BakupFileTest, CountsAndLengthsOutsideTheFileAreCorrupt) {
    const QByteArray table = le(19) + "/app3/picture/a.jpg";
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no files", kMagic + le(0) + kMagic},
        {"negative count", kMagic + le(-1) + table + le(3) + "ABC" + kMagic},
        {"count past the end", kMagic + le(2) + table + le(3) + "ABC" + kMagic},
        {"huge count", kMagic + le(0x7FFFFFFF) + table + le(3) + "ABC" + kMagic},
        {"empty path", kMagic + le(1) + le(0) + le(3) + "ABC" + kMagic},
        {"negative path length", kMagic + le(1) + le(-19) + "/app3/picture/a.jpg" + le(3) + "ABC" + kMagic},
        {"path past the end", kMagic + le(1) + le(200) + "/app3/picture/a.jpg" + le(3) + "ABC" + kMagic},
        {"path longer than any handset path", kMagic + le(1) + le(2000) + QByteArray(2000, 'a') + le(0) + kMagic},
        {"negative size", kMagic + le(1) + table + le(-3) + "ABC" + kMagic},
        {"size past the end", kMagic + le(1) + table + le(4) + "ABC" + kMagic},
        {"size short of the marker", kMagic + le(1) + table + le(2) + "ABC" + kMagic},
        {"a byte between records and marker", kMagic + le(1) + table + le(3) + "ABC" + "x" + kMagic},
        {"head marker wrong", QByteArray("$MORV-Lintora-BackupAndRestore-2001$") + le(1) + table + le(3) + "ABC" + kMagic},
        {"short file", QByteArray(20, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(check(c.bytes), BakupCheck::Corrupt) << c.what;
    EXPECT_EQ(check(kMagic + le(1) + table + le(3) + "ABC" + kMagic), BakupCheck::Ok);
}

TEST_F(BakupFileTest, NameMustEndInLowerCaseBakAndExist) {
    write("upper.BAK", exampleFile());
    write("lower.bak", exampleFile());
    write("short.bak", QByteArray(20, 'a'));
    EXPECT_EQ(checkBakupFile(path("upper.BAK"), nullptr), BakupCheck::BadName);
    EXPECT_EQ(checkBakupFile(path("missing.bak"), nullptr), BakupCheck::BadName);
    EXPECT_EQ(checkBakupFile(path("lower.bak"), nullptr), BakupCheck::Ok);
    EXPECT_EQ(checkBakupFile(path("short.bak"), nullptr), BakupCheck::Corrupt);
}

TEST_F(BakupFileTest, WriterReportsAFileItCannotCreate) {
    BakupFileWriter writer;
    EXPECT_FALSE(writer.create(path("no/such/folder/x.bak"), {"/a/b"}));
    EXPECT_FALSE(writer.appendRecord("x"));
    EXPECT_FALSE(writer.writeTrailer());
}

}  // namespace
