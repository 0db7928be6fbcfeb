// WindowSystemEvents.h - input as the window system delivers it: a mouse click, a key and a
// window's close (a window manager's close box, its Alt+F4) go through QtGui's own handling,
// with its modal blocking, as a user's do - unlike QApplication::sendEvent or QWidget::close,
// which reach a widget past it.
//
// QtGui exports the hooks that QtTest uses for this (qt_handleMouseEvent, qt_handleKeyEvent) and
// the window system's close (QWindowSystemInterface::handleCloseEvent, whose header is private
// and not installed); they are declared here as QtGui defines them.
#pragma once

#include <QEvent>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QWindow>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
class Q_GUI_EXPORT QWindowSystemInterface {
public:
    struct SynchronousDelivery {};
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
};
QT_END_NAMESPACE

namespace testsupport {

// A left click on widget's centre, delivered to its top-level window.
inline void windowSystemClick(QWidget* widget) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPointF local = widget->mapTo(top, widget->rect().center());
    const QPointF global = top->mapToGlobal(local.toPoint());
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, 0);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier, 1);
}

// A key pressed and released on widget's window (the window that has the keyboard).
inline void windowSystemKey(QWidget* widget, int key, Qt::KeyboardModifiers mods) {
    QWindow* window = widget->window()->windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, QString(), false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, QString(), false, 1);
}

// The window system asks widget's window to close (a close box, a window manager's Alt+F4).
inline bool windowSystemClose(QWidget* widget) {
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        widget->window()->windowHandle());
}

}  // namespace testsupport
