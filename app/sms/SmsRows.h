// SmsRows.h - the rows of the SMS page's two lists and of the hidden message buffer.
#pragma once

#include <QString>
#include <functional>

namespace corvane {

// A received message (a row of the inbox list). A filler row has an empty sender.
struct InboxRow {
    QString sender;    // contact name, or the number when the phonebook knows none
    QString text;
    QString status;    // CapUnread or CapRead
    QString time;      // "yy/mm/dd hh:mm"
    QString storage;   // storage word "," index field
    QString index;     // "1" when sender is a contact name, "0" when it is the number
    QString number;    // the number field itself, kept for replies
    quint64 keptId = 0;  // a message delivered to the PC: its id in the delivered-message store
    bool operator==(const InboxRow&) const = default;
};

// A stored message (a row of the outbox list).
struct OutboxRow {
    QString recipient;
    QString text;
    QString status;    // CapUnsent or CapSent; empty on filler rows
    QString storage;   // storage word "," index field, or CapPC for a draft kept on the PC
    QString index;     // "1" a contact name, "0" a number, empty on rows copied from the buffer
    quint64 id = 0;    // stable identity while the list is sorted and edited (0: none yet)
    QString number{};  // the recipient's number where the row knows it (empty: look the name up)
    bool operator==(const OutboxRow& o) const {
        return recipient == o.recipient && text == o.text && status == o.status && storage == o.storage &&
               index == o.index;
    }
};

// The phonebook's lookups: SeekName(number) -> contact name or empty; SeekPCode(name) -> the
// first number of the first contact whose name holds the text, or empty.
struct ContactLookups {
    std::function<QString(const QString&)> seekName;
    std::function<QString(const QString&)> seekPCode;
};

// The lookups in use; the phonebook page installs its own, until then nothing is found.
ContactLookups& contactLookups();

}  // namespace corvane
