#include "outlook/VCard.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace corvane {

namespace {

bool isAsciiBytes(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The end of a content line's name and parameters: the first ":" outside a quoted parameter
// value, or -1.
template <typename Text>
int headEnd(const Text& line) {
    bool quoted = false;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) return i;
    }
    return -1;
}

// A 2.1 quoted-printable line that ends with "=" goes on in the next physical line.
bool softBreakPending(const QByteArray& line) {
    if (!line.endsWith('=')) return false;
    const int end = headEnd(line);
    return end > 0 && line.left(end).toUpper().contains("QUOTED-PRINTABLE");
}

// A content line: its unfolded bytes and where its physical lines lie in the text.
struct Chunk {
    QByteArray logical;
    qsizetype begin = 0;
    qsizetype end = 0;
};

constexpr char kBom[] = "\xEF\xBB\xBF";

// Calls each(chunk) for every content line of text[from, to), in order: physical lines joined
// into content lines. A line that begins with a blank or a tab continues the previous one
// without that first character; a quoted-printable soft break ("=" at the end) joins the next
// line as it stands. A blank line belongs to the content line before it. One content line is
// held at a time, so a text of any size costs no more than its longest line.
template <typename Each>
void forEachContentLine(const QByteArray& text, qsizetype from, qsizetype to, Each each) {
    Chunk current;
    bool open = false, soft = false;
    for (qsizetype pos = from; pos < to;) {
        const qsizetype newline = text.indexOf('\n', pos);
        const qsizetype lineEnd = newline < 0 || newline >= to ? to : newline;
        const qsizetype next = lineEnd < to ? lineEnd + 1 : to;
        QByteArrayView line(text.constData() + pos, lineEnd - pos);
        if (line.endsWith('\r')) line.chop(1);
        if (soft && open) {
            current.logical.chop(1);
            current.logical.append(line);
            current.end = next;
        } else if ((line.startsWith(' ') || line.startsWith('\t')) && open) {
            current.logical.append(line.sliced(1));
            current.end = next;
        } else if (line.isEmpty()) {
            if (open) current.end = next;
        } else {
            if (open) each(std::as_const(current));
            qsizetype at = pos;
            while (line.startsWith(kBom)) {  // a byte-order mark is no part of the card
                line = line.sliced(3);
                at += 3;
            }
            current.logical.resize(0);
            current.logical.append(line);
            current.begin = at;
            current.end = next;
            open = true;
        }
        soft = open && softBreakPending(current.logical);
        pos = next;
    }
    if (open) each(std::as_const(current));
}

QString charsetOf(const QString& params) {
    for (const QString& param : params.split(';', Qt::SkipEmptyParts)) {
        const int eq = param.indexOf('=');
        if (eq > 0 && param.left(eq).trimmed().compare(QLatin1String("CHARSET"), Qt::CaseInsensitive) == 0)
            return param.mid(eq + 1).remove('"').trimmed();
    }
    return {};
}

// Bytes as text: in the named charset when Qt knows it; without one (or an unknown one) as
// UTF-8 when they are valid UTF-8, else as GB18030, the handsets' own encoding.
QString decodeText(const QByteArray& bytes, const QString& charset) {
    // ASCII is ASCII in every charset a card names, but the 16- and 32-bit ones.
    const bool wide = charset.contains(QLatin1String("16")) || charset.contains(QLatin1String("32")) ||
                      charset.contains(QLatin1String("UCS"), Qt::CaseInsensitive);
    if (!wide && isAsciiBytes(bytes)) return QString::fromLatin1(bytes);
    if (!charset.isEmpty()) {
        QStringDecoder named(charset.toLatin1().constData());
        if (named.isValid()) return named.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    return gb.isValid() ? QString(gb.decode(bytes)) : text;
}

QString plainValue(const VCardProperty& p) {
    return p.quotedPrintable() ? decodeText(decodeQuotedPrintable(p.value), charsetOf(p.params)) : p.value;
}


std::optional<VCardProperty> parseLine(const QByteArray& line) {
    const int colon = headEnd(line);
    if (colon <= 0) return std::nullopt;
    QString head = decodeText(line.left(colon), {});
    const bool marked = head.contains(QChar(0xFEFF));
    head.remove(QChar(0xFEFF));  // a byte-order mark pasted into a name is no part of it
    int semi = head.indexOf(';');
    QString groupAndName = semi < 0 ? head : head.left(semi);
    VCardProperty p;
    p.params = semi < 0 ? QString() : head.mid(semi);
    const int dot = groupAndName.lastIndexOf('.');
    if (dot >= 0) {
        p.group = groupAndName.left(dot);
        groupAndName = groupAndName.mid(dot + 1);
    }
    p.name = groupAndName.trimmed().toUpper();
    if (p.name.isEmpty()) return std::nullopt;
    // Quoted-printable text is ASCII: its bytes are decoded in the charset once unquoted.
    const QByteArray value = line.mid(colon + 1);
    p.value = p.quotedPrintable() ? QString::fromLatin1(value) : decodeText(value, charsetOf(p.params));
    // With a mark taken out, the bytes read are no longer the property's own.
    if (!marked) p.readAs = VCardProperty::Read{p.group, p.name, p.params, p.value, true};
    return p;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);  // the decoder works when its result is taken
    return !utf8.hasError();
}

// A content line whose value goes in quoted-printable: every octet outside printable ASCII (and
// "=") as "=XX". Folded at 75 octets with a blank, as any content line, and only between two
// characters: never inside an "=XX" nor inside a UTF-8 sequence, and with no "=" soft break, so
// readers that know no soft breaks read it too.
QByteArray foldQuotedPrintable(const QByteArray& head, const QByteArray& value) {
    std::vector<QByteArray> pieces;  // one a character
    for (qsizetype i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        const QByteArray octet = (byte < 0x20 || byte >= 0x7F || byte == '=')
                                     ? '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0')
                                     : QByteArray(1, value[i]);
        if ((byte & 0xC0) == 0x80 && !pieces.empty()) pieces.back() += octet;  // the rest of a character
        else pieces.push_back(octet);
    }
    QByteArray out = head;
    qsizetype lineLength = head.size();
    for (const QByteArray& piece : pieces) {
        if (lineLength + piece.size() > 75 && lineLength > 1) {
            out += "\r\n ";
            lineLength = 1;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out + "\r\n";
}

bool isBegin(const VCardProperty& p) {
    return p.name == QLatin1String("BEGIN") && p.value.trimmed().toUpper() == QLatin1String("VCARD");
}

}  // namespace

namespace {

// What the scan of a text needs to know of a content line.
enum class LineKind { NoValue, Begin, End, Other };

// The kind of a content line, as parseLine() and isBegin() decide it. A line whose name and
// BEGIN value are ASCII is judged on its bytes; any other goes through parseLine().
LineKind kindOf(const QByteArray& line) {
    const int colon = headEnd(line);
    if (colon <= 0) return LineKind::NoValue;
    const QByteArrayView head(line.constData(), colon);
    const QByteArrayView value(line.constData() + colon + 1, line.size() - colon - 1);
    if (!isAsciiBytes(head) || !isAsciiBytes(value.first(std::min<qsizetype>(value.size(), 16)))) {
        const std::optional<VCardProperty> p = parseLine(line);
        if (!p) return LineKind::NoValue;
        if (isBegin(*p)) return LineKind::Begin;
        return p->name == QLatin1String("END") ? LineKind::End : LineKind::Other;
    }
    const qsizetype semi = head.indexOf(';');
    QByteArrayView name = semi < 0 ? head : head.first(semi);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0) name = name.sliced(dot + 1);
    name = name.trimmed();
    if (name.isEmpty()) return LineKind::NoValue;
    if (name.compare("BEGIN", Qt::CaseInsensitive) == 0 && value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0)
        return LineKind::Begin;
    return name.compare("END", Qt::CaseInsensitive) == 0 ? LineKind::End : LineKind::Other;
}

// The FN of a card that could not be read, when one of its lines gives it.
QString nameOfBrokenCard(const QByteArray& bytes, qsizetype begin, qsizetype end) {
    QString name;
    forEachContentLine(bytes, begin, end, [&](const Chunk& chunk) {
        if (!name.isEmpty()) return;
        const std::optional<VCardProperty> p = parseLine(chunk.logical);
        if (p && p->name == QLatin1String("FN")) name = p->decoded();
    });
    return name;
}

}  // namespace

VCard::FileScan VCard::scanFile(const QByteArray& bytes, size_t listed) {
    FileScan out;
    bool open = false, broken = false;
    QString why;
    qsizetype openedAt = 0;
    int number = 0;
    auto close = [&](qsizetype end) {
        if (broken && out.unreadable.size() >= listed) ++out.unlisted;
        else if (broken) out.unreadable.push_back(Unreadable{number, nameOfBrokenCard(bytes, openedAt, end), why, {}, {openedAt, end}});
        else out.cards.push_back(CardSpan{openedAt, end});
        open = false;
    };
    forEachContentLine(bytes, 0, bytes.size(), [&](const Chunk& chunk) {
        const LineKind kind = kindOf(chunk.logical);
        if (kind == LineKind::Begin) {
            if (open) {
                why = QStringLiteral("no END:VCARD");
                broken = true;
                close(chunk.begin);
            }
            open = true;
            ++number;
            broken = false;
            why.clear();
            openedAt = chunk.begin;
        } else if (!open) {
            return;  // text between cards
        } else if (kind == LineKind::NoValue) {
            if (!broken) why = QStringLiteral("line without a value: %1").arg(QString::fromUtf8(chunk.logical.left(40)));
            broken = true;
            return;
        }
        if (kind == LineKind::End) close(chunk.end);
    });
    if (open) {
        why = QStringLiteral("no END:VCARD");
        broken = true;
        close(bytes.size());
    }
    return out;
}

VCard VCard::parseSpan(const QByteArray& bytes, CardSpan span) {
    VCard card;
    card.properties.reserve(16);
    forEachContentLine(bytes, span.begin, span.end, [&](const Chunk& chunk) {
        std::optional<VCardProperty> p = parseLine(chunk.logical);
        if (!p) return;
        p->raw = bytes.mid(chunk.begin, chunk.end - chunk.begin);
        card.properties.push_back(std::move(*p));
    });
    return card;
}

VCard::FileRead VCard::readFile(const QByteArray& bytes) {
    FileRead out;
    FileScan scan = scanFile(bytes);
    for (const CardSpan& span : scan.cards) out.cards.push_back(parseSpan(bytes, span));
    for (Unreadable& bad : scan.unreadable) {
        bad.raw = bytes.mid(bad.span.begin, bad.span.end - bad.span.begin);
        out.unreadable.push_back(std::move(bad));
    }
    return out;
}

namespace {

// Reads the cards of the text in order; with firstOnly, the first card alone counts.
std::optional<std::vector<VCard>> readCards(const QByteArray& bytes, bool firstOnly, QString* error) {
    VCard::FileRead read = VCard::readFile(bytes);
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    const bool firstGood = !read.cards.empty() && (read.unreadable.empty() || read.unreadable.front().number > 1);
    if (firstOnly && firstGood) {
        read.cards.resize(1);
        return std::move(read.cards);
    }
    if (!read.unreadable.empty()) return fail(read.unreadable.front().why);
    if (read.cards.empty()) return fail(QStringLiteral("no BEGIN:VCARD"));
    return std::move(read.cards);
}

}  // namespace

QStringList VCardProperty::types() const {
    QStringList out;
    for (QStringView param : QStringView(params).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = param.indexOf(u'=');
        if (eq < 0) {
            out << param.trimmed().toString().toUpper();  // 2.1 form: TEL;CELL:...
            continue;
        }
        if (param.first(eq).trimmed().compare(u"TYPE", Qt::CaseInsensitive) != 0) continue;
        for (QStringView w : param.sliced(eq + 1).split(u',', Qt::SkipEmptyParts)) {
            QString word = w.toString().remove(u'"').trimmed().toUpper();
            if (!word.isEmpty()) out << word;
        }
    }
    return out;
}

bool VCardProperty::asRead() const {
    return !raw.isEmpty() && readAs.kept && readAs.value == value && readAs.params == params && readAs.name == name &&
           readAs.group == group;
}

bool VCardProperty::quotedPrintable() const {
    for (const QString& param : params.split(';', Qt::SkipEmptyParts)) {
        const QString word = param.trimmed().toUpper();
        if (word == QLatin1String("QUOTED-PRINTABLE") || word == QLatin1String("ENCODING=QUOTED-PRINTABLE")) return true;
    }
    return false;
}

QString VCardProperty::decoded() const { return vcardUnescape(plainValue(*this)); }

QStringList VCardProperty::decodedParts() const { return vcardSplitStructured(plainValue(*this)); }

void VCardProperty::setRawValue(const QString& escaped) {
    value = escaped;
    if (!quotedPrintable() && charsetOf(params).isEmpty()) return;
    QStringList kept;
    for (const QString& param : params.split(';', Qt::SkipEmptyParts)) {
        const QString word = param.trimmed().toUpper();
        if (word == QLatin1String("QUOTED-PRINTABLE") || word.startsWith(QLatin1String("ENCODING=")) ||
            word.startsWith(QLatin1String("CHARSET=")))
            continue;
        kept << param;
    }
    params = kept.isEmpty() ? QString() : ';' + kept.join(';');
}

std::optional<VCard> VCard::parse(const QByteArray& bytes, QString* error) {
    std::optional<std::vector<VCard>> cards = readCards(bytes, true, error);
    if (!cards) return std::nullopt;
    return std::move(cards->front());
}

std::optional<std::vector<VCard>> VCard::parseAll(const QByteArray& bytes, QString* error) {
    return readCards(bytes, false, error);
}

QByteArray VCard::serialize() const {
    // A card that keeps 8-bit text in another charset (GB2312, Latin-1, ...) is no UTF-8 file:
    // what the program writes into it goes in ASCII, as quoted-printable UTF-8, so the file never
    // mixes two 8-bit encodings.
    const bool otherCharset = std::any_of(properties.begin(), properties.end(),
                                          [](const VCardProperty& p) { return p.asRead() && !isUtf8(p.raw); });
    QByteArray out;
    for (const VCardProperty& p : properties) {
        if (p.asRead()) {
            out += p.raw;
            if (!out.endsWith('\n')) out += "\r\n";  // the last line of a file may have had no line end
            continue;
        }
        // Written anew: UTF-8 text, whatever encoding and charset it was read in.
        VCardProperty plain = p;
        if (p.quotedPrintable() || !charsetOf(p.params).isEmpty()) plain.setRawValue(plainValue(p));
        const QString head = (plain.group.isEmpty() ? plain.name : plain.group + '.' + plain.name) + plain.params;
        const QByteArray value = plain.value.toUtf8();
        if (otherCharset && !isAsciiBytes(value))
            out += foldQuotedPrintable((head + QStringLiteral(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:")).toUtf8(), value);
        else
            out += vcardFoldLine((head + ':').toUtf8() + value);
    }
    return out;
}

VCardProperty* VCard::find(const QString& name) {
    for (VCardProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

const VCardProperty* VCard::find(const QString& name) const {
    return const_cast<VCard*>(this)->find(name);
}

void VCard::removeAll(const QString& name) {
    std::erase_if(properties, [&](const VCardProperty& p) { return p.name == name; });
}

VCardProperty& VCard::append(const QString& name, const QString& params, const QString& value) {
    auto end = std::find_if(properties.begin(), properties.end(),
                            [](const VCardProperty& p) { return p.name == QLatin1String("END"); });
    return *properties.insert(end, VCardProperty{QString(), name, params, value});
}

QByteArray decodeQuotedPrintable(const QString& value) {
    const QByteArray in = value.toLatin1();  // quoted-printable text is ASCII
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        bool ok = false;
        const int byte = in[i] == '=' && i + 2 < in.size() ? in.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok && std::isxdigit(static_cast<unsigned char>(in[i + 1]))) {
            out += static_cast<char>(byte);
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

QString vcardEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\') out += QLatin1String("\\\\");
        else if (c == ';') out += QLatin1String("\\;");
        else if (c == ',') out += QLatin1String("\\,");
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        else if (c == '\n' || c == '\r') out += QLatin1String("\\n");
        else out += c;
    }
    return out;
}

QString vcardUnescape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += (next == 'n' || next == 'N') ? QChar('\n') : next;
    }
    return out;
}

namespace {

// value split at each separator that is not escaped, every part unescaped.
QStringList splitUnescaped(const QString& value, QChar separator) {
    QStringList parts;
    QString current;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            current += value[i];
            current += value[++i];
        } else if (value[i] == separator) {
            parts << vcardUnescape(current);
            current.clear();
        } else {
            current += value[i];
        }
    }
    parts << vcardUnescape(current);
    return parts;
}

}  // namespace

QStringList vcardSplitStructured(const QString& value) { return splitUnescaped(value, ';'); }

QStringList VCardProperty::decodedList() const { return splitUnescaped(plainValue(*this), ','); }

QString vcardJoinStructured(const QStringList& parts) {
    QStringList escaped;
    for (const QString& p : parts) escaped << vcardEscape(p);
    return escaped.join(';');
}

QByteArray vcardFoldLine(const QByteArray& line) {
    constexpr int kMaxOctets = 75;
    QByteArray out;
    int start = 0;
    bool first = true;
    while (start < line.size()) {
        const int room = first ? kMaxOctets : kMaxOctets - 1;  // a continuation starts with a blank
        int end = std::min<int>(start + room, line.size());
        // Never cut a UTF-8 sequence: step back over continuation bytes (10xxxxxx).
        while (end < line.size() && end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        if (!first) out += ' ';
        out += line.mid(start, end - start);
        out += "\r\n";
        start = end;
        first = false;
    }
    if (line.isEmpty()) out += "\r\n";
    return out;
}

}  // namespace corvane
