// ProgramRun.h - the program's run from a loaded main window to the end of the process.
//
// SIGINT and SIGTERM take the road of the exit command; the event loop runs until the exit
// command's unload ends it. The temporary files a cut fetch may have left outside the work
// folder are removed then. When the link library's thread could not be ended within its
// bound, the process ends at once rather than tear that thread down under it.
#pragma once

namespace corvane {

// Runs the event loop of the existing QApplication until the program's exit; answers the
// status to end the process with (it returns only when the process may end normally).
int runUntilExit();

}  // namespace corvane
