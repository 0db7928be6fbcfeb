/*
 * Keeps the file pages' one state; resetting assigns in place, so filePages() references stay
 * valid.
 */
#include "files/FilePagesState.h"

namespace corvane {

FilePagesState& filePages() {
    static FilePagesState state;
    return state;
}

void resetFilePagesState() { filePages() = FilePagesState{}; }

}  // namespace corvane
