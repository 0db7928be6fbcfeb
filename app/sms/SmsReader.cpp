/*
 * Turns the bytes of sms.sim and sms.temp into the rows of one box per call. The file-loading
 * entry point passes the bytes on as pointers, null for a file that did not open; the byte-level
 * one takes the SIM counts from the head of sms.sim, then has each file walked line by line, SIM
 * card first, so its rows precede the handset's. Rows, counts and skipped lines all gather in one
 * result object, and nothing is kept between calls.
 */
#include "sms/SmsReader.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QFile>

namespace corvane {

// Handed out by mutable reference, so an assignment here reaches every later caller. The defaults
// are real functions answering an empty string, so a lookup can be called before anything is
// installed.
ContactLookups& contactLookups() {
    static ContactLookups lookups{[](const QString&) { return QString(); }, [](const QString&) { return QString(); }};
    return lookups;
}

// Filled by position: the order must match the struct's fields, or rows get the wrong word without
// a compile error.
SmsStorageWords currentSmsWords() {
    const CaptionTable& c = captions();
    return SmsStorageWords{tr2(QStringLiteral("SIM卡"), QStringLiteral("SIM card")), c.CapHandset, c.CapUnread,
                           c.CapRead, c.CapUnsent, c.CapSent};
}

namespace {

// Lines end at CR, LF or CR LF; empty lines carry nothing.
QList<QByteArray> splitLines(const QByteArray& file) {
    // Splitting before decoding is sound because no byte of a GBK double-byte character equals CR
    // or LF. Empty lines stay in the list to keep line numbers true.
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(line);
    return lines;
}

// The text after the comma that ends field `fields - 1` (the rest of the line, commas kept);
// false when the line has fewer fields.
bool restAfterField(const QString& line, int fields, QString& rest) {
    // With fields = 4, "3,REC READ,555,24/01/02 10:00,Hi, Bob" gives "Hi, Bob". A line that ends
    // at the last counted comma gives an empty text and still succeeds.
    int at = -1;
    for (int i = 0; i < fields; ++i) {
        at = line.indexOf(QLatin1Char(','), at + 1);
        if (at < 0) return false;
    }
    rest = line.mid(at + 1);
    return true;
}

const QString kRecRead = QStringLiteral("REC READ");
const QString kRecUnread = QStringLiteral("REC UNREAD");
const QString kStoSent = QStringLiteral("STO SENT");
const QString kStoUnsent = QStringLiteral("STO UNSENT");

}  // namespace

// The flag records which of the two was returned, since the text alone cannot tell.
QString SmsReader::nameOrNumber(const QString& number, QString& indexFlag) const {
    const QString name = m_seekName ? m_seekName(number) : QString();
    indexFlag = name.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    return name.isEmpty() ? number : name;
}

void SmsReader::readLines(const QByteArray& file, Source source, SmsBox box, SmsReadResult& result) const {
    const QString storageWord = source == Source::Sim ? m_words.sim : m_words.handset;
    const QString fileName = source == Source::Sim ? QStringLiteral("sms.sim") : QStringLiteral("sms.temp");
    int lineNumber = 0;
    for (const QByteArray& raw : splitLines(file)) {
        ++lineNumber;
        if (raw.isEmpty()) continue;
        // Every line the library writes into sms.temp stands for one used slot, readable or not.
        if (source == Source::Handset) ++result.handsetSmsUsed;
        const QString line = fromGbk(raw);
        const QStringList fields = line.split(QLatin1Char(','));
        // value(1) answers an empty string for a line without a comma, which matches no status
        // word.
        const QString status = fields.value(1);
        const bool stored = status == kStoSent || status == kStoUnsent;
        const bool received = status == kRecRead || status == kRecUnread;
        // Lines of both boxes are checked whichever box is asked for, so that a read learns
        // of every message it cannot show.
        bool whole = false;
        if (stored) {
            OutboxRow row;
            whole = restAfterField(line, 3, row.text);
            if (whole && box == SmsBox::Outbox) {
                row.recipient = nameOrNumber(fields[2], row.index);
                row.number = fields[2];
                row.status = status == kStoUnsent ? m_words.unsent : m_words.sent;
                row.storage = storageWord + QLatin1Char(',') + fields[0];
                result.outbox.push_back(row);
            }
        } else if (received) {
            InboxRow row;
            // The SIM card's date and time take two fields, so its text starts after the fifth
            // comma. Passing this check also guarantees that the fields indexed below exist.
            const int fixedFields = source == Source::Sim ? 5 : 4;
            whole = restAfterField(line, fixedFields, row.text);
            if (whole && box == SmsBox::Inbox) {
                row.number = fields[2];
                row.sender = nameOrNumber(fields[2], row.index);
                row.status = status == kRecUnread ? m_words.unread : m_words.read;
                row.time = source == Source::Sim ? fields[3] + QLatin1Char(' ') + fields[4] : fields[3];
                row.storage = storageWord + QLatin1Char(',') + fields[0];
                result.inbox.push_back(row);
            }
        }
        // Reached with whole still false for an unknown status too; a whole message of the other
        // box is neither added nor reported.
        if (!whole) result.skippedLines << fileName + QLatin1Char(':') + QString::number(lineNumber);
    }
}

SmsReadResult SmsReader::readBytes(const QByteArray* simFile, const QByteArray* tempFile, SmsBox box) const {
    SmsReadResult result;
    if (simFile) {
        const QByteArray firstLine = simFile->left(simFile->indexOf('\r') < 0 ? simFile->size() : simFile->indexOf('\r'));
        const QList<QByteArray> counts = firstLine.split(',');
        bool totalOk = false, usedOk = false;
        if (counts.size() >= 2) {
            result.simSmsTotal = counts[0].trimmed().toInt(&totalOk);
            result.simSmsUsed = counts[1].trimmed().toInt(&usedOk);
        }
        // Both counts must parse: "50,x" would leave a total of 50, so both go back to zero. The
        // message lines are read regardless.
        result.simFileRead = totalOk && usedOk;
        if (!result.simFileRead) {
            result.simSmsTotal = result.simSmsUsed = 0;
            result.skippedLines << QStringLiteral("sms.sim:1");
        }
        readLines(simFile->mid(firstLine.size()), Source::Sim, box, result);
    }
    if (tempFile) readLines(*tempFile, Source::Handset, box, result);
    return result;
}

SmsReadResult SmsReader::read(const QString& folder, SmsBox box) const {
    QByteArray sim, temp;
    bool hasSim = false, hasTemp = false;
    if (QFile f(folder + QStringLiteral("sms.sim")); f.open(QIODevice::ReadOnly)) {
        sim = f.readAll();
        hasSim = true;
    }
    if (QFile f(folder + QStringLiteral("sms.temp")); f.open(QIODevice::ReadOnly)) {
        temp = f.readAll();
        hasTemp = true;
    }
    // The flags keep an empty file apart from a missing one: an empty sms.sim is reported as a bad
    // first line, a missing one is not.
    return readBytes(hasSim ? &sim : nullptr, hasTemp ? &temp : nullptr, box);
}

}  // namespace corvane
