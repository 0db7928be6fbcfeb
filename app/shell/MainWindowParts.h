// MainWindowParts.h - what the pages add to the main window while it loads: the SMS side bar
// and message buffer, and the backup window on the notification box. The program's start-up
// (app/Program.cpp) binds them; the shell knows no page.
#pragma once

#include <functional>

class QWidget;

namespace corvane {

class Text1Box;

struct MainWindowParts {
    std::function<void(QWidget* sideBar)> initSMSBar;  // the side bar's "inbox" and "outbox" tools
    std::function<void()> initSMSBuffer;              // the message buffer emptied, the SMS page's seams
    std::function<void(QWidget* mainWindow, Text1Box* text1)> installBackup;
};

MainWindowParts& mainWindowParts();

// True when every part is bound.
bool mainWindowPartsComplete(const MainWindowParts& parts);

}  // namespace corvane
