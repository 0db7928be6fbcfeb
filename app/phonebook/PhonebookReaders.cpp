/*
 * Turns the bytes of the SIM and handset hand-off files into records, and those records into list
 * rows. Bytes pass through gbkLines, the parsers split each line at commas, and displayRows and
 * lookupRows then put the SIM entries ahead of the handset records. A parser sets complete only
 * once its last line is accepted, so an early return hands back what was read up to there. Words
 * are translated when rows are built, from the UI language and captions of that moment, so rows
 * must be rebuilt after a language change. Padding and sorting are separate steps on finished
 * rows.
 */
#include "phonebook/PhonebookReaders.h"

#include "phonebook/RecordCodes.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QCollator>
#include <QFile>
#include <QList>
#include <QLocale>
#include <algorithm>

namespace corvane {

namespace {

// Lines of a hand-off file as text: split at LF, CR dropped, GBK decoded.
QStringList gbkLines(const QByteArray& bytes) {
    QStringList lines;
    // Splitting before decoding works because the second byte of a GBK character is never below
    // 0x40, so it cannot pass for LF or CR.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(fromGbk(line));
    }
    // A final LF leaves one empty piece behind: "a\r\nb\r\n" gives "a" and "b". Only that one is
    // dropped; blank lines further up stay for the parsers to skip. Empty input gives an empty
    // list.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

// Blanks around the number are accepted, so " 5" gives 5. value is written even on failure (501 is
// stored, then refused), so test the result before using it.
bool toSlot(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= kSimSlotLimit;
}

// The colon is part of the test: a field that merely begins with a label word is still ordinary
// text.
bool startsWithLabel(const QString& field) {
    for (const QString& label : libraryItemLabels())
        if (field.startsWith(label + QLatin1Char(':'))) return true;
    return false;
}

const QCollator& nameCollator() {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        // Digits compare one by one as characters, so a name "10" sorts before "9".
        c.setNumericMode(false);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

PbListRow simRow(const SimPbLine& line, bool numberAsName) {
    PbListRow row;
    // hasName tells a missing name from an empty one: "5,139" shows 139 as its name when
    // numberAsName is set, while "5,139," has an empty third field and keeps the empty name.
    row.name = line.hasName || !numberAsName ? line.name : line.number;
    row.info = captions().CapPhone + QLatin1Char(':') + line.number;
    row.storage = simStorageWord();
    row.index = line.index;
    return row;
}

}  // namespace

bool readWholeFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    // readAll does not report a failure itself, so the file's error state is checked. After a
    // false return bytes may hold part of the file; the readers here discard it.
    return file.error() == QFileDevice::NoError;
}

SimPbContents parseSimPb(const QByteArray& bytes) {
    SimPbContents out;
    out.opened = true;
    const QStringList lines = gbkLines(bytes);
    if (lines.isEmpty()) return out;
    const QStringList header = lines.front().split(QLatin1Char(','));
    bool totalOk = false, usedOk = false;
    if (header.size() >= 2) {
        out.total = header[0].trimmed().toInt(&totalOk);
        out.used = header[1].trimmed().toInt(&usedOk);
    }
    // Without a usable header no entry is read, and both counters go back to 0 so that half-parsed
    // values do not leak out. used is not compared with total.
    if (!totalOk || !usedOk || out.total < 0 || out.total > kSimSlotLimit || out.used < 0) {
        out.total = out.used = 0;
        return out;
    }
    out.hasHeader = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QStringList fields = lines[i].split(QLatin1Char(','));
        int slot = 0;
        // The slot number is only checked here; the entry keeps the index text as written. The
        // first bad line ends the parse with hasHeader true and complete false.
        if (fields.size() < 2 || !toSlot(fields[0], slot)) return out;
        SimPbLine line{fields[0], fields[1], QString(), fields.size() >= 3};
        // Commas in a name were split too and are put back: "3,139,Li,Wang" gives the name
        // "Li,Wang".
        if (line.hasName) line.name = fields.mid(2).join(QLatin1Char(','));
        out.entries.push_back(std::move(line));
    }
    out.complete = true;
    return out;
}

FpbContents parseFpbText(const QByteArray& bytes) {
    FpbContents out;
    out.opened = true;
    for (const QString& text : gbkLines(bytes)) {
        if (text.isEmpty()) continue;
        const QStringList f = text.split(QLatin1Char(','));
        if (f.size() < 6) return out;
        const qsizetype n = f.size();
        // For "7,Li,Wang,地址:A,B,朋友,x,手机" n is 8 and middle is the four pieces Li, Wang, 地址:A and
        // B. The label at position 2 splits them into the name "Li,Wang" and the info "地址:A,B".
        // Six fields are required so that middle has at least two pieces.
        const QStringList middle = f.mid(1, n - 4);  // name and info
        qsizetype infoAt = middle.size() - 1;        // without a label the info is the last piece
        // The search starts at 1 because the first piece belongs to the name, even when it looks
        // like a label.
        for (qsizetype j = 1; j < middle.size(); ++j) {
            if (startsWithLabel(middle[j])) {
                infoAt = j;
                break;
            }
        }
        FpbRecord r;
        r.id = f[0];
        r.name = middle.mid(0, infoAt).join(QLatin1Char(','));
        r.info = middle.mid(infoAt).join(QLatin1Char(','));
        r.group = f[n - 3];
        r.defaultWord = f[n - 2];
        r.storage = f[n - 1];
        out.records.push_back(std::move(r));
    }
    // An empty file gets here as well and counts as complete with no records, whereas parseSimPb
    // needs a header line for that.
    out.complete = true;
    return out;
}

// A failed read leaves opened false; an empty file that could be read has opened true but
// hasHeader false.
SimPbContents readSimPbFile(const QString& path) {
    QByteArray bytes;
    if (!readWholeFile(path, bytes)) return {};
    return parseSimPb(bytes);
}

FpbContents readFpbTextFile(const QString& path) {
    QByteArray bytes;
    if (!readWholeFile(path, bytes)) return {};
    return parseFpbText(bytes);
}

// TransPBString2Eng pairs these with its own array by position, so a label added, removed or moved
// here needs the same change there.
const std::vector<QString>& libraryItemLabels() {
    // The first is the library's word for a number whose type byte is 0 or beyond the five
    // types: a number all the same.
    static const std::vector<QString> labels{
        QStringLiteral("默认号码类型"),
        QStringLiteral("移动电话"), QStringLiteral("办公电话"), QStringLiteral("家庭号码"),
        QStringLiteral("传真号码"), QStringLiteral("传呼机号码"), QStringLiteral("电子邮件"),
        QStringLiteral("地址"),     QStringLiteral("邮编"),     QStringLiteral("记事")};
    return labels;
}

QString TransPBString2Eng(const QString& text) {
    if (appState().uiLanguage == 0) return text;
    const CaptionTable& c = captions();
    const QString english[] = {c.CapDefaultNumberType, c.CapMobilePhone, c.CapOfficeNumber, c.CapFamilyNumber,
                               c.CapFaxNumber,   c.CapPagerNumber,  c.CapEmail,
                               c.CapAddress,     c.CapPostalCode,   c.CapNotes};
    const std::vector<QString>& chinese = libraryItemLabels();
    QStringList pieces = text.split(QLatin1Char(';'));
    // Pieces without a known label stay as they are, and joining with the same ";" restores the
    // text. "移动电话:1;记事:a;地址:b" gets its first two labels replaced; the third belongs to the note.
    for (QString& piece : pieces) {
        size_t k = 0;
        while (k < chinese.size() && !piece.startsWith(chinese[k] + QLatin1Char(':'))) ++k;
        if (k == chinese.size()) continue;
        piece = english[k] + piece.mid(chinese[k].size());
        // The note is the last item: the rest of the text is its own, words like labels included.
        if (chinese[k] == QStringLiteral("记事")) break;
    }
    return pieces.join(QLatin1Char(';'));
}

QString TransPBGroup2Eng(const QString& word) {
    if (appState().uiLanguage == 0) return word;
    const CaptionTable& c = captions();
    if (word == QStringLiteral("默认")) return c.CapDefault;
    if (word == QStringLiteral("家庭")) return c.CapFamily;
    if (word == QStringLiteral("朋友")) return c.CapFriend;
    if (word == QStringLiteral("同事")) return c.CapColleague;
    if (word == QStringLiteral("社会")) return c.CapSociety;
    if (word == QStringLiteral("私人")) return c.CapPrivate;
    // A numeric group such as "17" is shown unchanged; "5" is outside the kept range and ends up
    // empty.
    if (keptGroupByte(word)) return word;
    return QString();
}

QString TransPBStorageLoc(const QString& word) {
    if (appState().uiLanguage == 0) return word;
    if (word == QStringLiteral("手机")) return captions().CapHandset;
    if (word == QStringLiteral("Sim卡")) return captions().CapSIMCard;
    return QString();
}

QString FilterSpaceInStr(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

std::vector<PbListRow> displayRows(const SimPbContents& sim, const FpbContents& fpb) {
    std::vector<PbListRow> rows;
    rows.reserve(sim.entries.size() + fpb.records.size() + kMinDisplayRows);
    for (const SimPbLine& line : sim.entries) rows.push_back(simRow(line, true));
    for (const FpbRecord& r : fpb.records) {
        // The values are positional and must follow the member order of PbListRow.
        rows.push_back(PbListRow{r.name, TransPBString2Eng(r.info), TransPBGroup2Eng(r.group),
                                 TransPBStorageLoc(r.storage), r.id, r.defaultWord, false});
    }
    return rows;
}

// Handset words stay as the library wrote them in either UI language, but SIM rows still get the
// CapPhone caption, because simRow builds them for both lists.
std::vector<PbListRow> lookupRows(const SimPbContents& sim, const FpbContents& fpb) {
    std::vector<PbListRow> rows;
    rows.reserve(sim.entries.size() + fpb.records.size());
    for (const SimPbLine& line : sim.entries) rows.push_back(simRow(line, true));
    for (const FpbRecord& r : fpb.records)
        rows.push_back(PbListRow{r.name, r.info, r.group, r.storage, r.id, r.defaultWord, false});
    return rows;
}

// Three rows get 38 fillers; 41 or more are left alone, so a second call adds nothing.
void padWithFillers(std::vector<PbListRow>& rows) {
    while (rows.size() < static_cast<size_t>(kMinDisplayRows)) {
        PbListRow filler;
        filler.filler = true;
        rows.push_back(filler);
    }
}

void sortForDisplay(std::vector<PbListRow>& rows) {
    const QCollator& collator = nameCollator();
    // The strict comparison makes equal names ties, which a stable sort leaves in their earlier
    // order. A record without a name ties with the fillers and stays ahead of them if padding came
    // first.
    std::stable_sort(rows.begin(), rows.end(), [&collator](const PbListRow& a, const PbListRow& b) {
        return collator.compare(a.name, b.name) > 0;
    });
}

// Empty names come first in this direction, so fillers would lead the list if these rows were
// padded.
void sortForLookup(std::vector<PbListRow>& rows) {
    const QCollator& collator = nameCollator();
    std::stable_sort(rows.begin(), rows.end(), [&collator](const PbListRow& a, const PbListRow& b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

}  // namespace corvane
