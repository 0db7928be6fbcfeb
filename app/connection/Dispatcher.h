// Dispatcher.h - entry points of the connection and dispatch subsystem that the shell calls.
#pragma once

#include <QString>

namespace corvane {

// Runs when the hidden notification box Text1 changes to text (on the UI thread).
void Text1_Change(const QString& text);

// The Connect command (toolbar button 10, menu).
void procConnect();

// One tick of the watchdog part of Timer1 (the shell's Timer1 calls it while an operation is
// under way). Answers true when the watchdog declared the link lost.
bool watchdogTick();

}  // namespace corvane
