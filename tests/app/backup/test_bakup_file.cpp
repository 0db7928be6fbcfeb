// The backup file: its layout byte by byte, its seal, and the strict reader against every
// truncation, every one-byte damage, every count or length that runs past the file and every
// stored path a restore must not write.
#include "backup/BakupFile.h"
#include "backup/BackupRules.h"
#include "shell/LinkApi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

const QByteArray kMagic("$MORV-Lintora-BackupAndRestore-2000$");
const QStringList kFolders = bakKindFolders(BakKinds{true, true, true, true}, "/app3/", "/app/");

QByteArray le(qint32 v) { return int32Le(v); }
QByteArray digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
// The seal: the digest of everything before it and the marker once more.
QByteArray sealed(const QByteArray& bytes) { return bytes + digest(bytes) + kMagic; }
// The first sealed form: the digest alone after the closing marker.
QByteArray firstSealed(const QByteArray& bytes) { return bytes + digest(bytes); }

// The two-file example: "/app3/picture/a.jpg" holding "ABC", "/app/sms/smstab" empty.
QByteArray exampleFile() {
    return kMagic + le(2) + le(19) + "/app3/picture/a.jpg" + le(15) + "/app/sms/smstab" + le(3) + "ABC" +
           le(0) + kMagic;
}

QByteArray tableEntry(const QByteArray& path) { return le(path.size()) + path; }

// Records made of zero runs: without the digest, a changed size can line up again on them.
QByteArray zeroRunFile() {
    return kMagic + le(3) + tableEntry("/app3/picture/a.gif") + tableEntry("/app3/melody/b.wav") +
           tableEntry("/app/dir/smpb0") + le(8) + QByteArray(4, '\0') + "GIF8" + le(12) + QByteArray(12, '\0') +
           le(0) + kMagic;
}

BakupCheck check(const QByteArray& bytes, BakupContent* content = nullptr) {
    return checkBakupBytes(bytes, kFolders, content);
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

TEST_F(BakupFileTest, WriterProducesTheLayoutByteForByteAndSealsIt) {
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(path("two.bak"), {"/app3/picture/a.jpg", "/app/sms/smstab"}));
    ASSERT_TRUE(writer.appendRecord("ABC"));
    ASSERT_TRUE(writer.appendRecord(QByteArray()));  // an empty copy: four zero bytes
    ASSERT_TRUE(writer.writeTrailer());
    const QByteArray bytes = read("two.bak");
    EXPECT_EQ(bytes.size(), 129 + 32 + 36);
    EXPECT_EQ(bytes, sealed(exampleFile()));
    EXPECT_EQ(bytes.right(36), kMagic);
    EXPECT_EQ(bytes.mid(36, 8).toHex(), "0200000013000000");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"two.bak"});
}

TEST_F(BakupFileTest, ReaderGivesPathsAndRecordsInTableOrderWithOrWithoutSeal) {
    for (const QByteArray& bytes : {exampleFile(), sealed(exampleFile()), firstSealed(exampleFile())}) {
        BakupContent content;
        ASSERT_EQ(check(bytes, &content), BakupCheck::Ok);
        EXPECT_EQ(content.sealed, bytes.size() != exampleFile().size());
        ASSERT_EQ(content.entries.size(), 2);
        EXPECT_EQ(content.entries[0].path, "/app3/picture/a.jpg");
        EXPECT_EQ(bakupRecord(content, content.entries[0]), "ABC");
        EXPECT_EQ(content.entries[1].path, "/app/sms/smstab");
        EXPECT_EQ(bakupRecord(content, content.entries[1]), QByteArray());
    }
}

TEST_F(BakupFileTest, ChinesePathLengthCountsGbkBytes) {
    const QByteArray gbk = toGbk(QStringLiteral("/app3/picture/图.jpg"));
    EXPECT_EQ(gbk.size(), 20);
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(path("cn.bak"), {gbk}));
    ASSERT_TRUE(writer.appendRecord("x"));
    ASSERT_TRUE(writer.writeTrailer());
    BakupContent content;
    ASSERT_EQ(readBakupFile(path("cn.bak"), kFolders, &content), BakupCheck::Ok);
    EXPECT_EQ(fromGbk(content.entries[0].path), QStringLiteral("/app3/picture/图.jpg"));
}

// Sealed, no change of a single byte anywhere - markers, count, path lengths, paths, sizes,
// zero runs, the digest itself - is accepted, in either sealed form.
TEST_F(BakupFileTest, EveryOneByteDamageOfASealedFileIsRefused) {
    for (const QByteArray& whole : {sealed(zeroRunFile()), firstSealed(zeroRunFile())}) {
        ASSERT_EQ(check(whole), BakupCheck::Ok);
        for (int at = 0; at < whole.size(); ++at) {
            for (unsigned char change : {0x01, 0x7B, 0x80, 0xFF}) {
                QByteArray damaged = whole;
                damaged[at] = char(static_cast<unsigned char>(damaged[at]) ^ change);
                EXPECT_EQ(check(damaged), BakupCheck::Corrupt) << "byte " << at << " ^ " << int(change);
            }
        }
    }
}

// What the digest closes: without it, a size changed so that the records line up again on the
// zero runs passes the structure (8 -> 12 takes the next size field into the first record, and
// the zeros after it read as a size 0). The same change in a sealed file is refused.
TEST_F(BakupFileTest, SizeDamageThatRealignsOnZeroRunsIsCaughtByTheDigest) {
    const QByteArray table = le(19) + "/app3/picture/a.gif" + le(19) + "/app3/picture/b.gif";
    const QByteArray good = kMagic + le(2) + table + le(8) + QByteArray(8, '\0') + le(4) + QByteArray(4, '\0') + kMagic;
    const int sizeAt = 40 + table.size();
    QByteArray grown = good;
    grown[sizeAt] = 12;
    BakupContent content;
    ASSERT_EQ(check(grown, &content), BakupCheck::Ok);
    EXPECT_EQ(content.entries[0].size, 12);

    QByteArray grownSealed = sealed(good);
    ASSERT_EQ(check(grownSealed), BakupCheck::Ok);
    grownSealed[sizeAt] = 12;
    EXPECT_EQ(check(grownSealed), BakupCheck::Corrupt);
}

// A backup cut off anywhere lacks its closing marker; one whose marker was put back after a
// cut no longer adds up. Both are refused, sealed or not.
TEST_F(BakupFileTest, EveryTruncationIsCorrupt) {
    const qsizetype unsealed = exampleFile().size();
    for (const QByteArray& whole : {exampleFile(), sealed(exampleFile()), firstSealed(exampleFile())}) {
        for (int cut = 0; cut < whole.size(); ++cut) {
            // Cut after its closing marker (or after the digest) a sealed file is one of the other forms.
            if (cut == unsealed || cut == unsealed + 32) continue;
            EXPECT_EQ(check(whole.left(cut)), BakupCheck::Corrupt) << "cut at " << cut;
            if (cut < unsealed - 36) {
                EXPECT_EQ(check(whole.left(cut) + kMagic), BakupCheck::Corrupt) << "cut at " << cut << " + marker";
            }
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
        {"digest of other bytes", kMagic + le(1) + table + le(3) + "ABC" + kMagic + QByteArray(32, '\0')},
        {"seal of other bytes", kMagic + le(1) + table + le(3) + "ABC" + kMagic + QByteArray(32, '\0') + kMagic},
    };
    for (const Case& c : cases) EXPECT_EQ(check(c.bytes), BakupCheck::Corrupt) << c.what;
    EXPECT_EQ(check(kMagic + le(1) + table + le(3) + "ABC" + kMagic), BakupCheck::Ok);
}

// Only a plain file name directly inside a folder that a backup walks is accepted.
TEST_F(BakupFileTest, StoredPathsOutsideTheWalkedFoldersOrNotPlainNamesAreCorrupt) {
    struct Case {
        QByteArray path;
        bool accepted;
    } cases[] = {
        {"/app3/picture/a..b.jpg", true},  {"/app/sms/dt/sms0001", true},     {"/app3/mp3/x y.mp3", true},
        {"/app3/picture/..", false},       {"/app3/picture/.", false},        {"/app3/picture/", false},
        {"/app3/photo/a.jpg", false},      {"/app/dirx/smpb0", false},        {"/app/dir/sub/x", false},
        {"/app/dir/../sms/smstab", false}, {"/app3/picture/a\tb", false},     {"app3/picture/a.jpg", false},
        {"/app3/picture/\x81", false},     {"/app3/picturf/a.jpg", false},    {"/app3//picture/a", false},
        {"/app3/picture/a\\b.jpg", false},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = sealed(kMagic + le(1) + le(c.path.size()) + c.path + le(1) + "x" + kMagic);
        EXPECT_EQ(check(bytes) == BakupCheck::Ok, c.accepted) << c.path.constData();
    }
    const QByteArray gbkName = toGbk(QStringLiteral("/app3/picture/山.gif"));
    EXPECT_EQ(check(sealed(kMagic + le(1) + le(gbkName.size()) + gbkName + le(0) + kMagic)), BakupCheck::Ok);
}

// Names are refused as the file pages refuse them: "\\" and every C0 and C1 control character.
TEST_F(BakupFileTest, StorablePathsRefuseBackslashAndControlCharacters) {
    for (char16_t c : {u'\\', u'\x01', u'\x1F', u'\x7F', u'\x80', u'\x85', u'\x9F'}) {
        EXPECT_FALSE(isStorableBakPath(QStringLiteral("/app3/picture/a") + QChar(c) + "b", kFolders)) << int(c);
    }
    EXPECT_TRUE(isStorableBakPath(QStringLiteral("/app3/picture/a\u00A0b"), kFolders));
}

TEST_F(BakupFileTest, NameMustEndInLowerCaseBakAndExist) {
    write("upper.BAK", exampleFile());
    write("lower.bak", exampleFile());
    write("short.bak", QByteArray(20, 'a'));
    EXPECT_EQ(readBakupFile(path("upper.BAK"), kFolders, nullptr), BakupCheck::BadName);
    EXPECT_EQ(readBakupFile(path("missing.bak"), kFolders, nullptr), BakupCheck::BadName);
    EXPECT_EQ(readBakupFile(path("lower.bak"), kFolders, nullptr), BakupCheck::Ok);
    EXPECT_EQ(readBakupFile(path("short.bak"), kFolders, nullptr), BakupCheck::Corrupt);
}

// Until the trailer, an older file of the name is untouched; a write given up (or a writer
// gone) leaves no temporary file behind.
TEST_F(BakupFileTest, OlderFileSurvivesUntilTheNewOneIsWhole) {
    write("keep.bak", "older backup");
    {
        BakupFileWriter writer;
        ASSERT_TRUE(writer.create(path("keep.bak"), {"/app3/picture/a.jpg"}));
        ASSERT_TRUE(writer.appendRecord("new"));
        EXPECT_EQ(read("keep.bak"), "older backup");
        writer.cancel();
        EXPECT_FALSE(writer.appendRecord("more"));
        EXPECT_FALSE(writer.writeTrailer());
        ASSERT_TRUE(writer.create(path("keep.bak"), {"/app3/picture/a.jpg"}));
    }
    EXPECT_EQ(read("keep.bak"), "older backup");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"keep.bak"});
}

TEST_F(BakupFileTest, WriterReportsAFileItCannotCreate) {
    BakupFileWriter writer;
    EXPECT_FALSE(writer.create(path("no/such/folder/x.bak"), {"/a/b"}));
    EXPECT_FALSE(writer.appendRecord("x"));
    EXPECT_FALSE(writer.writeTrailer());
}

}  // namespace
