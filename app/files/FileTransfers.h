// FileTransfers.h - one transfer of the file pages at a time.
//
// A put, a fetch or a delete of the file pages (and the picture editor's put) is a running
// operation (connection/RunningOperations): it begins when its request is queued and ends
// through its own end routine, whatever ends it. While one runs, the commands that would start
// another refuse and say so: the library answers in the order of the requests, and a second
// transfer's steps would take the first one's answers.
#pragma once

namespace corvane {

// True while a put, a fetch or a delete of the file pages runs.
bool fileTransferRunning();

// Shows that a transfer still runs and answers true when one does; the commands that start a
// transfer call it first.
bool refuseWhileTransferRuns();

}  // namespace corvane
