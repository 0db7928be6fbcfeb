// ExchangeFiles.h - the files a user moves contacts and messages between PCs with: the
// phonebook CSV file and the inbox (.in) and outbox (.out) message files.
//
// All three are written as GBK text whose every line ends with CR LF; the readers take lines
// ended by CR LF, LF or a CR alone. Every character of a value is written, a zero character
// included. A file is written as GBK only when its own reader takes the bytes back as the same
// text; otherwise (a character GBK has no place for, GBK bytes that also read as UTF-8, or that
// begin like the byte-order mark) it is written as UTF-8 behind the byte-order mark. The CSV
// reader takes a file saved as UTF-8 as well (by a spreadsheet or an editor): a file that is
// UTF-8 throughout, with or without the byte-order mark, is read as UTF-8, any other as GBK.
// The message reader reads a file that begins with the mark and is UTF-8 after it as UTF-8,
// any other as GBK. The CSV file opens with the header of the UI language and holds 14 fields
// a contact; a field that holds a comma, a double quote or a line break is quoted the standard
// way, and the reader takes standard quoting in every field (the files of earlier exports,
// never quoted, read the same). The message files hold 4 lines an inbox row and 3 an outbox
// row, with no header, each value as it stands; a line break or a zero character inside a
// value is written as a symbol GBK has no place for ("␊", "␍", "␀"; "␛" before such a symbol
// standing in the text), so the groups stay aligned, the text comes back whole, and a file of
// plain GBK lines reads exactly as it stands.
#pragma once

#include "phonebook/PbListRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace corvane {

inline constexpr int kPbCsvFieldCount = 14;
inline constexpr int kPbCsvShortestRecord = 10;  // shorter lines, once trimmed, are skipped

// The header line of the current UI language. The reader takes the header of either language:
// the fields are the same, only the header's words differ.
QString pbCsvHeader();
QString pbCsvHeader(int language);

// The 14 fields of a row: name, the five numbers (">" before each), e-mail, notes, address,
// postal code, QQ nickname, QQ number, group code (" 0" to " 5", or " 6" to " 255" for a group
// byte none of the six that a record keeps), storage code ("0" SIM card,
// "1" handset). Rows that are neither SIM nor handset rows (fillers) have no line.
std::optional<QStringList> pbCsvFields(const PbListRow& row);
// One CSV line without its line end; fields quoted where they need it.
QString csvLine(const QStringList& fields);
// The whole file: header and one line per SIM or handset row, in list order.
QByteArray pbCsvBytes(const std::vector<PbListRow>& rows);

// A record line the reader left out, and why (in the UI language).
struct PbCsvRefusal {
    int line = 0;  // 1-based line where the record begins
    QString name;
    QString reason;
};

// What the reader made of a CSV file. Reading is one pass over the text, whatever the quoting.
struct PbCsvContents {
    bool headerMatches = false;    // line 1 is the header of either UI language
    bool complete = false;         // the file could be read to its end
    int badLine = 0;               // 1-based line where reading stopped, 0 when complete
    QString damage;                // why it stopped there (UI language)
    std::vector<PbListRow> rows;   // name, info, group and storage word; no index or default
    std::vector<PbCsvRefusal> refused;  // records read but not taken (see csvRowFault)
    std::vector<PbCsvRefusal> notKept;  // records taken without some of their fields (reason names them)
};
PbCsvContents parsePbCsv(const QByteArray& bytes);

// The text of a CSV file's bytes: UTF-8 when the file is UTF-8 throughout (a leading byte-order
// mark dropped; with the mark, UTF-8 only), otherwise GBK. badLine is the 1-based line where the
// bytes stop being text of the encoding that reads further, 0 when the file reads whole.
struct PbCsvText {
    QString text;
    int badLine = 0;
};
PbCsvText pbCsvText(const QByteArray& bytes);

// Why a record's row cannot go to the handset, in the UI language; empty when it can: a
// storage code other than "0" and "1", a zero character in a field the handset keeps (the
// library's texts end at one), a control character in the name, a number item without a digit
// or with a character no number holds, a number longer than 40 characters, a SIM entry without
// a number, a character the handset's code page cannot hold, a name or a value longer than its
// store holds (a SIM entry's name: 12 characters, 6 when it holds a double-byte one). A number
// field loses only the ">" the export writes before it.
QString csvRowFault(const QStringList& fields);
// The fields of a record the list and the handset will not keep, named in the UI language; empty
// when every field is kept. A SIM entry keeps its name and its first number; no record keeps the
// QQ fields.
QString csvFieldsNotKept(const QStringList& fields);

// text as a message shows it: a control character, which no box shows, as its code ("<U+0000>").
QString visibleText(const QString& text);

// One record line's fields, standard quoting taken off. unclosed tells a quoted field whose
// closing quote never came.
QStringList splitCsvRecord(const QString& record, bool* unclosed = nullptr);
// The row a record's fields make, or nothing when there are fewer than 14. Its info lists the
// numbers, the e-mail, the address, the postal code and the note, in that order: the note is
// the last item, as the library writes it, so its text runs to the end of the info.
std::optional<PbListRow> rowFromCsvFields(const QStringList& fields);

// A row of the inbox or outbox list as the message files hold it.
struct MessageFileRow {
    QString party;   // sender (inbox) or recipient (outbox)
    QString text;
    QString status;  // the status word as shown
    QString time;    // receive time (inbox only)
    bool operator==(const MessageFileRow&) const = default;
};

inline constexpr int kInboxLinesPerRow = 4;
inline constexpr int kOutboxLinesPerRow = 3;

QByteArray inboxFileBytes(const std::vector<MessageFileRow>& rows);
QByteArray outboxFileBytes(const std::vector<MessageFileRow>& rows);

struct MessageFileContents {
    bool complete = false;  // the file did not end inside a group of lines
    std::vector<MessageFileRow> rows;
};
MessageFileContents parseInboxFile(const QByteArray& bytes);
MessageFileContents parseOutboxFile(const QByteArray& bytes);

// The outbox file that belongs to a chosen inbox file: its last three characters replaced by
// ".out" (a name ending in ".in" gets the same name with ".out").
QString outboxFileFor(const QString& inboxPath);

// Writes bytes to path in full or not at all: the data goes to a temporary file beside it that
// replaces path only when everything was written. False when it could not be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// The writers the export command calls through its page seams.
bool writePbCsvFile(const QString& path, const std::vector<PbListRow>& rows);
bool writeInboxFile(const QString& path, const std::vector<MessageFileRow>& rows);
bool writeOutboxFile(const QString& path, const std::vector<MessageFileRow>& rows);

}  // namespace corvane
