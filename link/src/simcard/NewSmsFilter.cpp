// NewSmsFilter.cpp - the "+CMT:" report.
#include "simcard/NewSmsFilter.h"

#include "simcard/SimAnswers.h"
#include "simcard/SimText.h"

namespace ravhelm::simcard {

bool NewSmsFilter::take(std::string_view line, std::vector<std::string>& texts) {
    // What is due is checked before any prefix, so a body that itself looks like "+CMT:" is still
    // taken as the body.
    if (m_due == Due::Body) {
        m_due = Due::Nothing;
        // A message part's user-data header is no part of its text.
        std::string_view hex = line;
        // Three cases: no first octet in the report passes false, a first octet with the header
        // bit passes true, and one without it leaves the line whole. A first octet of 68 has the
        // bit 0x40 set, 4 does not.
        if (!m_bodyHeaderFlag)
            hex = withoutUserDataHeader(line, false);
        else if (m_bodyHasHeader)
            hex = withoutUserDataHeader(line, true);
        texts.push_back(gbkFromUcs2Hex(hex));
        return true;
    }
    if (m_due == Due::BroadcastText) {
        m_due = Due::Nothing;
        return true;
    }
    if (isCmtLine(line)) {
        texts.emplace_back(kNewSmsNotice);
        CmtHeader header = parseCmtLine(line);
        if (header.number) {
            texts.push_back(numberText(*header.number));
            if (header.stamp) texts.push_back(*header.stamp);
        }
        // The body comes with a later call, so what the header said about it is kept in members
        // until then.
        m_bodyHeaderFlag = header.userDataHeader.has_value();
        m_bodyHasHeader = header.userDataHeader.value_or(false);
        m_due = Due::Body;
        return true;
    }
    if (line.starts_with("+CBM:")) {
        m_due = Due::BroadcastText;
        return true;
    }
    return false;
}

}  // namespace ravhelm::simcard
