// SmsRead.h - the read of the SIM card's and the handset's messages: the Read command on the
// SMS page and the dispatcher's steps that fetch the handset's message slots.
#pragma once

namespace corvane {

class StepRegistry;

// procUpload on the SMS page.
void procUploadSms();
// "W_CMD_GET_SIM_SMS" and "W_CMD_UPLOAD_FILE" on the SMS page.
void registerSmsReadSteps(StepRegistry& steps);

}  // namespace corvane
