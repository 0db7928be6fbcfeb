#include "backup/BakupFile.h"

#include "files/FileNames.h"
#include "shell/LinkApi.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

const QByteArray& magic() {
    static const QByteArray bytes(kBakupMagic, kBakupMagicSize);
    return bytes;
}

qint32 int32At(const QByteArray& bytes, qint64 position) {
    quint32 raw = 0;
    for (int i = 3; i >= 0; --i) raw = raw << 8 | static_cast<unsigned char>(bytes[position + i]);
    return static_cast<qint32>(raw);
}

bool magicAt(const QByteArray& bytes, qint64 position) {
    return position >= 0 && bytes.mid(position, kBakupMagicSize) == magic();
}

bool digestAt(const QByteArray& bytes, qint64 position) {
    return position >= 0 &&
           QCryptographicHash::hash(bytes.left(position), QCryptographicHash::Sha256) ==
               bytes.mid(position, kBakupDigestSize);
}

// Where the first closing marker ends. Sealed (marker | digest | marker): before the digest,
// which must be right: a file that carries the seal's two markers and a wrong digest is
// damaged, never read as unsealed. Unsealed: the file's end. The first sealed form (marker |
// digest): before the digest. -1: none of them.
qint64 markedEnd(const QByteArray& bytes, bool* sealed) {
    const qint64 length = bytes.size();
    const qint64 sealAt = length - kBakupMagicSize - kBakupDigestSize;
    *sealed = false;
    if (magicAt(bytes, length - kBakupMagicSize)) {
        if (!magicAt(bytes, sealAt - kBakupMagicSize)) return length;
        if (!digestAt(bytes, sealAt)) return -1;
        *sealed = true;
        return sealAt;
    }
    const qint64 firstFormAt = length - kBakupDigestSize;
    if (!magicAt(bytes, firstFormAt - kBakupMagicSize) || !digestAt(bytes, firstFormAt)) return -1;
    *sealed = true;
    return firstFormAt;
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

bool isStorableBakPath(const QString& path, const QStringList& folders) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 && folders.contains(path.left(slash)) && isPlainFileName(path.mid(slash + 1));
}

BakupCheck checkBakupBytes(const QByteArray& bytes, const QStringList& folders, BakupContent* content) {
    bool sealed = false;
    const qint64 end = markedEnd(bytes, &sealed);
    const qint64 trailerAt = end - kBakupMagicSize;
    if (end < 2 * kBakupMagicSize + 4 || !magicAt(bytes, 0)) return BakupCheck::Corrupt;

    qint64 pos = kBakupMagicSize;
    const qint32 count = int32At(bytes, pos);
    pos += 4;
    // Every entry takes at least 4 + 1 bytes in the table and 4 in the records.
    if (count < 1 || count > kMaxBakFiles || qint64(count) * 9 > trailerAt - pos) return BakupCheck::Corrupt;

    QList<BakupEntry> found;
    found.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        if (pos + 4 > trailerAt) return BakupCheck::Corrupt;
        const qint32 pathLength = int32At(bytes, pos);
        pos += 4;
        if (pathLength < 1 || pathLength > kMaxBakPathBytes || pos + pathLength > trailerAt) return BakupCheck::Corrupt;
        BakupEntry entry;
        entry.path = bytes.mid(pos, pathLength);
        pos += pathLength;
        const QString text = fromGbk(entry.path);
        if (toGbk(text) != entry.path || !isStorableBakPath(text, folders)) return BakupCheck::Corrupt;
        found.append(entry);
    }
    for (BakupEntry& entry : found) {
        if (pos + 4 > trailerAt) return BakupCheck::Corrupt;
        const qint32 size = int32At(bytes, pos);
        pos += 4;
        if (size < 0 || pos + size > trailerAt) return BakupCheck::Corrupt;
        entry.dataOffset = pos;
        entry.size = size;
        pos += size;
    }
    // The records must end exactly where the closing marker begins.
    if (pos != trailerAt) return BakupCheck::Corrupt;
    if (content) {
        content->bytes = bytes;
        content->entries = std::move(found);
        content->sealed = sealed;
    }
    return BakupCheck::Ok;
}

BakupCheck readBakupFile(const QString& path, const QStringList& folders, BakupContent* content) {
    if (!isBakFileName(path)) return BakupCheck::BadName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return BakupCheck::Unreadable;
    if (file.size() > kMaxBakFileBytes) return BakupCheck::Corrupt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) return BakupCheck::Unreadable;
    return checkBakupBytes(bytes, folders, content);
}

QByteArray bakupRecord(const BakupContent& content, const BakupEntry& entry) {
    return content.bytes.mid(entry.dataOffset, entry.size);
}

BakupFileWriter::BakupFileWriter() : m_digest(QCryptographicHash::Sha256) {}

BakupFileWriter::~BakupFileWriter() = default;

bool BakupFileWriter::create(const QString& path, const QList<QByteArray>& paths) {
    cancel();
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        return false;
    }
    m_digest.reset();
    QByteArray header = magic();
    header += int32Le(static_cast<qint32>(paths.size()));
    for (const QByteArray& p : paths) {
        header += int32Le(static_cast<qint32>(p.size()));
        header += p;
    }
    return append(header);
}

bool BakupFileWriter::appendRecord(const QByteArray& content) {
    return append(int32Le(static_cast<qint32>(content.size())) + content);
}

bool BakupFileWriter::writeTrailer() {
    if (!append(magic())) return false;
    const QByteArray seal = m_digest.result() + magic();
    const bool ok = m_file->write(seal) == seal.size() && m_file->commit();
    m_file.reset();
    return ok;
}

// The temporary file goes with its QSaveFile when that was never committed.
void BakupFileWriter::cancel() { m_file.reset(); }

bool BakupFileWriter::append(const QByteArray& bytes) {
    if (!m_file || !m_file->isOpen()) return false;
    m_digest.addData(bytes);
    return m_file->write(bytes) == bytes.size();
}

}  // namespace corvane
