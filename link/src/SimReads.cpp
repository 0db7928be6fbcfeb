// SimReads.cpp - the SIM phonebook and SIM message reads (CMD_GET_SIM_PHONEBOOK,
// CMD_GET_SIM_SMS). Not built yet: each read reports failure, and the dispatcher still sets
// its completion text, so the program's chain goes on.
#include "LinkSession.h"
#include "SimSmsHandlers.h"

namespace ravhelm {

bool ReadSimPhonebook(CLinkSession& session, const std::string&) {
    session.PostResult(0, 0);
    return false;
}

bool ReadSimSms(CLinkSession& session, const std::string&) {
    session.PostResult(0, 0);
    return false;
}

}  // namespace ravhelm
