// MainWindowLink.h - connects the connection subsystem to the running main window.
#pragma once

#include <functional>

namespace corvane {

class mainWindow;

// Gives the dispatcher its window: status line, toolbar, Text1, Timer1 and the page commands
// of mainWindow, the progress window Frmprocess, and the timers of the deferred new-SMS
// question (Timer3) and of the new-SMS read (Timer4ReadNewSMS). Call once the main window has
// its Text1 and timers.
void installLinkWindow(mainWindow& window);

// What the pages give the dispatcher's window: the page list's clear, the folder listings and
// the main window's list events. The program's start-up (app/Program.cpp) binds them; the
// connection knows no page.
struct PageLinkParts {
    std::function<void()> clearPageList;      // every row of ListView1 removed
    std::function<void(int)> procExec;        // a folder listing (1..3)
    std::function<void(mainWindow&)> install; // the list events of ListView1 and ListView2
};
PageLinkParts& pageLinkParts();

}  // namespace corvane
