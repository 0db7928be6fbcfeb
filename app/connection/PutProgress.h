// PutProgress.h - what a put did on the handset, for the messages of its end.
//
// A handset writes a put into its file as the chunks come: a put that does not end with
// "W_CountOK" after the handset took a chunk leaves a part of the new file in place of the old
// one. The library posts a progress block for every chunk the handset accepted and a failed
// block with its error number; both reach the put's own registration (QueuedRequest).
#pragma once

namespace corvane {

class QueuedRequest;

// True when the handset may hold a part of the file of a put that ended without being stored:
// it took a chunk, or the put failed after the handset may have opened the file (only a put
// refused before it began, or whose PC file could not be read, leaves it as it was).
bool putMayHaveLeftPart(const QueuedRequest& put);

}  // namespace corvane
