// SmsSetup.cpp - InitSmsMode for the port scan; the commands live with the SMS work.
#include "HandsetDiscovery.h"
#include "LinkSession.h"
#include "simcard/SessionSimLink.h"
#include "simcard/SimCommands.h"

namespace ravhelm {

bool InitSmsMode(CLinkSession& session) {
    simcard::SessionSimLink link(session);
    return simcard::initSmsMode(link);
}

}  // namespace ravhelm
