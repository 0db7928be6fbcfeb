// ComposeRules.h - the rules of the compose window's number box, recipient list and text box.
#pragma once

#include <QString>

namespace corvane::compose {

inline constexpr int kMaxRecipients = 12;
inline constexpr int kMaxNumberLength = 20;
inline constexpr int kMaxTextLength = 70;

// The first warning the number box shows for text as typed, or empty. Warnings only: the
// text stays as typed.
QString numberWarning(const QString& text);

// Add recipient with the number box holding number (may be empty): the refusal message, or
// empty when the number is added (or, with an empty box, the phonebook is opened to pick).
QString addRecipientRefusal(int recipientCount, const QString& number, bool phonebookLoaded);

// True when the library takes the number as it stands (it refuses "*", "#", "p" and "w").
bool libraryAcceptsNumber(const QString& number);

// The text box's content after a change to text: a locked box (a message opened for reading)
// shows the whole text; an editable one keeps the first 70 characters.
QString fittedText(const QString& text, bool editable);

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

}  // namespace corvane::compose
