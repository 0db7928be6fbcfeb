// mainWindow: Timer1, the splash, the window's own mouse events, dragging and the unload.
#include "shell/MainWindow.h"

#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/DialogPlacement.h"
#include "shell/ExitCleanup.h"
#include "shell/HelpFrame.h"
#include "shell/MainLayout.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellServices.h"
#include "shell/SplashWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace corvane {

namespace {
// How long the unload waits for the communication thread after VBQuit (which lets a running
// transfer go on for half a second before it cuts it); the user-interface thread keeps
// serving notifications meanwhile. A thread still stuck after that is left to the system.
constexpr int kQuitWaitMs = 1500;
}  // namespace

void mainWindow::timer1Changed() {
    if (!shell().timer1Running) {
        m_timer1->stop();
        return;
    }
    m_timer1->setInterval(shell().timer1IntervalMs);
    if (!m_timer1->isActive()) m_timer1->start();
}

void mainWindow::resizeSplash(double widthTwips, double heightTwips) {
    if (m_splash) m_splash->setSplashSize(QSize(px(widthTwips, true), px(heightTwips, false)));
}

void mainWindow::finishSplash() {
    if (m_splash) m_splash->hide();
    show();
    raise();
    activateWindow();
}

void mainWindow::unloadMainWindow() {
    QuitRunner& quit = shell().quitRunner;
    if (quit.started()) {
        QElapsedTimer waited;
        waited.start();
        while (!quit.joinIfFinished() && waited.elapsed() < kQuitWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    m_unloaded = true;
    // A fetch cut short may have left its copies beside its target until the thread ended.
    sweepOutsideTemps(appState().appFolder);
    // Form_Unload: every other window of the program goes with the main window; one that
    // will not close (a progress window whose operation is still open) is hidden.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible()) continue;
        if (!w->close()) w->hide();
    }
    close();
    // exit(), not quit(): quit() first asks every window to close and is given up when one
    // refuses, which would leave the program running without its link.
    QCoreApplication::exit(0);
}

void mainWindow::showAbout() {
    if (!m_about) m_about = new AboutBox(m_resources, this);
    m_about->loadForEdition();
    m_about->exec();
}

void mainWindow::showHelp() {
    // Closing the frame unloads it: opening it again loads it anew, and its load takes the
    // frame away from the menu label, as the first opening did.
    const bool opening = !m_help || !m_help->isVisible();
    if (m_help && opening) HideBorder();
    if (!m_help) m_help = new HelpFrame();
    m_help->show();
    // It has no owner window, so the dialogs' placement passes it by: it opens centred over the
    // main window, inside the main window's screen, like them.
    if (opening) placeDialog(m_help);
    m_help->raise();
    // The keyboard goes to it (without a window manager nobody else gives it the focus), so
    // Alt+F4 over it closes it, not the main window.
    m_help->activateWindow();
    m_help->openAddress(resource(helpPageFile(appState().uiLanguage)));
}

void mainWindow::dragWindow(Qt::MouseButton button) {
    shell().HideBorder();
    if (button != Qt::LeftButton) return;
    QWindow* window = windowHandle();
    if (window && window->startSystemMove()) return;
    m_dragging = true;
    m_dragOffset = QCursor::pos() - pos();
}

void mainWindow::followDrag() {
    if (!m_dragging) return;
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) move(QCursor::pos() - m_dragOffset);
    else m_dragging = false;
}

void mainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void mainWindow::mousePressEvent(QMouseEvent* event) {
    shell().Form_Click();
    QWidget::mousePressEvent(event);
}

void mainWindow::mouseMoveEvent(QMouseEvent* event) {
    shell().Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

void mainWindow::Form_Resize() {
    // Size guard: a normal window keeps the size start-up gave it.
    if (windowState() == Qt::WindowNoState && m_savedWidth > 1000 && m_savedHeight > 1000 &&
        size() != QSize(kMainWindowWidthPx, kMainWindowHeightPx))
        resize(kMainWindowWidthPx, kMainWindowHeightPx);
}

void mainWindow::resizeEvent(QResizeEvent* event) {
    Form_Resize();
    QWidget::resizeEvent(event);
}

void mainWindow::closeEvent(QCloseEvent* event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A close from the window manager takes the road of the exit command.
    event->ignore();
    shell().PictureClose_Click();
}

}  // namespace corvane
