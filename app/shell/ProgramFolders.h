// ProgramFolders.h - where the program reads its resources and writes its work files.
#pragma once

#include <QString>

namespace corvane {

// The private work folder (AppFolder), created with mode 0700 when missing, ending with "/":
// $CORVANE_WORK_DIR when set, else $XDG_CACHE_HOME/corvane/ (default ~/.cache/corvane/).
// Empty when it cannot be created or is not a folder only this user can enter.
QString ensureWorkFolder();

// The read-only resources (skin sheets, splash, icons, help pages), ending with "/": res/
// beside the executable, else share/corvane/res/ of the install prefix.
QString resourceFolder();

// The user's download folder (default folder for fetched files), without a trailing "/".
QString defaultChosenFolder();

}  // namespace corvane
