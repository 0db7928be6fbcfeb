#include "connection/Frmprocess.h"

#include "connection/ProgressModel.h"
#include "shell/AppState.h"
#include "shell/ModalToProgram.h"
#include "shell/ProgramFolders.h"
#include "shell/ScaleControls.h"
#include "shell/ShellServices.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace corvane {

namespace {

// Design measures in twips (15 twips to a pixel at 96 dots per inch).
constexpr int kClientWidth = 5160;
constexpr int kClientHeight = 1425;
constexpr int kBarLeft = 240;
constexpr int kBarTop = 600;
constexpr int kBarHeight = 375;
constexpr int kLabelLeft = 240;
constexpr int kLabelTop = 180;
constexpr int kLabelHeight = 360;

int px(int twips, double scale = 1.0) { return twipsToPixels(twips * scale, kDesignDpi); }

}  // namespace

QString skinFile(const QString& name) { return resourceFolder() + name; }

Frmprocess::Frmprocess(ProgressModel& model, std::function<void()> onTick, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_model(model), m_onTick(std::move(onTick)) {
    setObjectName("Frmprocess");
    const AppState& s = appState();
    // The window and its text scale with the screen; the bar keeps its design size.
    setFixedSize(px(kClientWidth, s.xScale), px(kClientHeight, s.yScale));
    m_label = new QLabel(this);
    m_label->setObjectName("Label1");
    m_label->setGeometry(px(kLabelLeft, s.xScale), px(kLabelTop, s.yScale),
                         px(kClientWidth - 2 * kLabelLeft, s.xScale), px(kLabelHeight, s.yScale));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_onTick) m_onTick();
    });
    QPointer<Frmprocess> self(this);
    m_model.addChangedObserver([self] {
        if (self) self->sync();
    });
    m_model.addClosedObserver([self] {
        if (self) self->modelClosed();
    });
    sync();
}

void Frmprocess::showModalNonBlocking() {
    sync();
    if (!m_timer.isActive()) m_timer.start();
    showModalToProgram(this);
}

QString Frmprocess::labelText() const { return m_label->text(); }

void Frmprocess::sync() {
    m_label->setText(m_model.label());
    update();
}

void Frmprocess::modelClosed() {
    m_timer.stop();
    hide();
}

QRect Frmprocess::barRect() const { return QRect(px(kBarLeft), px(kBarTop), px(ProgressModel::kBarWidthTwips), px(kBarHeight)); }

void Frmprocess::paintEvent(QPaintEvent*) {
    // The bitmaps are read at every repaint, so a changed skin shows at once.
    QPainter painter(this);
    const QPixmap back(skinFile("connecting-back.bmp"));
    if (back.isNull()) painter.fillRect(rect(), QColor(236, 240, 246));
    else painter.drawPixmap(rect(), back);

    const QRect bar = barRect();
    const QPixmap empty(skinFile("connecting-bar0.bmp"));
    if (empty.isNull()) painter.fillRect(bar, QColor(200, 206, 214));
    else painter.drawPixmap(bar, empty);
    if (!m_model.bar().visible) return;

    // The full-bar bitmap is squeezed into the filled part, never narrower than 100 twips.
    const int fill = px(ProgressModel::fillWidthTwips(m_model.bar().value, m_model.bar().max));
    const QRect filled(bar.left(), bar.top(), fill, bar.height());
    const QPixmap full(skinFile("connecting-bar100.bmp"));
    if (full.isNull()) painter.fillRect(filled, QColor(64, 128, 208));
    else painter.drawPixmap(filled, full);
}

void Frmprocess::closeEvent(QCloseEvent* event) {
    // Only the operation closes this window (through its model), not the user: closing it from
    // the window system (Alt+F4) asks to quit the program, as closing the main window does.
    if (!m_model.isOpen()) {
        event->accept();
        return;
    }
    event->ignore();
    if (event->spontaneous()) requestProgramExit();
}

void Frmprocess::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return; // no cancel: the operation or the watchdog ends the wait
    QDialog::keyPressEvent(event);
}

}  // namespace corvane
