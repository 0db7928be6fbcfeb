/*
 * Sends one phonebook record to the link library as an ordered run of calls: head, one call per
 * item line, close. The helpers cut an info string into such lines and translate group words and
 * item labels into codes through the caption table.
 */
#include "outlook/OutlookRecordWrite.h"

#include "phonebook/RecordWrite.h"

#include "outlook/ContactFieldMap.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

namespace corvane {

namespace {

constexpr int kHeadBase = 30;
constexpr int kCloseCode = 40;

struct Label {
    QString CaptionTable::*word;
    int code;
};

// The table holds member pointers, not words, so each lookup compares with what captions() gives
// at that moment.
const std::vector<Label>& fieldCodes() {
    static const std::vector<Label> codes{
        {&CaptionTable::CapMobilePhone, 1}, {&CaptionTable::CapOfficeNumber, 2}, {&CaptionTable::CapFamilyNumber, 3},
        {&CaptionTable::CapFaxNumber, 4},   {&CaptionTable::CapPagerNumber, 5},  {&CaptionTable::CapEmail, 6},
        {&CaptionTable::CapAddress, 7},     {&CaptionTable::CapPostalCode, 8},   {&CaptionTable::CapNotes, 9},
        {&CaptionTable::CapQQNickname, 10}, {&CaptionTable::CapQQNumber, 11},
    };
    return codes;
}

// The scan's order: notes are looked for before the address and the postal code.
}  // namespace

QStringList editorLinesFromInfo(const QString& info) {
    const CaptionTable& cap = captions();
    QStringList lines;
    for (const QString& piece : info.split(';')) {
        QString line = trimBlanks(piece);
        if (!cap.CapPhone.isEmpty() && line.startsWith(cap.CapPhone))
            line = cap.CapMobilePhone + line.mid(cap.CapPhone.size());
        // The length counts label and colon, after any caption replacement: "ab:" has 3 characters
        // and is dropped.
        if (line.size() > 3) lines << line;
    }
    return lines;
}

int groupItemOf(const QString& word) {
    for (int item = 0; item < 6; ++item)
        if (word == groupWordOfItem(item)) return item;
    return 0;
}

QString groupWordOfItem(int item) {
    const CaptionTable& cap = captions();
    const QString words[] = {cap.CapDefault, cap.CapFamily, cap.CapFriend, cap.CapColleague, cap.CapSociety, cap.CapPrivate};
    return item >= 0 && item < 6 ? words[item] : cap.CapDefault;
}

int pbFieldCodeOf(const QString& label) {
    const CaptionTable& cap = captions();
    for (const Label& l : fieldCodes())
        if (label == cap.*l.word) return l.code;
    return 0;
}

bool outlookOKBn_Click(LinkApi& link, const EditorRecord& record, int defaultItemCode) {
    if (record.lines.isEmpty()) return false;
    const int item = groupItemOf(record.groupWord);
    const QString group = groupWordOfItem(item);
    int defaultType = defaultTypeScan(record.lines);
    // A positive code from the caller overrides the scan, and the result goes with every call of
    // the record.
    if (defaultItemCode > 0) defaultType = defaultItemCode;
    auto send = [&](const QString& text, const QString& value, int code) {
        if (record.existing) link.modFlashPb(text, value, code, record.index, defaultType);
        else link.addFlashPb(text, value, code, defaultType);
    };
    // The group's item number is added to the head code: CapFriend is item 2, giving 32.
    send(record.name, group, kHeadBase + item);
    QString label, value;
    for (const QString& line : record.lines) {
        // Only the first colon splits, so "a:b:c" gives label "a" and value "b:c".
        const int colon = line.indexOf(':');
        label = colon < 0 ? line : line.left(colon);
        value = colon < 0 ? QString() : line.mid(colon + 1);
        send(label, value, pbFieldCodeOf(label));
    }
    // The close repeats the last line's label and value, which is why both are declared outside
    // the loop.
    send(label, value, kCloseCode);
    if (!record.existing) link.getFpbFreeItem();
    return true;
}

}  // namespace corvane
