// UnsolicitedFilter.cpp - the new-SMS report: a "+CMT:" header and the body line after it are
// taken out of the answer stream and told to the program as "W_IS_A_NEW_SMS", the sender's
// number, the time stamp and the body.
#include "UnsolicitedFilter.h"

#include "LinkSession.h"
#include "simcard/NewSmsFilter.h"

namespace ravhelm {

bool filterUnsolicited(CLinkSession& session, const std::string& line) {
    // Whether a body is due belongs to the communication thread, the one reader of the line.
    thread_local simcard::NewSmsFilter filter;
    std::vector<std::string> texts;
    bool taken = filter.take(line, texts);
    for (const std::string& text : texts) session.SetText(text);
    return taken;
}

}  // namespace ravhelm
