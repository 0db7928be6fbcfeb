#include "phonebook/ExchangeFiles.h"

#include "phonebook/RecordCodes.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include "ravhelm.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <array>

namespace corvane {

namespace {

const QLatin1String kCrLf("\r\n");

enum Field : int {
    Name = 0, Mobile, Office, Family, Fax, Pager, Email, Notes, Address, Postal, QqNickname, QqNumber, Group, Storage
};

// Item labels of the info text for fields 1 to 11, in field order.
std::array<QString, 11> infoLabels() {
    const CaptionTable& c = captions();
    return {c.CapMobilePhone, c.CapOfficeNumber, c.CapFamilyNumber, c.CapFaxNumber, c.CapPagerNumber, c.CapEmail,
            c.CapNotes,       c.CapAddress,      c.CapPostalCode,   c.CapQQNickname, c.CapQQNumber};
}

std::array<QString, 6> groupWords() {
    const CaptionTable& c = captions();
    return {c.CapDefault, c.CapFamily, c.CapFriend, c.CapColleague, c.CapSociety, c.CapPrivate};
}

bool isNumberField(int field) { return field >= Mobile && field <= Pager; }

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == QLatin1Char(' ')) ++begin;
    return text.mid(begin);
}

// A SIM row's number: its info after the first ":" (the whole info when there is none), up
// to the ";" that ends the item in a row made by an import.
QString simNumber(const QString& info) { return firstItemValue(info); }

QStringList handsetFields(const PbListRow& row) {
    QStringList fields(kPbCsvFieldCount);
    fields[Name] = row.name;
    const std::array<QString, 11> labels = infoLabels();
    std::array<bool, 11> taken{};
    // Each label takes its first item; the items are the info's own pieces, so a label that
    // stands inside another item's value is never mistaken for that item.
    for (const PbInfoItem& item : splitInfoItems(row.info)) {
        const QString label = item.label.trimmed();
        for (size_t i = 0; i < labels.size(); ++i) {
            if (taken[i] || label != labels[i]) continue;
            taken[i] = true;
            const int field = static_cast<int>(i) + Mobile;
            fields[field] = isNumberField(field) ? QStringLiteral(">") + item.value : item.value;
            break;
        }
    }
    const std::array<QString, 6> groups = groupWords();
    int code = 0;  // a group word the UI does not know counts as the default group
    for (size_t i = 0; i < groups.size(); ++i)
        if (row.group == groups[i]) code = static_cast<int>(i);
    fields[Group] = QStringLiteral(" ") + QString::number(code);
    fields[Storage] = QStringLiteral("1");
    return fields;
}

QStringList simFields(const PbListRow& row) {
    QStringList fields(kPbCsvFieldCount);
    fields[Name] = row.name;
    fields[Mobile] = QStringLiteral(">") + simNumber(row.info);
    fields[Storage] = QStringLiteral("0");
    return fields;
}

bool needsQuotes(const QString& field, bool first) {
    for (QChar ch : field)
        if (ch == QLatin1Char(',') || ch == QLatin1Char('"') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            return true;
    // The reader trims the line's blanks, which would take a name's leading blanks with them.
    return first && field.startsWith(QLatin1Char(' '));
}

QString quoted(const QString& field) {
    QString out = field;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Line breaks would move every later line of a message file into the wrong group.
QString oneLine(const QString& value) {
    QString out = value;
    out.replace(kCrLf, QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// The file's lines without their ends; a last line end gives no empty line after it.
QStringList fileLines(const QByteArray& bytes) {
    QStringList lines = fromGbk(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

MessageFileContents parseMessageLines(const QByteArray& bytes, int linesPerRow) {
    MessageFileContents out;
    const QStringList lines = fileLines(bytes);
    const qsizetype whole = lines.size() / linesPerRow * linesPerRow;
    for (qsizetype i = 0; i < whole; i += linesPerRow) {
        MessageFileRow row{lines[i], lines[i + 1], lines[i + 2], QString()};
        if (linesPerRow == kInboxLinesPerRow) row.time = lines[i + 3];
        out.rows.push_back(row);
    }
    out.complete = whole == lines.size();
    return out;
}

QByteArray messageBytes(const std::vector<MessageFileRow>& rows, bool inbox) {
    QString text;
    for (const MessageFileRow& row : rows) {
        text += oneLine(row.party) + kCrLf + oneLine(row.text) + kCrLf + oneLine(row.status) + kCrLf;
        if (inbox) text += oneLine(row.time) + kCrLf;
    }
    return toGbk(text);
}

// One record of the CSV text: where it begins and ends in the text (without the LF that ends
// it) and the number of its first line.
struct CsvRecordSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    int firstLine = 0;
    bool unclosed = false;  // a quoted field still open at the end of the text
};

// Cuts text, from position from (line number line), into records in one pass: a line end
// inside a quoted field does not end the record. Quoting follows splitCsvRecord: only a quote
// that opens a field (after the record's leading blanks) quotes it.
std::vector<CsvRecordSpan> csvRecordSpans(const QString& text, qsizetype from, int line) {
    std::vector<CsvRecordSpan> spans;
    const qsizetype size = text.size();
    qsizetype i = from;
    while (i < size) {
        CsvRecordSpan span{i, i, line, false};
        bool inQuotes = false;
        bool atFieldStart = true;
        bool leading = true;
        for (; i < size; ++i) {
            const QChar ch = text[i];
            if (ch == QLatin1Char('\n')) ++line;
            if (inQuotes) {
                if (ch != QLatin1Char('"')) continue;
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) ++i;
                else inQuotes = false;
                continue;
            }
            if (ch == QLatin1Char('\n')) break;
            if (leading && ch == QLatin1Char(' ')) continue;
            leading = false;
            if (ch == QLatin1Char('"') && atFieldStart) inQuotes = true;
            atFieldStart = ch == QLatin1Char(',');
        }
        span.end = i;
        span.unclosed = inQuotes;
        spans.push_back(span);
        ++i;  // past the line end
    }
    return spans;
}

// A record without its line end and the blanks around it.
QString recordBody(QString text) {
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return trimBlanks(text);
}

bool hasDigit(const QString& text) {
    for (const QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

QString numberFault(const QString& number) {
    if (!hasDigit(number)) return tr2(QStringLiteral("号码中没有数字"), QStringLiteral("a number holds no digit"));
    for (const QChar c : number)
        if (!hasOnlyNumberChars(QString(c)))
            return tr2(QStringLiteral("号码中含有“%1”").arg(c), QStringLiteral("a number holds \"%1\"").arg(c));
    if (number.size() > kMaxNumberLength)
        return tr2(QStringLiteral("号码超过40个字符"), QStringLiteral("a number is longer than 40 characters"));
    return {};
}

// The lines of bytes, each without its LF (a CR stays: it is a byte like the others here).
QList<QByteArray> byteLines(const QByteArray& bytes) { return bytes.split('\n'); }

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);  // converted only when taken as a text
    return !decoder.hasError();
}

// GBK by the library's own table, the one every GBK text of the program goes through: a byte
// below 0x80, or a lead byte and a trail byte that make a character of the table.
bool isGbk(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead < 0x81 || lead > 0xFE || i + 1 >= n) return false;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFE) return false;
        if (CUcs2::Gb2Unicode(static_cast<uint16_t>(lead << 8 | trail)) == 0xFFFF) return false;
        i += 2;
    }
    return true;
}

// The first 1-based line that is not text of the encoding, 0 when all are.
int firstLineNotIn(const QList<QByteArray>& lines, bool (*isText)(const QByteArray&)) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!isText(lines[i])) return static_cast<int>(i) + 1;
    return 0;
}

QString tooLongFor(const QString& what, int bytes) {
    return tr2(QStringLiteral("%1超过手机能保存的%2个字节（UTF-8）").arg(what).arg(bytes),
               QStringLiteral("%1 is longer than the %2 bytes (UTF-8) the handset holds").arg(what).arg(bytes));
}

// The name and the values as long as the store keeps them, or why not.
QString widthFault(const QStringList& fields, bool sim) {
    if (sim) {
        if (nameAsStored(fields[Name], true) != fields[Name])
            return tr2(QStringLiteral("名字超过SIM卡能保存的长度（12个字符，含汉字时6个）"),
                       QStringLiteral("the name is longer than the SIM card holds (12 characters, 6 with a Chinese one)"));
        return {};
    }
    if (fields[Name].toUtf8().size() > kHandsetNameBytes)
        return tooLongFor(tr2(QStringLiteral("名字"), QStringLiteral("the name")), kHandsetNameBytes);
    const std::array<QString, 11> labels = infoLabels();
    for (int field = Email; field <= Postal; ++field) {
        const int width = itemValueBytes(itemCodeOfAnyLabel(labels[static_cast<size_t>(field - Mobile)]));
        if (width > 0 && fields[field].toUtf8().size() > width)
            return tooLongFor(labels[static_cast<size_t>(field - Mobile)], width);
    }
    return {};
}

// The first non-empty number field, the one a SIM entry keeps; 0 when there is none.
int firstNumberField(const QStringList& fields) {
    for (int field = Mobile; field <= Pager; ++field)
        if (!fields[field].isEmpty()) return field;
    return 0;
}

// The fields whose characters reach the handset.
std::vector<int> keptFields(const QStringList& fields, bool sim) {
    if (sim) return {Name, firstNumberField(fields)};
    std::vector<int> kept;
    for (int field = Name; field <= Postal; ++field) kept.push_back(field);
    return kept;
}

}  // namespace

PbCsvText pbCsvText(const QByteArray& bytes) {
    static const QByteArray kBom("\xEF\xBB\xBF");
    PbCsvText out;
    const bool marked = bytes.startsWith(kBom);
    const QByteArray body = marked ? bytes.mid(kBom.size()) : bytes;
    const QList<QByteArray> lines = byteLines(body);
    const int utf8Bad = firstLineNotIn(lines, isUtf8);
    if (utf8Bad == 0 || marked) {
        out.badLine = utf8Bad;
        if (utf8Bad == 0) out.text = QString::fromUtf8(body);
        return out;
    }
    const int gbkBad = firstLineNotIn(lines, isGbk);
    out.badLine = gbkBad == 0 ? 0 : std::max(utf8Bad, gbkBad);
    if (gbkBad == 0) out.text = fromGbk(body);
    return out;
}

QString pbCsvHeader(int language) {
    return language == 1 ? QStringLiteral("Name,Mobile phone,business phone,home phone,business fax,pager,e-mail address,"
                                          "note,street address,Postal code,group,storage location")
                         : QStringLiteral("姓名,移动电话,业务电话,住宅电话,业务传真,寻呼机,电子邮件地址,附注,街道地址,邮编,组别,存储位置");
}

QString pbCsvHeader() { return pbCsvHeader(appState().uiLanguage == 1 ? 1 : 0); }

std::optional<QStringList> pbCsvFields(const PbListRow& row) {
    if (row.isHandset()) return handsetFields(row);
    if (row.isSim()) return simFields(row);
    return std::nullopt;
}

QString csvLine(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i)
        out << (needsQuotes(fields[i], i == 0) ? quoted(fields[i]) : fields[i]);
    return out.join(QLatin1Char(','));
}

QByteArray pbCsvBytes(const std::vector<PbListRow>& rows) {
    QString text = pbCsvHeader() + kCrLf;
    for (const PbListRow& row : rows)
        if (const std::optional<QStringList> fields = pbCsvFields(row)) text += csvLine(*fields) + kCrLf;
    return toGbk(text);
}

QStringList splitCsvRecord(const QString& record, bool* unclosed) {
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool atFieldStart = true;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar ch = record[i];
        if (inQuotes) {
            if (ch != QLatin1Char('"')) field += ch;
            else if (i + 1 < record.size() && record[i + 1] == QLatin1Char('"')) field += record[++i];
            else inQuotes = false;
            continue;
        }
        if (ch == QLatin1Char(',')) {
            fields << field;
            field.clear();
            atFieldStart = true;
            continue;
        }
        // Only a quote that opens a field quotes it; a quote inside an unquoted value (as the
        // earlier exports wrote them) is part of the value.
        if (ch == QLatin1Char('"') && atFieldStart) inQuotes = true;
        else field += ch;
        atFieldStart = false;
    }
    fields << field;
    if (unclosed) *unclosed = inQuotes;
    return fields;
}

std::optional<PbListRow> rowFromCsvFields(const QStringList& fields) {
    if (fields.size() < kPbCsvFieldCount) return std::nullopt;
    PbListRow row;
    row.name = fields[Name];
    const std::array<QString, 11> labels = infoLabels();
    for (int field = Mobile; field <= Postal; ++field) {
        const QString& value = fields[field];
        if (value.isEmpty()) continue;
        // A number field drops its first character, the ">" the export puts before it.
        row.info += labels[static_cast<size_t>(field - Mobile)] + QLatin1Char(':') +
                    (isNumberField(field) ? value.mid(1) : value) + QLatin1Char(';');
    }
    const QString& storage = fields[Storage];
    if (storage == QLatin1String("0")) {
        // The entry's one number, as the SIM card will hold it.
        row.info = row.info.left(row.info.indexOf(QLatin1Char(';')) + 1);
        row.storage = simStorageWord();
    } else if (storage == QLatin1String("1")) {
        row.storage = captions().CapHandset;
        bool ok = false;
        const QString code = withoutLeadingBlanks(fields[Group]);
        const int group = code.toInt(&ok);
        if (ok && code.size() == 1 && group >= 0 && group <= 5) row.group = groupWords()[static_cast<size_t>(group)];
    }
    return row;
}

QString csvRowFault(const QStringList& fields) {
    const QString& storage = fields[Storage];
    if (storage != QLatin1String("0") && storage != QLatin1String("1"))
        return tr2(QStringLiteral("存储位置代码不是0或1"), QStringLiteral("the storage code is neither 0 nor 1"));
    bool anyNumber = false;
    for (int field = Mobile; field <= Pager; ++field) {
        if (fields[field].isEmpty()) continue;
        const QString fault = numberFault(fields[field].mid(1));
        if (!fault.isEmpty()) return fault;
        anyNumber = true;
    }
    const bool sim = storage == QLatin1String("0");
    if (sim && !anyNumber) return tr2(QStringLiteral("SIM卡记录没有号码"), QStringLiteral("a SIM card entry has no number"));
    for (const int field : keptFields(fields, sim)) {
        const QString ch = firstUnholdableChar(fields[field]);
        if (!ch.isEmpty())
            return tr2(QStringLiteral("含有手机不能保存的字符“%1”").arg(ch),
                       QStringLiteral("it holds \"%1\", which the handset cannot store").arg(ch));
    }
    return widthFault(fields, sim);
}

QString csvFieldsNotKept(const QStringList& fields) {
    const bool sim = fields[Storage] == QLatin1String("0");
    const int kept = firstNumberField(fields);
    const std::array<QString, 11> labels = infoLabels();
    QStringList dropped;
    for (int field = Mobile; field <= QqNumber; ++field) {
        const bool droppedField = field >= QqNickname || (sim && field != kept);
        if (droppedField && !fields[field].isEmpty()) dropped << labels[static_cast<size_t>(field - Mobile)];
    }
    if (dropped.isEmpty()) return {};
    if (sim)
        return tr2(QStringLiteral("%1未保留：SIM卡记录只保存名字和一个号码").arg(dropped.join(QStringLiteral("、"))),
                   QStringLiteral("%1 not kept: a SIM card entry holds a name and one number").arg(dropped.join(QStringLiteral(", "))));
    return tr2(QStringLiteral("%1未保留：手机的记录中没有这些项").arg(dropped.join(QStringLiteral("、"))),
               QStringLiteral("%1 not kept: the handset's records have no such items").arg(dropped.join(QStringLiteral(", "))));
}

PbCsvContents parsePbCsv(const QByteArray& bytes) {
    PbCsvContents out;
    const PbCsvText decoded = pbCsvText(bytes);
    const QString& text = decoded.text;
    if (decoded.badLine == 1) return out;  // no header of either language
    if (decoded.badLine > 1) {
        out.headerMatches = true;  // the bytes of line 1 are no longer known to be text: say where it broke
        out.badLine = decoded.badLine;
        out.damage = tr2(QStringLiteral("含有既不是UTF-8也不是GBK文字的字节"),
                         QStringLiteral("holds bytes that are neither UTF-8 nor GBK text"));
        return out;
    }
    qsizetype headerEnd = text.indexOf(QLatin1Char('\n'));
    if (headerEnd < 0) headerEnd = text.size();
    QString header = text.left(headerEnd);
    if (header.endsWith(QLatin1Char('\r'))) header.chop(1);
    if (header.isEmpty() || (header != pbCsvHeader(0) && header != pbCsvHeader(1))) return out;
    out.headerMatches = true;
    for (const CsvRecordSpan& span : csvRecordSpans(text, headerEnd + 1, 2)) {
        const QString record = recordBody(text.mid(span.begin, span.end - span.begin));
        if (record.size() < kPbCsvShortestRecord && !span.unclosed) continue;
        const QStringList fields = splitCsvRecord(record);
        if (span.unclosed || fields.size() < kPbCsvFieldCount) {
            out.badLine = span.firstLine;
            out.damage = span.unclosed
                             ? tr2(QStringLiteral("的引号没有结束"), QStringLiteral("has a quote that is never closed"))
                             : tr2(QStringLiteral("的字段少于14个"), QStringLiteral("has fewer than 14 fields"));
            return out;
        }
        const QString fault = csvRowFault(fields);
        if (!fault.isEmpty()) {
            out.refused.push_back({span.firstLine, fields[Name], fault});
            continue;
        }
        out.rows.push_back(*rowFromCsvFields(fields));
        const QString notKept = csvFieldsNotKept(fields);
        if (!notKept.isEmpty()) out.notKept.push_back({span.firstLine, fields[Name], notKept});
    }
    out.complete = true;
    return out;
}

QByteArray inboxFileBytes(const std::vector<MessageFileRow>& rows) { return messageBytes(rows, true); }
QByteArray outboxFileBytes(const std::vector<MessageFileRow>& rows) { return messageBytes(rows, false); }
MessageFileContents parseInboxFile(const QByteArray& bytes) { return parseMessageLines(bytes, kInboxLinesPerRow); }
MessageFileContents parseOutboxFile(const QByteArray& bytes) { return parseMessageLines(bytes, kOutboxLinesPerRow); }

QString outboxFileFor(const QString& inboxPath) { return inboxPath.chopped(std::min<qsizetype>(3, inboxPath.size())) + QStringLiteral(".out"); }

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writePbCsvFile(const QString& path, const std::vector<PbListRow>& rows) { return writeWholeFile(path, pbCsvBytes(rows)); }
bool writeInboxFile(const QString& path, const std::vector<MessageFileRow>& rows) { return writeWholeFile(path, inboxFileBytes(rows)); }
bool writeOutboxFile(const QString& path, const std::vector<MessageFileRow>& rows) { return writeWholeFile(path, outboxFileBytes(rows)); }

}  // namespace corvane
