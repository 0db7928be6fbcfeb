// PendingGameAdds.h - the game adds whose package put began and whose index the handset has not
// yet confirmed, and the removal of what such a put left on the handset.
//
// A handset writes a put into its file as the chunks come: a package put cut short leaves a
// part of the package in java_dl, and a lost link leaves no way to remove it until the next
// connect - perhaps to another handset that holds a package of the same name. The program
// keeps a record of every such add in javapending.txt in its work folder (UTF-8, one add a
// line), across runs: written before the package put is queued, and dropped once the handset
// has taken the new index, the leftover is removed, or the handset's index holds the add's
// very line. The record holds what was sent (its size, digest and first bytes, and the PC file
// it came from), so that the game index check removes only a package that is a strict prefix
// of it and that no intact index line names: a package that is whole, longer or different is
// never removed. User-interface thread only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// What one unfinished add sent. size is -1 when the record holds no content (an older record):
// nothing can be proven of such an add.
struct PendingGameAdd {
    QString line;       // the index line the add was to write
    qint64 size = -1;   // the package's length
    QByteArray sha256;  // of the whole package
    QByteArray head;    // its first bytes (at most kPendingHeadBytes)
    QString pcPath;     // the PC file it was sent from
};
inline constexpr qsizetype kPendingHeadBytes = 4096;

// Whether handset bytes are what a cut put of the add left: a strict prefix of the package.
enum class LeftoverVerdict { Leftover, NotLeftover, Unknown };
// Prefix bytes are taken from the record's first bytes, or from the PC file while it still is
// the package that was sent (same size and digest); Unknown when neither can tell.
LeftoverVerdict judgeLeftover(const PendingGameAdd& add, const QByteArray& handsetBytes);

// The recorded adds, oldest first.
QList<PendingGameAdd> pendingGameAddRecords();
// Their index lines, oldest first.
QStringList pendingGameAdds();
// Records line (a whole index line) with what the PC file pcPath holds; false when the record
// could not be written (or the file not read). Only the newest kMaxPendingAdds are kept.
bool recordPendingGameAdd(const QString& line, const QString& pcPath);
inline constexpr qsizetype kMaxPendingAdds = 32;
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
