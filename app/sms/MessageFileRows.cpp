/*
 * Converts inbox and outbox rows to message file rows and back, leaving the message text as it is.
 * On export the party becomes one string, a number where one can be found. On import that string
 * is split again into shown name, index flag and number, and the status word is put into the
 * language on show. The phonebook is reached only through the lookups passed in, and nothing is
 * kept between calls.
 */
#include "sms/MessageFileRows.h"

#include "shell/CaptionTable.h"

namespace corvane {

namespace {

// An unset lookup and an empty key both answer an empty string, which callers read as not found;
// calling an unset std::function would throw.
QString lookUp(const std::function<QString(const QString&)>& fn, const QString& key) {
    return fn && !key.isEmpty() ? fn(key) : QString();
}

// The party's number: its own, or the one the phonebook gives a contact name.
QString partyNumber(const QString& shown, const QString& number, const QString& indexFlag, const ContactLookups& l) {
    if (!number.isEmpty()) return number;
    // Flag 1 marks the shown text as a contact name. A name the lookup does not find falls through
    // and is exported as it stands.
    if (indexFlag == QLatin1String("1")) {
        const QString found = lookUp(l.seekPCode, shown);
        if (!found.isEmpty()) return found;
    }
    return shown;
}

bool isPhoneNumber(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!QStringLiteral("0123456789+*#pwPW").contains(c)) return false;
    return true;
}

struct Party {
    QString shown, index, number;
};

Party partyOf(const QString& fileParty, const ContactLookups& l) {
    if (fileParty.isEmpty()) return {};
    // "Ann" becomes shown Ann, flag 1, with an empty number if the lookup fails; "555" without a
    // contact becomes shown 555, flag 0, number 555.
    if (!isPhoneNumber(fileParty)) return {fileParty, QStringLiteral("1"), lookUp(l.seekPCode, fileParty)};
    const QString name = lookUp(l.seekName, fileParty);
    if (name.isEmpty()) return {fileParty, QStringLiteral("0"), fileParty};
    return {name, QStringLiteral("1"), fileParty};
}

}  // namespace

MessageFileRow messageFileRowOf(const InboxRow& row, const ContactLookups& lookups) {
    return {partyNumber(row.sender, row.number, row.index, lookups), row.text, row.status, row.time};
}

MessageFileRow messageFileRowOf(const OutboxRow& row, const ContactLookups& lookups) {
    return {partyNumber(row.recipient, row.number, row.index, lookups), row.text, row.status, {}};
}

QString statusWordShown(const QString& word, const CaptionTable& words) {
    struct Pair {
        const char16_t* chinese;
        const char* english;
        QString CaptionTable::*shown;
    };
    // The table points at caption members, not at their texts, so each call answers from the table
    // it is given.
    static const Pair pairs[] = {{u"未读", "Unread", &CaptionTable::CapUnread},
                                 {u"已读", "Read", &CaptionTable::CapRead},
                                 {u"未发送", "Unsent", &CaptionTable::CapUnsent},
                                 {u"已发送", "Sent", &CaptionTable::CapSent}};
    for (const Pair& p : pairs)
        if (word == QString::fromUtf16(p.chinese) || word == QLatin1String(p.english)) return words.*(p.shown);
    return word;
}

InboxRow importedInboxRow(const MessageFileRow& row, const ContactLookups& lookups, const CaptionTable& words) {
    const Party party = partyOf(row.party, lookups);
    InboxRow r;
    r.sender = party.shown;
    r.index = party.index;
    r.number = party.number;
    r.text = row.text;
    r.status = statusWordShown(row.status, words);
    r.time = row.time;
    return r;
}

OutboxRow importedOutboxRow(const MessageFileRow& row, const ContactLookups& lookups, const CaptionTable& words) {
    const Party party = partyOf(row.party, lookups);
    OutboxRow r;
    r.recipient = party.shown;
    r.index = party.index;
    r.number = party.number;
    r.text = row.text;
    r.status = statusWordShown(row.status, words);
    return r;
}

}  // namespace corvane
