/*
 * Turns an edition number into a filled settings row and copies what that row sets into the shared
 * state. editionRow builds a fresh row on each call and touches no state; applyEdition calls it,
 * writes the state and hands the same row back. An optional folder or capacity left unset keeps
 * what the state already held, so start-up values must be in place before the call.
 */
#include "shell/EditionTable.h"

#include "shell/AppState.h"

namespace corvane {

namespace {

// The spaces at both ends are part of the title: "VM-200" gives " Vandrel VM-200 Lintora ".
QString brandTitle(const char* model) {
    return QStringLiteral(" Vandrel %1 Lintora ").arg(QLatin1String(model));
}

}  // namespace

std::optional<EditionRow> editionRow(int edition) {
    EditionRow row;
    row.edition = edition;
    // The default folder; editions 4 and 5 replace it below.
    row.pbSmsRoot = QStringLiteral("/app/");
    switch (edition) {
    case 1:
        row.handsetRootFromPbSmsRoot = true;
        row.appTitle = QStringLiteral(" Tuvo Lintora ");
        row.handsetSmsTotal = 500;
        row.handsetPbTotal = 500;
        row.hiddenItems = {"PictureGame", "mnugame"};
        return row;
    case 2:
        row.handsetRoot = QStringLiteral("/app3/");
        row.appTitle = brandTitle("VM-200");
        row.handsetSmsTotal = 1000;
        row.handsetPbTotal = 1000;
        row.labelMenusInFrameColour = true;
        return row;
    case 3:
        row.handsetRoot = QStringLiteral("/app3/");
        row.appTitle = brandTitle("VM-300");
        row.handsetSmsTotal = 1000;
        row.handsetPbTotal = 1000;
        row.shownItems = {"mnuModem"};
        return row;
    case 4:
        row.pbSmsRoot = QStringLiteral("/app/m400/");
        row.handsetRoot = QStringLiteral("/app3/");
        return row;
    case 5:
        row.pbSmsRoot = QStringLiteral("/app/m500/");
        row.handsetRoot = QStringLiteral("/app3/");
        return row;
    case 6:
        row.handsetRootFromPbSmsRoot = true;
        row.appTitle = QStringLiteral("Qenta Lintora ");
        row.handsetSmsTotal = 500;
        row.handsetPbTotal = 500;
        row.hiddenItems = {"PictureGame", "mnugame", "mnuBakup", "mnuToutlook", "mnuFoutlook", "mnuRestore"};
        return row;
    case 7:
        row.handsetRoot = QStringLiteral("/app2/");
        row.appTitle = brandTitle("VM-700");
        row.handsetSmsTotal = 1000;
        row.handsetPbTotal = 500;
        row.labelMenusInFrameColour = true;
        return row;
    default:
        return std::nullopt;
    }
}

std::optional<EditionRow> applyEdition(int edition, AppState& state) {
    std::optional<EditionRow> row = editionRow(edition);
    // Returns before the first write, so an unknown code leaves the state whole.
    if (!row) return row;
    state.pbSmsRoot = row->pbSmsRoot;
    state.appTitle = row->appTitle;
    if (row->handsetRoot) state.handsetRoot = *row->handsetRoot;
    // Must come after pbSmsRoot is written: edition 1 then gets "/app/" for both folders, where an
    // earlier copy would take the previous root.
    if (row->handsetRootFromPbSmsRoot) state.handsetRoot = state.pbSmsRoot;
    if (row->handsetSmsTotal) state.handsetSmsTotal = *row->handsetSmsTotal;
    if (row->handsetPbTotal) state.handsetPbTotal = *row->handsetPbTotal;
    return row;
}

}  // namespace corvane
