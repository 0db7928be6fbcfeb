// BackupSteps.h - the dispatcher's backup and restore steps. They come before the page steps
// of the same texts: while a backup, its pre-pass or a restore runs, its texts belong to it.
#pragma once

#include "connection/StepRegistry.h"

#include <functional>

namespace corvane {

class BackupEngine;

// engine answers the engine that the steps move on (null: no step applies).
void registerBackupSteps(StepRegistry& steps, std::function<BackupEngine*()> engine);

}  // namespace corvane
