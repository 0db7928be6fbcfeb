// StoreContext.h - what the store exports need from the rest of the library: the hand-off
// folder, the handset platform, a way to queue requests and a way to set texts. The exports
// use the live link (linkContext); tests hand in their own.
#pragma once

#include <functional>
#include <string>

#include "LinkRequest.h"

namespace ravhelm::stores {

struct StoreContext {
    std::string folder;   // hand-off folder, ends with "/"
    int platform = 1;     // handset platform (1 or 2)
    std::function<bool(LinkRequest)> post;
    std::function<void(const char*)> notify;

    std::string file(const std::string& name) const { return folder + name; }
};

// The context of the running library.
StoreContext linkContext();

// Request blocks of the store exports.
LinkRequest makeGetRequest(const std::string& handsetPath, const std::string& pcPath);
LinkRequest makePutRequest(const std::string& pcPath, const std::string& handsetPath);
LinkRequest makeTextRequest(LinkCommandId id, const std::string& text);

}  // namespace ravhelm::stores
