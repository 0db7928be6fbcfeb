// PutProgress.h - what a put has done on the handset so far, for the messages of its end.
//
// A handset writes a put into its file as the chunks come: a put that does not end with
// "W_CountOK" after the handset took a chunk leaves a part of the new file in place of the old
// one. The library posts a progress block (RavhelmLinkProgress) for every chunk the handset
// accepted; the notification box records them here, and the put's command calls beginPut()
// when it queues the put. User-interface thread only.
#pragma once

namespace corvane {

struct PutTrace {
    bool running = false;
    long long acceptedBytes = 0;  // bytes the handset acknowledged
    bool failed = false;          // the put's own failed result block came
    int error = 0;                // its error number
};

void beginPut();
// A progress block of the library: done bytes of the transfer taken by the handset.
void notePutProgress(long long done);
// A failed result block with no answer line: the block of a transfer (a plain command's
// blocks carry their answer line).
void notePutFailure(int error);
const PutTrace& putTrace();

// True when the handset may hold a part of the file of the put that ended without being
// stored: it took a chunk, or the put failed after the handset may have opened the file (only
// a put refused before it began, or whose PC file could not be read, leaves it as it was).
bool putMayHaveLeftPart();

}  // namespace corvane
