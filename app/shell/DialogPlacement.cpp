#include "shell/DialogPlacement.h"

#include "shell/MainWindow.h"
#include "shell/ModalToProgram.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace corvane {

namespace {

// One axis: centred over the anchor's span, then inside the screen's span.
int centredOnAxis(int anchorStart, int anchorLength, int length, int screenStart, int screenLength) {
    int start = anchorStart + (anchorLength - length) / 2;
    start = std::min(start, screenStart + screenLength - length);
    return std::max(start, screenStart);
}

// Windows the placement owns: dialogs (message boxes, file dialogs, the program's own) and
// the secondary windows of the program; never the main window, the splash, menus or tips.
bool placed(const QWidget* w) {
    if (!w->isWindow() || w == theMainWindow()) return false;
    switch (w->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
        return true;
    case Qt::Window:
        return w->parentWidget() != nullptr;
    default:
        return false;
    }
}

QWidget* anchorOf(const QWidget* window) {
    QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (opener && opener != window && opener->isVisible()) return opener;
    QWidget* main = theMainWindow();
    return main && main->isVisible() ? main : nullptr;
}

QMargins frameMargins(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Places each window as it is shown, and once more if it sizes itself while being shown
// (a message box lays out its text in its own show handler, after this filter has run).
class DialogPlacer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && placed(w)) {
            placeDialog(w);
            m_showing = w;
            QTimer::singleShot(0, this, [this] { m_showing = nullptr; });
        } else if (event->type() == QEvent::Resize && w == m_showing) {
            placeDialog(w);
        }
        return false;
    }

private:
    QPointer<QWidget> m_showing;
};

}  // namespace

QPoint centredPosition(const QRect& anchor, const QSize& frame, const QRect& screen) {
    const QRect over = anchor.isEmpty() ? screen : anchor;
    return QPoint(centredOnAxis(over.left(), over.width(), frame.width(), screen.left(), screen.width()),
                  centredOnAxis(over.top(), over.height(), frame.height(), screen.top(), screen.height()));
}

QWidget* dialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* held = windowHoldingProgram()) return held;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return theMainWindow();
}

void placeDialog(QWidget* window) {
    QWidget* anchor = anchorOf(window);
    QScreen* screen = anchor ? anchor->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins margins = frameMargins(window);
    const QSize outer = window->size().grownBy(margins);
    const QRect anchorRect = anchor ? anchor->frameGeometry() : QRect();
    window->move(centredPosition(anchorRect, outer, screen->availableGeometry()));
}

void installDialogPlacement() {
    static DialogPlacer* placer = nullptr;
    if (placer || !qApp) return;
    placer = new DialogPlacer(qApp);
    qApp->installEventFilter(placer);
}

}  // namespace corvane
