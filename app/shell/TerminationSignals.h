// TerminationSignals.h - SIGINT and SIGTERM take the road of the exit command, so the work
// files are removed and the link library closes the port before the program ends.
#pragma once

#include <functional>

namespace corvane {

// Installs the handlers; onSignal then runs on the user-interface thread's event loop.
// Answers false when the handlers could not be installed.
bool routeTerminationSignals(std::function<void()> onSignal);

}  // namespace corvane
