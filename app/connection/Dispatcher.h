// Dispatcher.h - entry points of the connection and dispatch subsystem that the shell calls.
// All on the user-interface thread.
#pragma once

#include <QString>

#include "connection/ProgressModel.h"

namespace corvane {

// Runs when the hidden notification box Text1 changes to text (on the UI thread).
void Text1_Change(const QString& text);

// The Connect command (toolbar button 10, menu).
void procConnect();

// One tick of the watchdog part of Timer1 (the shell's Timer1 calls it while an operation is
// under way): counts, ends a silent or stalled operation, animates the progress bar. Answers
// true when the watchdog declared the link lost.
bool watchdogTick();

// Asks the new-SMS question if one waits and no modal window is up (the one-second Timer3).
void askNewSmsQuestionIfDue();

// One tick of the progress window's one-second timer (Frmprocess drives it).
void frmprocessTick();

// The progress window Frmprocess. A caller sets its text and bar on the model (a closed window
// is loaded afresh), sets ModalOpen when it wants the new-SMS question held back, and shows it;
// the window never runs a nested event loop, so a caller that must go on after the window has
// closed gives that step to ProgressModel::setAfterClose.
ProgressModel& progressWindow();
void showProgressWindow();

}  // namespace corvane
