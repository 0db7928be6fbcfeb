#include "shell/ModalToProgram.h"

#include "shell/ShellServices.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace corvane {

namespace {

// The user's input that a held window does not take (Qt's modality blocks the same).
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

class InputHolder final : public QObject {
public:
    using QObject::QObject;

    std::vector<QPointer<QWidget>> holders;
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> closePicture;

    QWidget* holding() const {
        for (const QPointer<QWidget>& w : holders)
            if (w && w->isVisible()) return w;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only what the user does; the program's own events pass.
        if (!event->spontaneous() || !watched->isWidgetType() || !isUserInput(event->type())) return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        QWidget* held = holding();
        if (event->type() == QEvent::KeyPress && isCloseWindowKey(*static_cast<QKeyEvent*>(event))) {
            // A held key repeats: the first press closes, the repeats do nothing more.
            if (static_cast<QKeyEvent*>(event)->isAutoRepeat()) return true;
            if (window == mainWindow || (held && window == held)) {
                requestProgramExit();
                return true;
            }
            // Any other window closes alone, as a window manager's close would; a Qt-modal
            // window keeps the key from the windows below it.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || window == modal) {
                window->close();
                return true;
            }
        }
        // A Qt-modal window (a question, a file dialog) takes the input by Qt's own rules.
        if (!held || QApplication::activeModalWidget()) return false;
        if (window == held || held->isAncestorOf(window)) return false;
        if (closePicture && (widget == closePicture || closePicture->isAncestorOf(widget))) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            held->raise();
            held->activateWindow();
        }
        return true;
    }
};

InputHolder* holder() {
    static QPointer<InputHolder> filter;
    if (!filter && qApp) {
        filter = new InputHolder(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

}  // namespace

bool isCloseWindowKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_F4 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

void showModalToProgram(QWidget* window) {
    InputHolder* filter = holder();
    // Above a Qt-modal window only a Qt-modal window stays on top of it. (A shown window keeps
    // the modality it was shown with.)
    if (!window->isVisible())
        window->setWindowModality(QApplication::activeModalWidget() || !filter ? Qt::ApplicationModal : Qt::NonModal);
    if (filter && std::find(filter->holders.begin(), filter->holders.end(), window) == filter->holders.end())
        filter->holders.emplace_back(window);
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* windowHoldingProgram() {
    InputHolder* filter = holder();
    return filter ? filter->holding() : nullptr;
}

void setQuitControls(QWidget* mainWindow, QWidget* closePicture) {
    if (InputHolder* filter = holder()) {
        filter->mainWindow = mainWindow;
        filter->closePicture = closePicture;
    }
}

}  // namespace corvane
