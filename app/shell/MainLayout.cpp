/*
 * Builds the table of the main window's controls at their design positions and looks entries up by
 * name. Coordinates are written in pixels of the 784 by 534 window, and control() turns them into
 * twips, so 735 pixels become 11025. The table is plain data: mainWindow scales it for the screen
 * and reads rectangles from it through findControl.
 */
#include "shell/MainLayout.h"

namespace corvane {

namespace {

constexpr double kTw = 15;  // twips per pixel at 96 dots per inch

ScaledControl control(const char* name, ControlKind kind, int x, int y, int w, int h, double font = 0) {
    ScaledControl c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.left = x * kTw;
    c.top = y * kTw;
    c.width = w * kTw;
    c.height = h * kTw;
    c.fontSize = font;
    return c;
}

// Lines get a name and kind only; their position and size keep the defaults of ScaledControl.
ScaledControl line(const char* name) {
    ScaledControl c;
    c.name = QString::fromLatin1(name);
    c.kind = ControlKind::Line;
    return c;
}

}  // namespace

std::vector<ScaledControl> mainWindowDesign() {
    using K = ControlKind;
    std::vector<ScaledControl> c;
    c.push_back(control("PictureTitle", K::PictureBox, 0, 0, 735, 30, 9));
    c.push_back(control("PictureHide", K::PictureBox, 735, 0, 22, 22, 9));
    c.push_back(control("PictureClose", K::PictureBox, 757, 0, 26, 22, 9));
    c.push_back(control("mnuFile", K::Label, 14, 37, 46, 20));
    c.push_back(control("mnuView", K::Label, 64, 37, 46, 20));
    c.push_back(control("mnuHelp", K::Label, 114, 37, 46, 20));
    c.push_back(control("PicturePos", K::PictureBox, 8, 62, 468, 66, 9));
    const char* nav[] = {"PictureWallPaper", "PictureMiDi", "PicturePhoneBook", "PictureSMS", "PicturePhoto", "PictureGame"};
    // All six share one rectangle at the origin, so this table gives their size but not their
    // places in the row.
    for (const char* name : nav) c.push_back(control(name, K::PictureBox, 0, 0, 78, 66, 9));
    c.push_back(control("PictureToolBar", K::PictureBox, 0, 134, 784, 48, 9));
    // Eleven buttons, numbered 0 to 10, lie on the same spot.
    for (int i = 0; i <= 10; ++i) {
        const QByteArray name = "PictureButtons" + QByteArray::number(i);
        c.push_back(control(name.constData(), K::PictureBox, 724, 4, 50, 40, 9));
    }
    c.push_back(control("ActiveBar21", K::SideBar, 8, 190, 150, 306));
    c.push_back(control("ListView1", K::ListView, 166, 190, 610, 306));
    // Smaller than ListView1 only here: Form_Load later gives it the geometry of ListView1.
    c.push_back(control("ListView2", K::ListView, 166, 190, 300, 200));
    c.push_back(control("LabelStatus", K::Label, 14, 506, 360, 22));
    c.push_back(control("Label1", K::Label, 380, 506, 200, 22));
    c.push_back(control("ProgressBar1", K::ProgressBar, 590, 509, 186, 16));
    c.push_back(control("Text1", K::TextBox, 0, 0, 100, 20));
    for (const char* name : {"Line1_0", "Line1_1", "Line1_2", "Line1_3", "Line2_0", "Line2_1", "Line2_2", "Line2_3"})
        c.push_back(line(name));
    for (const char* name : {"Timer1", "Timer2", "Timer3", "Timer4ReadNewSMS", "Timer3ShowBakProgress", "TimerRestoreMsFile"})
        c.push_back(control(name, K::Timer, 0, 0, 0, 0));
    c.push_back(control("CommonDialog1", K::CommonDialog, 0, 0, 0, 0));
    return c;
}

// Linear search for an exact, case-sensitive name; the first match wins. The pointer goes into the
// vector, so adding or removing controls can invalidate it.
ScaledControl* findControl(std::vector<ScaledControl>& controls, const QString& name) {
    for (ScaledControl& c : controls) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const ScaledControl* findControl(const std::vector<ScaledControl>& controls, const QString& name) {
    for (const ScaledControl& c : controls) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace corvane
