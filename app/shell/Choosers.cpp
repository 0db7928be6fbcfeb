/*
 * Turns a chooser's pick into its effect: a call to the link library for the platform, or fields
 * of the shared state for the folder. A drive change alters no state here; driveChanged only
 * answers the folder to show.
 */
#include "shell/Choosers.h"

#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"

namespace corvane {

QString platformP904() { return QStringLiteral("P904平台"); }
QString platformZuvelan() { return QStringLiteral("ZUVELAN平台"); }

int platformOfChoice(const QString& text) {
    if (text == platformP904()) return 1;
    if (text == platformZuvelan()) return 2;
    return 0;
}

void choosePlatform(const QString& text) {
    // 0 means no match and also tests false, so the library isn't called.
    if (const int platform = platformOfChoice(text)) linkApi().choiceMobile(platform);
}

QString driveChanged(const QString& drive, bool ready) {
    if (ready) return drive;
    const QString notReady = QStringLiteral("驱动器没有准备好！");
    showMessage(notReady, notReady);
    return QStringLiteral("/");
}

void chooseFolder(const QString& folder) {
    AppState& s = appState();
    s.chosenFolder = folder;
    s.folderPickCancelled = 0;
}

void cancelFolderChoice() {
    AppState& s = appState();
    // chosenFolder keeps its earlier value, so this mark is what tells a cancelled pick from a new
    // one.
    s.folderPickCancelled = 1;
    s.itemSelected = false;
}

}  // namespace corvane
