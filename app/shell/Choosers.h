// Choosers.h - the rules of the two choosers that no command shows: the handset-platform
// chooser FrmChoice and the drive-and-folder chooser Dialog (windows in ChooserWindows.h).
// Both hand their results back through the program's state, as the folder picker does.
#pragma once

#include <QString>

namespace corvane {

// FrmChoice's two entries.
QString platformP904();     // "P904平台"
QString platformZuvelan();  // "ZUVELAN平台"

// The platform number of a chooser entry: 1 for "P904平台", 2 for "ZUVELAN平台", 0 for any other.
int platformOfChoice(const QString& text);
// FrmChoice's OK: tells the library the platform of the chosen entry (nothing for another text).
void choosePlatform(const QString& text);

// Dialog's drive list changed to drive (a mount point here): answers the folder both lists now
// show. A drive that is not ready says so ("驱动器没有准备好！") and answers the root folder.
QString driveChanged(const QString& drive, bool ready);
// Dialog's OK: folder becomes ChosenFolder, FolderPickCancelled 0.
void chooseFolder(const QString& folder);
// Dialog's Cancel: FolderPickCancelled 1 and no row counts as selected.
void cancelFolderChoice();

}  // namespace corvane
