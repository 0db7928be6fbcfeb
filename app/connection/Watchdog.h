// Watchdog.h - when Timer1 declares the link lost.
//
// Timer1 counts its ticks while a link operation waits; every notification resets the count,
// so the limits measure silence of the library. The heartbeat of an idle link keeps arriving
// while an operation's chain has stalled, so a second count, reset only by texts that are not
// heartbeats (the heartbeat, its empty answer and scan steps), ends such a stall by the same
// limits. Both counts live in AppState: watchdogTicks and stallTicks.
#pragma once

namespace corvane {

struct AppState;

struct WatchdogLimits {
    static constexpr int kDefault = 90;   // ticks of silence
    static constexpr int kSimRead = 290;  // while a read from the handset is pending
    static constexpr int kWrite = 20;     // during an import write or an Outlook write
};

// True when count has reached the limit that the operation in progress sets.
bool watchdogLimitReached(const AppState& state, int count);

// True when either count has reached its limit.
bool watchdogExpired(const AppState& state);

}  // namespace corvane
