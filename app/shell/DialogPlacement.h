// DialogPlacement.h - where the program's dialogs, message boxes and other secondary windows
// open: centred over the window that opened them (the main window when none did), moved
// inside that window's screen, in the same place every time they are shown.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace corvane {

// The top-left corner of a window whose outer size (frame included) is frame, centred over
// anchor and then moved inside screen; a window larger than the screen keeps the screen's
// top-left corner on that side. With an empty anchor the window is centred on the screen.
QPoint centredPosition(const QRect& anchor, const QSize& frame, const QRect& screen);

// The window a new dialog belongs to: the modal window in front, else the active window,
// else the main window (nullptr before it exists).
QWidget* dialogOwner();

// From now on every dialog and secondary window of the program is placed by
// centredPosition when it is shown. Called once by start-up; further calls do nothing.
void installDialogPlacement();

// Places window now as installDialogPlacement would (for windows shown before it).
void placeDialog(QWidget* window);

}  // namespace corvane
