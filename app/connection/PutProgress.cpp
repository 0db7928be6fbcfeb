#include "connection/PutProgress.h"

namespace corvane {

namespace {
PutTrace& trace() {
    static PutTrace t;
    return t;
}
constexpr int kPcFileUnopened = 54;  // the library's error number
}  // namespace

void beginPut() { trace() = PutTrace{true, 0, false}; }

void notePutProgress(long long done) {
    if (trace().running && done > trace().acceptedBytes) trace().acceptedBytes = done;
}

void notePutResult(int status, int error) {
    if (!trace().running) return;
    trace().running = false;
    trace().neverSent = status == 0 && error == kPcFileUnopened && trace().acceptedBytes == 0;
}

const PutTrace& putTrace() { return trace(); }

bool putMayHaveLeftPart() { return !trace().neverSent; }

}  // namespace corvane
