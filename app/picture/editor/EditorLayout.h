// EditorLayout.h - the picture editor's window and controls as designed (twips at 96 dots per
// inch) and their rescaling by the screen-scale factors.
#pragma once

#include "shell/ScaleControls.h"

#include <vector>

namespace corvane {

// The window "frmZoom" (client area 658 x 445 pixels) and its controls, in twips.
std::vector<ScaledControl> editorDesign();

// The editor's share of the control rescaling: the window itself, then Check1, VScroll1 and
// HScroll1 by their rectangles, then the walk over every control (picture boxes with their
// fonts; the frame shape, the timer and the dialog keep their design).
void scaleEditorControls(std::vector<ScaledControl>& controls, double x, double y);

// The control of that name, or nullptr.
const ScaledControl* editorControl(const std::vector<ScaledControl>& controls, const QString& name);

}  // namespace corvane
