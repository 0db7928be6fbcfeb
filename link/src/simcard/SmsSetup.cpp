// SmsSetup.cpp - the SMS set-up run before every SIM message read and every send.
#include "simcard/SimCommands.h"
#include "simcard/SimSteps.h"

#include <array>

namespace ravhelm::simcard {

bool initSmsMode(SimLink& link) {
    static constexpr std::array<std::string_view, 5> kSetup = {
        "AT+CMGF=1\r",          // text mode
        "AT+CSMP=,,,8\r",       // data coding scheme 8: UCS-2 bodies
        "AT+CSCS=\"UCS2\"\r",   // names and numbers as UCS-2 hex too
        "AT+CSDH=1\r",          // every header field in list answers
        "AT+CNMI=2,2,0,0\r",    // new messages straight to the PC as "+CMT:"
    };
    for (auto command : kSetup) {
        if (!commandAnsweredOk(link, command)) return false;
    }
    return true;
}

}  // namespace ravhelm::simcard
