// PbListRow.h - one contact as the phonebook lists hold it, and the pieces of its info text.
//
// The lists are the phonebook as the PC side knows it: every command reads the row back from
// the list. A row's storage word decides how it is edited and written.
#pragma once

#include <QString>
#include <vector>

namespace corvane {

// Column order of ListView1 and ListView3: item text, then sub-items 1 to 5.
struct PbListRow {
    QString name;         // item text
    QString info;         // sub-item 1, the PbInfoString
    QString group;        // sub-item 2, group word (handset records)
    QString storage;      // sub-item 3, "SIM卡" / "SIM card" or CapHandset
    QString index;        // sub-item 4, SIM position or handset record ID, as written
    QString defaultWord;  // sub-item 5, default-number word (handset records)
    bool filler = false;  // padding row of ListView1

    bool isSim() const;      // storage "SIM card" or "SIM卡", whichever language
    bool isHandset() const;  // storage equal to CapHandset of the current language
    bool operator==(const PbListRow&) const = default;
};

// Adds row to a list above its filler rows, where it is seen with the other contacts.
void insertAboveFillers(std::vector<PbListRow>& rows, PbListRow row);

// The storage word of a SIM row in the current UI language.
QString simStorageWord();

// One label:value piece of a PbInfoString.
struct PbInfoItem {
    QString label;
    QString value;
    QString text;  // the whole piece, label, ":" and value, as the info holds it
};

// The items of an info text: pieces end at ";" (a SIM info has none), label before the first
// ":" of the piece. A piece without ":" has an empty label and the whole piece as value.
// A ";" inside a value ("Road 1; Gate 2") does not end the item: a piece that does not begin
// with an item label, in either language, belongs to the item before it. The notes item is the
// last item of every info the library, the editor, the import and the sync write, so its value
// runs to the end of the info (without the closing ";"): a note keeps "x; Email:y" whole.
std::vector<PbInfoItem> splitInfoItems(const QString& info);

// The first item's value as every reader of a row takes it: after the first ":", up to the
// first ";" or the end.
QString firstItemValue(const QString& info);
// The first item's label: the text before the first ":" (empty when there is none).
QString firstItemLabel(const QString& info);

}  // namespace corvane
