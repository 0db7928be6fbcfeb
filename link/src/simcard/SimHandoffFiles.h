// SimHandoffFiles.h - the pieces of the hand-off files pb.sim and sms.sim.
//
// pb.sim (GBK, CR LF lines):
//   <total>,<used>
//   <index>,<number>,<name>          one line per SIM entry, in the handset's order (a
//                                    dialling pause in the number as "p")
// sms.sim (GBK):
//   <total>,<used>                   no line end of its own
//   CR LF <index>,<status>,<number>,[<yy/MM/dd>,<hh:mm>,]<body>   per message
//   CR LF <index>,                   per message whose header could not be read whole
//   CR LF                            at the end, only when a message was listed
// Messages come list by list in the order of kSmsListOrder; a stored message (STO ...) has
// no time stamp fields; a body sent over several lines is joined without separator.
// Every record stays one line: numbers (sent as UCS-2 hex or as plain digits) keep no comma
// and no line end, names and bodies have their line ends turned into blanks.
#pragma once

#include "simcard/SimAnswers.h"

#include <array>
#include <string>
#include <string_view>

namespace ravhelm::simcard {

std::string pbSimHeader(const StoreCount& count);
// One entry line with its CR LF.
std::string pbSimEntryLine(const CpbrEntry& entry);

inline constexpr std::array<std::string_view, 4> kSmsListOrder = {
    "STO UNSENT", "STO SENT", "REC READ", "REC UNREAD"};

std::string smsSimHeader(const StoreCount& count);
// Whether a "+CMGL:" header holds every field its message line needs: a status word the handset
// was asked for, the number, and for a received message its time stamp.
bool wholeCmglHeader(const CmglHeader& header);
// CR LF and the fields of a "+CMGL:" line up to where its body follows. A header that is not
// whole (an unknown status word, a header cut short) gives its index alone, "<index>,": the
// program counts that line as a message it could not read. Its body is left out, so that no
// text of the body can pass for the fields the header lacked.
std::string smsSimMessageStart(const CmglHeader& header);
// One body line of a message: UCS-2 hex to GBK, CR, LF and form feed as blanks. The caller
// leaves out a message part's user-data header first (withoutUserDataHeader).
std::string smsSimBodyPart(std::string_view hexLine);
inline constexpr std::string_view kSmsSimEnd = "\r\n";

}  // namespace ravhelm::simcard
