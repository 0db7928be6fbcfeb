// BakupFile.h - the backup file: writer and strict reader.
//
// Layout (every integer a signed 32-bit little-endian number, no padding):
//   BakupMagic (36 bytes) | N | N x (L, L bytes of path) | N x (S, S bytes of content) | BakupMagic
// Paths are full handset paths in GBK; record i belongs to path-table entry i.
//
// The files this program writes are sealed: after the closing marker come the SHA-256 of every
// byte before it and the marker once more, so that the file still starts and ends with the
// marker and a reader that takes N records and looks at the two ends reads it as any backup.
// A file without the seal (written by another program, or before the seal was added) is read
// as unsealed; a file that ends in the digest right after the closing marker (this program's
// first sealed form) is read as sealed.
//
// The reader checks the whole file before anything is restored: the seal when there is one,
// then a count, path lengths and record sizes that add up exactly to the file's length. A
// damaged sealed file is found out before a single command reaches the handset; an unsealed one
// can only be checked for its structure. The stored paths are the restore's business, not the
// reader's: a sound backup of another handset holds folders this one does not have, and the
// restore passes those records over and names them. The reader reads the file once, front to
// back, a block at a time (the digests taken as it goes), and keeps only the path table and a
// digest of each record: the records stay in the file, which stays open, and a restore reads
// each when it puts it, and puts it only when it still has the digest it had when checked.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace corvane {

inline constexpr char kBakupMagic[] = "$MORV-Lintora-BackupAndRestore-2000$";
inline constexpr int kBakupMagicSize = 36;
inline constexpr int kBakupDigestSize = 32;  // SHA-256
// Bounds of the strict reader: a path longer than this is no handset path, no handset holds
// more files than this, and no backup of a handset is larger than this.
inline constexpr int kMaxBakPathBytes = 1024;
inline constexpr qint64 kMaxBakFiles = 100000;
inline constexpr qint64 kMaxBakFileBytes = qint64(1) << 30;

// One stored file as the path table and the records give it.
struct BakupEntry {
    QByteArray path;       // GBK bytes as stored
    qint64 dataOffset = 0; // position of the content bytes (after S)
    qint64 size = 0;       // S
    QByteArray digest;     // SHA-256 of the content bytes as the check read them
};

enum class BakupCheck { Ok, BadName, Corrupt, Unreadable };

// Set from another thread to stop a long read; looked at between blocks.
using BakupCancel = std::atomic_bool;

// The bytes of a backup file, read by position. A file is held open from its check to the end
// of the restore that reads it: a file put in its place (or the file renamed) meanwhile changes
// nothing, and a change written into it shows in unchanged() by its size or its modification
// time. A change whose times were put back does not show there: the digest of each record,
// taken at the check and compared when the record is copied, finds it. Bytes in memory stand in
// for a file in tests. One thread at a time may use it.
class BakupSource {
public:
    static std::shared_ptr<BakupSource> openFile(const QString& path); // nullptr: cannot be opened
    static std::shared_ptr<BakupSource> fromBytes(const QByteArray& bytes);
    ~BakupSource();
    BakupSource(const BakupSource&) = delete;
    BakupSource& operator=(const BakupSource&) = delete;

    const QString& path() const { return m_path; }
    qint64 size() const { return m_size; }
    // Reads length bytes at position into out: true when all of them were read.
    bool readAt(qint64 position, char* out, qint64 length) const;
    // False once the file's size or modification time are no longer those it had when opened.
    bool unchanged() const;

private:
    BakupSource() = default;
    QString m_path;
    QByteArray m_bytes;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
};

// A backup file checked: what a restore works from. The records are read from source, which
// must still be as it was checked when they are.
struct BakupContent {
    std::shared_ptr<const BakupSource> source;
    QList<BakupEntry> entries;
    bool sealed = false;  // it carries the SHA-256
};

// The name test: an existing file whose name ends in ".bak" (case-sensitive).
bool isBakFileName(const QString& path);

// The text of a stored path (GBK). exact: the text gives the stored bytes back; when it does
// not, the text only stands for the path in messages, and the path is never sent.
QString bakPathText(const QByteArray& stored, bool* exact = nullptr);

// Checks a backup file in one pass: the digest when present and the structure. On Ok fills
// content. Unreadable: a read failed or cancel was set.
BakupCheck checkBakupSource(const std::shared_ptr<const BakupSource>& source, BakupContent* content,
                            const BakupCancel* cancel = nullptr);
BakupCheck checkBakupBytes(const QByteArray& bytes, BakupContent* content);

// The name test, then the file opened and checked.
BakupCheck readBakupFile(const QString& path, BakupContent* content, const BakupCancel* cancel = nullptr);

// The content of one record, whole; empty when it cannot be read.
QByteArray bakupRecord(const BakupContent& content, const BakupEntry& entry);

// Copies one record into target (created or emptied), a block at a time. SourceChanged: the
// backup file is no longer as it was checked (changed, the bytes read are not those checked, or
// a read failed); TargetFailed: target could not be written.
enum class RecordCopy { Copied, SourceChanged, TargetFailed, Cancelled };
RecordCopy copyBakupRecord(const BakupContent& content, const BakupEntry& entry, const QString& target,
                           const BakupCancel* cancel = nullptr);

// Writes a backup file in its three stages into a temporary file beside the target, which
// takes the target's name only when the closing marker and the digest are written: until
// then an older file of that name stays as it was, and a write that is given up (or a writer
// destroyed before its trailer) leaves nothing behind. Every call answers false when the file
// could not be created or written. One thread at a time may use a writer.
enum class RecordAppend { Appended, SourceFailed, WriteFailed, Cancelled };
class BakupFileWriter {
public:
    BakupFileWriter();
    ~BakupFileWriter();
    // Starts the temporary file and writes the head marker and the path table.
    bool create(const QString& path, const QList<QByteArray>& paths);
    bool appendRecord(const QByteArray& content);
    // Appends one record whose content is the file at source, read a block at a time, and puts
    // what was written on the disk once a block's worth has gathered. SourceFailed: source could not be read whole; the backup
    // file then holds part of a record and must be given up, as after WriteFailed or Cancelled.
    RecordAppend appendRecordFrom(const QString& source, const BakupCancel* cancel = nullptr);
    // Appends the closing marker and the seal and renames the file over the target.
    bool writeTrailer();
    // Gives the write up: the temporary file is removed, the target left as it was.
    void cancel();

private:
    bool append(const QByteArray& bytes);
    bool append(const char* bytes, qint64 count);
    std::unique_ptr<QSaveFile> m_file;
    QCryptographicHash m_digest;
    qint64 m_unsynced = 0;  // bytes written since the last sync
};

// Little-endian 32-bit integer as the file stores it.
QByteArray int32Le(qint32 value);

}  // namespace corvane
