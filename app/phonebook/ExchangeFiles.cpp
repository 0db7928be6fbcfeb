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

// A number field's number: the export writes ">" before it (so that a spreadsheet keeps it
// text), a file from elsewhere may not; only that mark is dropped.
QString withoutNumberMark(const QString& field) {
    return field.startsWith(QLatin1Char('>')) ? field.mid(1) : field;
}

// The order the info items of an imported row take: the numbers, then the library's order of
// the others, the note last (its text runs to the end of the info).
constexpr std::array<int, 9> kInfoFieldOrder = {Mobile, Office, Family, Fax, Pager, Email, Address, Postal, Notes};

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
    // A group word the UI does not know counts as the default group; a group byte none of the
    // six keeps its number.
    int code = keptGroupByte(row.group).value_or(0);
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

// The length of the line end that begins at i (CR LF, LF, or a CR alone, as older editors
// end lines), 0 when none does.
qsizetype lineEndAt(const QString& text, qsizetype i) {
    if (text[i] == QLatin1Char('\n')) return 1;
    if (text[i] != QLatin1Char('\r')) return 0;
    return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
}

// The text's lines without their ends; a last line end gives no empty line after it.
QStringList textLines(const QString& text) {
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = lineEndAt(text, i);
        if (end == 0) {
            ++i;
            continue;
        }
        lines << text.mid(begin, i - begin);
        i += end;
        begin = i;
    }
    if (begin < text.size()) lines << text.mid(begin);
    return lines;
}

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// The bytes of a whole file: GBK, as every reader of these files expects, when GBK holds every
// character and the file's own reader takes those bytes back as the same text. GBK bytes can
// also be UTF-8 (a CSV file in the English UI holding "叶元" is) or begin like the byte-order
// mark ("锘可"), and a character GBK has no place for would need GB18030's four-byte form, which
// few programs read: such a text is written as UTF-8 behind the byte-order mark, which the
// readers here and spreadsheets take.
QByteArray fileBytes(const QString& text, QString (*readBack)(const QByteArray&)) {
    if (gbkHolds(text)) {
        QByteArray gbk = toGbk(text);
        if (readBack(gbk) == text) return gbk;
    }
    return kUtf8Mark + text.toUtf8();
}

bool isUtf8(const QByteArray& bytes);

// A message file's text: UTF-8 when it begins with the byte-order mark and is UTF-8 after it,
// else GBK (GBK text can begin with the mark's bytes).
QString messageFileText(const QByteArray& bytes) {
    const QByteArray afterMark = bytes.mid(kUtf8Mark.size());
    return bytes.startsWith(kUtf8Mark) && isUtf8(afterMark) ? QString::fromUtf8(afterMark) : fromGbk(bytes);
}

QString csvFileText(const QByteArray& bytes) { return pbCsvText(bytes).text; }

// A message file holds one value a line, as it stands. A line break or a zero character in a
// value is written as the symbol that pictures it, "␊" (U+240A, LF), "␍" (U+240D, CR) or "␀"
// (U+2400, zero), and one of these symbols, or "␛" (U+241B), standing in a value is written
// with "␛" before it. GBK has none of these symbols, so a file of plain GBK lines (as other
// programs write them) holds none of them and reads exactly as it stands, backslashes included.
const QChar kPicturedLf(0x240A);
const QChar kPicturedCr(0x240D);
const QChar kPicturedZero(0x2400);
const QChar kPictureEscape(0x241B);

bool isPicture(QChar c) { return c == kPicturedLf || c == kPicturedCr || c == kPicturedZero || c == kPictureEscape; }

QString escapedValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\n')) out += kPicturedLf;
        else if (c == QLatin1Char('\r')) out += kPicturedCr;
        else if (c == QChar(0)) out += kPicturedZero;
        else if (isPicture(c)) out += QString(kPictureEscape) + c;
        else out += c;
    }
    return out;
}

QString unescapedValue(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == kPictureEscape && i + 1 < line.size() && isPicture(line[i + 1])) out += line[++i];
        else if (c == kPicturedLf) out += QLatin1Char('\n');
        else if (c == kPicturedCr) out += QLatin1Char('\r');
        else if (c == kPicturedZero) out += QChar(0);
        else out += c;
    }
    return out;
}

MessageFileContents parseMessageLines(const QByteArray& bytes, int linesPerRow) {
    MessageFileContents out;
    QStringList lines = textLines(messageFileText(bytes));
    for (QString& line : lines) line = unescapedValue(line);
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
        text += escapedValue(row.party) + kCrLf + escapedValue(row.text) + kCrLf + escapedValue(row.status) + kCrLf;
        if (inbox) text += escapedValue(row.time) + kCrLf;
    }
    return fileBytes(text, messageFileText);
}

// One record of the CSV text: where it begins and ends in the text (without the line end that
// ends it) and the number of its first line.
struct CsvRecordSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    int firstLine = 0;
    bool unclosed = false;  // a quoted field still open at the end of the text
};

// Cuts text, from position from (line number line), into records in one pass: a line end
// (CR LF, LF or a CR alone) inside a quoted field does not end the record. Quoting follows
// splitCsvRecord: only a quote that opens a field (after the record's leading blanks) quotes it.
std::vector<CsvRecordSpan> csvRecordSpans(const QString& text, qsizetype from, int line) {
    std::vector<CsvRecordSpan> spans;
    const qsizetype size = text.size();
    qsizetype i = from;
    while (i < size) {
        CsvRecordSpan span{i, i, line, false};
        bool inQuotes = false;
        bool atFieldStart = true;
        bool leading = true;
        qsizetype lineEnd = 0;
        for (; i < size; ++i) {
            lineEnd = lineEndAt(text, i);
            if (lineEnd > 0) {
                ++line;
                if (!inQuotes) break;
                i += lineEnd - 1;
                continue;
            }
            const QChar ch = text[i];
            if (inQuotes) {
                if (ch != QLatin1Char('"')) continue;
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) ++i;
                else inQuotes = false;
                continue;
            }
            if (leading && ch == QLatin1Char(' ')) continue;
            leading = false;
            if (ch == QLatin1Char('"') && atFieldStart) inQuotes = true;
            atFieldStart = ch == QLatin1Char(',');
        }
        span.end = i;
        span.unclosed = inQuotes;
        spans.push_back(span);
        if (i < size) i += lineEnd;
    }
    return spans;
}

bool hasDigit(const QString& text) {
    for (const QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString codeOf(QChar c) {
    return QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// A character as a message names it: a control character by its code, which no box shows.
QString shownChar(QChar c) { return isControl(c) ? codeOf(c) : QString(c); }

QString numberFault(const QString& number) {
    if (!hasDigit(number)) return tr2(QStringLiteral("号码中没有数字"), QStringLiteral("a number holds no digit"));
    for (const QChar c : number)
        if (!hasOnlyNumberChars(QString(c)))
            return tr2(QStringLiteral("号码中含有“%1”").arg(shownChar(c)),
                       QStringLiteral("a number holds \"%1\"").arg(shownChar(c)));
    if (number.size() > kMaxNumberLength)
        return tr2(QStringLiteral("号码超过40个字符"), QStringLiteral("a number is longer than 40 characters"));
    return {};
}

// The lines of bytes, each without its line end (CR LF, LF or a CR alone). Neither a GBK nor a
// UTF-8 character holds a CR or LF byte, so the lines are those of the text.
QList<QByteArray> byteLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines << bytes.mid(begin, i - begin);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    lines << bytes.mid(begin);
    return lines;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);  // converted only when taken as a text
    return !decoder.hasError();
}

// GBK by the library's own table, the one every GBK text of the program goes through: a byte
// below 0x80, a lead byte and a trail byte that make a character of the table, or the four-byte
// form of a character the table lacks.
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
        if (trail >= '0' && trail <= '9') {  // GB18030's four-byte form of a character GBK lacks
            if (i + 4 > n || fromGbk(bytes.mid(i, 4)).contains(QLatin1Char('?'))) return false;
            i += 4;
            continue;
        }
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

// What a record hands the library travels as 0-ended texts, so a zero character would cut the
// rest of its field; and a name is one line in every list, store and hand-off file. Other
// control characters of a value (a tab, an escape) reach the handset as they are; a line break
// in a value is refused with the value (infoValueFault).
QString controlFault(const QStringList& fields, const std::vector<int>& kept) {
    for (const int field : kept)
        if (fields[field].contains(QChar(0)))
            return tr2(QStringLiteral("含有零字符（U+0000），传给手机时其后的文字会丢失"),
                       QStringLiteral("it holds a zero character (U+0000), which would cut the text on its way to the handset"));
    for (const QChar c : fields[Name])
        if (isControl(c))
            return tr2(QStringLiteral("名字含有控制字符（%1）").arg(codeOf(c)),
                       QStringLiteral("the name holds the control character %1").arg(codeOf(c)));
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
    PbCsvText out;
    const bool marked = bytes.startsWith(kUtf8Mark);
    const QByteArray body = marked ? bytes.mid(kUtf8Mark.size()) : bytes;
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
    return fileBytes(text, csvFileText);
}

QString visibleText(const QString& text) {
    QString out;
    for (const QChar c : text) out += isControl(c) ? QLatin1Char('<') + codeOf(c) + QLatin1Char('>') : QString(c);
    return out;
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
    for (const int field : kInfoFieldOrder) {
        const QString& value = fields[field];
        if (value.isEmpty()) continue;
        row.info += labels[static_cast<size_t>(field - Mobile)] + QLatin1Char(':') +
                    (isNumberField(field) ? withoutNumberMark(value) : value) + QLatin1Char(';');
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
        else if (keptGroupByte(code)) row.group = code;
    }
    return row;
}

QString csvRowFault(const QStringList& fields) {
    const QString& storage = fields[Storage];
    if (storage != QLatin1String("0") && storage != QLatin1String("1"))
        return tr2(QStringLiteral("存储位置代码不是0或1"), QStringLiteral("the storage code is neither 0 nor 1"));
    const bool sim = storage == QLatin1String("0");
    if (const QString fault = controlFault(fields, keptFields(fields, sim)); !fault.isEmpty()) return fault;
    if (!sim) {
        const std::pair<int, int> items[] = {{Email, CodeEmail}, {Notes, CodeNotes}, {Address, CodeAddress}, {Postal, CodePostalCode}};
        for (const auto& [field, code] : items)
            if (const std::optional<TextPair> fault = infoValueFault(code, fields[field]))
                return tr2(fault->chinese, fault->english);
    }
    bool anyNumber = false;
    for (int field = Mobile; field <= Pager; ++field) {
        if (fields[field].isEmpty()) continue;
        const QString fault = numberFault(withoutNumberMark(fields[field]));
        if (!fault.isEmpty()) return fault;
        anyNumber = true;
    }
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
    qsizetype headerEnd = 0;
    while (headerEnd < text.size() && lineEndAt(text, headerEnd) == 0) ++headerEnd;
    const QString header = text.left(headerEnd);
    if (header.isEmpty() || (header != pbCsvHeader(0) && header != pbCsvHeader(1))) return out;
    out.headerMatches = true;
    const qsizetype firstRecord = headerEnd + (headerEnd < text.size() ? lineEndAt(text, headerEnd) : 0);
    for (const CsvRecordSpan& span : csvRecordSpans(text, firstRecord, 2)) {
        const QString record = trimBlanks(text.mid(span.begin, span.end - span.begin));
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
