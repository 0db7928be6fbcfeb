/*
 * Ties the termination signals to the exit command, runs the event loop and then chooses between a
 * normal return and an immediate end of the process.
 */
#include "shell/ProgramRun.h"

#include "shell/AppState.h"
#include "shell/ExitCleanup.h"
#include "shell/ShellCore.h"
#include "shell/ShellServices.h"
#include "shell/TerminationSignals.h"

#include <QApplication>

#include <cstdlib>

namespace corvane {

int runUntilExit() {
    routeTerminationSignals([] { requestProgramExit(); });
    const int status = QApplication::exec();
    sweepOutsideTemps(appState().appFolder);
    const QuitRunner& quit = shell().quitRunner;
    // _Exit runs no static destructors, so the QuitRunner stays in place while its thread may
    // still write m_done.
    if (quit.started() && !quit.finished()) std::_Exit(status);
    return status;
}

}  // namespace corvane
