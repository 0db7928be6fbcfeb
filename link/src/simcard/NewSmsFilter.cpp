// NewSmsFilter.cpp - the "+CMT:" report.
#include "simcard/NewSmsFilter.h"

#include "simcard/SimAnswers.h"
#include "simcard/SimText.h"

namespace ravhelm::simcard {

bool NewSmsFilter::take(std::string_view line, std::vector<std::string>& texts) {
    if (isCmtLine(line)) {
        texts.emplace_back(kNewSmsNotice);
        CmtHeader header = parseCmtLine(line);
        if (header.numberHex) {
            texts.push_back(gbkFromUcs2Hex(*header.numberHex));
            if (header.stamp) texts.push_back(*header.stamp);
        }
        m_bodyExpected = true;
        return true;
    }
    if (m_bodyExpected) {
        texts.push_back(gbkFromUcs2Hex(line));
        m_bodyExpected = false;
        return true;
    }
    return false;
}

}  // namespace ravhelm::simcard
