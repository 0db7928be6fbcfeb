#include "connection/PutProgress.h"

namespace corvane {

namespace {
PutTrace& trace() {
    static PutTrace t;
    return t;
}
}  // namespace

void beginPut() { trace() = PutTrace{true, 0}; }

void notePutProgress(long long done) {
    if (trace().running && done > trace().acceptedBytes) trace().acceptedBytes = done;
}

void notePutResult(int status, int) {
    if (trace().running && status != 2) trace().running = false;
}

const PutTrace& putTrace() { return trace(); }

bool putMayHaveLeftPart() { return trace().acceptedBytes > 0; }

}  // namespace corvane
