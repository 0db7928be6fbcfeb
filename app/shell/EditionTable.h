// EditionTable.h - what each edition of the program sets: handset folders, title, capacities
// and which navigation pictures and menu items it shows.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

struct AppState;

struct EditionRow {
    int edition = 0;
    QString pbSmsRoot;
    std::optional<QString> handsetRoot;  // unset: keep the start-up value
    bool handsetRootFromPbSmsRoot = false;
    QString appTitle;
    std::optional<int> handsetSmsTotal;  // unset: the row sets none
    std::optional<int> handsetPbTotal;
    QStringList hiddenItems;             // object names of pictures and menu items to hide
    QStringList shownItems;              // object names to show
    bool labelMenusInFrameColour = false;// mnuFile, mnuView, mnuHelp in the window-frame colour
};

// The row of an edition 1..7; nothing for any other code.
std::optional<EditionRow> editionRow(int edition);

// Applies the row of edition to state (PbSmsRoot, AppTitle, HandsetRoot, the capacities) and
// answers it so the window can hide and show its items; any other code changes nothing.
std::optional<EditionRow> applyEdition(int edition, AppState& state);

}  // namespace corvane
