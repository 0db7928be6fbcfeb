// CommandExports.cpp - plain commands and file requests. Each builds a LinkRequest, queues it
// and answers 1; the outcome comes as notification texts.
#include <cstring>

#include "CommandText.h"
#include "LinkRequest.h"
#include "TextConversion.h"
#include "ravhelm.h"

using namespace ravhelm;

namespace {

// Handset model prefixes the model check accepts.
constexpr const char* kAcceptedModels = "R7310\rKELMOR\rCORVANE";

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

uint8_t queue(LinkRequest request) {
    try {
        postRequest(std::move(request));
    } catch (...) {
    }
    return 1;
}

uint8_t queuePlain(uint16_t id, std::string line) {
    LinkRequest request;
    request.id = id;
    request.text = std::move(line);
    return queue(std::move(request));
}

}  // namespace

extern "C" {

RAVHELM_API uint8_t VBMaskCall(void) { return queuePlain(CMD_AT, "AT*MASKCALL=1\r"); }

RAVHELM_API uint8_t VBDISMaskCall(void) { return queuePlain(CMD_AT, "AT*MASKCALL=0\r"); }

RAVHELM_API uint8_t VBDeleteFile(const char* handset_path) {
    try {
        return queuePlain(CMD_REMOVE, "AT*REMOVE=" + gbkToUtf8(text(handset_path)) + "\r");
    } catch (...) {
        return 1;
    }
}

RAVHELM_API uint8_t VBGetVersion(void) { return queuePlain(CMD_GETVER, kAcceptedModels); }

RAVHELM_API uint8_t VBGetFile(const char* handset_path, const char* file_name,
                              const char* pc_folder) {
    try {
        LinkRequest request;
        request.id = CMD_UPLOAD_FILE;
        request.firstPath = gbkToUtf8(text(handset_path));
        std::string name = text(file_name);
        std::string folder = text(pc_folder);
        // A name that is not one path component would leave the chosen folder: the path stays
        // empty, so the get fails on the thread with its usual notifications.
        if (isOnePathComponent(name) && !folder.empty()) {
            if (folder.back() != '/') folder += '/';
            request.secondPath = folder + name;
        }
        return queue(std::move(request));
    } catch (...) {
        return 1;
    }
}

RAVHELM_API uint8_t VBPutFile(const char* handset_path, const char* pc_path) {
    try {
        LinkRequest request;
        request.id = CMD_DWLOAD_FILE;
        request.firstPath = text(pc_path);
        request.secondPath = gbkToUtf8(text(handset_path));
        return queue(std::move(request));
    } catch (...) {
        return 1;
    }
}

RAVHELM_API uint8_t VBGetList(int, const char* handset_folder) {
    try {
        LinkRequest request;
        request.id = CMD_GET_DIR_LIST;
        request.firstPath = text(handset_folder);
        request.secondPath = request.firstPath;
        return queue(std::move(request));
    } catch (...) {
        return 1;
    }
}

RAVHELM_API uint8_t VBGetFreeSize(void) {
    LinkRequest request;
    request.id = CMD_FREE_SIZE;
    return queue(std::move(request));
}

}  // extern "C"
