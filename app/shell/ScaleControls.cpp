/*
 * Derives scale factors from the resolution and multiplies the controls' twips by them in place;
 * pixelRect rounds to pixels only at the end. For example, 960 twips are 64 pixels at 96 dpi, and
 * at 120 dpi the factor 0.8 makes them 768 twips, again 64 pixels.
 */
#include "shell/ScaleControls.h"

#include <cmath>

namespace corvane {

namespace {

constexpr double kTwipsPerInch = 1440.0;

void scaleRect(ScaledControl& c, double x, double y) {
    c.left *= x;
    c.top *= y;
    c.width *= x;
    c.height *= y;
}

void scaleByWalk(ScaledControl& c, double x, double y) {
    switch (c.kind) {
    case ControlKind::Timer:
    case ControlKind::CommonDialog:
        return;
    case ControlKind::Line:
        c.x1 *= x;
        c.y1 *= y;
        c.x2 *= x;
        c.y2 *= y;
        return;
    case ControlKind::ProgressBar:
    case ControlKind::ListView:
        scaleRect(c, x, y);
        return;
    case ControlKind::PictureBox:
        if (c.name == QLatin1String("PictureToolBar") || c.name == QLatin1String("PictureTitle")) return;
        scaleRect(c, x, y);
        c.fontSize *= x;  // the font follows the horizontal factor
        return;
    // Labels, text boxes and side bars end here unscaled; ScaleControls picks some of them out by
    // name afterwards.
    default:
        return;
    }
}

}  // namespace

ScaleFactors scaleFactorsForDpi(double dpiX, double dpiY) {
    // At 120 dpi left is 400 and top is 350, so both factors come to 0.8.
    const double left = std::round(4800.0 * dpiX / kTwipsPerInch);
    const double top = std::round(4200.0 * dpiY / kTwipsPerInch);
    ScaleFactors f;
    // A resolution of zero keeps the factor at 1.0 instead of dividing by zero.
    if (left > 0) f.x = 320.0 / left;
    if (top > 0) f.y = 280.0 / top;
    return f;
}

int twipsToPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double pixelsToTwips(double pixels, double dpi) { return pixels * kTwipsPerInch / dpi; }

// Position and size are rounded separately: at 96 dpi a left of 8 and a width of 8 twips give 1
// pixel each, though 16 twips together also round to 1.
QRect ScaledControl::pixelRect(double dpi) const {
    return QRect(twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
                 twipsToPixels(height, dpi));
}

// Works on the current values, so a second call with 0.8 leaves 0.64 of the design. The pass by
// name ignores the kind: a control with one of those names must be of a kind the walk skips, or it
// is scaled twice.
void ScaleControls(std::vector<ScaledControl>& controls, double x, double y) {
    for (ScaledControl& c : controls) scaleByWalk(c, x, y);
    for (const char* name : {"ActiveBar21", "Label1", "LabelStatus"}) {
        for (ScaledControl& c : controls) {
            if (c.name == QLatin1String(name)) scaleRect(c, x, y);
        }
    }
}

}  // namespace corvane
