/*
 * Turns the handset's Java index from bytes into lines and back, and works out a repaired index.
 * Bytes are split at line ends first and each line is decoded on its own, so UTF-8 and GB18030
 * lines can stand side by side. readIndex sorts lines into intact and broken and keeps the stored
 * bytes beside each intact one. planIndexRepair weighs such reads of the index and its copy
 * against the folder's files, and encodeIndexLines puts the chosen lines back into bytes. Nothing
 * here touches a file or the handset: callers pass the data in and act on the result.
 */
#include "files/JavaIndex.h"

#include "files/FileNames.h"

#include <QStringConverter>
#include <QRegularExpression>

#include <algorithm>

namespace corvane {

namespace {

const QString kJar = QStringLiteral(".jar");

// VB's Trim: blanks only.
QString trimBlanks(const QString& text) {
    // Tabs and other white space stay, unlike with QString::trimmed; a text of blanks only becomes
    // empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ') ++begin;
    while (end > begin && text.at(end - 1) == u' ') --end;
    return text.mid(begin, end - begin);
}

// The value after key on a descriptor line: up to the next LF, trimmed.
QString valueAfter(const QString& line, qsizetype keyIndex, qsizetype keyLength) {
    // The 1-based position before the LF equals the LF's 0-based index, so it serves as an
    // exclusive end. For "K: v\nx" with keyIndex 0 and keyLength 2, end is 4 and from is 2, which
    // gives " v" and then "v".
    const int end = FindStrSectionEnd(line, static_cast<int>(keyIndex) + 1); // 1-based
    const qsizetype from = keyIndex + keyLength;
    return trimBlanks(line.mid(from, end - from));
}

// Descriptor lines end at CR or CR LF; a lone LF stays inside the line.
QStringList descriptorLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            lines << current;
            current.clear();
            // Takes the LF of a CR LF along with its CR; otherwise it would become the first
            // character of the next line.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        } else {
            current += text.at(i);
        }
    }
    if (!current.isEmpty()) lines << current;
    return lines;
}

}  // namespace

QString GetGameFileName(const QString& line, bool withSuffix) {
    if (!withSuffix) return line.section(u',', 0, 0);
    const QStringList fields = line.split(u',');
    // The strict form goes first because a game name may hold ".jar" itself:
    // "a.jar,a.jar,b.jar,Main" must give "b.jar", while the search below would stop at "a.jar".
    if (fields.size() == 4 && fields.at(2).endsWith(kJar, Qt::CaseInsensitive)) return fields.at(2);
    // For lines without four proper fields, such as a cut one: in "Chess,Chess,chess.jar" the
    // suffix is at 17 and the comma before it at 11, so 9 characters from 12 are taken.
    const qsizetype jar = line.indexOf(kJar, 0, Qt::CaseInsensitive);
    if (jar < 0) return QString();
    const qsizetype comma = line.lastIndexOf(u',', jar);
    const qsizetype start = comma < 0 ? 0 : comma + 1;
    return line.mid(start, jar + kJar.size() - start);
}

QString GetGameEntryPoint(const QString& jadInfo) {
    const qsizetype comma = jadInfo.lastIndexOf(u',');
    return comma < 0 ? jadInfo : jadInfo.mid(comma + 1);
}

int FindStrSectionEnd(const QString& text, int posStart) {
    // The clamp matters because QString::indexOf counts a negative start from the end of the text;
    // a posStart of 0 or less searches from the beginning.
    const qsizetype lf = text.indexOf(u'\n', std::max(posStart, 1) - 1);
    return lf < 0 ? static_cast<int>(text.size()) : static_cast<int>(lf); // 1-based: lf + 1 - 1
}

bool isPlainGameName(const QString& name) { return isPlainFileName(name) && !name.contains(u','); }

QStringList indexLines(const QString& indexText) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = indexText.split(lineBreak);
    // Splitting leaves an empty piece after a closing line end and for an empty text. With those
    // gone, positions count as they do in indexByteLines.
    lines.removeIf([](const QString& line) { return line.isEmpty(); });
    return lines;
}

QString joinIndex(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

QList<QByteArray> indexByteLines(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    QList<QByteArray> lines;
    // Undecoded bytes can be split here because neither UTF-8 nor GB18030 uses the CR or LF byte
    // inside a longer character.
    for (const QByteArray& piece : body.replace("\r\n", "\n").replace('\r', '\n').split('\n'))
        if (!piece.isEmpty()) lines << piece;
    return lines;
}

QByteArray joinIndexBytes(const QList<QByteArray>& lines) {
    QByteArray joined;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += "\r\n";
        joined += lines.at(i);
    }
    return joined;
}

QByteArray indexWithLine(const QByteArray& working, const QString& line) {
    // Going through the line list drops blank lines and a closing line end first: "a\r\n\r\n" with
    // "b" added becomes "a\r\nb".
    QList<QByteArray> lines = indexByteLines(working);
    lines << line.toUtf8();
    return joinIndexBytes(lines);
}

IndexWithout indexWithoutGame(const QByteArray& working, int position) {
    QList<QByteArray> lines = indexByteLines(working);
    IndexWithout result;
    // A line that names no jar is still removed, with an empty jarName; found tells that case from
    // a position out of range.
    if (position >= 1 && position <= lines.size()) {
        result.jarName = GetGameFileName(decodeIndexLine(lines.at(position - 1)), true);
        result.found = true;
        lines.removeAt(position - 1);
    }
    result.bytes = joinIndexBytes(lines);
    return result;
}

namespace {

bool isUtf8(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end an error; otherwise the decoder would hold
    // its bytes back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result is taken: the text must be made for hasError().
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

// UTF-8 but for a character whose bytes stop at the end: a line the handset cut.
bool isCutUtf8(const QByteArray& bytes) {
    // A cut character leaves at most three bytes, since the longest has four. For "A" E4 B8, tail
    // 1 is a continuation byte; at tail 2 the lead E4 needs 3 bytes, and the "A" before it is
    // valid, so the line counts as cut.
    for (qsizetype tail = 1; tail <= 3 && tail <= bytes.size(); ++tail) {
        const auto lead = static_cast<unsigned char>(bytes.at(bytes.size() - tail));
        if ((lead & 0xC0) == 0x80) continue; // a continuation byte: the lead lies further back
        // Gives 0 for ASCII and for bytes that cannot lead a character; the fault then lies
        // elsewhere and the line is not a cut one.
        const int needed = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        return needed > tail && isUtf8(bytes.chopped(tail));
    }
    return false;
}

// GB18030, or nothing when a byte is no character.
std::optional<QString> fromGb18030(const QByteArray& bytes) {
    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    // Qt may have no GB18030 converter on a platform; a line that is not UTF-8 then counts as
    // undecodable.
    if (!gb18030.isValid()) return std::nullopt;
    const QString text = gb18030.decode(bytes);
    if (gb18030.hasError() || text.contains(QChar::ReplacementCharacter)) return std::nullopt;
    return text;
}

// The line as text, and whether every byte of it is part of a character.
std::pair<QString, bool> decodeLine(const QByteArray& line) {
    if (isUtf8(line)) return {QString::fromUtf8(line), true};
    // A cut UTF-8 line is kept from GB18030, which might accept its bytes as other characters and
    // so pass a damaged line as intact.
    if (!isCutUtf8(line)) {
        if (const std::optional<QString> text = fromGb18030(line)) return {*text, true};
    }
    return {QString::fromUtf8(line), false};
}

}  // namespace

QString decodeIndexLine(const QByteArray& line) { return decodeLine(line).first; }

QString decodeIndexBytes(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    QString text;
    qsizetype start = 0;
    // Runs one step past the last byte so that a final line without a line end is decoded too.
    // Between CR and LF an empty piece is decoded, which adds nothing.
    for (qsizetype i = 0; i <= body.size(); ++i) {
        if (i < body.size() && body.at(i) != '\r' && body.at(i) != '\n') continue;
        text += decodeIndexLine(body.mid(start, i - start));
        if (i < body.size()) text += QChar::fromLatin1(body.at(i));
        start = i + 1;
    }
    return text;
}

QByteArray encodeIndexText(const QString& text) { return text.toUtf8(); }

QByteArray encodeIndexLines(const QStringList& lines, std::initializer_list<const IndexRead*> reads) {
    QList<QByteArray> bytes;
    for (const QString& line : lines) {
        QByteArray stored = line.toUtf8();
        for (const IndexRead* read : reads) {
            // Lines are matched by their decoded text, and the first read that holds the line
            // supplies the bytes, so the order of reads decides between two encodings of one text.
            const qsizetype at = read->lines.indexOf(line);
            if (at >= 0 && at < read->bytes.size()) {
                stored = read->bytes.at(at);
                break;
            }
        }
        bytes << stored;
    }
    return joinIndexBytes(bytes);
}

namespace {

// The readable start of a decoded line: up to the first replacement character (a byte that
// was no character) or control character, trimmed; "…" marks a cut.
QString readablePart(const QString& decoded) {
    // For example, "Chess", a replacement character and "x" give "Chess…". If nothing readable
    // comes first the result is empty, and the line is then known by its number.
    qsizetype end = 0;
    while (end < decoded.size()) {
        const char16_t c = decoded.at(end).unicode();
        if (c == 0xFFFD || c < 0x20 || c == 0x7F || decoded.at(end).category() == QChar::Other_Control) break;
        ++end;
    }
    const QString part = trimBlanks(decoded.left(end));
    if (part.isEmpty()) return {};
    return end < decoded.size() ? part + QChar(0x2026) : part;
}

DroppedLine droppedAs(const QString& decoded, int number) { return DroppedLine{readablePart(decoded), number}; }

QString jarOf(const QString& line) { return GetGameFileName(line, true); }

bool containsName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return sameFileName(n, name); });
}

}  // namespace

bool sameFileName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool namesPackageOf(const QStringList& lines, const QString& addLine) {
    const QString jar = jarOf(addLine);
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
        // The same line in full still counts as naming the package; only a strictly shorter
        // beginning does not. For an add ending in "chess.jar,Main", a line stopping at
        // "chess.jar,Ma" is passed over.
        return sameFileName(jarOf(l), jar) && !(l.size() < addLine.size() && addLine.startsWith(l));
    });
}

bool isWholeIndexLine(const QString& line) {
    const QStringList fields = line.split(u',');
    // A cut inside the main class goes unnoticed here: "Chess,Chess,chess.jar,Ma" is whole by this
    // test. That is why lastCut and the comparisons with recorded adds exist. The length test
    // refuses a bare ".jar".
    return fields.size() == 4 && !trimBlanks(fields[0]).isEmpty() && fields[2].size() > kJar.size() &&
           fields[2].endsWith(kJar, Qt::CaseInsensitive) && isPlainGameName(fields[2]) && !trimBlanks(fields[3]).isEmpty();
}

IndexRead readIndex(const QByteArray& bytes) {
    const QList<QByteArray> raw = indexByteLines(bytes);
    IndexRead read;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto [line, decodes] = decodeLine(raw[i]);
        if (decodes && isWholeIndexLine(line)) {
            read.lines << line;
            read.bytes << raw[i];
            // Says only that a cut is possible: an index from joinIndexBytes has no closing line
            // end either, so this is also true for a complete one.
            read.lastCut = i + 1 == raw.size() && !bytes.endsWith('\n') && !bytes.endsWith('\r');
        } else {
            // The number counts broken lines as well as intact ones, so it is the position in the
            // stored index.
            read.broken << droppedAs(line, static_cast<int>(i) + 1);
            if (i + 1 == raw.size()) read.lastCut = false;
        }
    }
    return read;
}

QStringList listableLines(const IndexRead& read, const QStringList& pending, QList<DroppedLine>& dropped) {
    QStringList lines;
    for (const QString& line : read.lines) {
        // The add's own line, its index put cut inside it.
        const bool cutAdd = std::any_of(pending.begin(), pending.end(), [&](const QString& p) {
            // Only a strictly shorter beginning counts as cut; a line equal to the pending one
            // stays listed.
            return sameFileName(jarOf(p), jarOf(line)) && line.size() < p.size() && p.startsWith(line);
        });
        if (cutAdd) dropped << DroppedLine{line, 0};
        else lines << line;
    }
    return lines;
}

IndexRepairPlan planIndexRepair(const std::optional<QByteArray>& index, const QByteArray& copy,
                                const QStringList& folderFiles, const QStringList& pending,
                                const QStringList& recorded) {
    IndexRepairPlan plan;
    // A missing index reads as an empty one here; the difference matters again only when needed is
    // set.
    const IndexRead own = readIndex(index.value_or(QByteArray()));
    const IndexRead saved = readIndex(copy);
    QStringList packages;
    for (const QString& file : folderFiles)
        if (file.endsWith(kJar, Qt::CaseInsensitive) && file.size() > kJar.size()) packages << file;

    // Adds that never were confirmed: settled when the folder lacks the package or the index
    // holds their very line, else their package is unfinished.
    for (const QString& line : pending) {
        const QString jar = jarOf(line);
        // Only an identical line settles an add. An add whose package the folder lacks ends up
        // neither settled nor unfinished.
        if (own.lines.contains(line)) {
            plan.settled << line;
            continue;
        }
        // Nothing of it here (perhaps another handset): the record stays for the handset that
        // holds it. A package an intact line names is that line's game, whatever put it there.
        const auto held = std::find_if(packages.begin(), packages.end(), [&](const QString& p) { return sameFileName(p, jar); });
        if (held == packages.end() || namesPackageOf(own.lines, line)) continue;
        plan.unfinished << *held;
        // Once erased, the package is unknown to the steps below: a line naming it is dropped, the
        // copy's line is not brought back, and it is not reported as unknown.
        packages.erase(held);
    }

    // The first match wins. An empty result can only mean no match, as intact lines are never
    // empty.
    auto copyLineFor = [&](const QString& jar) {
        for (const QString& line : saved.lines)
            if (sameFileName(jarOf(line), jar)) return line;
        return QString();
    };
    plan.dropped = own.broken;
    QStringList named;
    bool changed = false;
    for (qsizetype i = 0; i < own.lines.size(); ++i) {
        QString line = own.lines[i];
        const QString jar = jarOf(line);
        // The jar names need no comparison: an intact line reaches into its fourth field, so a
        // recorded line that begins with it has the same jar field.
        const bool cutCopy = std::any_of(recorded.begin(), recorded.end(), [&](const QString& r) {
            return line.size() < r.size() && r.startsWith(line);
        });
        // The first usable line of a package wins. A dropped line does not enter its jar in named,
        // so a package still in the folder can get the copy's line further down.
        if (!containsName(packages, jar) || containsName(named, jar) || cutCopy) {
            plan.dropped << DroppedLine{line, 0};
            continue;
        }
        const QString fuller = copyLineFor(jar);
        // Only the last line can be cut this way, and the copy must continue exactly what is
        // there: "…,ga" becomes "…,game.Main". If the copy says something else, the handset's line
        // stays.
        if (own.lastCut && i + 1 == own.lines.size() && fuller.size() > line.size() && fuller.startsWith(line)) {
            line = fuller;
            changed = true;
        }
        plan.lines << line;
        named << jar;
    }
    // Packages left without a line take the copy's, or are reported as unknown. The lines land at
    // the end for now and are put in order below.
    for (const QString& package : packages) {
        if (containsName(named, package)) continue;
        const QString line = copyLineFor(package);
        if (line.isEmpty()) {
            plan.unknown << package;
            continue;
        }
        plan.lines << line;
        plan.fromCopy << GetGameFileName(line, false);
        named << package;
        changed = true;
    }
    // An existing index is rewritten only if a line was dropped, completed or added; unknown
    // packages or a different order alone do not cause it. A missing index is written only when
    // there is a line to put in it.
    plan.needed = index ? changed || !plan.dropped.isEmpty() : !plan.lines.isEmpty();
    // A rebuilt index keeps the copy's order, so a cut index comes back as it was.
    if (plan.needed) {
        auto rank = [&](const QString& line) {
            const QString jar = jarOf(line);
            for (qsizetype i = 0; i < saved.lines.size(); ++i)
                if (sameFileName(jarOf(saved.lines[i]), jar)) return i;
            // Packages the copy does not name rank last, and the stable sort keeps their order:
            // with a copy of A, B the lines B, X, A become A, B, X.
            return saved.lines.size();
        };
        std::stable_sort(plan.lines.begin(), plan.lines.end(),
                         [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
    }
    // The handset's read comes first, so its own bytes win over the copy's. A completed line is
    // found only in the copy and takes its bytes from there.
    plan.bytes = encodeIndexLines(plan.lines, {&own, &saved});
    return plan;
}

DescriptorInfo parseDescriptor(const QString& descriptorText, const QString& jarFileName) {
    static const QString nameKey = QStringLiteral("MIDlet-Name:");
    static const QString midletKey = QStringLiteral("MIDlet-1:");
    QString nameFromKey;
    QString nameFromMidlet;
    QString mainClass;
    bool commaInValue = false;
    for (const QString& line : descriptorLines(descriptorText)) {
        const qsizetype nameAt = line.indexOf(nameKey);
        if (nameAt >= 0) {
            nameFromKey = valueAfter(line, nameAt, nameKey.size());
            // Stays set once a MIDlet-Name value holds a comma, even if a later MIDlet-Name line
            // replaces that value.
            commaInValue = commaInValue || nameFromKey.contains(u',');
        }
        const qsizetype midletAt = line.indexOf(midletKey);
        if (midletAt < 0) continue;
        const QString value = valueAfter(line, midletAt, midletKey.size());
        const qsizetype last = value.lastIndexOf(u',');
        // From "Chess, /icon.png, com.Main" this takes "com.Main", and the step below takes
        // "Chess". A value ending in a comma sets no main class here.
        if (last > 0 && last < value.size() - 1) mainClass = trimBlanks(value.mid(last + 1));
        const qsizetype first = value.indexOf(u',');
        if (nameFromMidlet.isEmpty() && first >= 0 && first < value.size() - 1)
            nameFromMidlet = trimBlanks(value.left(first));
    }
    // The name in MIDlet-1 serves only when MIDlet-Name is absent or blank.
    const QString name = nameFromKey.isEmpty() ? nameFromMidlet : nameFromKey;
    DescriptorInfo info;
    // A "," inside a value would shift the fields of every reader of the line.
    if (commaInValue || !isPlainGameName(jarFileName) || !jarFileName.endsWith(kJar, Qt::CaseInsensitive)) return info;
    // The name fills the first two fields, as in "Chess,Chess,chess.jar,com.Main". One empty field
    // is enough to return with success false and no line.
    const QStringList fields{name, name, jarFileName, mainClass};
    for (const QString& field : fields) {
        if (field.isEmpty() || field.contains(u',')) return info;
    }
    info.success = true;
    info.jadInfo = fields.join(u',');
    return info;
}

}  // namespace corvane
