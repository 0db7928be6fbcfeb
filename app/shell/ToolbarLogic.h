// ToolbarLogic.h - the eleven picture buttons of the page toolbar: their places, the press and
// hover look (the button moves 50 twips down), the pressed button and the Connect-only state.
// Plain state; the main window draws the buttons from it.
#pragma once

#include <QString>

#include <array>

namespace corvane {

inline constexpr int kToolButtonCount = 11;
inline constexpr int kNoButton = 100;          // PressedButton when no button is pressed
inline constexpr int kConnectButton = 10;
inline constexpr double kPressOffsetTwips = 50;

struct ToolButton {
    double left = 0, top = 0, width = 0, height = 0;  // twips, on the toolbar strip
    bool visible = true;
    QString toolTip;
};

// One line of the frame Drawedge puts around a button (Line2); twips on the toolbar strip.
struct EdgeLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class ToolbarLogic {
public:
    std::array<ToolButton, kToolButtonCount> buttons{};
    std::array<int, 21> toolButtonTop{};  // rest top of each button (entries 0..10 used)
    int pressedButton = kNoButton;
    int toolButtonLeft = 0;               // left of button 0 after the skin was cut

    // Lays the buttons out as the skin slicer does: button i at left0 - i * width, all at top0,
    // and records their rest tops.
    void placeButtons(double left0, double top0, double width, double height);

    // Click steps before the command runs: the old press is undone, the clicked button goes
    // down and becomes the pressed one.
    void pressForClick(int index);
    // Click step after the command ran: the button goes back up; it stays the pressed one.
    void releaseAfterClick(int index);
    // Mouse over button index.
    void hover(int index);
    // Puts the pressed button back and forgets it.
    void restorebutton();
    // Only the Connect button stays, at ToolButtonLeft, with the tool-tip of the language.
    void procConnectOnly(int uiLanguage);

    int visibleCount() const;

    // Line2: four lines meant to frame a button; hidden from start-up on.
    std::array<EdgeLine, 4> edge{};
    bool edgeVisible = false;
    // Shows the four lines, line 1 on the right edge of button index and line 2 along its top
    // edge; lines 0 and 3 keep their places. No command of the program calls it.
    void Drawedge(int index);

private:
    void restoreTop(int index);
};

}  // namespace corvane
