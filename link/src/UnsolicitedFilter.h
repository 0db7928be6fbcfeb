// UnsolicitedFilter.h - the seam where lines the handset sends on its own (a new SMS: a
// "+CMT:" header and its body line) are taken out of the answer stream before any request
// sees them.
#pragma once

#include <string>

namespace ravhelm {

class CLinkSession;

// True when the line was taken (reported as a new SMS) and must not reach the request in
// progress. Called by the line splitter for every line and by RouteLine.
bool filterUnsolicited(CLinkSession& session, const std::string& line);

// The same for an answer taken whole (a folder listing, the free-space answer): every complete
// line passes filterUnsolicited as the line splitter would give it; the lines it takes are cut
// out with their line ends. Everything else is kept byte for byte.
std::string withoutUnsolicited(CLinkSession& session, const std::string& raw);

}  // namespace ravhelm
