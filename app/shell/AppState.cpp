/*
 * Creates the one shared state on the first call and returns that same object each time.
 */
#include "shell/AppState.h"

namespace corvane {

AppState& appState() {
    static AppState state;
    return state;
}

}  // namespace corvane
