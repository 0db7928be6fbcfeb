// SmsSend.cpp - sending one SMS (CMD_SEND_SMS). Not built yet: the send reports failure
// with "W_SENDSMS_FAIL" and the empty text, as an error answer of the handset would.
#include "LinkSession.h"
#include "SimSmsHandlers.h"

namespace ravhelm {

bool SendSms(CLinkSession& session, const LinkRequest&) {
    session.PostResult(0, 0);
    session.SetText("W_SENDSMS_FAIL");
    session.SetText("");
    return false;
}

}  // namespace ravhelm
