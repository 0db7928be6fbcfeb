// MainLayout.h - the main window's controls as designed, in twips at 96 dots per inch.
#pragma once

#include "shell/ScaleControls.h"

#include <vector>

namespace corvane {

inline constexpr int kMainWindowWidthPx = 784;
inline constexpr int kMainWindowHeightPx = 534;
inline constexpr double kCloseOffsetTwips = 400;  // close button's left from the right edge
inline constexpr double kHideOffsetTwips = 730;   // minimise button's left from the right edge
inline constexpr double kSideBarNarrowingTwips = 130;

// Every control of the main window in the order of its control collection.
std::vector<ScaledControl> mainWindowDesign();

// The control of that name; nullptr when there is none.
ScaledControl* findControl(std::vector<ScaledControl>& controls, const QString& name);
const ScaledControl* findControl(const std::vector<ScaledControl>& controls, const QString& name);

}  // namespace corvane
