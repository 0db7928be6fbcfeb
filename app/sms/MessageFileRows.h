// MessageFileRows.h - the SMS lists' rows as the message files (.in, .out) hold them, and back.
//
// A file row carries the other party's number, never a contact name: a name cannot be sent
// to, and the phonebook of whoever imports the file may name the number differently. The
// name is looked up again when the file is imported. A status word is written in the language
// the program shows and read in either, so a file written in one language shows in the other.
#pragma once

#include "phonebook/ExchangeFiles.h"
#include "sms/SmsRows.h"

namespace corvane {

struct CaptionTable;

// The number a row's party has: its own number field, else, for a contact name, the number
// the phonebook gives that name, else the text as it stands.
MessageFileRow messageFileRowOf(const InboxRow& row, const ContactLookups& lookups);
MessageFileRow messageFileRowOf(const OutboxRow& row, const ContactLookups& lookups);

// Rows of an imported file, shown like the rows of a read: by contact name where the
// phonebook knows the number, status words in the language on show. A party that is no
// number (a file written before numbers were kept) is taken for a contact name.
InboxRow importedInboxRow(const MessageFileRow& row, const ContactLookups& lookups, const CaptionTable& words);
OutboxRow importedOutboxRow(const MessageFileRow& row, const ContactLookups& lookups, const CaptionTable& words);

// A status word of either language as the word of the language on show; other text unchanged.
QString statusWordShown(const QString& word, const CaptionTable& words);

}  // namespace corvane
