/*
 * Small independent helpers for tool ids, key filtering, flag words and the selection check; the
 * id counter is the only state kept here.
 */
#include "shell/SharedRoutines.h"

#include "shell/AppState.h"
#include "shell/MessageBox.h"

namespace corvane {

namespace {
int32_t g_toolIdCounter = 0;
}

int32_t NextToolId() {
    // Zero means that no id has been given yet; the increment before the return makes the first
    // one 20001.
    if (g_toolIdCounter == 0) g_toolIdCounter = 20000;
    return ++g_toolIdCounter;
}

void resetToolIdsForTest() { g_toolIdCounter = 0; }

bool IsPhoneKey(int keyAscii) {
    if (keyAscii >= '0' && keyAscii <= '9') return true;
    switch (keyAscii) {
    case '*': case '#': case '+': case 'p': case 'P': case 'w': case 'W': case 8:
        return true;
    default:
        return false;
    }
}

void SetToolFlags(int32_t mask, ToolFlagWord& band) { band.flags |= mask; }

// Flags 7 with mask 2 become 5; bits of the mask that are not set stay clear.
void ClearToolFlags(int32_t mask, ToolFlagWord& band) { band.flags &= ~mask; }

int CheckSelected() {
    // The message is shown before 0 is returned, so a caller can simply stop on 0.
    if (appState().itemSelected != 0) return 1;
    showMessage(QStringLiteral("没有选中任何一项"), QStringLiteral("No one is selected."));
    return 0;
}

}  // namespace corvane
