#include "outlook/VCard.h"

namespace corvane {

namespace {

// Physical lines joined into content lines: a line that begins with a blank or a tab continues
// the previous one without that first character.
QList<QByteArray> unfold(const QByteArray& bytes) {
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty()) {
            lines.last().append(line.mid(1));
        } else if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    return lines;
}

// The position of the ":" that ends the name and parameters; quoted parameter values may hold
// ":" themselves.
int valueColon(const QString& line) {
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) return i;
    }
    return -1;
}

std::optional<VCardProperty> parseLine(const QString& line) {
    const int colon = valueColon(line);
    if (colon <= 0) return std::nullopt;
    const QString head = line.left(colon);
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

std::optional<VCard> VCard::parse(const QByteArray& bytes, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    VCard card;
    bool begun = false, ended = false;
    for (const QByteArray& raw : unfold(text)) {
        const QString line = QString::fromUtf8(raw);
        std::optional<VCardProperty> p = parseLine(line);
        if (!p) {
            if (begun && !ended) return fail(QStringLiteral("line without a value: %1").arg(line.left(40)));
            continue;
        }
        if (!begun) {
            if (p->name != QLatin1String("BEGIN") || p->value.trimmed().toUpper() != QLatin1String("VCARD"))
                return fail(QStringLiteral("no BEGIN:VCARD"));
            begun = true;
        } else if (ended) {
            break;  // one card a file; anything after the first card is not ours to read
        }
        card.properties.push_back(*p);
        if (p->name == QLatin1String("END")) ended = true;
    }
    if (!begun) return fail(QStringLiteral("no BEGIN:VCARD"));
    if (!ended) return fail(QStringLiteral("no END:VCARD"));
    return card;
}

QByteArray VCard::serialize() const {
    QByteArray out;
    for (const VCardProperty& p : properties) {
        QString line = p.group.isEmpty() ? p.name : p.group + '.' + p.name;
        line += p.params + ':' + p.value;
        out += vcardFoldLine(line.toUtf8());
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

QStringList vcardSplitStructured(const QString& value) {
    QStringList parts;
    QString current;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            current += value[i];
            current += value[++i];
        } else if (value[i] == ';') {
            parts << vcardUnescape(current);
            current.clear();
        } else {
            current += value[i];
        }
    }
    parts << vcardUnescape(current);
    return parts;
}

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
