// Placeholder bodies until the SMS page lands.
#include "sms/SmsCommands.h"

#include "shell/AppState.h"
#include "shell/ShellServices.h"

namespace corvane {

void initSMSBar(QWidget*) {}
void initSMSBuffer() {}
void procSMS() { openPageFrame(PageSms); }
void procSendSMS() {}
void procInBox() {}
void procOutBox() {}
void pmnusendSMS_Click() {}

}  // namespace corvane
