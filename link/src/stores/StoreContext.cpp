// StoreContext.cpp - see StoreContext.h.
#include "stores/StoreContext.h"

namespace ravhelm::stores {

// The context is built anew on each call, so folder and platform are read at that moment. The
// lambdas capture nothing, so a copied context stays usable.
StoreContext linkContext() {
    StoreContext context;
    context.folder = ravhelm::appFolder();
    context.platform = ravhelm::handsetPlatform();
    context.post = [](LinkRequest request) { return ravhelm::postRequest(std::move(request)); };
    context.notify = [](const char* text) { ravhelm::notifyText(text); };
    return context;
}

// The source path comes first and the destination second. The command counts as an upload because
// the handset is the side that sends.
LinkRequest makeGetRequest(const std::string& handsetPath, const std::string& pcPath) {
    LinkRequest request;
    request.id = CMD_UPLOAD_FILE;
    request.firstPath = handsetPath;
    request.secondPath = pcPath;
    return request;
}

// Here the PC file is the source, so the path order is the reverse of makeGetRequest.
LinkRequest makePutRequest(const std::string& pcPath, const std::string& handsetPath) {
    LinkRequest request;
    request.id = CMD_DWLOAD_FILE;
    request.firstPath = pcPath;
    request.secondPath = handsetPath;
    return request;
}

LinkRequest makeTextRequest(LinkCommandId id, const std::string& text) {
    LinkRequest request;
    request.id = id;
    request.text = text;
    return request;
}

}  // namespace ravhelm::stores
