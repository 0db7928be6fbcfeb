// FilePagesState.h - what the file pages remember between a command and the dispatcher's steps
// that finish it. User-interface thread only.
#pragma once

#include <QString>

#include <deque>

namespace corvane {

// A folder listing queued with the library; its "W_CMD_GET_DIR_LIST" fills the page that asked
// for it, and only while that page is on show.
struct PendingListing {
    int page = 0;
    bool closesProgress = false; // the page procedure waits for this one
    bool thenMp3 = false;        // the ringtones' melody listing: the mp3 folder follows
};

// A fetch queued with the library: it writes tempName in folder, renamed to finalName when the
// library reports success.
struct PendingFetch {
    QString folder;
    QString finalName;
    QString tempName;
    QString listedSize;
};

struct FilePagesState {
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
