// OutlookRecordWrite.h - how one handset phonebook record goes to the link library, as the
// record editor sends it: a head with the name and group, one call per item with its category
// code, and the close (code 40) that makes the library build the record file and put it into
// the handset. The sync fills these from a working row without showing the editor; the record
// editor can send through the same rules.
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

class LinkApi;

struct EditorRecord {
    QString name;       // untrimmed, uncut
    QString groupWord;  // one of the six group words
    QStringList lines;  // "label:value" items
    bool existing = false;
    int index = 0;      // the handset record to rewrite when existing
};

// The editor's item lines from an info string: split at ";", each piece trimmed, a leading
// CapPhone made CapMobilePhone, pieces of 3 characters or fewer dropped.
QStringList editorLinesFromInfo(const QString& info);
// The group choice for a word: CapDefault 0 .. CapPrivate 5; any other word 0.
int groupItemOf(const QString& word);
QString groupWordOfItem(int item);
// PbFieldCode of an item label; 0 for a label that is no category word.
int pbFieldCodeOf(const QString& label);

// Sends the record (outlookOKBn_Click). defaultItemCode is the code of a line marked as the
// default; the sync clears it for every record. Returns false, sending nothing, when the record
// has no line: the library would never close such a record.
bool outlookOKBn_Click(LinkApi& link, const EditorRecord& record, int defaultItemCode = 0);

}  // namespace corvane
