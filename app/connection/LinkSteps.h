// LinkSteps.h - the dispatcher's link-state branches, the watchdog's link-lost reset and the
// Timer1 and progress-window ticks.
#pragma once

#include "connection/StepRegistry.h"

namespace corvane {

struct AppState;
class LinkWindow;

// "W_ERROR", "W_RESERCH_MOBILE", "W_FOUND_MOBILE", "W_NO_FOUND_MOBILE", "W_MORE_CMDS",
// "W_IS_A_NEW_SMS".
void registerLinkSteps(StepRegistry& steps);

// "W_CONNECTOK..." (any state): the heartbeat; the first one of a connection ends the connect.
void connectedBranch(StepContext& ctx);
// "W_DISCONNECT..." while a link session is active: the library closed the port. Every
// running operation ends through its own end (RunningOperations) before the window closes.
void disconnectedBranch(StepContext& ctx);

// The watchdog declared the link lost.
void linkLost(StepContext& ctx);

// Stops Timer1, except while the program exits: then its countdown must go on ticking until
// it closes the main window.
void stopTimer1(AppState& state, LinkWindow& window);

}  // namespace corvane
