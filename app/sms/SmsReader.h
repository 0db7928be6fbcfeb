// SmsReader.h - turns the library's message hand-off files into list rows.
//
// Both files are GBK text as the library writes them. sms.sim (the SIM card's messages) starts
// with "capacity,used"; each further line is "index,status,number,..." ("REC" lines with date
// and time as two fields). sms.temp (the handset memory) has one line per used slot ("REC"
// lines with date and time as one field). A line whose status field is exactly one of the four
// words is a message: received ("REC READ", "REC UNREAD") lines become inbox rows, stored
// ("STO SENT", "STO UNSENT") lines outbox rows. Any other line (the index alone, which the
// library writes for a message it could not read) and a message line that lacks a field its
// row needs are no message, whatever their text holds: each is skipped and reported, in
// either box's read; the lines after it are read as usual.
#pragma once

#include "sms/SmsRows.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace corvane {

enum class SmsBox { Inbox = 0, Outbox = 1 };

struct SmsReadResult {
    std::vector<InboxRow> inbox;
    std::vector<OutboxRow> outbox;
    int simSmsTotal = 0;
    int simSmsUsed = 0;
    int handsetSmsUsed = 0;
    bool simFileRead = false;     // sms.sim was there and its first line held two counts
    QStringList skippedLines;     // "file:line number" of each line that is no whole message
};

struct SmsStorageWords {
    QString sim;       // "SIM卡" / "SIM card"
    QString handset;   // CapHandset
    QString unread, read, unsent, sent;
};

class SmsReader {
public:
    SmsReader(SmsStorageWords words, std::function<QString(const QString&)> seekName)
        : m_words(std::move(words)), m_seekName(std::move(seekName)) {}

    // Reads folder's sms.sim and sms.temp (folder ends with "/"); a missing sms.temp is a
    // handset memory without messages.
    SmsReadResult read(const QString& folder, SmsBox box) const;

    // The same from the files' bytes (empty optional = file missing).
    SmsReadResult readBytes(const QByteArray* simFile, const QByteArray* tempFile, SmsBox box) const;

private:
    enum class Source { Sim, Handset };
    void readLines(const QByteArray& file, Source source, SmsBox box, SmsReadResult& result) const;
    QString nameOrNumber(const QString& number, QString& indexFlag) const;

    SmsStorageWords m_words;
    std::function<QString(const QString&)> m_seekName;
};

// The words of the current language.
SmsStorageWords currentSmsWords();

}  // namespace corvane
