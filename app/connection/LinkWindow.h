// LinkWindow.h - what the connection and dispatch rules need of the main window.
//
// mainWindow implements it; tests put a recording stand-in in its place. Every call is made on
// the user-interface thread, and none of them may run a nested event loop: the dispatcher runs
// while the library's communication thread waits for it, so a message box or a question must
// wait for the event loop (its answer comes back through the callback).
#pragma once

#include <QString>
#include <functional>

namespace corvane {

class LinkWindow {
public:
    virtual ~LinkWindow() = default;

    // The hidden notification box Text1: setting a different text runs the dispatcher again,
    // nested, before this call returns.
    virtual void setText1(const QString& text) = 0;

    // Status line (LabelStatus), notice label (Label1) and the main window's progress bar.
    virtual void setStatus(const QString& text) = 0;
    virtual void hideNoticeLabel() = 0;
    virtual void hideMainProgressBar() = 0;

    // The toolbar reduced to the Connect button (procConnectOnly).
    virtual void procConnectOnly() = 0;

    // An OK message box with the program's title, shown once the handler has returned.
    virtual void showMessage(const QString& text) = 0;
    // An OK / Cancel question, asked once the handler has returned; answered(true) for OK.
    virtual void askOkCancel(const QString& text, std::function<void(bool)> answered) = 0;

    // Shows the progress window (already prepared in progressModel()) modal to the program,
    // without blocking. It stays until the model is closed.
    virtual void showProgressWindow() = 0;

    // Timer1 of the main window.
    virtual void startTimer1(int intervalMs) = 0;
    virtual void stopTimer1() = 0;

    // Windows: the backup progress window, every window but the main one.
    virtual void closeBackupProgress() = 0;
    virtual void hideOtherWindows() = 0;     // ends their modal waits; the main window shows
    virtual void unloadOtherWindows() = 0;   // closes them for good

    // Page operations of the other subsystems that the dispatcher starts.
    virtual void procPBdelall() = 0;             // empty the displayed lists
    virtual void clearPageList() = 0;            // remove every row of ListView1
    virtual void procPhoneBook() = 0;
    virtual void procSMS() = 0;
    virtual void openPage(int page) = 0;         // the page procedure of a PageCode
    virtual void procExec(int listRequest) = 0;  // start a folder listing (1..3)
    virtual void startReadNewSms() = 0;          // Timer4ReadNewSMS: SMS page, then read

    // Runs fn from the event loop once the current handler has returned.
    virtual void post(std::function<void()> fn) = 0;
};

}  // namespace corvane
