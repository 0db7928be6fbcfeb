// SmsSteps.h - the dispatcher's steps for the answers to a send ("W_CMD_SEND_SMS",
// "W_SENDSMS_FAIL", "W_SMSFAILED") and for the progress of a transfer ("W_Count",
// "W_CountOK").
#pragma once

#include "connection/StepRegistry.h"

namespace corvane {

void registerSmsSendSteps(StepRegistry& steps);
void registerTransferProgressSteps(StepRegistry& steps);

// Completion messages of a put.
QString phoneListUpdatedText();
QString downloadCompletedText();

}  // namespace corvane
