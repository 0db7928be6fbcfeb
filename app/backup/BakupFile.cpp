#include "backup/BakupFile.h"

#include <QFileInfo>
#include <QIODevice>

namespace corvane {

namespace {

const QByteArray& magic() {
    static const QByteArray bytes(kBakupMagic, kBakupMagicSize);
    return bytes;
}

bool readInt32(QIODevice& device, qint32* value) {
    unsigned char bytes[4];
    if (device.read(reinterpret_cast<char*>(bytes), 4) != 4) return false;
    const quint32 raw = quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
                        quint32(bytes[3]) << 24;
    *value = static_cast<qint32>(raw);
    return true;
}

bool magicAt(QIODevice& device, qint64 position) {
    if (!device.seek(position)) return false;
    return device.read(kBakupMagicSize) == magic();
}

}  // namespace

QByteArray int32Le(qint32 value) {
    const quint32 raw = static_cast<quint32>(value);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((raw >> (8 * i)) & 0xFF);
    return bytes;
}

bool isBakFileName(const QString& path) {
    return path.endsWith(QLatin1String(".bak")) && QFileInfo(path).isFile();
}

BakupCheck readBakupStructure(QIODevice& device, QList<BakupEntry>* entries) {
    const qint64 length = device.size();
    const qint64 trailerAt = length - kBakupMagicSize;
    if (length < 2 * kBakupMagicSize + 4) return BakupCheck::Corrupt;
    if (!magicAt(device, 0) || !magicAt(device, trailerAt)) return BakupCheck::Corrupt;
    if (!device.seek(kBakupMagicSize)) return BakupCheck::Corrupt;

    qint32 count = 0;
    if (!readInt32(device, &count) || count < 1 || count > kMaxBakFiles) return BakupCheck::Corrupt;
    // Every entry takes at least 4 + 1 bytes in the table and 4 in the records.
    if (qint64(count) * 9 > trailerAt - device.pos()) return BakupCheck::Corrupt;

    QList<BakupEntry> found;
    found.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        qint32 pathLength = 0;
        if (!readInt32(device, &pathLength)) return BakupCheck::Corrupt;
        if (pathLength < 1 || pathLength > kMaxBakPathBytes) return BakupCheck::Corrupt;
        if (device.pos() + pathLength > trailerAt) return BakupCheck::Corrupt;
        BakupEntry entry;
        entry.path = device.read(pathLength);
        if (entry.path.size() != pathLength) return BakupCheck::Corrupt;
        found.append(entry);
    }
    for (BakupEntry& entry : found) {
        qint32 size = 0;
        if (device.pos() + 4 > trailerAt || !readInt32(device, &size)) return BakupCheck::Corrupt;
        if (size < 0 || device.pos() + size > trailerAt) return BakupCheck::Corrupt;
        entry.dataOffset = device.pos();
        entry.size = size;
        if (!device.seek(device.pos() + size)) return BakupCheck::Corrupt;
    }
    // The records must end exactly where the closing marker begins.
    if (device.pos() != trailerAt) return BakupCheck::Corrupt;
    if (entries) *entries = std::move(found);
    return BakupCheck::Ok;
}

BakupCheck checkBakupFile(const QString& path, QList<BakupEntry>* entries) {
    if (!isBakFileName(path)) return BakupCheck::BadName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return BakupCheck::Unreadable;
    return readBakupStructure(file, entries);
}

bool readBakupRecord(const QString& path, const BakupEntry& entry, QByteArray* content) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.dataOffset)) return false;
    *content = file.read(entry.size);
    return content->size() == entry.size;
}

bool BakupFileWriter::create(const QString& path, const QList<QByteArray>& paths) {
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray header = magic();
    header += int32Le(static_cast<qint32>(paths.size()));
    for (const QByteArray& p : paths) {
        header += int32Le(static_cast<qint32>(p.size()));
        header += p;
    }
    return append(header);
}

bool BakupFileWriter::appendRecordFrom(const QString& sourcePath) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) return false;
    return appendRecord(source.readAll());
}

bool BakupFileWriter::appendRecord(const QByteArray& content) {
    return append(int32Le(static_cast<qint32>(content.size())) + content);
}

bool BakupFileWriter::writeTrailer() {
    const bool ok = append(magic()) && m_file.flush();
    m_file.close();
    return ok;
}

bool BakupFileWriter::append(const QByteArray& bytes) {
    if (!m_file.isOpen()) return false;
    return m_file.write(bytes) == bytes.size();
}

}  // namespace corvane
