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
// then a count, path lengths and record sizes that add up exactly to the file's length, and
// stored paths that are single names in one of the folders a backup walks. A damaged sealed
// file is found out before a single command reaches the handset; an unsealed one can only be
// checked for its structure. It reads the file once, front to back, a block at a time (the
// digest taken as it goes), and keeps only the path table: the records stay in the file, which
// stays open, and a restore reads each when it puts it.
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
};

enum class BakupCheck { Ok, BadName, Corrupt, Unreadable };

// Set from another thread to stop a long read; looked at between blocks.
using BakupCancel = std::atomic_bool;

// The bytes of a backup file, read by position. A file is held open from its check to the end
// of the restore that reads it: a file put in its place meanwhile changes nothing, and a change
// written into it (its size or its modification time) shows in unchanged(). Bytes in memory
// stand in for a file in tests. One thread at a time may use it.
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

// True when path is a stored path a backup file may hold: a single name (not empty, not "." or
// "..", no "/" or "\\", no C0 or C1 control character) directly inside one of folders. Whether
// the name may also be sent to the handset is the restore's question (IsRestoreItem): a file
// that holds a name it may not is still whole, and its other records are restored.
bool isStorableBakPath(const QString& path, const QStringList& folders);

// Checks a backup file in one pass: the digest when present, the structure, and every stored
// path (GBK, read back exactly) against folders. On Ok fills content. Unreadable: a read failed
// or cancel was set.
BakupCheck checkBakupSource(const std::shared_ptr<const BakupSource>& source, const QStringList& folders,
                            BakupContent* content, const BakupCancel* cancel = nullptr);
BakupCheck checkBakupBytes(const QByteArray& bytes, const QStringList& folders, BakupContent* content);

// The name test, then the file opened and checked.
BakupCheck readBakupFile(const QString& path, const QStringList& folders, BakupContent* content,
                         const BakupCancel* cancel = nullptr);

// The content of one record, whole; empty when it cannot be read.
QByteArray bakupRecord(const BakupContent& content, const BakupEntry& entry);

// Copies one record into target (created or emptied), a block at a time. SourceChanged: the
// backup file is no longer as it was checked (changed, or a read failed); TargetFailed: target
// could not be written.
enum class RecordCopy { Copied, SourceChanged, TargetFailed, Cancelled };
RecordCopy copyBakupRecord(const BakupContent& content, const BakupEntry& entry, const QString& target,
                           const BakupCancel* cancel = nullptr);

// Writes a backup file in its three stages into a temporary file beside the target, which
// takes the target's name only when the closing marker and the digest are written: until
// then an older file of that name stays as it was, and a write that is given up leaves
// nothing behind. Every call answers false when the file could not be created or written.
class BakupFileWriter {
public:
    BakupFileWriter();
    ~BakupFileWriter();
    // Starts the temporary file and writes the head marker and the path table.
    bool create(const QString& path, const QList<QByteArray>& paths);
    bool appendRecord(const QByteArray& content);
    // Appends the closing marker and the seal and renames the file over the target.
    bool writeTrailer();
    // Gives the write up: the temporary file is removed, the target left as it was.
    void cancel();

private:
    bool append(const QByteArray& bytes);
    std::unique_ptr<QSaveFile> m_file;
    QCryptographicHash m_digest;
};

// Little-endian 32-bit integer as the file stores it.
QByteArray int32Le(qint32 value);

}  // namespace corvane
