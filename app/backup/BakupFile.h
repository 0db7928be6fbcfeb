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
// stored paths that are plain file names in one of the folders a backup walks. A damaged sealed
// file is found out before a single command reaches the handset; an unsealed one can only be
// checked for its structure.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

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

// A backup file read whole and checked: what a restore works from, so that the bytes put are
// the bytes checked.
struct BakupContent {
    QByteArray bytes;
    QList<BakupEntry> entries;
    bool sealed = false;  // it carries the SHA-256
};

// The name test: an existing file whose name ends in ".bak" (case-sensitive).
bool isBakFileName(const QString& path);

// True when path is a stored path a restore may accept: a plain file name (as the file pages
// take one: not empty, not "." or "..", no "/" or "\\", no C0 or C1 control character) directly
// inside one of folders.
bool isStorableBakPath(const QString& path, const QStringList& folders);

// Checks the bytes of a backup file: the digest when present, the structure, and every stored
// path (GBK, read back exactly) against folders. On Ok fills content's entries and sealed.
BakupCheck checkBakupBytes(const QByteArray& bytes, const QStringList& folders, BakupContent* content);

// The name test, then the whole file read and checked. Unreadable: it could not be read.
BakupCheck readBakupFile(const QString& path, const QStringList& folders, BakupContent* content);

// The content of one record.
QByteArray bakupRecord(const BakupContent& content, const BakupEntry& entry);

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
