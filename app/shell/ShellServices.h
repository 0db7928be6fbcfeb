// ShellServices.h - what the main window shell gives the pages and the dispatcher.
//
// All of these run on the user-interface thread. They act on the shell's state and redraw the
// main window when there is one, so page logic can call them in tests without a display.
#pragma once

#include <QString>

class QWidget;

namespace corvane {

// A control of the running main window by its name ("ListView1", "Label1", "ProgressBar1",
// "ActiveBar21", "LabelStatus", ...); nullptr when there is no main window (tests) or no such
// control.
QWidget* mainWindowControl(const QString& name);

// Toolbar.
void restorebutton();     // puts the pressed toolbar button back
void procConnectOnly();   // only the Connect button stays on the toolbar
// Shows toolbar button index in slot (0 = the place of button 0, each further slot one button
// width to the left) with a tool-tip.
void showToolButton(int index, int slot, const QString& toolTip);

// Navigation pictures and page menu items.
void clearNavPicture();               // the six pictures in their normal look
void showNavHighlighted(int number);  // picture number 1..6 lit (the page procedures)
void clearMnuCheck();                 // the six page items lose their check marks
void checkMenuItem(const char* item); // e.g. "mnusms"

// The frame around a menu label.
void HideBorder();

// The user asked to close the program some other way than the close picture (the window
// system's close of a window, Alt+F4, a termination signal): the exit command, with its
// question while a put or a restore runs.
void requestProgramExit();

// Status line and the main window's own progress label and bar.
void setStatusText(const QString& text);

// Timer1 as a watchdog: runs at intervalMs in progress mode (each tick calls watchdogTick),
// or stops. The splash and the exit countdown use the same timer.
void timer1Start(int intervalMs);
void timer1Stop();
bool timer1Running();

// Opens a page: the common first steps of every page procedure (pressed button back, pictures
// normal, the page's picture lit, Connect-only toolbar, page item checked, CurPage set).
void openPageFrame(int page);

}  // namespace corvane
