// JavaWorkFiles.h - the Java page's work files in the program folder and the handset's index:
// shared by the page's commands and the dispatcher's steps that finish them.
#pragma once

#include "connection/RunningOperations.h"

#include <QByteArray>
#include <QString>

namespace corvane {

// name in the program folder (jaridx.txt, 0jaridx.txt, newjaridx.txt, 0newjaridx.txt).
QString workFile(const char* name);
// HandsetRoot & "java_dl/jaridx.txt".
QString handsetIndexPath();
// Writes the whole file or leaves the old one; false when it could not be written.
bool writeWhole(const QString& path, const QByteArray& bytes);
// The working copy's bytes, each line as the handset stores it; empty when there is none.
QByteArray readWorkingCopy();
// The handset has taken the new index: newjaridx.txt becomes the working copy.
void commitNewIndex();
// One list row per game of an index text.
void listIndex(const QString& text);

// The one end of a Java add or delete (the routine given to RunningOperations).
void javaOperationEnded(EndReason reason);

}  // namespace corvane
