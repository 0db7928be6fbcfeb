// HandsetForm.h - what the handset keeps of a contact: its record's text fields have fixed
// widths (the record writer cuts a longer name or value at a character boundary), a SIM card
// keeps a short name, and the handset's code page (GBK) holds only some characters.
//
// The sync compares a handset entry with its contact in this form, so a value the handset had
// to cut is no difference in either direction: the card keeps its whole value, and the entry
// is not rewritten at every run. It names what it cut and what it could not write.
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// The name as the store keeps it: a handset record's 60 UTF-8 bytes, or what a SIM card holds
// (a cut name without the blanks it may end with).
QString handsetName(const QString& name, bool sim);

// True when held is what the handset keeps of the whole value of an item of that label: the
// value was longer than the label's field and held is its cut (blanks at the ends aside).
bool isCutFormOf(const QString& label, const QString& held, const QString& whole);

// The entry's info string with each value that is the cut form of the contact's value of the
// same label (its first item) given back the contact's whole value; every other item as it is.
QString withWholeValues(const QString& entryInfo, const QString& contactInfo);

// The labels of the info items whose values are longer than the handset's fields for them.
QStringList labelsCut(const QString& info);

// The first character (a whole code point) of the name or of any item value that the handset
// cannot store, or an empty text when it can store them all.
QString firstCharNotCarried(const QString& name, const QString& info);

// The numbers of contactEveryInfo (every number of each kind, as ContactToPBString gives them
// with NumbersOfAKind::Every) that entryInfo does not hold under the same label, each as
// "label:number" (blanks inside numbers do not count).
QStringList numbersNotHeld(const QString& entryInfo, const QString& contactEveryInfo);

}  // namespace corvane
