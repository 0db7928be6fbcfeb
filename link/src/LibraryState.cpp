// LibraryState.cpp - the library's shared state and the request seam of LinkRequest.h.
#include "LibraryState.h"

#include <atomic>
#include <mutex>

#include "CommThread.h"
#include "LinkNotifier.h"
#include "LinkRequest.h"

namespace ravhelm {
namespace {

std::mutex g_threadMutex;
std::shared_ptr<CommThread> g_thread;

std::mutex g_folderMutex;
std::string g_appFolder;

std::atomic<int> g_platform{1};

}  // namespace

// The mutex is held from the check to the store, so two callers at once cannot start two threads.
// While a thread runs, the sink passed in is not used.
std::shared_ptr<CommThread> startCommThread(const RavhelmSink& sink) {
    std::lock_guard lock(g_threadMutex);
    if (g_thread && g_thread->running()) return g_thread;
    linkNotifier().setSink(sink);
    auto thread = std::make_shared<CommThread>(linkNotifier());
    if (!thread->start()) return nullptr;
    // Stored after a successful start, so a thread that failed to start is not handed out by
    // currentCommThread.
    g_thread = thread;
    return thread;
}

std::shared_ptr<CommThread> currentCommThread() {
    std::lock_guard lock(g_threadMutex);
    return g_thread;
}

void quitCommThread() {
    std::shared_ptr<CommThread> thread;
    {
        std::lock_guard lock(g_threadMutex);
        // Moving the pointer out leaves g_thread null, so postRequest answers false from here on.
        // The join runs outside the lock, because currentCommThread needs the same mutex and would
        // block until the join ended.
        thread = std::move(g_thread);
    }
    if (thread) thread->quitAndJoin(kQuitGraceMs, kQuitTransferGraceMs);
}

void setAppFolder(const std::string& folder) {
    std::lock_guard lock(g_folderMutex);
    g_appFolder = folder;
}

void setHandsetPlatform(int platform) { g_platform = platform; }

// ---- LinkRequest.h

bool postRequest(LinkRequest request) {
    // The local copy keeps the thread object alive through post, even if quitCommThread lets go of
    // it meanwhile.
    std::shared_ptr<CommThread> thread = currentCommThread();
    return thread && thread->post(std::move(request));
}

std::string appFolder() {
    std::lock_guard lock(g_folderMutex);
    return g_appFolder;
}

int handsetPlatform() { return g_platform; }

}  // namespace ravhelm
