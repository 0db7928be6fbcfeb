/*
 * Keeps the toolbar's state as plain numbers: placeButtons records the rest tops, and the press
 * and hover steps shift one button and put it back from those records. It must run before any
 * press, or buttons return to top 0.
 */
#include "shell/ToolbarLogic.h"

#include <cmath>
#include <stdexcept>

namespace corvane {

void ToolbarLogic::placeButtons(double left0, double top0, double width, double height) {
    for (int i = 0; i < kToolButtonCount; ++i) {
        ToolButton& b = buttons[i];
        // Buttons run right to left: left0 5000 and width 750 put button 2 at 3500.
        b.left = left0 - i * width;
        b.top = top0;
        b.width = width;
        b.height = height;
        toolButtonTop[i] = static_cast<int>(std::lround(b.top));
    }
    toolButtonLeft = static_cast<int>(std::lround(buttons[0].left));
}

void ToolbarLogic::restoreTop(int index) {
    // The record has 21 entries but there are 11 buttons, so indexes 11 to 20 pass the check and
    // move nothing.
    if (index < 0 || index >= static_cast<int>(toolButtonTop.size()))
        throw std::out_of_range("tool button index");
    if (index < kToolButtonCount) buttons[index].top = toolButtonTop[index];
}

void ToolbarLogic::pressForClick(int index) {
    // Undoing the old press first keeps offsets from adding up: top 60 goes to 110, and a second
    // click gives 60, then 110 again.
    if (pressedButton != kNoButton) restoreTop(pressedButton);
    buttons[index].top += kPressOffsetTwips;
    pressedButton = index;
}

// pressedButton stays set, so hovering over the same button does not push it down again.
void ToolbarLogic::releaseAfterClick(int index) { restoreTop(index); }

void ToolbarLogic::hover(int index) {
    if (pressedButton == index) return;
    if (pressedButton != kNoButton) restoreTop(pressedButton);
    buttons[index].top += kPressOffsetTwips;
    pressedButton = index;
}

void ToolbarLogic::restorebutton() {
    if (pressedButton == kNoButton) return;
    restoreTop(pressedButton);
    pressedButton = kNoButton;
}

void ToolbarLogic::procConnectOnly(int uiLanguage) {
    for (ToolButton& b : buttons) b.visible = false;
    ToolButton& connect = buttons[kConnectButton];
    connect.visible = true;
    connect.left = toolButtonLeft;
    connect.toolTip = uiLanguage == 0 ? QStringLiteral("连接电脑与手机") : QStringLiteral("Connect PC and handset");
}

void ToolbarLogic::Drawedge(int index) {
    const ToolButton& b = buttons.at(static_cast<size_t>(index));
    edgeVisible = true;
    edge[1] = EdgeLine{b.left + b.width, b.top - b.height, b.left + b.width, b.top};
    edge[2] = EdgeLine{b.left + b.width, b.top, b.left, b.top};
}

int ToolbarLogic::visibleCount() const {
    int n = 0;
    for (const ToolButton& b : buttons) n += b.visible ? 1 : 0;
    return n;
}

}  // namespace corvane
