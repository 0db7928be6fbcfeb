#include "outlook/VCard.h"

#include <QStringDecoder>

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

// Physical lines joined into content lines: a line that begins with a blank or a tab continues
// the previous one without that first character; a quoted-printable soft break ("=" at the end)
// joins the next line as it stands.
QList<QByteArray> unfold(const QByteArray& bytes) {
    QList<QByteArray> lines;
    bool soft = false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (soft && !lines.isEmpty()) {
            lines.last().chop(1);
            lines.last().append(line);
        } else if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty()) {
            lines.last().append(line.mid(1));
        } else if (!line.isEmpty()) {
            lines.append(line);
        }
        soft = !lines.isEmpty() && softBreakPending(lines.last());
    }
    return lines;
}

std::optional<VCardProperty> parseLine(const QString& line) {
    const int colon = headEnd(line);
    if (colon <= 0) return std::nullopt;
    QString head = line.left(colon);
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
    p.value = line.mid(colon + 1);
    if (p.name.isEmpty()) return std::nullopt;
    return p;
}

// Reads the cards of the text in order; with firstOnly, stops after the first complete card.
std::optional<std::vector<VCard>> readCards(const QByteArray& bytes, bool firstOnly, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    std::vector<VCard> cards;
    std::optional<VCard> open;
    for (const QByteArray& raw : unfold(text)) {
        const QString line = QString::fromUtf8(raw);
        std::optional<VCardProperty> p = parseLine(line);
        if (!open) {
            if (!p) continue;  // text between cards
            if (p->name != QLatin1String("BEGIN") || p->value.trimmed().toUpper() != QLatin1String("VCARD"))
                return fail(QStringLiteral("no BEGIN:VCARD"));
            open.emplace();
        } else if (!p) {
            return fail(QStringLiteral("line without a value: %1").arg(line.left(40)));
        }
        open->properties.push_back(*p);
        if (p->name == QLatin1String("END")) {
            cards.push_back(std::move(*open));
            open.reset();
            if (firstOnly) break;
        }
    }
    if (open) return fail(QStringLiteral("no END:VCARD"));
    if (cards.empty()) return fail(QStringLiteral("no BEGIN:VCARD"));
    return cards;
}

QString charsetOf(const QString& params) {
    for (const QString& param : params.split(';', Qt::SkipEmptyParts)) {
        const int eq = param.indexOf('=');
        if (eq > 0 && param.left(eq).trimmed().compare(QLatin1String("CHARSET"), Qt::CaseInsensitive) == 0)
            return param.mid(eq + 1).remove('"').trimmed();
    }
    return {};
}

// Quoted-printable bytes in the named charset; UTF-8 when none is named or Qt does not know it.
QString decodeCharset(const QByteArray& bytes, const QString& charset) {
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

QString plainValue(const VCardProperty& p) {
    return p.quotedPrintable() ? decodeCharset(decodeQuotedPrintable(p.value), charsetOf(p.params)) : p.value;
}

// A quoted-printable line keeps its own soft breaks: "=" at the end of each physical line but the
// last, never inside an "=XX" triplet. (A blank fold would be read back as part of the value.)
QByteArray foldQuotedPrintable(const QByteArray& line) {
    constexpr int kRoom = 74;  // 75 octets with the "="
    QByteArray out;
    int start = 0;
    while (line.size() - start > kRoom + 1) {
        int end = start + kRoom;
        for (int back = 1; back <= 2; ++back)
            if (line[end - back] == '=') end -= back;
        out += line.mid(start, end - start) + "=\r\n";
        start = end;
    }
    return out + line.mid(start) + "\r\n";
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
    QByteArray out;
    for (const VCardProperty& p : properties) {
        QString line = p.group.isEmpty() ? p.name : p.group + '.' + p.name;
        line += p.params + ':' + p.value;
        out += p.quotedPrintable() ? foldQuotedPrintable(line.toUtf8()) : vcardFoldLine(line.toUtf8());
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
    const QByteArray in = value.toUtf8();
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
