#include "connection/PutProgress.h"

namespace corvane {

namespace {
PutTrace& trace() {
    static PutTrace t;
    return t;
}
}  // namespace

void beginPut() { trace() = PutTrace{true, 0}; }

// Only one transfer runs at a time, so the progress blocks after beginPut() are the put's. The
// result blocks of other requests (the mask call queued before the put) say nothing about it.
void notePutProgress(long long done) {
    if (trace().running && done > trace().acceptedBytes) trace().acceptedBytes = done;
}

const PutTrace& putTrace() { return trace(); }

bool putMayHaveLeftPart() { return trace().acceptedBytes > 0; }

}  // namespace corvane
