// Placeholder bodies until the contact sync lands.
#include "outlook/OutlookCommands.h"

#include "shell/AppState.h"

namespace corvane {

void procSyncToOutlook() {}
void procSyncFromOutlook() { appState().operationBusy = false; }

}  // namespace corvane
