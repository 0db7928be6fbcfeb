#include "outlook/VCard.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace corvane {

namespace {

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

// Physical lines joined into content lines: a line that begins with a blank or a tab continues
// the previous one without that first character; a quoted-printable soft break ("=" at the end)
// joins the next line as it stands. A blank line belongs to the content line before it.
std::vector<Chunk> unfold(const QByteArray& text) {
    std::vector<Chunk> chunks;
    bool soft = false;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype newline = text.indexOf('\n', pos);
        const qsizetype next = newline < 0 ? text.size() : newline + 1;
        qsizetype from = pos;
        QByteArray line = text.mid(pos, (newline < 0 ? text.size() : newline) - pos);
        if (line.endsWith('\r')) line.chop(1);
        if (soft && !chunks.empty()) {
            chunks.back().logical.chop(1);
            chunks.back().logical.append(line);
            chunks.back().end = next;
        } else if ((line.startsWith(' ') || line.startsWith('\t')) && !chunks.empty()) {
            chunks.back().logical.append(line.mid(1));
            chunks.back().end = next;
        } else if (line.isEmpty()) {
            if (!chunks.empty()) chunks.back().end = next;
        } else {
            while (line.startsWith(kBom)) {  // a byte-order mark is no part of the card
                line.remove(0, 3);
                from += 3;
            }
            chunks.push_back(Chunk{line, from, next});
        }
        soft = !chunks.empty() && softBreakPending(chunks.back().logical);
        pos = next;
    }
    return chunks;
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

QString readKey(const VCardProperty& p) { return p.group + '\n' + p.name + '\n' + p.params + '\n' + p.value; }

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
    if (!marked) p.readAs = readKey(p);  // with the mark taken out, the bytes read are no longer its own
    return p;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);  // the decoder works when its result is taken
    return !utf8.hasError();
}

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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

VCard::FileRead VCard::readFile(const QByteArray& bytes) {
    FileRead out;
    std::optional<VCard> open;
    VCard::Unreadable bad;
    bool broken = false;
    qsizetype openedAt = 0;
    int number = 0;
    auto close = [&](qsizetype end) {
        if (broken) {
            bad.number = number;
            if (const VCardProperty* fn = open->find(QStringLiteral("FN"))) bad.name = fn->decoded();
            bad.raw = bytes.mid(openedAt, end - openedAt);
            out.unreadable.push_back(bad);
        } else {
            out.cards.push_back(std::move(*open));
        }
        open.reset();
    };
    const std::vector<Chunk> chunks = unfold(bytes);
    for (const Chunk& chunk : chunks) {
        std::optional<VCardProperty> p = parseLine(chunk.logical);
        if (p && isBegin(*p)) {
            if (open) {
                bad.why = QStringLiteral("no END:VCARD");
                broken = true;
                close(chunk.begin);
            }
            open.emplace();
            ++number;
            broken = false;
            bad = {};
            openedAt = chunk.begin;
        } else if (!open) {
            continue;  // text between cards
        } else if (!p) {
            if (!broken) bad.why = QStringLiteral("line without a value: %1").arg(QString::fromUtf8(chunk.logical.left(40)));
            broken = true;
            continue;
        }
        p->raw = bytes.mid(chunk.begin, chunk.end - chunk.begin);
        open->properties.push_back(std::move(*p));
        if (open->properties.back().name == QLatin1String("END")) close(chunk.end);
    }
    if (open) {
        bad.why = QStringLiteral("no END:VCARD");
        broken = true;
        close(bytes.size());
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
    for (const QString& param : params.split(';', Qt::SkipEmptyParts)) {
        const int eq = param.indexOf('=');
        if (eq < 0) {
            out << param.trimmed().toUpper();  // 2.1 form: TEL;CELL:...
            continue;
        }
        if (param.left(eq).trimmed().compare(QLatin1String("TYPE"), Qt::CaseInsensitive) != 0) continue;
        QString words = param.mid(eq + 1);
        words.remove('"');
        for (const QString& w : words.split(',', Qt::SkipEmptyParts)) out << w.trimmed().toUpper();
    }
    return out;
}

bool VCardProperty::asRead() const { return !raw.isEmpty() && readAs == readKey(*this); }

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
        if (otherCharset && !isAscii(value))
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
