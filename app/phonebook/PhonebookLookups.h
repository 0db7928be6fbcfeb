// PhonebookLookups.h - the name of a number and the number of a name, looked up in the rows
// of ListView3 (the phonebook as the library wrote it). They never ask the handset.
//
// Both match whole values, so that a reply never goes to the wrong person: a number matches a
// stored number item equal to it (a leading "+86" ignored on both sides), a name matches a row
// whose whole name is equal to it.
#pragma once

#include "phonebook/PbListRow.h"

#include <QString>
#include <vector>

namespace corvane {

// The first row (in list order) with a number item equal to number; "" when none (and for an
// empty number).
QString SeekName(const std::vector<PbListRow>& rows, const QString& number);
// The first number of the first row whose name is name: the value of its first item that is
// a phone number (mobile, office, family, fax or the SIM "Phone"); "" when none. E-mail,
// address, pager and notes items are never answered.
QString SeekPCode(const std::vector<PbListRow>& rows, const QString& name);

// The number without a leading "+86".
QString withoutChinaPrefix(const QString& number);
// True for the labels of phone-number items (library words and the SIM word, either language).
bool isPhoneNumberLabel(const QString& label, bool pagerToo);

}  // namespace corvane
