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
constexpr const char* kAcceptedModels = "CV73\rR7310";

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// The UTF-8 form of a handset path handed over in GBK; empty for a path the handset must never
// see, which its request then refuses on the thread with its usual result and texts.
std::string sendablePath(const char* gbkPath) {
    const std::string path = text(gbkPath);
    return isSendableAnsiPath(path) ? gbkToUtf8(path) : std::string();
}

uint8_t queue(LinkRequest request) {
    try {
        postRequest(std::move(request));
    } catch (...) {
    }
    return 1;
}

uint8_t queuePlain(uint16_t id, const char* line) {
    try {
        LinkRequest request;
        request.id = id;
        request.text = line;
        return queue(std::move(request));
    } catch (...) {
        return 1;
    }
}

}  // namespace

extern "C" {

RAVHELM_API uint8_t VBMaskCall(void) { return queuePlain(CMD_AT, "AT*MASKCALL=1\r"); }

RAVHELM_API uint8_t VBDISMaskCall(void) { return queuePlain(CMD_AT, "AT*MASKCALL=0\r"); }

RAVHELM_API uint8_t VBDeleteFile(const char* handset_path) {
    try {
        // A refused path leaves the text empty: the remove fails with error 50, nothing written.
        const std::string path = sendablePath(handset_path);
        return queuePlain(CMD_REMOVE, path.empty() ? "" : ("AT*REMOVE=" + path + "\r").c_str());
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
        request.firstPath = sendablePath(handset_path);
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
        request.secondPath = sendablePath(handset_path);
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

RAVHELM_API uint8_t IsSendableHandsetName(const char* name) {
    try {
        const std::string gbk = text(name);
        const std::string utf8 = gbkToUtf8(gbk);
        return name && utf8ToGbk(utf8) == gbk && isSendableName(utf8) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

RAVHELM_API uint8_t VBGetFreeSize(void) {
    try {
        LinkRequest request;
        request.id = CMD_FREE_SIZE;
        return queue(std::move(request));
    } catch (...) {
        return 1;
    }
}

}  // extern "C"
