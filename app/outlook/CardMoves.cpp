#include "outlook/CardMoves.h"

#include "outlook/ContactStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace corvane {

namespace {

const QString kLogName = QStringLiteral(".corvane-moved-cards");

QByteArray field(const QString& text) { return text.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(text); }
QString unfield(const QByteArray& text) { return text == "-" ? QString() : QUrl::fromPercentEncoding(text); }

QByteArray lineOf(const CardMove& m) {
    return QByteArray(m.kept ? "kept " : "move ") + field(m.file) + ' ' + m.digest + ' ' + field(m.movedTo) + ' ' +
           field(m.uid) + '\n';
}

// A card or a malformed card of a text, in text order.
struct Piece {
    qsizetype begin = 0, end = 0;
    bool reads = false;
};

std::vector<Piece> piecesOf(const QByteArray& bytes) {
    const VCard::FileScan scan = VCard::scanFile(bytes);
    std::vector<Piece> out;
    for (const VCard::CardSpan& s : scan.cards) out.push_back({s.begin, s.end, true});
    for (const VCard::Unreadable& u : scan.unreadable) out.push_back({u.span.begin, u.span.end, false});
    std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.begin < b.begin; });
    return out;
}

// How the pieces of a text read: whether each is a card and its bytes, blank lines left out.
using Reading = std::vector<std::pair<bool, QByteArray>>;

Reading readingOf(const QByteArray& text, const std::vector<Piece>& pieces) {
    Reading out;
    for (const Piece& p : pieces) out.emplace_back(p.reads, text.mid(p.begin, p.end - p.begin).trimmed());
    return out;
}

// True when the text around the run of pieces [first, last] reads as before with the pieces
// marked in cut taken out: from the piece before the run (or the text's start) to the end of
// the piece after it (or the text's end). What a cut can change lies there: the piece before
// may run on past it, and text after it may join what comes before.
bool cutKeepsReading(const QByteArray& bytes, const std::vector<Piece>& pieces, size_t first, size_t last,
                     const std::vector<bool>& cut) {
    const qsizetype from = first > 0 ? pieces[first - 1].begin : 0;
    const qsizetype to = last + 1 < pieces.size() ? pieces[last + 1].end : bytes.size();
    const size_t lo = first > 0 ? first - 1 : first, hi = last + 1 < pieces.size() ? last + 1 : last;
    QByteArray text;
    qsizetype at = from;
    for (size_t k = lo; k <= hi; ++k) {
        if (!cut[k]) continue;
        text += bytes.mid(at, pieces[k].begin - at);
        at = pieces[k].end;
    }
    text += bytes.mid(at, to - at);
    Reading before;
    for (size_t k = lo; k <= hi; ++k)
        if (!cut[k]) before.emplace_back(pieces[k].reads, bytes.mid(pieces[k].begin, pieces[k].end - pieces[k].begin).trimmed());
    return readingOf(text, piecesOf(text)) == before;
}

}  // namespace

CardMoveLog::CardMoveLog(const QString& folder) : m_path(QDir(folder).filePath(kLogName)) {}

std::vector<CardMove> CardMoveLog::read() const {
    std::vector<CardMove> out;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() != 5 || (f[0] != "move" && f[0] != "kept") || f[2].size() != 40) continue;
        out.push_back(CardMove{unfield(f[1]), f[2], unfield(f[3]), unfield(f[4]), f[0] == "kept"});
    }
    return out;
}

void CardMoveLog::append(const CardMove& move) const {
    QFile file(m_path);
    const QByteArray line = lineOf(move);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush())
        throw ContactStoreError(QStringLiteral("cannot note the move of a card in %1: %2").arg(m_path, file.errorString()).toStdString());
}

void CardMoveLog::write(const std::vector<CardMove>& moves) const {
    if (moves.empty()) {
        if (!QFile::remove(m_path) && QFile::exists(m_path))
            throw ContactStoreError(QStringLiteral("cannot delete %1").arg(m_path).toStdString());
        return;
    }
    QByteArray bytes;
    for (const CardMove& m : moves) bytes += lineOf(m);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ContactStoreError(QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()).toStdString());
}

QByteArray cardDigest(QByteArrayView card) {
    return QCryptographicHash::hash(card.trimmed(), QCryptographicHash::Sha1).toHex();
}

std::vector<VCard::CardSpan> spansSafeToCut(const QByteArray& bytes, std::vector<VCard::CardSpan> spans) {
    const std::vector<Piece> pieces = piecesOf(bytes);
    std::vector<bool> wanted(pieces.size(), false);
    for (size_t k = 0; k < pieces.size(); ++k)
        wanted[k] = std::any_of(spans.begin(), spans.end(), [&](const VCard::CardSpan& s) {
            return s.begin == pieces[k].begin && s.end == pieces[k].end;
        });
    std::vector<bool> cut(pieces.size(), false);
    for (size_t first = 0; first < pieces.size();) {
        if (!wanted[first]) {
            ++first;
            continue;
        }
        size_t last = first;
        while (last + 1 < pieces.size() && wanted[last + 1]) ++last;
        // All of the run; else all but its first card, whose BEGIN then still closes a
        // malformed card before it; else none of it.
        for (size_t k = first; k <= last; ++k) cut[k] = true;
        if (!cutKeepsReading(bytes, pieces, first, last, cut)) {
            cut[first] = false;
            if (first == last || !cutKeepsReading(bytes, pieces, first, last, cut))
                for (size_t k = first; k <= last; ++k) cut[k] = false;
        }
        first = last + 1;
    }
    std::vector<VCard::CardSpan> out;
    for (size_t k = 0; k < pieces.size(); ++k)
        if (cut[k]) out.push_back({pieces[k].begin, pieces[k].end});
    return out;
}

}  // namespace corvane
