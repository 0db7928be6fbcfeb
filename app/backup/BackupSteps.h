// BackupSteps.h - the dispatcher's backup and restore steps. They come before the page steps
// of the same texts: while a backup, its pre-pass or a restore runs, its texts belong to it.
#pragma once

#include "connection/StepRegistry.h"

#include <functional>

namespace corvane {

class BackupEngine;

// engine answers the engine that the steps move on (null: no step applies).
void registerBackupSteps(StepRegistry& steps, std::function<BackupEngine*()> engine);

// The library's result block of the request in progress, for the running backup or restore.
// error is the block's error number (for a remove, the n of "+CME ERROR: n").
void noteBackupLinkResult(BackupEngine& engine, const struct AppState& state, int status, int error = 0);

}  // namespace corvane
