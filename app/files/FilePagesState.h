// FilePagesState.h - what the file pages remember between a command and the dispatcher's steps
// that finish it. User-interface thread only.
#pragma once

#include "files/JavaIndex.h"
#include "files/PendingGameAdds.h"

#include <QHash>

#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QtGlobal>

#include "shell/LinkResultRouter.h"

#include <deque>
#include <optional>

namespace corvane {

// A folder listing queued with the library; its "W_CMD_GET_DIR_LIST" fills the page that asked
// for it, and only while that page is on show.
struct PendingListing {
    int page = 0;
    bool closesProgress = false; // the page procedure waits for this one
    bool thenMp3 = false;        // the ringtones' melody listing: the mp3 folder follows
    bool secondPart = false;     // the ringtones' mp3 listing
    QueuedRequest request;       // the listing the library runs
};

// A fetch queued with the library: it writes tempName in folder, renamed to finalName when the
// library reports success.
struct PendingFetch {
    QString folder;
    QString finalName;
    QString tempName;
    QString listedSize;
    QueuedRequest request;  // the get the library runs
};

// A put of the Send command on the ringtones or Java page, or the put that repairs the game
// index. The handset has taken the file only when "W_CountOK" came and the library's result
// block said done before the put's "W_CMD_DWLOAD_FILE".
// JavaPackageRemoval: an add that did not finish waits for the removal of its package.
enum class PutKind { None, Ringtone, JavaPackage, JavaIndexAdd, JavaIndexDelete, JavaIndexRestore, JavaIndexCopy,
                     JavaPackageRemoval };

struct PendingPut {
    PutKind kind = PutKind::None;
    bool countOk = false;
    qint64 reservedBytes = 0; // taken from FreeSize when queued; given back if the put fails
    int row = -1;             // ringtone: the row (from 0) that shows the file afterwards
    bool overwrite = false;   // ringtone: that row already named the file
    QString name;             // ringtone name / game name
    QString jarName;          // Java: the package's file name on the handset
    QString size;             // ringtone: the file's length as text
    bool restoringAdd = false; // Java restore: the refused index was an add's (its package goes)
    bool deleteOperation = false; // Java index copy: the change was a delete
    qint64 replacedBytes = 0; // ringtone: the listed size of the file the put replaces
    bool stored = false;      // judged at the put's "W_CMD_DWLOAD_FILE"
    unsigned removal = 0;     // Java: the package removal this add waits for
    QString endChinese;       // the message of the operation's own end, if any
    QString endEnglish;
    QueuedRequest request;    // the put the library runs now
};

// The check of the game index against the handset's folder (JavaIndexCheck).
enum class IndexCheckPhase { Idle, Listing, FetchIndex, FetchCopy, FetchPackage, Removing, Asking, PutCopy, PutIndex };
struct IndexCheck {
    IndexCheckPhase phase = IndexCheckPhase::Idle;
    unsigned serial = 0;                // tells a late answer of an earlier check from this one's
    std::optional<QStringList> folder;  // the java_dl files; none when the listing failed
    QHash<QString, qint64> sizes;       // their sizes, where the listing gives one
    std::optional<QByteArray> index;    // none when the fetch failed
    bool indexEmpty = false;            // the folder lists the index with no bytes
    bool indexRetried = false;
    QByteArray copy;
    QByteArray rebuilt;                 // the index to put, when a put is due
    QStringList handsetLines;           // the handset's own intact lines, listed when no repair is made
    bool repairing = false;             // the index itself is put (not only its copy)
    bool declined = false;              // the user chose not to repair it
    QList<DroppedLine> dropped;
    QStringList fromCopy;
    QStringList unknown;                // packages no line names: not listed
    QList<PendingGameAdd> toJudge;      // recorded adds whose package is fetched to compare
    QStringList toJudgeFiles;           // the package each names, as the folder names it
    qsizetype judged = 0;               // fetched and compared so far
    QStringList leftovers;              // index lines of adds whose package is what the put left
    QStringList toRemove;               // packages of unfinished adds still to remove
    QStringList removed;
    QStringList notRemoved;
    bool checkedThisLink = false;       // the connect's check has run
    std::deque<QueuedRequest> requests; // the check's requests still to end, in queue order
};

// The Java page's index: whether the fetched index can be trusted (a failed fetch refuses add
// and delete until the page is read again), and a fetch in flight.
struct JavaPageState {
    bool indexFetchPending = false;
    bool indexValid = false;
    IndexCheck check;
};

struct FilePagesState {
    PendingPut put;
    // The page's list may not be the folder's: its listing was refused or cut, or a put cut
    // short may have left a part of a file. Send reads the folder again before it decides
    // whether a name is on the handset. Cleared by a listing read whole.
    bool listUnknown = false;
    JavaPageState java;
    std::deque<PendingListing> listings;
    bool listMp3Pending = false; // ListMp3Pending
    int uploadRow = 0;           // UploadRow: row (counted from 1) of the photo being fetched
    bool fetchActive = false;
    PendingFetch fetch;
    bool fetchFailed = false;    // a fetch of the running command failed
};

FilePagesState& filePages();
void resetFilePagesState();

}  // namespace corvane
