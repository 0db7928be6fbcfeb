// Screen-scale factors and the rescaling of the main window's controls.
#include "shell/MainLayout.h"
#include "shell/ScaleControls.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Checks the arithmetic that keeps the main window the same size in pixels on screens of different
// resolution. Positions are held in twips, 1440 to the inch; scaleFactorsForDpi gives 96 / dpi for
// each axis, ScaleControls multiplies the controls by those factors, and twipsToPixels turns the
// result into pixels. The tests take these steps one at a time, comparing a scaled copy of the
// design with the untouched original.
TEST(ScaleFactors, OneAt96AndPointEightAt120) {
    const ScaleFactors at96 = scaleFactorsForDpi(96, 96);
    EXPECT_DOUBLE_EQ(at96.x, 1.0);
    EXPECT_DOUBLE_EQ(at96.y, 1.0);
    const ScaleFactors at120 = scaleFactorsForDpi(120, 120);
    EXPECT_DOUBLE_EQ(at120.x, 0.8);
    EXPECT_DOUBLE_EQ(at120.y, 0.8);
    // Unequal resolutions show that each axis has its own factor: 96 / 120 across, 96 / 96 down.
    const ScaleFactors mixed = scaleFactorsForDpi(120, 96);
    EXPECT_DOUBLE_EQ(mixed.x, 0.8);
    EXPECT_DOUBLE_EQ(mixed.y, 1.0);
}

TEST(ScaleFactors, ScaledTwipsGiveTheSamePixelsAtEitherResolution) {
    // A 50-pixel button designed at 96 dpi: 750 twips, scaled by 0.8 at 120 dpi.
    EXPECT_EQ(twipsToPixels(750, 96), 50);
    // 750 * 0.8 = 600 twips, and 600 * 120 / 1440 = 50 pixels, as at 96 dpi.
    EXPECT_EQ(twipsToPixels(750 * 0.8, 120), 50);
    EXPECT_EQ(twipsToPixels(4800, 120), 400);
    EXPECT_EQ(twipsToPixels(4200, 120), 350);
}

// A missing name is reported as a failure but still yields a valid reference, to a default control
// that is static and so outlives the call.
const ScaledControl& byName(const std::vector<ScaledControl>& c, const char* name) {
    const ScaledControl* found = findControl(c, QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    static ScaledControl none;
    return found ? *found : none;
}

void expectRect(const ScaledControl& after, const ScaledControl& before, double x, double y) {
    EXPECT_DOUBLE_EQ(after.left, before.left * x) << qPrintable(after.name);
    EXPECT_DOUBLE_EQ(after.top, before.top * y) << qPrintable(after.name);
    EXPECT_DOUBLE_EQ(after.width, before.width * x) << qPrintable(after.name);
    EXPECT_DOUBLE_EQ(after.height, before.height * y) << qPrintable(after.name);
}

TEST(ScaleControls, FactorsOfOneChangeNothing) {
    const auto design = mainWindowDesign();
    auto scaled = design;
    ScaleControls(scaled, 1.0, 1.0);
    // Pairs controls by index, so scaling must keep their order.
    for (size_t i = 0; i < design.size(); ++i) expectRect(scaled[i], design[i], 1.0, 1.0);
}

TEST(ScaleControls, PointEightScalesTheScaledKindsOnly) {
    const auto design = mainWindowDesign();
    auto scaled = design;
    ScaleControls(scaled, 0.8, 0.8);
    for (const char* name : {"PictureWallPaper", "PictureGame", "PictureButtons0", "PictureButtons10", "PictureClose",
                             "PictureHide", "PicturePos", "ListView1", "ListView2", "ProgressBar1", "ActiveBar21",
                             "Label1", "LabelStatus"})
        expectRect(byName(scaled, name), byName(design, name), 0.8, 0.8);
    EXPECT_DOUBLE_EQ(byName(scaled, "PictureButtons3").fontSize, byName(design, "PictureButtons3").fontSize * 0.8);
    // Controls of the other kinds must keep both rectangle and font, hence the factor 1.0.
    for (const char* name : {"PictureToolBar", "PictureTitle", "Text1", "mnuFile", "Timer1"}) {
        expectRect(byName(scaled, name), byName(design, name), 1.0, 1.0);
        EXPECT_DOUBLE_EQ(byName(scaled, name).fontSize, byName(design, name).fontSize);
    }
}

TEST(ScaleControls, LinesScaleTheirEndsAndFontsFollowTheHorizontalFactor) {
    std::vector<ScaledControl> controls(2);
    controls[0].name = "Line1_0";
    controls[0].kind = ControlKind::Line;
    controls[0].x1 = 100;
    controls[0].x2 = 500;
    controls[0].y1 = 200;
    controls[0].y2 = 200;
    controls[1].name = "PictureSMS";
    controls[1].kind = ControlKind::PictureBox;
    controls[1].width = 1000;
    controls[1].height = 1000;
    controls[1].fontSize = 10;
    // Unequal factors tell the axes apart: the line's ends go from 100 and 500 to 80 and 400,
    // while its heights stay at 200.
    ScaleControls(controls, 0.8, 1.0);
    EXPECT_DOUBLE_EQ(controls[0].x1, 80);
    EXPECT_DOUBLE_EQ(controls[0].x2, 400);
    EXPECT_DOUBLE_EQ(controls[0].y1, 200);
    EXPECT_DOUBLE_EQ(controls[0].y2, 200);
    EXPECT_DOUBLE_EQ(controls[1].width, 800);
    EXPECT_DOUBLE_EQ(controls[1].height, 1000);
    // 10 * 0.8 = 8 although the vertical factor is 1.0, so the font follows the width.
    EXPECT_DOUBLE_EQ(controls[1].fontSize, 8);
}

}  // namespace
