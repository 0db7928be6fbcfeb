// Program.h - the program's composition root: the one place that knows every page. It binds
// the commands of the toolbar, the navigation and the menus, and registers every operation's
// dispatcher steps. The shell and the connection know no page; the pages use them.
#pragma once

namespace corvane {

struct CommandTable;
class StepRegistry;

// Every command bound to its page's procedure.
CommandTable programCommands();

// Every operation's dispatcher steps, the link states first.
void registerProgramSteps(StepRegistry& steps);

// Puts the program together before its main window loads: the command table in use and the
// steps of the program's one connection (registered once however often this runs). A command
// left without a routine stops a debug build here.
void composeProgram();

}  // namespace corvane
