// SimCommands.h - the SIM reads, SMS sending and the model check, run on the communication
// thread for the requests CMD_GET_SIM_PHONEBOOK, CMD_GET_SIM_SMS, CMD_SEND_SMS and
// CMD_GETVER. Each ends its request with a result (status 1 done, 0 failed); the dispatcher
// sets the completion text afterwards.
#pragma once

#include "simcard/SimLink.h"

#include <string>
#include <string_view>

namespace ravhelm::simcard {

// Text mode, UCS-2 texts, all header fields, new messages straight to the PC. Each command
// must be answered "OK"; the first that is not gives false. It posts no result: the request
// that runs it (a connect, a SIM message read, a send) ends with its own one result.
bool initSmsMode(SimLink& link);

// Reads the SIM phonebook into pb.sim at path (UTF-8). True when every used entry was read.
bool readSimPhonebook(SimLink& link, const std::string& path);

// Reads the four SIM message lists into sms.sim at path (UTF-8). True when every used message
// was read.
bool readSimSms(SimLink& link, const std::string& path);

// Sends one SMS (number and text in GBK). True when the handset answered "OK". Sets
// "W_SENDSMS_FAIL" and "" on an error answer or a text too long to send whole, and
// "W_SMSFAILED" when the handset falls silent.
bool sendSms(SimLink& link, std::string_view number, std::string_view text);

// Asks the handset for its version and keeps the link only for a model whose version starts
// with one of the prefixes (separated by CR); true when it is kept.
bool checkModel(SimLink& link, std::string_view prefixes);

}  // namespace ravhelm::simcard
