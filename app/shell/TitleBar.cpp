/*
 * Rebuilds a window's flags for the chosen caption style while keeping its geometry and
 * visibility.
 */
#include "shell/TitleBar.h"

#include <QWidget>

namespace corvane {

void ShowTitleBar(QWidget* window, TitleBarStyle style) {
    if (!window) return;
    const QRect place = window->geometry();
    // Keeps just the window type, so hints from an earlier style do not linger.
    Qt::WindowFlags flags = window->windowFlags() & Qt::WindowType_Mask;
    switch (style) {
    case TitleBarStyle::None:
        flags |= Qt::FramelessWindowHint;
        break;
    case TitleBarStyle::NoMaximiseMinimise:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case TitleBarStyle::NoMaximise:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint;
        break;
    }
    // Read before setWindowFlags, because that call hides the window; a visible one must be shown
    // again.
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(flags);
    window->setGeometry(place);  // the frame changes, the window keeps its place and size
    if (wasVisible) window->show();
}

}  // namespace corvane
