/*
 * Converts between a contact's fields and a phonebook entry's info text, a run of "label:value;"
 * items, and compares or merges such texts. One fixed table of fields and caption labels drives
 * both directions. Values are cleaned by the same helpers when written out and when compared on
 * the way back, so an unchanged item does not overwrite the contact's fuller value. Reading finds
 * items by the labels captions() holds at that moment.
 */
#include "outlook/ContactFieldMap.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"

#include "phonebook/PbListRow.h"
#include "phonebook/RecordCodes.h"

#include <algorithm>
#include <array>
#include <optional>

namespace corvane {

namespace {

struct InfoField {
    ContactField field;
    // A pointer to the member, not its text: the static table then follows the captions in use at
    // each call.
    QString CaptionTable::*label;
    // True for a kind that may occur several times in one info; for the others the first item
    // counts.
    bool number;
};

// The fixed order of the info items.
const std::array<InfoField, 9>& infoFields() {
    // The address stands before the postal code, so PBStringToContact compares the address while
    // the contact still has its old code.
    static const std::array<InfoField, 9> fields{{
        {ContactField::Mobile, &CaptionTable::CapMobilePhone, true},
        {ContactField::Business, &CaptionTable::CapOfficeNumber, true},
        {ContactField::Home, &CaptionTable::CapFamilyNumber, true},
        {ContactField::BusinessFax, &CaptionTable::CapFaxNumber, true},
        {ContactField::Pager, &CaptionTable::CapPagerNumber, true},
        {ContactField::Email1, &CaptionTable::CapEmail, false},
        {ContactField::HomeAddress, &CaptionTable::CapAddress, false},
        {ContactField::MailingPostalCode, &CaptionTable::CapPostalCode, false},
        {ContactField::Notes, &CaptionTable::CapNotes, false},
    }};
    return fields;
}

bool isSeparator(QChar c) {
    return c == ' ' || c == ',' || c == QChar(0xFF0C) || c == '\r' || c == '\n';
}

}  // namespace

QString phonebookSafe(const QString& value) {
    QString out = value;
    for (QChar& c : out) {
        // One space for each character: a "\r\n" becomes two spaces and the length stays the same.
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    }
    return out;
}

// Strips spaces only, unlike QString::trimmed(), which would take tabs and line breaks too. Text
// of spaces alone gives an empty string.
QString trimBlanks(const QString& text) {
    int start = 0, end = text.size();
    while (start < end && text[start] == ' ') ++start;
    while (end > start && text[end - 1] == ' ') --end;
    return text.mid(start, end - start);
}

QString addressWithoutPostalCode(const QString& address, const QString& postalCode) {
    const QString code = trimBlanks(postalCode);
    QString body = trimBlanks(address);
    // An address that is nothing but the code is kept whole, or the item would lose its value.
    if (code.isEmpty() || !body.endsWith(code) || body.size() == code.size()) return body;
    body.chop(code.size());
    // At most two separators go, enough for a comma and a space: "12 High St, 10001" with code
    // "10001" becomes "12 High St, " and then "12 High St".
    for (int i = 0; i < 2 && !body.isEmpty() && isSeparator(body.back()); ++i) body.chop(1);
    return trimBlanks(body);
}

namespace {

// The value of a field's info item, or nothing when the field is empty.
std::optional<QString> itemValue(const ContactItem& contact, ContactField field) {
    const QString raw = phonebookSafe(contact.get(field));
    // Tested before trimming: a field of spaces alone still gives an item, with an empty value.
    if (raw.isEmpty()) return std::nullopt;
    if (field == ContactField::HomeAddress)
        return addressWithoutPostalCode(raw, phonebookSafe(contact.get(ContactField::MailingPostalCode)));
    return trimBlanks(raw);
}

}  // namespace

// A number as an info item's value.
QString numberItem(const QString& number) { return trimBlanks(phonebookSafe(number)); }

QString ContactToPBString(const ContactItem& contact, NumbersOfAKind numbers) {
    const CaptionTable& cap = captions();
    QString info;
    for (const InfoField& f : infoFields()) {
        const std::optional<QString> value = itemValue(contact, f.field);
        if (!value) continue;
        info += cap.*f.label + ':' + *value + ';';
        if (!f.number || numbers == NumbersOfAKind::One) continue;
        const QStringList more = contact.numbers(f.field);
        // Starts at 1 because the field's own value is already written. With labels shown as M,
        // numbers 111 and 222 give "M:111;M:222;", or just "M:111;" for NumbersOfAKind::One.
        for (qsizetype i = 1; i < more.size(); ++i)
            if (!numberItem(more[i]).isEmpty()) info += cap.*f.label + ':' + numberItem(more[i]) + ';';
    }
    return info;
}

void PBStringToContact(const QString& info, ContactItem& contact) {
    const CaptionTable& cap = captions();
    // The info's own items: a label word inside a value (a note's "; Email:x") is no item.
    const std::vector<PbInfoItem> items = splitInfoItems(info);
    for (const InfoField& f : infoFields()) {
        const QString& label = cap.*f.label;
        // An empty caption would match the items that have no label.
        if (label.isEmpty()) continue;
        QStringList values;
        for (const PbInfoItem& item : items) {
            if (item.label.trimmed() != label) continue;
            values << item.value;
            if (!f.number) break;  // a value takes its label's first item
        }
        // A kind missing from the info leaves the contact's field alone; it does not clear it.
        if (values.isEmpty()) continue;
        if (values.size() > 1) {
            QStringList held;
            for (const QString& number : contact.numbers(f.field)) held << numberItem(number);
            // Compares only as many numbers as the info holds: a contact with 111, 222, 333 and an
            // info with 111, 222 count as equal, so 333 is not lost.
            if (held.mid(0, values.size()) != values) contact.setNumbers(f.field, values);
            continue;
        }
        // Compares in the written form. A stored "12 High St, 10001" goes out as "12 High St";
        // when that comes back, the stored address keeps its code.
        if (itemValue(contact, f.field).value_or(QString()) == values.front()) continue;
        contact.set(f.field, values.front());
    }
}

// The contact's first item of each label replaces the value of the entry's first item of that
// label, or is added; all else in the entry stays. With labels A, B, C: "A:1;A:2;B:3;" and
// "A:9;C:4;" give "A:9;A:2;B:3;C:4;".
QString mergeContactIntoEntry(const QString& entryInfo, const QString& contactInfo) {
    std::vector<PbInfoItem> items = splitInfoItems(entryInfo);
    QStringList taken;
    for (const PbInfoItem& held : splitInfoItems(contactInfo)) {
        if (held.label.isEmpty() || taken.contains(held.label)) continue;
        taken << held.label;
        auto it = std::find_if(items.begin(), items.end(), [&](const PbInfoItem& i) { return i.label == held.label; });
        if (it != items.end()) it->value = held.value;
        else items.push_back(held);
    }
    // The note stays last: its text runs to the end of the info.
    std::stable_partition(items.begin(), items.end(),
                          [](const PbInfoItem& i) { return itemCodeOfAnyLabel(i.label.trimmed()) != CodeNotes; });
    QString merged;
    for (const PbInfoItem& item : items) merged += (item.label.isEmpty() ? QString() : item.label + ':') + item.value + ';';
    return merged;
}

bool holdsSecondNumberOfAKind(const QString& info) {
    const CaptionTable& cap = captions();
    QStringList seen;
    for (const PbInfoItem& item : splitInfoItems(info)) {
        const bool number = std::any_of(infoFields().begin(), infoFields().end(), [&](const InfoField& f) {
            return f.number && item.label == cap.*f.label;
        });
        if (!number) continue;
        // The label alone decides: the same number listed twice counts as well.
        if (seen.contains(item.label)) return true;
        seen << item.label;
    }
    return false;
}

bool furtherNumbersDiffer(const QString& entryInfo, const QString& contactEveryInfo) {
    const CaptionTable& cap = captions();
    auto numbersOf = [](const QString& info, const QString& label) {
        QStringList values;
        // Spaces inside a number make no difference: "138 00" equals "13800".
        for (const PbInfoItem& item : splitInfoItems(info))
            if (item.label == label) values << QString(item.value).remove(' ');
        return values;
    };
    for (const InfoField& f : infoFields()) {
        if (!f.number) continue;
        const QStringList held = numbersOf(entryInfo, cap.*f.label);
        const QStringList contact = numbersOf(contactEveryInfo, cap.*f.label);
        // An entry with one number of a kind does not count. Held 111, 222 against 111, 333
        // differs; held 111, 222, 333 against 111, 222 does not, as only the contact's count is
        // compared.
        if (held.size() > 1 && held.mid(0, contact.size()) != contact) return true;
    }
    return false;
}

QString contactValueFault(const ContactItem& contact) {
    for (const InfoField& f : infoFields()) {
        if (f.number) continue;  // a number with a line break is no number the handset takes
        // Read as stored: phonebookSafe() would turn line breaks into spaces before the check
        // could see them.
        const QString value = contact.get(f.field);
        const int code = itemCodeOfAnyLabel(captions().*f.label);
        if (const std::optional<TextPair> fault = infoValueFault(code, value)) return tr2(fault->chinese, fault->english);
    }
    return {};
}

QString ContactToPBName(const ContactItem& contact) {
    auto read = [&contact](ContactField f) {
        // A name is no item: only its line breaks go.
        QString v = contact.get(f);
        for (QChar& c : v)
            if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        return v;
    };
    const QString full = read(ContactField::FullName);
    // The full name decides whether there is a name at all, even when the first or last name is
    // filled.
    if (full.isEmpty()) return {};
    const QString given = read(ContactField::FirstName), family = read(ContactField::LastName);
    QString name;
    if (trimBlanks(given).isEmpty()) {
        if (trimBlanks(family).isEmpty()) return {};
        name = trimBlanks(family);
    } else {
        name = trimBlanks(given) + ' ' + trimBlanks(family);
    }
    name = trimBlanks(name);
    // A full name with any non-ASCII character puts the family name first without a space: 王 and
    // 小明 give 王小明, while Ann and Lee stay "Ann Lee".
    if (!IsAscString(full)) name = trimBlanks(family + given);
    return name;
}

bool IsAscString(const QString& text) {
    // Empty text passes as ASCII.
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

QString simNumberOf(const QString& info) {
    const int colon = info.indexOf(':');
    // Cuts at the first colon only, so later colons stay in the value; text without one is
    // returned whole.
    return colon < 0 ? info : info.mid(colon + 1);
}

QString numberBlanksRemoved(const QString& info) {
    const CaptionTable& cap = captions();
    QStringList items = info.split(';');
    for (QString& item : items) {
        for (const InfoField& f : infoFields()) {
            const QString& label = cap.*f.label;
            // Including the colon keeps a label from matching a longer one that begins with it.
            if (!f.number || label.isEmpty() || !item.startsWith(label + ':')) continue;
            item = label + ':' + item.mid(label.size() + 1).remove(' ');
            break;
        }
    }
    // A closing ';' survives, since split() gave an empty last item for it.
    return items.join(';');
}

QString simRowWord() { return appState().uiLanguage == 0 ? QStringLiteral("SIM卡") : QStringLiteral("SIM card"); }

// Accepts both words whatever the current language, so a row written before a language change is
// still recognised.
bool isSimRowWord(const QString& word) {
    return word == QStringLiteral("SIM卡") || word == QStringLiteral("SIM card");
}

}  // namespace corvane
