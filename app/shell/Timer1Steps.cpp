/*
 * Decides what one Timer1 tick does: the exit countdown comes first, then either the watchdog or a
 * splash step.
 */
#include "shell/Timer1Steps.h"

#include "connection/Dispatcher.h"
#include "shell/AppState.h"

namespace corvane {

Timer1Steps::Timer1Steps() : m_watchdog([] { return watchdogTick(); }) {}

Timer1Actions Timer1Steps::tick(AppState& state) {
    if (state.exitCountdown >= 2) {
        Timer1Actions actions;
        actions.unload = true;
        return actions;
    }
    // Unloading waits for the next tick; this one still does its normal work.
    if (state.exitCountdown == 1) state.exitCountdown = 2;

    if (state.timer1ProgressMode) {
        if (m_watchdog) m_watchdog();
        return {};
    }
    state.watchdogTicks += 1;
    return splashStepTick();
}

Timer1Actions Timer1Steps::splashStepTick() {
    Timer1Actions actions;
    // Steps 0 to 3 grow the splash by thirds: a full height of 3600 gives 2400 at step 2.
    if (splashStep <= 3) {
        actions.resizeSplash = true;
        actions.splashHeight = splashFullHeight / 3 * splashStep;
        actions.splashWidth = splashFullWidth / 3 * splashStep;
    }
    if (splashStep == 6) actions.finishSplash = true;
    splashStep += 1;
    return actions;
}

}  // namespace corvane
