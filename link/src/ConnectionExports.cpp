// ConnectionExports.cpp - start, stop and connect: SendhWnd, StartCommThread, SendAppPath,
// ConnectInit, VBQuit, VBChoiceMobile.
#include <cstring>

#include "CommThread.h"
#include "CommandText.h"
#include "LibraryState.h"
#include "LinkNotifier.h"
#include "LinkRequest.h"
#include "PortRecord.h"
#include "ravhelm.h"

using namespace ravhelm;

namespace {

// Tested before any state is touched, so a refused sink leaves the port record, the notifier and
// the thread as they were.
bool usableSink(const RavhelmSink* sink) { return sink != nullptr && sink->set_text != nullptr; }

}  // namespace

extern "C" {

// Returns a bare pointer that gives the caller no ownership; null stands for an unusable sink or a
// failed start. The first argument is ignored.
RAVHELM_API void* StartCommThread(unsigned long, const RavhelmSink* sink) {
    try {
        if (!usableSink(sink)) return nullptr;
        return startCommThread(*sink).get();
    } catch (...) {
        return nullptr;
    }
}

// The notifier gets the sink before the thread is started, so a thread started here finds it in
// place for its first text.
RAVHELM_API uint8_t SendhWnd(const RavhelmSink* sink) {
    try {
        if (!usableSink(sink)) return 0;
        ensurePortRecord();
        linkNotifier().setSink(*sink);
        return StartCommThread(0, sink) != nullptr ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

RAVHELM_API uint8_t SendAppPath(const char* folder, uint8_t* out) {
    try {
        if (folder == nullptr) return 0;
        size_t length = std::strlen(folder);
        // A folder of 251 bytes is taken, one of 252 is refused. out is written on success only
        // and then needs room for three bytes.
        if (length > kMaxAppFolder) return 0;
        setAppFolder(std::string(folder, length));
        if (out != nullptr) {
            out[0] = 7;
            out[1] = 8;
            out[2] = 9;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

// The 1 says nothing about the connection: it is returned even when posting the request throws.
RAVHELM_API uint8_t ConnectInit(void) {
    try {
        LinkRequest request;
        request.id = CMD_CONNECT;
        postRequest(std::move(request));
    } catch (...) {
    }
    return 1;
}

// The thread is told to quit before the sink goes, so clearing the sink does not cut off what it
// reports until then.
RAVHELM_API uint8_t VBQuit(void) {
    try {
        quitCommThread();
        // A thread that had to be let go may still be finishing: it reaches no program now.
        linkNotifier().clearSink();
    } catch (...) {
    }
    return 1;
}

// Returns 0 for every platform, so here 0 is no sign of failure, unlike in SendhWnd or
// SendAppPath.
RAVHELM_API int VBChoiceMobile(int platform) {
    setHandsetPlatform(platform);
    return 0;
}

}  // extern "C"
