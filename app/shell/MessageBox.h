// MessageBox.h - the program's message boxes: title AppTitle, no icon, OK (or OK and Cancel),
// the Chinese or English text of a pair by the language setting.
//
// Everything that shows a message goes through messageBox(), so tests put a scripted stand-in
// in its place with setMessageBox.
#pragma once

#include <QString>

namespace corvane {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel };

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows text with title; answers the button chosen (closing the box counts as Cancel
    // for OK/Cancel questions and as OK for plain messages). YesNo: Yes and No buttons, No the
    // default; Yes answers Ok, No or closing the box Cancel.
    virtual MessageAnswer show(const QString& title, const QString& text, MessageButtons buttons) = 0;
};

// The message box in use: Qt's unless a test has put a stand-in in its place.
MessageBox& messageBox();
void setMessageBox(MessageBox* box); // nullptr puts Qt's back

// Shows the text of the pair for the current language with the title AppTitle.
MessageAnswer showMessage(const QString& chinese, const QString& english,
                          MessageButtons buttons = MessageButtons::Ok);

}  // namespace corvane
