// Timer1Steps.h - what one tick of the main window's Timer1 does, as a plain class driven by
// ticks: the exit countdown, the start-up splash and, while an operation waits for the link
// library, the dispatcher's watchdog.
#pragma once

#include <functional>

namespace corvane {

struct AppState;

struct Timer1Actions {
    bool unload = false;        // the exit countdown ran out: close the main window
    bool resizeSplash = false;  // size the splash to splashWidth x splashHeight (twips)
    double splashHeight = 0;
    double splashWidth = 0;
    bool finishSplash = false;  // hide the splash, stop Timer1, show the main window
};

class Timer1Steps {
public:
    // In progress mode each tick runs this (the dispatcher's watchdogTick by default): it counts
    // the watchdog ticks, checks their limits and moves the progress bar.
    using Watchdog = std::function<bool()>;

    Timer1Steps();
    explicit Timer1Steps(Watchdog watchdog) : m_watchdog(std::move(watchdog)) {}

    int splashStep = 0;
    double splashFullHeight = 0;  // twips
    double splashFullWidth = 0;

    Timer1Actions tick(AppState& state);

private:
    Timer1Actions splashStepTick();

    Watchdog m_watchdog;
};

}  // namespace corvane
