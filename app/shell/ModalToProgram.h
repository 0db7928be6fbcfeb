// ModalToProgram.h - the progress windows hold the program's input while an operation runs, and
// still let the user quit.
//
// Qt's application modality blocks every other window wholly: a click on the main window's
// close picture and the window system's close of the main window never arrive, so the program
// could not be quit while a long put or restore runs. A window shown with showModalToProgram is
// an ordinary window instead; an event filter keeps every other window of the program from
// taking the user's input while it is visible, but lets through the ways of quitting - a click
// on the main window's close picture, the window system's close of the main window (its close
// box, the task bar), and Alt+F4 - which take the road of the exit command, whose question
// comes first. Alt+F4 on any other window of the program closes that window alone (without a
// window manager the program sees the key itself). A window shown while a Qt-modal window is up is shown application-modal, as
// before, so that it stays above that window. User-interface thread only.
#pragma once

class QKeyEvent;
class QWidget;

namespace corvane {

// Shows window (a progress window) and holds the program's input while it is visible.
void showModalToProgram(QWidget* window);
// The visible window that holds the program's input; nullptr when none does.
QWidget* windowHoldingProgram();
// The main window and its close picture, the one control of it that still takes clicks while a
// progress window holds the input; Alt+F4 on the main window quits as well.
void setQuitControls(QWidget* mainWindow, QWidget* closePicture);
// Alt+F4: the window system's key for closing a window.
bool isCloseWindowKey(const QKeyEvent& event);

}  // namespace corvane
