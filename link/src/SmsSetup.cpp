// SmsSetup.cpp - InitSmsMode: text mode, UCS-2 coding and character set, all header fields,
// and new messages routed straight to the PC as "+CMT:" lines.
#include "HandsetDiscovery.h"
#include "LinkSession.h"

namespace ravhelm {

bool InitSmsMode(CLinkSession& session) {
    static const char* const kSetUp[] = {
        "AT+CMGF=1\r", "AT+CSMP=,,,8\r", "AT+CSCS=\"UCS2\"\r", "AT+CSDH=1\r", "AT+CNMI=2,2,0,0\r",
    };
    for (const char* command : kSetUp) {
        if (!session.WriteCommand(command) || !session.WaitOk()) {
            session.PostResult(0, 0);
            return false;
        }
    }
    return true;
}

}  // namespace ravhelm
