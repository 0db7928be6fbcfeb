// BakupFile.h - the backup file: writer and strict reader.
//
// Layout (every integer a signed 32-bit little-endian number, no padding):
//   BakupMagic (36 bytes) | N | N x (L, L bytes of path) | N x (S, S bytes of content) | BakupMagic
// Paths are full handset paths in GBK; record i belongs to path-table entry i.
//
// The reader checks the whole structure before anything is restored: a file whose count, path
// lengths or record sizes do not add up exactly to its length is refused, so a damaged file is
// found out before a single handset file is deleted.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

class QIODevice;

namespace corvane {

inline constexpr char kBakupMagic[] = "$MORV-Lintora-BackupAndRestore-2000$";
inline constexpr int kBakupMagicSize = 36;
// Bounds of the strict reader: a path longer than this is no handset path, and no handset
// holds more files than this.
inline constexpr int kMaxBakPathBytes = 1024;
inline constexpr qint64 kMaxBakFiles = 100000;

// One stored file as the path table and the records give it.
struct BakupEntry {
    QByteArray path;      // GBK bytes as stored
    qint64 dataOffset = 0; // position of the content bytes (after S)
    qint64 size = 0;       // S
};

enum class BakupCheck { Ok, BadName, Corrupt, Unreadable };

// The name test: an existing file whose name ends in ".bak" (case-sensitive).
bool isBakFileName(const QString& path);

// Reads and checks the structure of a backup file on device (seekable, open for reading).
// On Ok fills entries in table order.
BakupCheck readBakupStructure(QIODevice& device, QList<BakupEntry>* entries);

// The name test, then the structure. Unreadable: the file could not be opened.
BakupCheck checkBakupFile(const QString& path, QList<BakupEntry>* entries);

// Copies the content of entry from the backup file at path; false when it cannot be read.
bool readBakupRecord(const QString& path, const BakupEntry& entry, QByteArray* content);

// Writes a backup file in its three stages. Every call answers false when the file could not be
// created or written; the file is then left as far as it got.
class BakupFileWriter {
public:
    // Creates (or truncates) path and writes the head marker and the path table.
    bool create(const QString& path, const QList<QByteArray>& paths);
    // Appends one data record with the bytes of the file at sourcePath (missing: size 0 is
    // not assumed; the call fails).
    bool appendRecordFrom(const QString& sourcePath);
    bool appendRecord(const QByteArray& content);
    // Appends the closing marker and closes the file.
    bool writeTrailer();
    void close() { m_file.close(); }

private:
    bool append(const QByteArray& bytes);
    QFile m_file;
};

// Little-endian 32-bit integer as the file stores it.
QByteArray int32Le(qint32 value);

}  // namespace corvane
