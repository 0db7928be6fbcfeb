// TitleBar.h - ShowTitleBar(False) for the skinned windows: what each window keeps of its frame.
// Call it in the window's set-up, before the window is first shown.
#pragma once

class QWidget;

namespace corvane {

enum class TitleBarStyle {
    None,              // main window, progress windows: no caption bar at all (drawn by the skin)
    NoMaximiseMinimise,// picture editor, capacity window: caption and close button only
    NoMaximise,        // SMS window: caption, minimise and close
};

void ShowTitleBar(QWidget* window, TitleBarStyle style);

}  // namespace corvane
