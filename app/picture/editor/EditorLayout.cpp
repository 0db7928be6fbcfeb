/*
 * Describes the picture editor's form as a list of named rectangles and rescales that list when
 * the form changes size. editorDesign builds the list from pixel positions converted to twips,
 * scaleEditorControls multiplies it in place, and editorControl finds one entry by name.
 */
#include "picture/editor/EditorLayout.h"

namespace corvane {

namespace {

ScaledControl pixels(const char* name, ControlKind kind, int left, int top, int width, int height,
                     double fontSize = 0) {
    ScaledControl c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.left = pixelsToTwips(left, kDesignDpi);
    c.top = pixelsToTwips(top, kDesignDpi);
    c.width = pixelsToTwips(width, kDesignDpi);
    c.height = pixelsToTwips(height, kDesignDpi);
    c.fontSize = fontSize;
    return c;
}

}  // namespace

std::vector<ScaledControl> editorDesign() {
    using K = ControlKind;
    std::vector<ScaledControl> c;
    c.push_back(pixels("frmZoom", K::Other, 0, 0, 658, 445));
    c.push_back(pixels("Picture1", K::PictureBox, 8, 8, 313, 305, 9));
    c.push_back(pixels("Shape1", K::Other, 80, 70, 176, 220));
    c.push_back(pixels("VScroll1", K::Other, 320, 8, 17, 321));
    c.push_back(pixels("HScroll1", K::Other, 8, 312, 313, 17));
    c.push_back(pixels("Picture2", K::PictureBox, 376, 16, 180, 224, 9));
    c.push_back(pixels("Check1", K::Other, 272, 408, 129, 17));
    c.push_back(pixels("Timer1", K::Timer, 0, 0, 0, 0));
    c.push_back(pixels("CommonDialog1", K::CommonDialog, 0, 0, 0, 0));
    // The position in this array is the control's index. Button 5 sits in the upper row with 0 to
    // 2, while 3 and 4 form the lower row.
    const int buttons[6][2] = {{40, 352}, {160, 352}, {272, 352}, {40, 400}, {160, 400}, {376, 352}};
    for (int i = 0; i < 6; ++i) {
        ScaledControl b = pixels("Picture5", K::PictureBox, buttons[i][0], buttons[i][1], 65, 25, 9);
        // A lookup needs the indexed name, such as Picture5(0); plain Picture5 finds nothing.
        b.name = QStringLiteral("Picture5(%1)").arg(i);
        c.push_back(b);
    }
    return c;
}

// Factors accumulate over calls on the same list, so start from a fresh editorDesign() to scale
// from the design size.
void scaleEditorControls(std::vector<ScaledControl>& controls, double x, double y) {
    for (const char* name : {"frmZoom", "Check1", "VScroll1", "HScroll1"}) {
        for (ScaledControl& c : controls) {
            if (c.name != QLatin1String(name)) continue;
            c.left *= x;
            c.top *= y;
            c.width *= x;
            c.height *= y;
        }
    }
    ScaleControls(controls, x, y);
}

// The pointer refers into the caller's vector and becomes invalid when that vector is reallocated
// or destroyed.
const ScaledControl* editorControl(const std::vector<ScaledControl>& controls, const QString& name) {
    for (const ScaledControl& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace corvane
