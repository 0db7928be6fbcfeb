// FetchCommand.h - toolbar button 7 on the file pages: fetch the selected files to a PC folder,
// and the dispatcher's step that judges each fetch.
//
// A fetch is written under a temporary name in the chosen folder and renamed over the file's
// own name only when the library's result block says it was done (and the size matches the
// listing), so a failed fetch never touches a file of that name already on the PC.
#pragma once

#include "connection/StepRegistry.h"

#include <QString>

namespace corvane {

// Fetch of the selected picture, ringtone or photo(s) (CurPage 2, 5, 4).
void fetchSelectedFiles();

// "W_CMD_UPLOAD_FILE" while a fetch of the file pages runs (no backup or pre-pass).
bool fetchStepApplies(const StepContext& ctx);
StepEnd fetchFinished(StepContext& ctx);

// The fetch in progress was cut short (a lost link, the watchdog, Disconnect, exit): its
// temporary file goes.
void abandonFetch();

// Judges the fetch recorded in filePages().fetch by the last result block and the listed
// size, then renames its temporary file over the final name, or removes it. True when the
// file arrived whole.
bool settleFetch();

}  // namespace corvane
