// ContactFieldMap.h - converts between a contact of the store and a phonebook row.
//
// The info string of a handset entry is a run of items "label:value;" in a fixed order: mobile,
// office number, home number, fax number, pager, e-mail, address, postal code, notes. Labels are
// the caption words of the current language. The handset's QQ items and default-number mark have
// no contact field.
#pragma once

#include "outlook/ContactStore.h"

#include <QString>

namespace corvane {

// A store value as the handset's phonebook gives it back: line breaks and tabs become blanks.
// The sync compares contacts and entries in this form; a contact whose value holds a line
// break (or a ";" that would begin another item) is not written to the handset
// (contactValueFault).
QString phonebookSafe(const QString& value);

// Blanks only (a tab or a line break is not trimmed).
QString trimBlanks(const QString& text);

// The address without the postal code at its end: only when the address really ends with the
// code are the code and up to two separators before it taken off.
QString addressWithoutPostalCode(const QString& address, const QString& postalCode);

// The contact's info string: with OneNumberOfAKind (what a record write keeps) the first number
// of each number field, with EveryNumber each of them as an item of its own.
enum class NumbersOfAKind { One, Every };
QString ContactToPBString(const ContactItem& contact, NumbersOfAKind numbers = NumbersOfAKind::One);
// Writes the items the info string holds; a field that already gives that item's value (as
// ContactToPBString reads it) is left as it is, so its own form stays (a structured address,
// a note with line breaks). Every item of a number label goes in: a second mobile becomes the
// contact's second mobile number; numbers beyond those the string holds stay.
void PBStringToContact(const QString& info, ContactItem& contact);

// A handset entry's info string with what the contact holds put in: the first item of each of
// the nine contact labels takes the contact's value when the contact has that item; items the
// contact lacks and items it cannot carry (QQ, a second number of a kind) stay as they are and
// where they are; a contact item the entry lacks is added at the end.
QString mergeContactIntoEntry(const QString& entryInfo, const QString& contactInfo);
// True when the info string holds two items of one number label: a record write keeps one
// number of each kind, so rewriting such an entry would lose a number.
bool holdsSecondNumberOfAKind(const QString& info);
// True when, for a number label the entry holds two or more items of, the contact's numbers of
// that kind (an EveryNumber info string) are no leading part of the entry's: a change to a
// further number that a rewrite could not carry.
bool furtherNumbersDiffer(const QString& entryInfo, const QString& contactEveryInfo);
// Why a value of the contact's handset entry would not come back whole from the handset (a line
// break, a ";" that begins another item in a value other than the note), with the value named
// in the UI language; empty when every value would.
QString contactValueFault(const ContactItem& contact);
// The phonebook name of a contact; empty when the contact is to be skipped.
QString ContactToPBName(const ContactItem& contact);
// True when the text holds no double-byte (non-ASCII) character.
bool IsAscString(const QString& text);

// The number of a SIM row's info text: everything after its first ":" (all of it without one).
QString simNumberOf(const QString& info);
// The info string with the blanks taken out of the number items (mobile .. pager) only.
QString numberBlanksRemoved(const QString& info);

// The storage words of a working row.
QString simRowWord();          // "SIM卡" or "SIM card" by the language
bool isSimRowWord(const QString& word);  // either literal, whatever the language

}  // namespace corvane
