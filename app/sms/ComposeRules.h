// ComposeRules.h - the rules of the compose window's number box, recipient list and text box.
#pragma once

#include <QString>

namespace corvane::compose {

inline constexpr int kMaxRecipients = 12;
inline constexpr int kMaxNumberLength = 20;
inline constexpr int kMaxTextLength = 70;

// The first warning the number box shows for text as typed, or empty: the placement rules of
// "+", "w" and "p" that the record editors' number boxes keep. Warnings only: the text stays as
// typed.
QString numberWarning(const QString& text);

// Add recipient with the number box holding number (may be empty): the refusal message, or
// empty when the number is added (or, with an empty box, the phonebook is opened to pick).
QString addRecipientRefusal(int recipientCount, const QString& number, bool phonebookLoaded);

// True when the library takes the number as it stands (it refuses "*", "#", "p" and "w").
bool libraryAcceptsNumber(const QString& number);

// The text box's content after the user changed it from before to after. A change that leaves
// the text at 70 characters or fewer, or makes it no longer, stands; a change that makes a text
// of more than 70 characters longer is undone (typing stops at 70). A text an opener puts in
// (a forwarded or stored message) stays whole whatever its length: the counter goes below 0
// and Send says why it will not send it.
QString acceptedText(const QString& before, const QString& after);
inline bool tooLongToSend(const QString& text) { return text.size() > kMaxTextLength; }

// "You can still write" count: 70 minus the length (may go below 0 for a text shown whole).
inline int charactersLeft(const QString& text) { return kMaxTextLength - static_cast<int>(text.size()); }

// The messages of the window, in the current language.
QString tooManyRecipients();
QString numberTooLong();
QString badNumber();
QString uploadPhonebookFirst();
QString emptyContent();
QString noRecipient();
QString noRecipientReply();
QString cannotSaveEmpty();
QString saveQuestion();
// Send with a text of more than 70 characters (length: its length).
QString textTooLong(int length);

}  // namespace corvane::compose
