// ModelCheck.cpp - CheckModel: "AT*GETVER" and the accepted model prefixes.
#include <sstream>

#include "LinkSession.h"
#include "ResponseCode.h"
#include "SimSmsHandlers.h"

namespace ravhelm {
namespace {

// The version text of a "*GETVER:" line, without the blanks after its colon.
std::string versionOf(const std::string& line) {
    size_t colon = line.find(':');
    size_t start = colon == std::string::npos ? line.size() : colon + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    return line.substr(start);
}

bool acceptedModel(const std::string& version, const std::string& prefixes) {
    std::istringstream list(prefixes);
    std::string prefix;
    while (std::getline(list, prefix, '\r')) {
        if (!prefix.empty() && version.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

}  // namespace

bool CheckModel(CLinkSession& session, const std::string& prefixes) {
    if (!session.WriteCommand("AT*GETVER\r")) {
        session.PostResult(0, 0);
        return false;
    }
    std::string version;
    bool sawVersion = false;
    for (int lines = 0; lines < 32; ++lines) {  // a handset that never ends its answer fails
        Response r = session.ReadResponse(kAnswerWaitMs);
        if (!r.line || r.code != kUnknownAnswer) break;
        if (startsWithNoCase(*r.line, "*GETVER:")) {
            version = versionOf(*r.line);
            sawVersion = true;
        }
    }
    if (sawVersion && acceptedModel(version, prefixes)) {
        session.PostResult(1, 0);
        return true;
    }
    // Not a handset this library can drive: treated as lost, without "W_DISCONNECT".
    session.PostResult(0, 0);
    session.PostLinkLost();
    session.closePort();
    session.setLinkState(LinkState::Closed);
    return false;
}

}  // namespace ravhelm
