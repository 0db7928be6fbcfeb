// SmsReader.h - turns the library's message hand-off files into list rows.
//
// sms.sim (the SIM card's messages) starts with "capacity,used"; each further line is
// "index,status,number,..." with the texts in the handset's GSM/GBK byte form. sms.temp (the
// handset memory) has one line per used slot, its texts in GBK. Received ("REC") lines become
// inbox rows, stored ("STO") lines outbox rows. A line that lacks a field its row needs is
// skipped and reported; the lines after it are read as usual.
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
    QStringList skippedLines;     // "file:line number" of each malformed line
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

    // The handset's GSM/GBK text form (a byte up to 0x80 a GSM 03.38 character, 0x80 "@",
    // 0x81..0xFE the lead byte of a GBK pair) as text.
    static QString decodeGsmGbk(const QByteArray& bytes);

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
