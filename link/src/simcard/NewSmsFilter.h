// NewSmsFilter.h - takes the handset's report of an arriving message out of the answer lines.
//
// With "AT+CNMI=2,2,0,0" the handset pushes every new message to the PC at any moment, also
// between the answer lines of a request in progress:
//   +CMT: "<number hex>","<name>","<yy/MM/dd,hh:mm:ss+zz>"[,...]
//   <body hex>
// The filter takes both lines and gives the texts the program is told: "W_IS_A_NEW_SMS",
// the number, "yy/MM/dd hh:mm:ss" and the body, all GBK. The line after a header is the body
// whatever it holds.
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
    bool bodyExpected() const { return m_bodyExpected; }

private:
    bool m_bodyExpected = false;
};

}  // namespace ravhelm::simcard
