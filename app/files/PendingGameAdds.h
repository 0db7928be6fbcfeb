// PendingGameAdds.h - the game adds whose package put began and whose index the handset has not
// yet confirmed, and the removal of what such a put left on the handset.
//
// A handset writes a put into its file as the chunks come: a package put cut short leaves a
// part of the package in java_dl, and a lost link leaves no way to remove it until the next
// connect. The program keeps the index line of every such add in javapending.txt in its work
// folder (UTF-8, one line each), across runs: written before the package put is queued, and
// dropped once the handset has taken the new index or the package is known to be gone. The
// game index check removes every package the record names that the handset's index does not
// name with that very line, and never indexes it. User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// The recorded index lines, oldest first.
QStringList pendingGameAdds();
// Records line (a whole index line); false when the record could not be written.
bool recordPendingGameAdd(const QString& line);
// Drops the record of the add whose package is jarName (letter case ignored).
void dropPendingGameAdd(const QString& jarName);
// True while an add of jarName is recorded.
bool gameAddPending(const QString& jarName);

// HandsetRoot & "java_dl/" & jarName.
QString handsetPackagePath(const QString& jarName);

// Removes the package jarName from the handset and runs done(removed) once, from the event loop,
// with whether the handset said it was removed: false when it refused, gave no
// answer within the bound, or the link was lost meanwhile. A removed package's record goes.
void removeUnfinishedPackage(const QString& jarName, std::function<void(bool removed)> done);

}  // namespace corvane
