/*
 * Carries the connection's requests to the screen. Page and control commands go to a hook when one
 * is set and are dropped otherwise, while the hidden text and Timer1 fall back to this object's
 * own string and QTimer. Boxes and questions are queued through post(), so the caller returns
 * before the user sees them and an answer comes later through the callback. Ticks travel the other
 * way, from the timer and the progress window into the Connection, which has to outlive this
 * object because the destructor still uses it.
 */
#include "connection/QtLinkWindow.h"

#include "connection/Connection.h"
#include "connection/Frmprocess.h"
#include "shell/AppState.h"
#include "shell/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace corvane {

QtLinkWindow::QtLinkWindow(Connection& connection, QWidget* mainWindow, LinkWindowHooks hooks)
    : m_connection(connection), m_main(mainWindow), m_hooks(std::move(hooks)) {
    m_frmprocess = new Frmprocess(connection.progress(), [this] { m_connection.progressTick(); }, mainWindow);
    connect(&m_timer1, &QTimer::timeout, this, [this] { m_connection.timer1Tick(); });
}

QtLinkWindow::~QtLinkWindow() {
    // Clears the connection's window only while it is still this one, so a window set in its place
    // stays.
    if (&m_connection.dispatcher().window() == this) m_connection.clearWindow();
    if (!m_main) delete m_frmprocess; // otherwise the main window owns it
}

bool QtLinkWindow::timer1Active() const { return m_timer1.isActive(); }

void QtLinkWindow::setText1(const QString& text) {
    if (m_hooks.setText1) {
        m_hooks.setText1(text);
        return;
    }
    // Acts like a change event: setting "A" twice runs onText once. The text is stored before the
    // call, so a nested setText1() compares against the newest value.
    if (text == m_text1) return;
    m_text1 = text;
    m_connection.onText(text);
}

void QtLinkWindow::setStatus(const QString& text) { call(m_hooks.setStatus, text); }
void QtLinkWindow::hideNoticeLabel() { call(m_hooks.hideNoticeLabel); }
void QtLinkWindow::hideMainProgressBar() { call(m_hooks.hideMainProgressBar); }
void QtLinkWindow::procConnectOnly() { call(m_hooks.procConnectOnly); }
void QtLinkWindow::closeBackupProgress() { call(m_hooks.closeBackupProgress); }
void QtLinkWindow::procPBdelall() { call(m_hooks.procPBdelall); }
void QtLinkWindow::clearPageList() { call(m_hooks.clearPageList); }
void QtLinkWindow::procPhoneBook() { call(m_hooks.procPhoneBook); }
void QtLinkWindow::procSMS() { call(m_hooks.procSMS); }
void QtLinkWindow::openPage(int page) { call(m_hooks.openPage, page); }
void QtLinkWindow::procExec(int listRequest) { call(m_hooks.procExec, listRequest); }
void QtLinkWindow::startReadNewSms() { call(m_hooks.startReadNewSms); }

// The program's message box waits for the user in its own event loop; started from the event
// loop (never inside the dispatcher), it keeps the library's thread free meanwhile.
void QtLinkWindow::showMessage(const QString& text) {
    m_shown << text;
    post([text] { messageBox().show(appState().appTitle, text, MessageButtons::Ok); });
}

void QtLinkWindow::askOkCancel(const QString& text, std::function<void(bool)> answered) {
    m_shown << text;
    // The callback is moved into the queued call and runs after the box closes, so whatever it
    // captures must still be alive then.
    post([text, answered = std::move(answered)] {
        answered(messageBox().show(appState().appTitle, text, MessageButtons::OkCancel) == MessageAnswer::Ok);
    });
}

void QtLinkWindow::showProgressWindow() { m_frmprocess->showModalNonBlocking(); }

void QtLinkWindow::startTimer1(int intervalMs) {
    if (m_hooks.startTimer1) {
        m_hooks.startTimer1(intervalMs);
        return;
    }
    m_timer1.start(intervalMs);
}

void QtLinkWindow::stopTimer1() {
    if (m_hooks.stopTimer1) {
        m_hooks.stopTimer1();
        return;
    }
    m_timer1.stop();
}

void QtLinkWindow::forOtherWindows(const std::function<void(QWidget*)>& fn) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == m_main || !widget->isVisible() || qobject_cast<QMessageBox*>(widget)) continue;
        fn(widget);
    }
}

void QtLinkWindow::hideOtherWindows() {
    forOtherWindows([](QWidget* w) { w->hide(); });
    if (m_main) m_main->show();
}

void QtLinkWindow::unloadOtherWindows() {
    // Closed through the model, so that its close observers and after-close hook can run; the loop
    // below therefore passes over the progress widget.
    m_connection.progress().close();
    forOtherWindows([this](QWidget* w) {
        if (w != m_frmprocess) w->close();
    });
}

void QtLinkWindow::post(std::function<void()> fn) {
    // Queued even when called on the same thread, so fn runs after the current handler returns.
    // With this object as context, Qt drops calls still pending when it is destroyed.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

}  // namespace corvane
