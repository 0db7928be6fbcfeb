/*
 * Forwards each call to the program's one Connection, so that callers need not hold that object.
 */
#include "connection/Dispatcher.h"

#include "connection/Connection.h"
#include "connection/LinkWindow.h"

namespace corvane {

void Text1_Change(const QString& text) { connection().onText(text); }
void procConnect() { connection().procConnect(); }
bool watchdogTick() { return connection().timer1Tick(); }
void askNewSmsQuestionIfDue() { connection().dispatcher().askNewSmsQuestionIfDue(); }
void frmprocessTick() { connection().progressTick(); }

ProgressModel& progressWindow() { return connection().progress(); }

// The model is shown before the window, the same order as in Connection::procConnect.
void showProgressWindow() {
    Connection& c = connection();
    c.progress().show();
    c.dispatcher().window().showProgressWindow();
}

}  // namespace corvane
