// The backup file: its layout byte by byte, its seal, the strict reader against every
// truncation, every one-byte damage and every count or length that runs past the file, its
// acceptance of a sound file whatever paths it stores, and the check that a record is still the
// one that was checked when it is copied.
#include "backup/BakupFile.h"
#include "backup/BackupRules.h"
#include "shell/LinkApi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace corvane;

namespace {

const QByteArray kMagic("$MORV-Lintora-BackupAndRestore-2000$");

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
    return checkBakupBytes(bytes, content);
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
    ASSERT_EQ(readBakupFile(path("cn.bak"), &content), BakupCheck::Ok);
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

// A sound file is read whatever paths it stores: those of another handset model, names the
// handset cannot take, paths that climb with "..", bytes that are no GBK text. What a restore
// writes of them is its own question; the reader gives every path back byte for byte and says
// whether its text reads back to the stored bytes.
TEST_F(BakupFileTest, EveryStoredPathOfASoundFileIsReadAsStored) {
    struct Case {
        QByteArray path;
        bool exact;
    } cases[] = {
        {"/app3/picture/a.jpg", true},   {"/app2/picture/a.jpg", true},    {"/app2/melody/b.mid", true},
        {"/app3/picture/..", true},      {"/app/dir/../sms/smstab", true}, {"/app3/picture/a\tb", true},
        {"/app3/picture/a\\b.jpg", true}, {"smpb0", true},                 {"/app3/picture/\x81", false},
        {toGbk(QStringLiteral("/app3/picture/山.gif")), true},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = sealed(kMagic + le(1) + le(c.path.size()) + c.path + le(1) + "x" + kMagic);
        BakupContent content;
        ASSERT_EQ(check(bytes, &content), BakupCheck::Ok) << c.path.constData();
        ASSERT_EQ(content.entries.size(), 1);
        EXPECT_EQ(content.entries[0].path, c.path);
        bool exact = !c.exact;
        bakPathText(c.path, &exact);
        EXPECT_EQ(exact, c.exact) << c.path.constData();
    }
}

TEST_F(BakupFileTest, NameMustEndInLowerCaseBakAndExist) {
    write("upper.BAK", exampleFile());
    write("lower.bak", exampleFile());
    write("short.bak", QByteArray(20, 'a'));
    EXPECT_EQ(readBakupFile(path("upper.BAK"), nullptr), BakupCheck::BadName);
    EXPECT_EQ(readBakupFile(path("missing.bak"), nullptr), BakupCheck::BadName);
    EXPECT_EQ(readBakupFile(path("lower.bak"), nullptr), BakupCheck::Ok);
    EXPECT_EQ(readBakupFile(path("short.bak"), nullptr), BakupCheck::Corrupt);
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

// A fetched copy is appended a block at a time: the record is the copy byte for byte, larger
// than a block or empty; a copy that is not there, or a cancel, gives the write up.
TEST_F(BakupFileTest, RecordsAppendedFromFilesAreTheFilesByteForByte) {
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 3);
    write("big.tmp", big);
    write("empty.tmp", QByteArray());
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(path("files.bak"), {"/app3/picture/big.jpg", "/app3/picture/empty.jpg"}));
    ASSERT_EQ(writer.appendRecordFrom(path("big.tmp")), RecordAppend::Appended);
    ASSERT_EQ(writer.appendRecordFrom(path("empty.tmp")), RecordAppend::Appended);
    ASSERT_TRUE(writer.writeTrailer());
    BakupContent content;
    ASSERT_EQ(readBakupFile(path("files.bak"), &content), BakupCheck::Ok);
    EXPECT_TRUE(content.sealed);
    ASSERT_EQ(content.entries.size(), 2);
    EXPECT_TRUE(bakupRecord(content, content.entries[0]) == big);
    EXPECT_EQ(content.entries[1].size, 0);

    for (const bool cancelled : {false, true}) {
        BakupFileWriter cut;
        ASSERT_TRUE(cut.create(path("cut.bak"), {"/app3/picture/a.jpg"}));
        BakupCancel cancel(cancelled);
        EXPECT_EQ(cut.appendRecordFrom(path(cancelled ? "big.tmp" : "missing.tmp"), &cancel),
                  cancelled ? RecordAppend::Cancelled : RecordAppend::SourceFailed);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.bak*"}, QDir::Files), QStringList{"files.bak"});
}

// A record is copied only as it was checked. A change written into the backup file with its
// size and modification time as they were, as a program may leave it, is found by the record's
// digest when that record is copied; a record that was not changed is still copied.
TEST_F(BakupFileTest, ChangeWithTheTimesPutBackIsFound) {
    BakupFileWriter writer;
    ASSERT_TRUE(writer.create(path("times.bak"), {"/app3/picture/a.jpg", "/app3/picture/b.jpg"}));
    ASSERT_TRUE(writer.appendRecord("first record"));
    ASSERT_TRUE(writer.appendRecord("other record"));
    ASSERT_TRUE(writer.writeTrailer());
    const QByteArray name = QFile::encodeName(path("times.bak"));
    const QString target = path("restore.tmp");
    BakupContent content;
    ASSERT_EQ(readBakupFile(path("times.bak"), &content), BakupCheck::Ok);
    ASSERT_EQ(copyBakupRecord(content, content.entries[1], target), RecordCopy::Copied);

    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    QFile file(path("times.bak"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(content.entries[1].dataOffset));
    ASSERT_EQ(file.write("#"), 1);
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    ASSERT_TRUE(content.source->unchanged());  // size and modification time as they were

    EXPECT_EQ(copyBakupRecord(content, content.entries[0], target), RecordCopy::Copied);
    EXPECT_EQ(read("restore.tmp"), "first record");
    EXPECT_EQ(copyBakupRecord(content, content.entries[1], target), RecordCopy::SourceChanged);
}

TEST_F(BakupFileTest, WriterReportsAFileItCannotCreate) {
    BakupFileWriter writer;
    EXPECT_FALSE(writer.create(path("no/such/folder/x.bak"), {"/a/b"}));
    EXPECT_FALSE(writer.appendRecord("x"));
    EXPECT_FALSE(writer.writeTrailer());
}

}  // namespace
