// SmsCommands.h - the SMS page's procedures that the main window runs.
#pragma once

class QWidget;

namespace corvane {

void initSMSBar(QWidget* activeBar21);  // builds the side bar with its "inbox" and "outbox" tools
void initSMSBuffer();                   // empties the message buffer; fills the SMS seams

void procSMS();            // opens the SMS page
void procSendSMS();        // toolbar Send SMS: sends the selected outbox message again
void procInBox();          // inbox view
void procOutBox();         // outbox view
void pmnusendSMS_Click();  // new SMS to the selected contact

}  // namespace corvane
