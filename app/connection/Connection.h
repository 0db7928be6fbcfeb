// Connection.h - the connection and dispatch subsystem as one object: the notification
// dispatcher, the progress window's model, the connect command and the Timer1 watchdog.
//
// Plain C++ (no widgets): the main window reaches it through Dispatcher.h's entry points and
// shows it through LinkWindow; tests build their own with a recording window.
#pragma once

#include "connection/NotificationDispatcher.h"
#include "connection/ProgressModel.h"

namespace corvane {

struct AppState;
class LinkWindow;

class Connection {
public:
    Connection(AppState& state, LinkWindow& window);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    NotificationDispatcher& dispatcher() { return m_dispatcher; }
    ProgressModel& progress() { return m_progress; }
    AppState& state() { return m_state; }
    void setWindow(LinkWindow& window) { m_dispatcher.setWindow(window); }
    // Back to a window that shows nothing (the real one is going away).
    void clearWindow();

    // Text1_Change.
    void onText(const QString& text) { m_dispatcher.onText(text); }

    // The Connect command: scans for the handset behind the progress window; once the window
    // has closed, whoever closed it, asks for the handset's free space.
    void procConnect();

    // One tick of Timer1 while an operation waits for the library: counts, declares the link
    // lost at the limit (answers true then) and animates the progress bar.
    bool timer1Tick();

    // One tick of the progress window's own one-second timer.
    void progressTick();

private:
    StepContext context(const QString& text);

    AppState& m_state;
    ProgressModel m_progress;
    NotificationDispatcher m_dispatcher;
};

// The program's one connection; its window is a do-nothing stand-in until setLinkWindow.
Connection& connection();
void setLinkWindow(LinkWindow* window);  // nullptr: back to the stand-in

}  // namespace corvane
