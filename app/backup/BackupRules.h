// BackupRules.h - the rules of backup and restore that need no handset: the folders of each
// kind, the reading of a folder listing, the progress count of a transfer, which stored paths
// a restore may write, and the tests of the pre-pass copies.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// The four kinds of the content dialog; a kind is chosen when its flag is set.
struct BakKinds {
    bool wallpaper = false;
    bool midi = false;
    bool sms = false;
    bool phonebook = false;
    bool any() const { return wallpaper || midi || sms || phonebook; }
    bool operator==(const BakKinds&) const = default;
};

// The handset folders of the chosen kinds, in walk order (no trailing "/").
QStringList bakKindFolders(const BakKinds& kinds, const QString& handsetRoot, const QString& pbSmsRoot);

// One file line of a folder listing.
struct ListedFile {
    QString folder;    // the listing's folder
    QString name;      // as listed
    QString path;      // folder + "/" + name
    QString sizeText;  // as the listing gave it
    qint64 size = -1;  // -1 when the size text is no number
};

// Reads one listing (the text of "List.temp", already converted from GBK). A line
// "*LIST:<folder>" names the folder (blanks around it dropped); lines "0,<name>,<size>" are files, the name running from
// the first to the last comma so that names with commas stay whole; everything else is
// ignored. Without a "*LIST:" line the files belong to requestedFolder.
QList<ListedFile> parseBackupListing(const QString& text, const QString& requestedFolder);

// The progress maximum of one transfer (GetPackNum): 2 up to 1080 bytes, else size / 1080
// (restore) or size / 5000 (backup), rounded half to even, at most 32767.
int GetPackNum(qint64 size, bool restoring);

// True when a stored path may be written back: its folder (the text before the last "/") is
// exactly one of the walked folders and its name passes the handset name check
// (isPlainFileName).
bool IsRestoreItem(const QString& path, const QStringList& walkedFolders);

// What a restore does with the record of a stored path. handsetFolders: every folder a backup of
// this handset walks; walkedFolders: those of the kinds being restored; exact: the stored bytes
// read back as path. A path outside this handset's folders (a backup of another model, or a
// path that climbs with "..") is passed over and named; one of a kind not being restored is
// passed over; one whose name may not go into a command is passed over and named.
enum class StoredPathUse { Write, OtherKind, NotSendable, NotThisHandset };
StoredPathUse storedPathUse(const QString& path, bool exact, const QStringList& handsetFolders,
                            const QStringList& walkedFolders);

// True when a file a restore's walk listed may be named in a remove: its listing's folder is
// one of the walked folders and its name passes the handset name check. Any other is left on
// the handset.
bool isRemovableListedFile(const ListedFile& file, const QStringList& walkedFolders);

// The names of the folder lines ("1,<name>,<size>") of one listing.
QStringList listedFolders(const QString& text);

// The folder that holds folder ("/app3" for "/app3/picture", "/" for "/app3"); empty for "/".
QString parentFolder(const QString& folder);

// The phonebook character table holds an entry when any byte is not 0xFF.
bool pbTableHasEntry(const QByteArray& table);

// The kinds that a backup file holds, judged from its stored paths: a kind is held when a path
// would be written back into one of its folders (IsRestoreItem), so that a restore never clears
// a kind from the handset for records it would only pass over.
BakKinds kindsInBackup(const QStringList& storedPaths, const QString& handsetRoot, const QString& pbSmsRoot);

}  // namespace corvane

namespace corvane {

// Width in twips of the full part of FormBakupProcess's bar for value of maximum over a bar of
// barWidth: value / maximum of the width, rounded half to even, never below 100.
int bakBarWidthTwips(int value, int maximum, int barWidth);

}  // namespace corvane

namespace corvane {

// The backup file name as saved: ".bak" appended when the name does not end in it, so that
// every backup the program writes can be restored.
QString withBakSuffix(const QString& path);

}  // namespace corvane
