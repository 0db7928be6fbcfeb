// LibraryState.h - what the exports keep between calls: the communication thread, the
// hand-off folder and the handset platform. Thread-safe.
#pragma once

#include <memory>
#include <string>

#include "ravhelm.h"

namespace ravhelm {

class CommThread;

// Starts a communication thread reporting to sink unless one is running; answers the
// running one. Null when it cannot start.
std::shared_ptr<CommThread> startCommThread(const RavhelmSink& sink);
// The running thread, or null.
std::shared_ptr<CommThread> currentCommThread();
// Queues the quit behind the earlier requests and waits (bounded) for the thread to end.
void quitCommThread();

void setAppFolder(const std::string& folder);
void setHandsetPlatform(int platform);

// How long VBQuit lets queued requests finish before it cuts every wait short.
constexpr int kQuitGraceMs = 10000;
// How long VBQuit lets a file transfer that runs go on before it cuts it short.
constexpr int kQuitTransferGraceMs = 500;

}  // namespace ravhelm
