// IndicationList.cpp - requests 210 and 211.
#include "IndicationList.h"

#include <algorithm>

#include "LinkRequest.h"
#include "LinkSession.h"

namespace ravhelm {

void RegisterIndication(CLinkSession& session, const LinkRequest& request) {
    const std::string& name = request.text;
    if (name.size() <= kMaxIndicationName) {
        IndicationList& list = session.indications();
        auto entry = std::find_if(list.begin(), list.end(),
                                  [&](const IndicationEntry& e) { return e.name == name; });
        // The insert may move the vector's storage, so the iterator it returns replaces the old
        // one. The assignment below then serves a new and a known name alike, and a repeated name
        // gets new values, not a second entry.
        if (entry == list.end()) entry = list.insert(list.end(), IndicationEntry{name, {}});
        entry->values = request.indicationValues;
    }
    // Must come before SetIdle, which swaps the command id that the result carries for
    // kIdleCommand.
    session.PostResult(1, 0);
    session.SetIdle();
    session.SetText("W_MSG_REG_INDICATION");
}

void DeleteIndication(CLinkSession& session, const LinkRequest& request) {
    IndicationList& list = session.indications();
    auto entry = std::find_if(list.begin(), list.end(),
                              [&](const IndicationEntry& e) { return e.name == request.text; });
    // Erasing end() is undefined, so an unknown name leaves the list unchanged.
    if (entry != list.end()) list.erase(entry);
    session.PostResult(1, 0);
    session.SetIdle();
    session.SetText("W_MSG_DEL_INDICATION");
}

}  // namespace ravhelm
