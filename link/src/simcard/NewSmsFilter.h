// NewSmsFilter.h - takes the handset's report of an arriving message out of the answer lines.
//
// With "AT+CNMI=2,2,0,0" the handset pushes every new message to the PC at any moment, also
// between the answer lines of a request in progress:
//   +CMT: "<number>",[<name>],"<yy/MM/dd,hh:mm:ss+zz>"[,...]
//   <body hex>
// The filter takes both lines and gives the texts the program is told: "W_IS_A_NEW_SMS",
// the number, "yy/MM/dd hh:mm:ss" and the body, all GBK. The line after a header is the body
// whatever it holds, also when it is empty: the line reader hands it over as it came (see
// lineDue()). A cell broadcast ("+CBM:" and its text line) is taken and not reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravhelm::simcard {

inline constexpr const char* kNewSmsNotice = "W_IS_A_NEW_SMS";

class NewSmsFilter {
public:
    // True when the line belongs to a new-message report (the request in progress must not
    // see it); the texts to set, in order, are appended to texts.
    bool take(std::string_view line, std::vector<std::string>& texts);
    // True when the next line, even an empty one, belongs to the report taken last.
    bool lineDue() const { return m_due != Due::Nothing; }

private:
    enum class Due { Nothing, Body, BroadcastText };
    Due m_due = Due::Nothing;
    bool m_bodyHeaderFlag = false;   // the report said whether the body has a header
    bool m_bodyHasHeader = false;
};

}  // namespace ravhelm::simcard
