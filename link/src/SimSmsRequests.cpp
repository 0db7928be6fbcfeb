// SimSmsRequests.cpp - the dispatcher's entry points of the SIM reads, SMS sending and the
// model check; the work is in simcard/.
#include "LinkSession.h"
#include "SimSmsHandlers.h"
#include "simcard/SessionSimLink.h"
#include "simcard/SimCommands.h"

namespace ravhelm {

bool ReadSimPhonebook(CLinkSession& session, const std::string& path) {
    simcard::SessionSimLink link(session);
    return simcard::readSimPhonebook(link, path);
}

bool ReadSimSms(CLinkSession& session, const std::string& path) {
    simcard::SessionSimLink link(session);
    return simcard::readSimSms(link, path);
}

bool SendSms(CLinkSession& session, const LinkRequest& request) {
    simcard::SessionSimLink link(session);
    return simcard::sendSms(link, request.smsNumber, request.smsText);
}

bool CheckModel(CLinkSession& session, const std::string& prefixes) {
    simcard::SessionSimLink link(session);
    return simcard::checkModel(link, prefixes);
}

}  // namespace ravhelm
