// ExitCleanup.h - the work files the exit command deletes from the work folder.
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// smpb0, sms0000, smpb1, sms0001, ... smpb49, sms0049, then the twenty fixed names.
const QStringList& exitCleanupFiles();

// Deletes each listed name from folder when that exact name is a regular file there (a
// symbolic link or a folder of that name is left alone); answers the names deleted.
QStringList deleteExitCleanupFiles(const QString& folder);

// Temporary files the program writes outside its work folder (a fetch's copy beside its
// target). Each path is listed in the work folder's "OutsideTemp.lst" while the file may
// exist, so that the exit and the next start remove what a cut run left. Removing a path
// removes the file and the copies the link library writes under it (the path followed by
// ".part-" and six characters); only a regular file of exactly such a name goes.
void noteOutsideTemp(const QString& workFolder, const QString& path);
// The file became the target (renamed): its entry goes, nothing is removed.
void forgetOutsideTemp(const QString& workFolder, const QString& path);
// Removes the file and its copies now; the entry stays until a sweep finds nothing left.
void removeOutsideTemp(const QString& path);
// Removes every listed file and its copies, and the entries of those that are gone; answers
// the paths removed.
QStringList sweepOutsideTemps(const QString& workFolder);

}  // namespace corvane
