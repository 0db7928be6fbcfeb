// SmsCommands.h - the SMS page's procedures that the main window runs.
#pragma once

#include <QString>

class QWidget;

namespace corvane {

void initSMSBar(QWidget* activeBar21);
// The side bar's icons are delivered with the program: the resource folder, not the work folder.
QString smsIconPath(const char* name);  // builds the side bar with its "inbox" and "outbox" tools
void initSMSBuffer();                   // empties the message buffer; fills the SMS seams

void procSMS();            // opens the SMS page
void procSendSMS();        // toolbar Send SMS: sends the selected outbox message again
void procInBox();          // inbox view
void procOutBox();         // outbox view
void pmnusendSMS_Click();  // new SMS to the selected contact

}  // namespace corvane
