// MainWindowLink.h - connects the connection subsystem to the running main window.
#pragma once

namespace corvane {

class mainWindow;

// Gives the dispatcher its window: status line, toolbar, Text1, Timer1 and the page commands
// of mainWindow, the progress window Frmprocess, and the timers of the deferred new-SMS
// question (Timer3) and of the new-SMS read (Timer4ReadNewSMS). Call once the main window has
// its Text1 and timers.
void installLinkWindow(mainWindow& window);

}  // namespace corvane
