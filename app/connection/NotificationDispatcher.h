// NotificationDispatcher.h - turns the library's notification texts into the next step of the
// operation in progress.
//
// onText runs for every text set on the notification box, the empty text and repeats included,
// on the user-interface thread, while the library's communication thread waits for it. It never
// runs a nested event loop: questions and messages are shown without blocking, and page commands
// that wait for the library are started from the event loop after it has returned.
//
// Frame, for every text: the watchdog counts are reset; a text that the new-SMS capture takes is
// stored as data and nothing else happens; "W_CONNECTOK..." and (while a link session is active)
// "W_DISCONNECT..." run their branches without the tail; texts beginning with "WT_" run their
// prefix steps; the first notification of notify::equalityOrder() equal to the whole text runs
// the first of its registered steps that applies; then the tail (free-space answer, command
// chain). A failure inside a step ends the handling of that text quietly (a step throws
// StepFailure for it).
//
// Steps of the operations register in steps(); the program's start-up registers them all (the
// dispatcher itself knows no page and starts with an empty registry). A step runs while the library's thread waits
// for it: it must not wait for the library itself. A page command or a question that waits goes
// through LinkWindow::post and runs once the handler has returned.
#pragma once

#include "connection/StepRegistry.h"

#include <QString>

namespace corvane {

struct AppState;
class LinkWindow;
class ProgressModel;

// Thrown by a step that cannot go on; the frame ends the text quietly.
struct StepFailure {};

class NotificationDispatcher {
public:
    NotificationDispatcher(AppState& state, LinkWindow& window, ProgressModel& progress);

    void onText(const QString& text);

    StepRegistry& steps() { return m_steps; }
    void setWindow(LinkWindow& window) { m_window = &window; }
    LinkWindow& window() { return *m_window; }
    AppState& state() { return m_state; }
    ProgressModel& progress() { return m_progress; }

    // True while a text is being handled (also nested runs).
    bool handling() const { return m_depth > 0; }

    // Asks the new-SMS question when one waits and no modal window of the program is up.
    // The dispatcher queues this after the third line of a new SMS; the one-second timer of the
    // main window calls it too (the question deferred while a modal window was open).
    void askNewSmsQuestionIfDue();

private:
    void handle(const QString& text);
    bool captureNewSms(const QString& text);
    void tail(const QString& text);
    StepContext context(const QString& text);

    AppState& m_state;
    LinkWindow* m_window;
    ProgressModel& m_progress;
    StepRegistry m_steps;
    int m_depth = 0;
    bool m_questionQueued = false;
    bool m_questionOpen = false;
};

}  // namespace corvane
