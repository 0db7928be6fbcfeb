// IndicationList.h - the names under which a caller asked to be told of a handset indication.
// Requests 210 and 211 keep it; nothing reads it, and the session empties it when it ends.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ravhelm {

class CLinkSession;
struct LinkRequest;

struct IndicationEntry {
    std::string name;              // at most kMaxIndicationName bytes
    std::array<int, 2> values{};   // the two values the request carried
};

inline constexpr size_t kMaxIndicationName = 15;

using IndicationList = std::vector<IndicationEntry>;

// Updates the entry named by the request's text, or appends one; a longer name is ignored.
// Answers success, goes idle and sets "W_MSG_REG_INDICATION".
void RegisterIndication(CLinkSession& session, const LinkRequest& request);
// Removes the first entry of that name; answers success, goes idle and sets
// "W_MSG_DEL_INDICATION".
void DeleteIndication(CLinkSession& session, const LinkRequest& request);

}  // namespace ravhelm
