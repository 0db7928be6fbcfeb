// SimSmsHandlers.h - the requests of the SIM card and SMS work: SIM phonebook and SIM
// message reads into hand-off files, sending one SMS, and the handset model check.
#pragma once

#include <string>

#include "LinkRequest.h"

namespace ravhelm {

class CLinkSession;

// CMD_GET_SIM_PHONEBOOK: the SIM phonebook into the file at path (pb.sim).
bool ReadSimPhonebook(CLinkSession& session, const std::string& path);
// CMD_GET_SIM_SMS: the SIM messages into the file at path (sms.sim).
bool ReadSimSms(CLinkSession& session, const std::string& path);
// CMD_SEND_SMS: one message to one number. True when the handset answered "OK".
bool SendSms(CLinkSession& session, const LinkRequest& request);
// CMD_GETVER: accepts the handset when its version starts with one of the prefixes (CR
// separated); else the link is treated as lost.
bool CheckModel(CLinkSession& session, const std::string& prefixes);

}  // namespace ravhelm
