#include "connection/PutProgress.h"

namespace corvane {

namespace {
PutTrace& trace() {
    static PutTrace t;
    return t;
}
}  // namespace

void beginPut() { trace() = PutTrace{true, 0, false, 0}; }

void notePutFailure(int error) {
    if (!trace().running || trace().failed) return;
    trace().failed = true;
    trace().error = error;
}

// Only one transfer runs at a time, so the progress blocks after beginPut() are the put's. The
// result blocks of other requests (the mask call queued before the put) say nothing about it.
void notePutProgress(long long done) {
    if (trace().running && done > trace().acceptedBytes) trace().acceptedBytes = done;
}

const PutTrace& putTrace() { return trace(); }

bool putMayHaveLeftPart() {
    constexpr int kPcFileUnreadable = 54;  // the library's error numbers
    constexpr int kRefusedBeforeItBegan = 56;
    const PutTrace& t = trace();
    if (t.acceptedBytes > 0) return true;
    return t.failed && t.error != kPcFileUnreadable && t.error != kRefusedBeforeItBegan;
}

}  // namespace corvane
