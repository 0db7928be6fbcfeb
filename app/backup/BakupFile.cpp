#include "backup/BakupFile.h"

#include "shell/LinkApi.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace corvane {

namespace {

// The reader's block: what it holds of a file at any time, whatever the file's size.
constexpr qint64 kBlockBytes = qint64(1) << 20;

const QByteArray& magic() {
    static const QByteArray bytes(kBakupMagic, kBakupMagicSize);
    return bytes;
}

bool cancelled(const BakupCancel* cancel) { return cancel && cancel->load(); }

qint64 nanoseconds(const timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; }

// Reads a source from its start, block by block, up to limit. Every byte it loads goes through
// the digest, when one is kept, exactly once and in order, so that once the reader has come to
// limit the digest covers [0, limit). Without a digest, skipped bytes are not read at all.
class BlockReader {
public:
    BlockReader(const BakupSource& source, qint64 limit, QCryptographicHash* digest, const BakupCancel* cancel)
        : m_source(source), m_limit(limit), m_digest(digest), m_cancel(cancel) {}

    qint64 position() const { return m_position; }
    // True when a read failed or the reader was cancelled (not when the limit was reached).
    bool failed() const { return m_failed; }

    bool take(qint64 count, QByteArray* out) {
        if (count < 0 || m_position + count > m_limit) return false;
        dropConsumed();
        while (m_loaded < m_position + count) {
            if (!loadBlock()) return false;
        }
        *out = m_buffer.mid(m_position - m_bufferAt, count);
        m_position += count;
        return true;
    }

    bool takeInt32(qint32* value) {
        QByteArray bytes;
        if (!take(4, &bytes)) return false;
        quint32 raw = 0;
        for (int i = 3; i >= 0; --i) raw = raw << 8 | static_cast<unsigned char>(bytes[i]);
        *value = static_cast<qint32>(raw);
        return true;
    }

    // Passes over count bytes, each through hash when one is given. Without a file digest or
    // a hash, the bytes are not read at all.
    bool consume(qint64 count, QCryptographicHash* hash) {
        if (count < 0 || m_position + count > m_limit) return false;
        if (!m_digest && !hash) {
            m_position += count;
            if (m_loaded < m_position) {
                m_buffer.clear();
                m_bufferAt = m_loaded = m_position;
            }
            dropConsumed();
            return true;
        }
        while (count > 0) {
            dropConsumed();
            if (m_loaded == m_position && !loadBlock()) return false;
            const qint64 part = std::min(count, m_loaded - m_position);
            if (hash) hash->addData(QByteArrayView(m_buffer.constData() + (m_position - m_bufferAt), part));
            m_position += part;
            count -= part;
        }
        dropConsumed();
        return true;
    }

private:
    void dropConsumed() {
        if (m_position <= m_bufferAt) return;
        m_buffer.remove(0, m_position - m_bufferAt);
        m_bufferAt = m_position;
    }

    bool loadBlock() {
        const qint64 count = std::min(kBlockBytes, m_limit - m_loaded);
        if (count <= 0) return false;
        if (cancelled(m_cancel)) return fail();
        const qint64 at = m_buffer.size();
        m_buffer.resize(at + count);
        if (!m_source.readAt(m_loaded, m_buffer.data() + at, count)) return fail();
        if (m_digest) m_digest->addData(QByteArrayView(m_buffer.constData() + at, count));
        m_loaded += count;
        return true;
    }

    bool fail() {
        m_failed = true;
        return false;
    }

    const BakupSource& m_source;
    const qint64 m_limit;
    QCryptographicHash* m_digest;
    const BakupCancel* m_cancel;
    QByteArray m_buffer;    // bytes [m_bufferAt, m_loaded)
    qint64 m_bufferAt = 0;
    qint64 m_loaded = 0;
    qint64 m_position = 0;
    bool m_failed = false;
};

// The last bytes of a file, where its markers and its seal are.
struct Tail {
    QByteArray bytes;
    qint64 at = 0;  // file position of bytes[0]
    bool magicAt(qint64 position) const {
        return position >= at && bytes.mid(position - at, kBakupMagicSize) == magic();
    }
};

// The form of a file, from its last bytes. end: where the first closing marker ends (the
// records and that marker lie before it); -1 when the file has none of the three forms.
// Sealed (marker | digest | marker): the digest must be that of [0, end); a file that carries
// the seal's two markers is never read as unsealed. Unsealed: the file's end. The first sealed
// form (marker | digest): before the digest.
struct Form {
    qint64 end = -1;
    bool sealed = false;
    QByteArray digest;
};

Form formOf(const Tail& tail, qint64 length) {
    Form form;
    if (tail.magicAt(length - kBakupMagicSize)) {
        const qint64 sealAt = length - kBakupMagicSize - kBakupDigestSize;
        if (!tail.magicAt(sealAt - kBakupMagicSize)) {
            form.end = length;
            return form;
        }
        form.end = sealAt;
    } else {
        const qint64 firstFormAt = length - kBakupDigestSize;
        if (!tail.magicAt(firstFormAt - kBakupMagicSize)) return form;
        form.end = firstFormAt;
    }
    form.sealed = true;
    form.digest = tail.bytes.mid(form.end - tail.at, kBakupDigestSize);
    return form;
}

bool readTail(const BakupSource& source, Tail* tail) {
    const qint64 count = std::min<qint64>(source.size(), 2 * kBakupMagicSize + kBakupDigestSize);
    tail->at = source.size() - count;
    tail->bytes.resize(count);
    return source.readAt(tail->at, tail->bytes.data(), count);
}

}  // namespace

QByteArray int32Le(qint32 value) {
    const quint32 raw = static_cast<quint32>(value);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((raw >> (8 * i)) & 0xFF);
    return bytes;
}

std::shared_ptr<BakupSource> BakupSource::openFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<BakupSource> source(new BakupSource);
    source->m_path = path;
    source->m_fd = fd;
    source->m_size = info.st_size;
    source->m_modifiedNs = nanoseconds(info.st_mtim);
    return source;
}

std::shared_ptr<BakupSource> BakupSource::fromBytes(const QByteArray& bytes) {
    std::shared_ptr<BakupSource> source(new BakupSource);
    source->m_bytes = bytes;
    source->m_size = bytes.size();
    return source;
}

BakupSource::~BakupSource() {
    if (m_fd >= 0) ::close(m_fd);
}

bool BakupSource::readAt(qint64 position, char* out, qint64 length) const {
    if (position < 0 || length < 0 || position + length > m_size) return false;
    if (m_fd < 0) {
        std::memcpy(out, m_bytes.constData() + position, size_t(length));
        return true;
    }
    while (length > 0) {
        const ssize_t got = ::pread(m_fd, out, size_t(length), position);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        position += got;
        length -= got;
    }
    return true;
}

bool BakupSource::unchanged() const {
    if (m_fd < 0) return true;
    struct stat info {};
    return ::fstat(m_fd, &info) == 0 && info.st_size == m_size && nanoseconds(info.st_mtim) == m_modifiedNs;
}

bool isBakFileName(const QString& path) {
    return path.endsWith(QLatin1String(".bak")) && QFileInfo(path).isFile();
}

QString bakPathText(const QByteArray& stored, bool* exact) {
    const QString text = fromGbk(stored);
    if (exact) *exact = toGbk(text) == stored;
    return text;
}

BakupCheck checkBakupSource(const std::shared_ptr<const BakupSource>& source, BakupContent* content,
                            const BakupCancel* cancel) {
    if (!source) return BakupCheck::Unreadable;
    if (source->size() > kMaxBakFileBytes) return BakupCheck::Corrupt;
    Tail tail;
    if (!readTail(*source, &tail)) return BakupCheck::Unreadable;
    const Form form = formOf(tail, source->size());
    const qint64 trailerAt = form.end - kBakupMagicSize;
    if (form.end < 2 * kBakupMagicSize + 4) return BakupCheck::Corrupt;

    QCryptographicHash digest(QCryptographicHash::Sha256);
    BlockReader reader(*source, form.end, form.sealed ? &digest : nullptr, cancel);
    const auto refused = [&reader] { return reader.failed() ? BakupCheck::Unreadable : BakupCheck::Corrupt; };
    QByteArray head;
    if (!reader.take(kBakupMagicSize, &head)) return refused();
    if (head != magic()) return BakupCheck::Corrupt;

    qint32 count = 0;
    if (!reader.takeInt32(&count)) return refused();
    // Every entry takes at least 4 + 1 bytes in the table and 4 in the records.
    if (count < 1 || count > kMaxBakFiles || qint64(count) * 9 > trailerAt - reader.position())
        return BakupCheck::Corrupt;

    QList<BakupEntry> found;
    found.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        qint32 pathLength = 0;
        if (reader.position() + 4 > trailerAt || !reader.takeInt32(&pathLength)) return refused();
        if (pathLength < 1 || pathLength > kMaxBakPathBytes || reader.position() + pathLength > trailerAt)
            return BakupCheck::Corrupt;
        BakupEntry entry;
        if (!reader.take(pathLength, &entry.path)) return refused();
        found.append(entry);
    }
    for (BakupEntry& entry : found) {
        qint32 size = 0;
        if (reader.position() + 4 > trailerAt || !reader.takeInt32(&size)) return refused();
        if (size < 0 || reader.position() + size > trailerAt) return BakupCheck::Corrupt;
        entry.dataOffset = reader.position();
        entry.size = size;
        QCryptographicHash recordDigest(QCryptographicHash::Sha256);
        if (!reader.consume(size, &recordDigest)) return refused();
        entry.digest = recordDigest.result();
    }
    // The records must end exactly where the closing marker begins.
    if (reader.position() != trailerAt) return BakupCheck::Corrupt;
    if (form.sealed) {
        if (!reader.consume(kBakupMagicSize, nullptr)) return refused();
        if (digest.result() != form.digest) return BakupCheck::Corrupt;
    }
    if (content) {
        content->source = source;
        content->entries = std::move(found);
        content->sealed = form.sealed;
    }
    return BakupCheck::Ok;
}

BakupCheck checkBakupBytes(const QByteArray& bytes, BakupContent* content) {
    return checkBakupSource(BakupSource::fromBytes(bytes), content);
}

BakupCheck readBakupFile(const QString& path, BakupContent* content, const BakupCancel* cancel) {
    if (!isBakFileName(path)) return BakupCheck::BadName;
    return checkBakupSource(BakupSource::openFile(path), content, cancel);
}

QByteArray bakupRecord(const BakupContent& content, const BakupEntry& entry) {
    QByteArray bytes(entry.size, '\0');
    if (!content.source || !content.source->readAt(entry.dataOffset, bytes.data(), entry.size)) return {};
    return bytes;
}

RecordCopy copyBakupRecord(const BakupContent& content, const BakupEntry& entry, const QString& target,
                           const BakupCancel* cancel) {
    const BakupSource* source = content.source.get();
    if (!source || !source->unchanged()) return RecordCopy::SourceChanged;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return RecordCopy::TargetFailed;
    QByteArray block(std::min(kBlockBytes, entry.size), '\0');
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (qint64 done = 0; done < entry.size;) {
        if (cancelled(cancel)) return RecordCopy::Cancelled;
        const qint64 count = std::min(kBlockBytes, entry.size - done);
        if (!source->readAt(entry.dataOffset + done, block.data(), count)) return RecordCopy::SourceChanged;
        digest.addData(QByteArrayView(block.constData(), count));
        if (out.write(block.constData(), count) != count) return RecordCopy::TargetFailed;
        done += count;
    }
    if (!out.flush()) return RecordCopy::TargetFailed;
    out.close();
    // Changed since the check, or while it was read: what was copied may be neither the old
    // bytes nor the new. The digest finds a change whatever was done to the file's times.
    const bool asChecked = digest.result() == entry.digest && source->unchanged();
    return asChecked ? RecordCopy::Copied : RecordCopy::SourceChanged;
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
    m_unsynced = 0;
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

RecordAppend BakupFileWriter::appendRecordFrom(const QString& source, const BakupCancel* cancel) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return RecordAppend::SourceFailed;
    const qint64 size = in.size();
    if (size > std::numeric_limits<qint32>::max()) return RecordAppend::SourceFailed;
    if (!append(int32Le(static_cast<qint32>(size)))) return RecordAppend::WriteFailed;
    QByteArray block(std::min(kBlockBytes, size), '\0');
    for (qint64 done = 0; done < size;) {
        if (cancelled(cancel)) return RecordAppend::Cancelled;
        const qint64 count = in.read(block.data(), std::min(kBlockBytes, size - done));
        if (count <= 0) return RecordAppend::SourceFailed;
        if (!append(block.constData(), count)) return RecordAppend::WriteFailed;
        done += count;
    }
    // What was written is put on the disk a block's worth at a time, here off the window's
    // thread, so that the sync of the trailer is short.
    m_unsynced += 4 + size;
    if (m_unsynced >= kBlockBytes) {
        if (!m_file->flush() || ::fdatasync(m_file->handle()) != 0) return RecordAppend::WriteFailed;
        m_unsynced = 0;
    }
    return RecordAppend::Appended;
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

bool BakupFileWriter::append(const QByteArray& bytes) { return append(bytes.constData(), bytes.size()); }

bool BakupFileWriter::append(const char* bytes, qint64 count) {
    if (!m_file || !m_file->isOpen()) return false;
    m_digest.addData(QByteArrayView(bytes, count));
    return m_file->write(bytes, count) == count;
}

}  // namespace corvane
