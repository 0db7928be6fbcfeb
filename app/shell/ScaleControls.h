// ScaleControls.h - screen-scale factors and the rescaling of a window's controls.
//
// The skinned windows are designed in twips at 96 dots per inch. Start-up measures xScale and
// yScale (1.0 at 96 dpi, 0.8 at 120 dpi) and multiplies the controls' geometry by them; the
// widgets then convert twips to pixels at the screen's resolution, so the window keeps the same
// size in pixels at every resolution.
#pragma once

#include <QRect>
#include <QString>

#include <vector>

namespace corvane {

struct ScaleFactors {
    double x = 1.0;
    double y = 1.0;
};

// The probe picture lies 4800 twips from the left and 4200 from the top of its window: its
// position in whole screen pixels at dpi gives xScale = 320 / left and yScale = 280 / top.
ScaleFactors scaleFactorsForDpi(double dpiX, double dpiY);

// The resolution the skinned windows are designed at.
inline constexpr double kDesignDpi = 96.0;

// Twips to whole pixels (and back) at a resolution.
int twipsToPixels(double twips, double dpi);
double pixelsToTwips(double pixels, double dpi);

enum class ControlKind { Timer, CommonDialog, Line, ProgressBar, ListView, PictureBox, Label, TextBox, SideBar, Other };

// One control of a window as the rescaling sees it; positions and sizes in twips.
struct ScaledControl {
    QString name;
    ControlKind kind = ControlKind::Other;
    double left = 0, top = 0, width = 0, height = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // lines only
    double fontSize = 0;                     // picture boxes only

    QRect pixelRect(double dpi) const;
};

// Rescales the controls of a window: the walk over every control (lines by their end points,
// progress bars and lists by their rectangle, picture boxes other than "PictureToolBar" and
// "PictureTitle" by their rectangle and font) and then the side bar "ActiveBar21" and the labels
// "Label1" and "LabelStatus" by their rectangle. Other controls keep their design.
void ScaleControls(std::vector<ScaledControl>& controls, double x, double y);

}  // namespace corvane
