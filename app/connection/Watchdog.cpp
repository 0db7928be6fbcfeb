/*
 * Applies one set of silence limits to both tick counts, so either can end a waiting operation.
 */
#include "connection/Watchdog.h"

#include "shell/AppState.h"

namespace corvane {

bool watchdogLimitReached(const AppState& s, int count) {
    if (s.simReadPending && count >= WatchdogLimits::kSimRead) return true;
    if (!s.simReadPending && count >= WatchdogLimits::kDefault) return true;
    // Write limits hold even during a pending sim read: 20 ticks suffice, not 290.
    if (s.batchMode && s.importWriteRunning && count >= WatchdogLimits::kWrite) return true;
    if (s.outlookSyncRow > 0 && count >= WatchdogLimits::kWrite) return true;
    return false;
}

bool watchdogExpired(const AppState& s) {
    return watchdogLimitReached(s, s.watchdogTicks) || watchdogLimitReached(s, s.stallTicks);
}

}  // namespace corvane
