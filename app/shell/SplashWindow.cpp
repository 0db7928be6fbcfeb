/*
 * Shows the start-up picture in a centred window whose size is set from outside, so a growing
 * window uncovers more of the picture from its top-left corner.
 */
#include "shell/SplashWindow.h"

#include "shell/SkinSlicer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace corvane {

SplashWindow::SplashWindow(const QString& splashPath, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(splashPath) {
    setObjectName(QStringLiteral("frmSplash"));
    if (m_picture.isNull()) m_picture = QPixmap::fromImage(placeholderCell(480, 240));
    setFocusPolicy(Qt::StrongFocus);
}

void SplashWindow::setSplashSize(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) {
        hide();
        return;
    }
    resize(size);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // After a key press, later sizes still resize and move the window but no longer show it, so
    // the next growth step cannot bring the splash back.
    if (!m_hiddenByKey) {
        show();
        raise();
    }
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);  // drawn from the top-left corner, as it grows
}

// Leaves m_hiddenByKey alone, so a later non-empty setSplashSize can show the window again unless
// a key was pressed.
void SplashWindow::HideSplash() { hide(); }

void SplashWindow::Form_KeyPress() {
    m_hiddenByKey = true;
    HideSplash();
}

void SplashWindow::keyPressEvent(QKeyEvent*) { Form_KeyPress(); }

}  // namespace corvane
