// UnsolicitedFilter.h - the seam where lines the handset sends on its own (a new SMS: a
// "+CMT:" header and its body line; registration, indication and vendor codes) are taken out
// of the answer stream before any request sees them.
#pragma once

#include <string>

namespace ravhelm {

class CLinkSession;

// True when the line was taken (reported as a new SMS, or an unsolicited result code of the
// standards such as "+CREG:", "+CMTI:" or a "^" line) and must not reach the request in
// progress. A code is kept when it answers the command written last ("+CREG: 0,1" after
// "AT+CREG?"). Called by the line splitter for every line.
bool FilterUnsolicited(CLinkSession& session, const std::string& line);

// The new-SMS part of the filter: true when the line is the header or the body of a new
// message, whose texts it has then set ("W_IS_A_NEW_SMS", number, time stamp, body).
bool ReportNewSms(CLinkSession& session, const std::string& line);

// True when the line after the one taken last belongs to the same report, even when it is
// empty (the body of a new SMS): the reader must hand it over as it comes.
bool unsolicitedLineDue();

// True for an unsolicited result code that is not the answer of lastCommand.
bool isUnsolicitedCode(std::string_view line, std::string_view lastCommand);

// The same for an answer taken whole (a folder listing, the free-space answer): every complete
// line passes FilterUnsolicited as the line splitter would give it; the lines it takes are cut
// out with their line ends. Everything else is kept byte for byte.
std::string withoutUnsolicited(CLinkSession& session, const std::string& raw);

}  // namespace ravhelm
