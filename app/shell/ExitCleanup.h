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

}  // namespace corvane
